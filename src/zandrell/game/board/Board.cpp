/*
 * Holds a position in one flat array where a square's code combines owner, piece and state bits,
 * so rules questions become bit tests. A position comes from the standard setup, a FEN placement
 * or a ready array. When it is read from FEN, the placement must come first, because the castling
 * and en-passant setters inspect the pieces already standing on the board. The public applyMove
 * forms lead through applyDerived, which works out owner and new en-passant square, to the private
 * applyMove that writes the squares. The MOVED bits and the slot at index 120 carry the history
 * that the FEN getters later turn back into text.
 */
#include "zandrell/game/board/Board.h"

#include <cctype>
#include <string>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/IndexOutOfBoundsException.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/board/BoardTools.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::board {

using lib::exceptions::IllegalArgumentException;
using lib::exceptions::IndexOutOfBoundsException;

namespace {

// Writers store this exact value and setFenEpField compares against it as a whole, while the
// queries test only the EMPTY_FIELD bit.
constexpr int32_t EMPTY_CODE = Board::EMPTY_FIELD | Board::BOARD_LEGAL;

// The last digit is the file and the tens give the rank plus one. The range alone is not enough:
// 29 and 30 lie between h1 (28) and a2 (31) but belong to the frame, and the remainder test drops
// them.
bool isPlayingSquare(int square) {
    return square >= 21 && square <= 98 && square % 10 >= 1 && square % 10 <= 8;
}

// Compares whole values rather than bits, so 0, -1 and a code with owner or MOVED bits mixed in
// are all refused.
bool isPieceCode(int32_t piece) {
    return piece == Board::PIECE_KING || piece == Board::PIECE_QUEEN || piece == Board::PIECE_BISHOP ||
           piece == Board::PIECE_KNIGHT || piece == Board::PIECE_ROOK || piece == Board::PIECE_PAWN;
}

} // namespace

Board::Board() : boardArray_(getStartingBoard()) {}

// Rank group 0 fills squares 91 to 98 and group 7 fills 21 to 28. Castling rights are not known
// here: kings and rooks stay unmarked, so getFENCastling reports a right for each such pair at
// home until setFenCastlings has been applied.
Board::Board(const std::string& placement) : boardArray_(getEmptyBoard()) {
    // Read into a scratch array first, so a rejected text leaves nothing half-written.
    BoardArray squares = getEmptyBoard();
    int rank = 0; // ranks read so far; the first group is rank 8
    std::size_t pos = 0;
    while (pos < placement.size()) {
        if (placement[pos] == '/') {
            ++pos; // runs of separators give no empty groups
            continue;
        }
        std::size_t end = placement.find('/', pos);
        if (end == std::string::npos) {
            end = placement.size();
        }
        // Must come before the row is computed, since a ninth group would get row base 10, which
        // lies in the frame.
        if (rank == 8) {
            throw BoardException("FEN placement has more than 8 ranks: " + placement);
        }
        const int rowBase = 90 - 10 * rank;
        // The next file to fill, so a complete rank leaves it at 9. For "4P3" it goes 1, 5, 6, 9.
        int file = 1;
        for (std::size_t i = pos; i < end; ++i) {
            const char c = placement[i];
            if (c >= '1' && c <= '8') {
                file += c - '0';
                // A digit may bring the file to 9 but not beyond: "45" goes 1, 5, 10 and is
                // refused.
                if (file > 9) {
                    throw BoardException("FEN placement rank " + std::to_string(8 - rank) +
                                         " has more than 8 squares: " + placement);
                }
                continue;
            }
            const int32_t piece = pieceOfLetter(c);
            if (piece == 0) {
                throw BoardException(std::string("FEN placement has an unknown letter '") + c +
                                     "': " + placement);
            }
            // Tested before the write, because file 9 would put a piece on a frame square such as
            // 99.
            if (file > 8) {
                throw BoardException("FEN placement rank " + std::to_string(8 - rank) +
                                     " has more than 8 squares: " + placement);
            }
            const bool white = c >= 'A' && c <= 'Z';
            int32_t code = (white ? OWNER_WHITE : OWNER_BLACK) + piece + BOARD_LEGAL;
            // Group 6 is rank 2 and group 1 is rank 7, the home ranks of the white and black
            // pawns. A pawn elsewhere must have moved, so its code says so.
            if (piece == PIECE_PAWN && ((white && rank != 6) || (!white && rank != 1))) {
                code += MOVED;
            }
            squares[static_cast<std::size_t>(rowBase + file)] = code;
            ++file;
        }
        // Catches short ranks only; longer ones were refused inside the loop. "7" ends at 8 and
        // fails.
        if (file != 9) {
            throw BoardException("FEN placement rank " + std::to_string(8 - rank) +
                                 " has fewer than 8 squares: " + placement);
        }
        ++rank;
        pos = end;
    }
    if (rank != 8) {
        throw BoardException("FEN placement has fewer than 8 ranks: " + placement);
    }
    boardArray_ = squares;
}

