#pragma once
// Board: one chess position as a 10 by 12 mailbox of bit-coded squares (a1 = 21 ... h8 = 98) plus
// the en-passant slot at index 120. A cheap value type: copying copies the 121 entries. It knows how
// one move changes the array and how to read and write the placement, castling and en-passant FEN
// fields; it knows nothing else of the rules.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zandrell/game/board/ChessTypes.h"

namespace pelworth::zandrell::game::move {
class Move;
class MoveInput;
} // namespace pelworth::zandrell::game::move

namespace pelworth::zandrell::game::board {

class Board {
public:
    // Square code bits (the shared vocabulary of ChessTypes.h).
    static constexpr int32_t BOARD_VOID = board::BOARD_VOID;   // square off the board (holds exactly 1)
    static constexpr int32_t BOARD_LEGAL = board::BOARD_LEGAL; // set on every playing square
    static constexpr int32_t OWNER_WHITE = board::OWNER_WHITE;
    static constexpr int32_t OWNER_BLACK = board::OWNER_BLACK;
    static constexpr int32_t PIECE_KING = board::PIECE_KING;
    static constexpr int32_t PIECE_QUEEN = board::PIECE_QUEEN;
    static constexpr int32_t PIECE_BISHOP = board::PIECE_BISHOP;
    static constexpr int32_t PIECE_KNIGHT = board::PIECE_KNIGHT;
    static constexpr int32_t PIECE_ROOK = board::PIECE_ROOK;
    static constexpr int32_t PIECE_PAWN = board::PIECE_PAWN;
    static constexpr int32_t EMPTY_FIELD = board::EMPTY_FIELD; // an empty playing square holds exactly 1026
    static constexpr int32_t MOVED = board::MOVED;             // the piece on the square has moved
    // Index of the en-passant slot: the square a pawn just passed over in a double step, or -1.
    static constexpr int IDX_ENPASSANT_FIELD = 120;
    // Number of entries of the array: 120 squares and the en-passant slot.
    static constexpr int ARRAY_SIZE = 121;

    using BoardArray = std::array<int32_t, ARRAY_SIZE>;

    // The standard starting position, no MOVED bits, en-passant slot -1.
    Board();
    // The position of a FEN piece-placement field (ranks 8 to 1, "/" between them); pawns off their
    // home rank get MOVED, kings and rooks do not; en-passant slot -1. Throws BoardException unless
    // the text has exactly eight ranks of exactly eight squares each, made of the letters
    // KQRBNPkqrbnp and the digits 1-8.
    explicit Board(const std::string& placement);
    // A board holding the given 121 entries. The board keeps its own copy (nothing dangles, the caller
    // may reuse its array). The playing squares are taken as they are; an off-board square that does
    // not hold 1, or an en-passant slot above 0 that is no playing square, throws BoardException.
    explicit Board(const BoardArray& squares);

    // 4 -> 8 and 8 -> 4; any other value throws BoardException "Unknown owner: <value>".
    static int32_t invertOwner(int32_t owner) {
        if (owner == OWNER_WHITE || owner == OWNER_BLACK) {
            return board::otherOwner(owner);
        }
        throwUnknownOwner(owner);
    }

    // Adds MOVED to the piece on the square (a playing square); an empty square stays as it is.
    void setMoveField(int square);
    // Applies a FEN en-passant field: "-" leaves the slot as it is; otherwise the square must lie on
    // rank 6 with a black pawn just below it or on rank 3 with a white pawn just above it, and be
    // empty; else BoardException (name errors as coordToField). Nothing is written on failure.
    void setFenEpField(const std::string& text);
    // The same, also requiring the rank that fits the side to move (colour -1 White: rank 6;
    // any other colour, Black: rank 3).
    void setFenEpField(const std::string& text, int colorToMove);
    // Applies a FEN castling field: each of Q, K, q, k missing from the text marks its home rook (a1,
    // h1, a8, h8) as moved, when that rook stands there. Kings are never marked.
    void setFenCastlings(const std::string& text);
    // Puts owner + piece + BOARD_LEGAL on the named square, replacing what stood there. The owner may
    // carry MOVED (4 + 2048). Name errors as coordToField.
    void placePiece(const std::string& squareName, int32_t owner, int32_t piece);
    // The same on a square index; a square that is not a playing square throws
    // IndexOutOfBoundsException.
    void placePiece(int square, int32_t owner, int32_t piece);

