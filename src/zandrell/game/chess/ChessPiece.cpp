/*
 * Tells whether a square is attacked and where a side's king stands, reading the board's square
 * array, in which a step of 1 is a file and a step of 10 a rank. checkDirection and isKingAttacked
 * check their arguments, then leave the work to reach and attacked, which index the array
 * unchecked. attacked works backwards: it looks out from the square for enemy pieces that could
 * come the other way. No state is kept between calls.
 */
#include "zandrell/game/chess/ChessPiece.h"

#include <string>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/IndexOutOfBoundsException.h"
#include "zandrell/game/board/BoardTools.h"
#include "zandrell/game/chess/ChessException.h"

namespace pelworth::zandrell::game::chess {

using board::Board;

namespace {

// The range alone is not enough: 29 and 30 lie between h1 (28) and a2 (31), and the remainders 9
// and 0 rule them out.
bool isPlayingSquare(int square) {
    return square >= 21 && square <= 98 && square % 10 >= 1 && square % 10 <= 8;
}

void checkSquare(int square) {
    if (!isPlayingSquare(square)) {
        throw lib::exceptions::IndexOutOfBoundsException("Not a square of the board: " +
                                                         std::to_string(square));
    }
}

// The side of an owner in a user's words, for the texts that name it ("white", "black").
std::string sideName(int32_t owner) {
    if (owner == Board::OWNER_WHITE) {
        return "white";
    }
    if (owner == Board::OWNER_BLACK) {
        return "black";
    }
    return "owner " + std::to_string(owner);
}

// Two ranks and one file, or one rank and two files: 35 (e2) + 19 = 54 (d4). From the corners the
// jumps read indexes 0 and 119, so the array must have a border that wide.
constexpr int KNIGHT_JUMPS[] = {19, 21, 12, -8, -19, -21, -12, 8};
constexpr int DIAGONALS[] = {11, -11, 9, -9};
constexpr int LINES[] = {1, -1, 10, -10};

} // namespace

int ChessPiece::checkDirection(const Board& board, int square, int32_t owner, int direction) {
    const int32_t other = Board::invertOwner(owner);
    checkSquare(square);
    // reach stops at a piece or a void square, so a direction of 0 from an empty square would
    // never end.
    switch (direction) {
    case 1:
    case -1:
    case 9:
    case -9:
    case 10:
    case -10:
    case 11:
    case -11:
        break;
    default:
        throw lib::exceptions::IllegalArgumentException("Unknown direction: " + std::to_string(direction));
    }
    return reach(board.getBoardArray(), square, other, direction);
}

bool ChessPiece::isKingAttacked(const Board& board, int square, int32_t owner) {
    // Called for its BoardException on an owner other than 4 or 8; the result is not needed.
    Board::invertOwner(owner);
    checkSquare(square);
    return attacked(board.getBoardArray(), square, owner);
}

bool ChessPiece::isKingAttacked(const Board& board, int32_t owner) {
    Board::invertOwner(owner);
    return attacked(board.getBoardArray(), getSingleKingField(board, owner), owner);
}

int ChessPiece::getSingleKingField(const Board& board, int32_t owner) {
    const Array& squares = board.getBoardArray();
    int king = -1;
    // The scan goes on after a king is found, as a second one must be reported.
    for (int square = 21; square <= 98; ++square) {
        const int32_t code = squares[static_cast<std::size_t>(square)];
        if ((code & Board::PIECE_KING) && (code & owner) && isPlayingSquare(square)) {
            if (king != -1) {
                throw ChessException("more than one " + sideName(owner) + " king on the board");
            }
            king = square;
        }
    }
    if (king == -1) {
        throw ChessException("no " + sideName(owner) + " king on the board");
    }
    return king;
}

bool ChessPiece::attacked(const Array& squares, int square, int32_t owner) {
    const int32_t other = Board::invertOwner(owner);
    auto at = [&squares](int index) { return squares[static_cast<std::size_t>(index)]; };
    const int32_t knight = Board::PIECE_KNIGHT | other;
    for (int jump : KNIGHT_JUMPS) {
        // Both bits must be set: for a black knight 128 + 8 = 136, so a white knight or another
        // black piece does not match.
        if ((at(square + jump) & knight) == knight) {
            return true;
        }
    }
    auto slider = [&](const int(&directions)[4], int32_t pieces) {
        for (int direction : directions) {
            const int n = reach(squares, square, other, direction);
            // The last square reached: an enemy piece if one ends the ray, else an empty square.
            // With n 0 it is the square itself, which has no bit of other when it is empty or
            // holds owner's piece.
            const int32_t code = at(square + n * direction);
            if (code & other) {
                if (code & pieces) {
                    return true;
                }
                // A king attacks along a ray only from the adjacent square.
                if (n == 1 && (code & Board::PIECE_KING)) {
                    return true;
                }
            }
        }
        return false;
    };
    if (slider(DIAGONALS, Board::PIECE_BISHOP | Board::PIECE_QUEEN) ||
        slider(LINES, Board::PIECE_ROOK | Board::PIECE_QUEEN)) {
        return true;
    }
    // Enemy pawns stand on the side they advance from: a black king on 95 (e8) is attacked by
    // white pawns on 84 (d7) and 86 (f7).
    const int pawnStep = owner == Board::OWNER_BLACK ? -1 : 1;
    const int32_t pawn = Board::PIECE_PAWN | other;
    return (at(square + 11 * pawnStep) & pawn) == pawn || (at(square + 9 * pawnStep) & pawn) == pawn;
}

std::vector<move::MoveInput> ChessPiece::toMoveInputs(const MoveList& moves) {
    std::vector<move::MoveInput> inputs;
    inputs.reserve(moves.size());
    for (const CompactMove& m : moves) {
        inputs.emplace_back(board::BoardTools::fieldToCoord(m.from), board::BoardTools::fieldToCoord(m.to),
                            m.promotion);
    }
    return inputs;
}

} // namespace pelworth::zandrell::game::chess