// Only the frame and the slot are checked. Entries on playing squares are copied unchecked, so
// their codes are the caller's responsibility.
Board::Board(const BoardArray& squares) : boardArray_(squares) {
    // The off-board frame is what stops every ray walk; a broken frame would let one run off the array.
    for (int i = 0; i < IDX_ENPASSANT_FIELD; ++i) {
        if (!isPlayingSquare(i) && squares[static_cast<std::size_t>(i)] != BOARD_VOID) {
            throw BoardException("Invalid board array: index " + std::to_string(i) +
                                 " is off the board but holds " +
                                 std::to_string(squares[static_cast<std::size_t>(i)]));
        }
    }
    const int enPassant = squares[IDX_ENPASSANT_FIELD];
    // Zero and negative values both mean that no en-passant square is set, matching
    // getFENEnPassant.
    if (enPassant > 0 && !isPlayingSquare(enPassant)) {
        throw BoardException("Invalid board array: en passant slot " + std::to_string(enPassant));
    }
}

void Board::throwUnknownOwner(int32_t owner) {
    throw BoardException("Unknown owner: " + std::to_string(owner));
}

void Board::throwBadIndex(int square) {
    throw IndexOutOfBoundsException("Index " + std::to_string(square) + " out of bounds for length " +
                                    std::to_string(ARRAY_SIZE));
}

// Stricter than at(), which accepts any index from 0 to 120. Writers use this check so that
// neither the frame nor the en-passant slot can be overwritten as if it were a square.
void Board::checkPlayingSquare(int square) const {
    if (!isPlayingSquare(square)) {
        throw IndexOutOfBoundsException("Not a square of the board: " + std::to_string(square));
    }
}

void Board::setMoveField(int square) {
    checkPlayingSquare(square);
    int32_t& code = boardArray_[static_cast<std::size_t>(square)];
    // Marking an empty square would turn 1026 into another value, and the exact comparison with
    // EMPTY_CODE would then fail. On a piece the OR makes repeated calls harmless.
    if ((code & EMPTY_FIELD) == 0) {
        code |= MOVED;
    }
}

// The slot names the square passed over, so the pawn stands one rank further on. For "d6" (74) a
// black pawn must be on d5 (64); for "e3" (45) a white pawn must be on e4 (55). Any other rank
// leaves fits false.
void Board::setFenEpField(const std::string& text) {
    if (text == "-") {
        return;
    }
    const int square = BoardTools::coordToField(text);
    const int rankBase = square / 10; // 4: rank 3, 7: rank 6
    bool fits = false;
    auto pawnOf = [this](int at, int32_t owner) {
        const int32_t code = boardArray_[static_cast<std::size_t>(at)];
        return (code & PIECE_PAWN) && (code & owner);
    };
    if (rankBase == 7) {
        fits = pawnOf(square - 10, OWNER_BLACK);
    } else if (rankBase == 4) {
        fits = pawnOf(square + 10, OWNER_WHITE);
    }
    if (!fits || boardArray_[static_cast<std::size_t>(square)] != EMPTY_CODE) {
        throw BoardException("Invalid en passant field: " + text);
    }
    boardArray_[IDX_ENPASSANT_FIELD] = square;
}

void Board::setFenEpField(const std::string& text, int colorToMove) {
    if (text == "-") {
        return;
    }
    const int square = BoardTools::coordToField(text);
    // With White to move, Black made the last double step, so the square must be on rank 6, row 7
    // of the array. This is checked before the shared checks on pawn and emptiness.
    if (square / 10 != (colorToMove == -1 ? 7 : 4)) {
        throw BoardException("Invalid en passant field: " + text);
    }
    setFenEpField(text);
}