    // The queries below take an index 0-120 (else IndexOutOfBoundsException) and only read.
    // True when the square is off the board.
    bool isVoidField(int square) const { return at(square) & BOARD_VOID; }
    // True when the square is empty or else holds a piece of the other owner; off-board: false.
    // Throws BoardException for an owner other than 4 or 8 on an occupied square.
    bool isValidMoveToField(int square, int32_t owner) const;
    // True when the square's code has a bit of owner.
    bool isOwnerOfField(int square, int32_t owner) const { return (at(square) & owner) != 0; }
    // isOwnerOfField with the other owner (owner 4 or 8, else BoardException).
    bool isOpponentField(int square, int32_t owner) const {
        return isOwnerOfField(square, invertOwner(owner));
    }
    // True when the square carries MOVED.
    bool isMovedField(int square) const { return at(square) & MOVED; }
    // True when the square is an empty playing square.
    bool isEmptyField(int square) const { return at(square) & EMPTY_FIELD; }
    // Pieces of both sides on the board (kings included).
    int getTotalMaterialCount() const;
    // 4 or 8; an empty or off-board square throws IllegalArgumentException "Unknown Owner: <index>".
    int32_t getPieceOwner(int square) const;
    // The square's piece code (first of king, queen, bishop, knight, rook, pawn); -1 when none.
    int32_t getPieceCode(int square) const;
    // Number of playing squares whose code has a bit of owner: a count of pieces, not a value.
    int getMaterialCount(int32_t owner) const;
    // The first square (a1 ... h8) that holds the owner's king; -1 when there is none.
    int getKingField(int32_t owner) const;

    // The FEN piece-placement field ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR").
    std::string getFENPosition() const;
    // The FEN en-passant field: "-" when the slot is <= 0, else the square name ("e3").
    std::string getFENEnPassant() const;
    // The FEN castling field from the unmoved kings and home rooks: letters in order KQkq, or "-".
    std::string getFENCastling() const;

    // The live array itself, valid while this board lives; keep a copy, not the reference.
    BoardArray& getBoardArray() noexcept { return boardArray_; }
    const BoardArray& getBoardArray() const noexcept { return boardArray_; }

    // Replaces the array with the empty board (1026 on the playing squares, en-passant slot -1).
    void flushBoard();
    // An independent copy of all 121 entries.
    Board clone() const { return *this; }
    // Empties the named square (1026; its MOVED bit goes with the piece). Name errors as coordToField.
    void clearField(const std::string& squareName);

    // Applies a move, deriving the piece, the castling and the new en-passant square from the board.
    // The from-square must hold a piece (else IllegalArgumentException "Unknown Owner: <index>");
    // the move itself is not tested for legality. Name errors as coordToField; a promotion code
    // that is not a piece code throws IllegalArgumentException "Unknown piece code".
    void applyMove(const move::MoveInput& move);
    // The same, taking the moving piece and the castling flags from the record.
    void applyMove(const move::Move& move);
    // applyMove(MoveInput) on square indexes (playing squares, else IndexOutOfBoundsException):
    // the form the rules layer uses for its trial moves.
    void applyMove(int from, int to, int32_t promotion);

    // Two boards are equal when all 121 entries are.
    bool operator==(const Board& other) const = default;

private:
    [[noreturn]] static void throwUnknownOwner(int32_t owner);
    [[noreturn]] static void throwBadIndex(int square);
    int32_t at(int square) const {
        if (static_cast<unsigned>(square) >= static_cast<unsigned>(ARRAY_SIZE)) {
            throwBadIndex(square);
        }
        return boardArray_[static_cast<size_t>(square)];
    }
    void checkPlayingSquare(int square) const;

    static BoardArray getStartingBoard();
    static BoardArray getEmptyBoard();
    static int getInitialShortRookField(int32_t owner) { return owner == OWNER_WHITE ? 28 : 98; }
    static int getInitialLongRookField(int32_t owner) { return owner == OWNER_WHITE ? 21 : 91; }
    void applyMove(int from, int to, int32_t owner, int32_t piece, bool isCastlingShort, bool isCastlingLong,
                   bool isPromotion, int32_t promotionPiece, int newEnPassant);
    void applyDerived(int from, int to, int32_t piece, bool isCastlingShort, bool isCastlingLong,
                      int32_t promotion);

    BoardArray boardArray_;
};

} // namespace pelworth::zandrell::game::board