// Rights can only be taken away here, as no MOVED bit is ever cleared. With "KQ" the black rooks
// on a8 and h8 are marked and the white ones left alone; "-" contains none of the letters, so all
// four home rooks are marked.
void Board::setFenCastlings(const std::string& text) {
    struct Right {
        char letter;
        int square;
        int32_t owner;
    };
    static constexpr Right rights[] = {
        {'Q', 21, OWNER_WHITE}, {'K', 28, OWNER_WHITE}, {'q', 91, OWNER_BLACK}, {'k', 98, OWNER_BLACK}};
    for (const Right& right : rights) {
        const int32_t code = boardArray_[static_cast<std::size_t>(right.square)];
        if (text.find(right.letter) == std::string::npos && (code & PIECE_ROOK) && (code & right.owner)) {
            setMoveField(right.square);
        }
    }
}

void Board::placePiece(const std::string& squareName, int32_t owner, int32_t piece) {
    placePiece(BoardTools::coordToField(squareName), owner, piece);
}

// The code is built by addition, so owner and piece must not share bits. The en-passant slot is
// left as it was, even if the new piece makes it out of date.
void Board::placePiece(int square, int32_t owner, int32_t piece) {
    checkPlayingSquare(square);
    boardArray_[static_cast<std::size_t>(square)] = owner + piece + BOARD_LEGAL;
}

// The empty test comes first, so the owner value is checked only when a piece is in the way; the
// frame test then ends a walk at the edge.
bool Board::isValidMoveToField(int square, int32_t owner) const {
    const int32_t code = at(square);
    if (code & EMPTY_FIELD) {
        return true;
    }
    if (code & BOARD_VOID) {
        return false;
    }
    return (code & invertOwner(owner)) != 0;
}

int Board::getTotalMaterialCount() const {
    return getMaterialCount(OWNER_BLACK) + getMaterialCount(OWNER_WHITE);
}

int32_t Board::getPieceOwner(int square) const {
    const int32_t code = at(square);
    if (code & OWNER_WHITE) {
        return OWNER_WHITE;
    }
    if (code & OWNER_BLACK) {
        return OWNER_BLACK;
    }
    throw IllegalArgumentException("Unknown Owner: " + std::to_string(square));
}

// Unlike getPieceOwner, which throws, this answers -1 for an empty square, so callers can probe
// squares freely.
int32_t Board::getPieceCode(int square) const {
    const int32_t code = at(square);
    if (code & BOARD_VOID) {
        return -1;
    }
    for (int32_t piece : {PIECE_KING, PIECE_QUEEN, PIECE_BISHOP, PIECE_KNIGHT, PIECE_ROOK, PIECE_PAWN}) {
        if (code & piece) {
            return piece;
        }
    }
    return -1;
}

// The frame holds 1, which has no owner bit, and empty squares have none either, so only pieces
// are counted.
int Board::getMaterialCount(int32_t owner) const {
    int count = 0;
    for (int square = 21; square <= 98; ++square) {
        if (isPlayingSquare(square) && (boardArray_[static_cast<std::size_t>(square)] & owner)) {
            ++count;
        }
    }
    return count;
}

int Board::getKingField(int32_t owner) const {
    for (int square = 21; square <= 98; ++square) {
        const int32_t code = boardArray_[static_cast<std::size_t>(square)];
        if (isPlayingSquare(square) && (code & PIECE_KING) && (code & owner)) {
            return square;
        }
    }
    return -1;
}

// Walks from rank 8 down to rank 1, as FEN requires. Empty squares are gathered into one number,
// written when a piece or the end of the rank is reached: a lone white pawn on e4 gives "4P3".
std::string Board::getFENPosition() const {
    std::string fen;
    for (int row = 90; row >= 20; row -= 10) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const int32_t code = boardArray_[static_cast<std::size_t>(row + file)];
            if (code & EMPTY_FIELD) {
                ++empty;
                continue;
            }
            if (empty > 0) {
                fen += std::to_string(empty);
                empty = 0;
            }
            // The description is upper case for pieces but lower case for pawns, so both colours
            // need an explicit case conversion.
            const unsigned char letter = static_cast<unsigned char>(
                BoardTools::getPieceDescriptionByPiceCode(getPieceCode(row + file))[0]);
            fen += static_cast<char>((code & OWNER_WHITE) ? std::toupper(letter) : std::tolower(letter));
        }
        if (empty > 0) {
            fen += std::to_string(empty);
        }
        if (row > 20) {
            fen += '/';
        }
    }
    return fen;
}

std::string Board::getFENEnPassant() const {
    const int square = boardArray_[IDX_ENPASSANT_FIELD];
    if (square <= 0) {
        return "-";
    }
    return BoardTools::fieldToCoord(square);
}

// A right needs king and rook on their home squares, both without MOVED. A rook that later returns
// to h1 does not restore it, since a moved piece keeps its bit.
std::string Board::getFENCastling() const {
    auto unmoved = [this](int square, int32_t piece, int32_t owner) {
        const int32_t code = boardArray_[static_cast<std::size_t>(square)];
        return (code & piece) && (code & owner) && !(code & MOVED);
    };
    std::string castling;
    if (unmoved(28, PIECE_ROOK, OWNER_WHITE) && unmoved(25, PIECE_KING, OWNER_WHITE)) {
        castling += 'K';
    }
    if (unmoved(21, PIECE_ROOK, OWNER_WHITE) && unmoved(25, PIECE_KING, OWNER_WHITE)) {
        castling += 'Q';
    }
    if (unmoved(98, PIECE_ROOK, OWNER_BLACK) && unmoved(95, PIECE_KING, OWNER_BLACK)) {
        castling += 'k';
    }
    if (unmoved(91, PIECE_ROOK, OWNER_BLACK) && unmoved(95, PIECE_KING, OWNER_BLACK)) {
        castling += 'q';
    }
    return castling.empty() ? "-" : castling;
}

void Board::flushBoard() {
    boardArray_ = getEmptyBoard();
}

// Name conversion yields playing squares only, so no further index check is needed. The en-passant
// slot is not reset.
void Board::clearField(const std::string& squareName) {
    boardArray_[static_cast<std::size_t>(BoardTools::coordToField(squareName))] = EMPTY_CODE;
}

// Both names are converted before anything is written, so a bad name leaves the board unchanged.
void Board::applyMove(const move::MoveInput& move) {
    const int from = BoardTools::coordToField(move.getFrom());
    const int to = BoardTools::coordToField(move.getTo());
    applyMove(from, to, move.getPromotion());
}

void Board::applyMove(int from, int to, int32_t promotion) {
    checkPlayingSquare(from);
    checkPlayingSquare(to);
    const int32_t piece = getPieceCode(from);
    const bool king = piece == PIECE_KING;
    // A king going two files from its home square can only be castling, so the squares alone
    // identify it: 25 to 27 is short for White, 95 to 93 long for Black.
    const bool isShort = king && ((from == 25 && to == 27) || (from == 95 && to == 97));
    const bool isLong = king && ((from == 25 && to == 23) || (from == 95 && to == 93));
    applyDerived(from, to, piece, isShort, isLong, promotion);
}

// Piece and castling flags come from the record, but the owner is still read from the from-square,
// which must therefore hold the moving piece.
void Board::applyMove(const move::Move& move) {
    const int from = BoardTools::coordToField(move.getFrom());
    const int to = BoardTools::coordToField(move.getTo());
    applyDerived(from, to, move.getStartingPiece(), move.isCastlingShort(), move.isCastlingLong(),
                 move.getPromotion());
}

void Board::applyDerived(int from, int to, int32_t piece, bool isCastlingShort, bool isCastlingLong,
                         int32_t promotion) {
    // This lookup and the promotion test throw before the first write, so a rejected move leaves
    // the position intact.
    const int32_t owner = getPieceOwner(from);
    if (promotion != 0 && !isPieceCode(promotion)) {
        throw IllegalArgumentException("Unknown piece code");
    }
    // Only a double pawn step sets a new square: e2 to e4 is 35 to 55 and gives 45 (e3), while e7
    // to e5 is 85 to 65 and gives 75 (e6). Any other move passes -1.
    int newEnPassant = -1;
    if (piece == PIECE_PAWN) {
        if (owner == OWNER_WHITE && to - from == 20) {
            newEnPassant = to - 10;
        } else if (owner != OWNER_WHITE && to - from == -20) {
            newEnPassant = to + 10;
        }
    }
    applyMove(from, to, owner, piece, isCastlingShort, isCastlingLong, promotion != 0, promotion,
              newEnPassant);
}

void Board::applyMove(int from, int to, int32_t owner, int32_t piece, bool isCastlingShort,
                      bool isCastlingLong, bool isPromotion, int32_t promotionPiece, int newEnPassant) {
    auto square = [this](int index) -> int32_t& { return boardArray_[static_cast<std::size_t>(index)]; };
    const bool white = owner == OWNER_WHITE;
    // Castling moves two pieces and returns early. For White short, the king goes from 25 to 27
    // and the rook from 28 to 26, both marked MOVED.
    if (isCastlingShort || isCastlingLong) {
        square(from) = EMPTY_CODE;
        square(to) = owner + PIECE_KING + MOVED + BOARD_LEGAL;
        if (isCastlingShort) {
            square(getInitialShortRookField(owner)) = EMPTY_CODE;
            square(white ? 26 : 96) = owner + PIECE_ROOK + MOVED + BOARD_LEGAL;
        } else {
            square(getInitialLongRookField(owner)) = EMPTY_CODE;
            square(white ? 24 : 94) = owner + PIECE_ROOK + MOVED + BOARD_LEGAL;
        }
        square(IDX_ENPASSANT_FIELD) = -1;
        return;
    }
    square(from) = EMPTY_CODE;
    // Overwriting the target is what performs an ordinary capture. MOVED is set on whatever
    // arrives, so a rook recapturing on its home square brings no castling right back.
    square(to) = owner + (isPromotion ? promotionPiece : piece) + MOVED + BOARD_LEGAL;
    if (piece != PIECE_PAWN) {
        square(IDX_ENPASSANT_FIELD) = -1;
        return;
    }
    const int behind = white ? to - 10 : to + 10;
    // An en-passant capture lands on the slot's square while the victim stands one rank behind.
    // White e5 takes d6: to is 74, so 64 (d5) is emptied. The old slot value must be read here,
    // before the next step replaces it.
    if (square(IDX_ENPASSANT_FIELD) == to && isPlayingSquare(behind)) {
        square(behind) = EMPTY_CODE;
    }
    square(IDX_ENPASSANT_FIELD) = newEnPassant;
}

// Fills the 64 playing squares and surrounds them with the frame; both other ways of setting up a
// position start from this array.
Board::BoardArray Board::getEmptyBoard() {
    BoardArray squares;
    for (int i = 0; i < IDX_ENPASSANT_FIELD; ++i) {
        squares[static_cast<std::size_t>(i)] = isPlayingSquare(i) ? EMPTY_CODE : BOARD_VOID;
    }
    squares[IDX_ENPASSANT_FIELD] = -1;
    return squares;
}

// The back rank is listed from file a to h and shared by both sides, which puts the queens on 24
// and 94 and the kings on 25 and 95.
Board::BoardArray Board::getStartingBoard() {
    BoardArray squares = getEmptyBoard();
    static constexpr int32_t backRank[] = {PIECE_ROOK, PIECE_KNIGHT, PIECE_BISHOP, PIECE_QUEEN,
                                           PIECE_KING, PIECE_BISHOP, PIECE_KNIGHT, PIECE_ROOK};
    for (int file = 1; file <= 8; ++file) {
        const int32_t piece = backRank[file - 1];
        squares[static_cast<std::size_t>(20 + file)] = OWNER_WHITE + piece + BOARD_LEGAL;
        squares[static_cast<std::size_t>(30 + file)] = OWNER_WHITE + PIECE_PAWN + BOARD_LEGAL;
        squares[static_cast<std::size_t>(80 + file)] = OWNER_BLACK + PIECE_PAWN + BOARD_LEGAL;
        squares[static_cast<std::size_t>(90 + file)] = OWNER_BLACK + piece + BOARD_LEGAL;
    }
    return squares;
}

} // namespace pelworth::zandrell::game::board
