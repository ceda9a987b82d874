/*
 * Answers two kinds of question on the 120-entry board: whether a square is attacked, and how far
 * a line runs from it. isKingAttacked looks outwards from the square for each kind of enemy piece,
 * using lineAttack and firstOccupied for sliders and the king. checkDirection gives
 * appendSliderMoves its step count, and checkEnemiesInDirection walks the same way but tests a
 * mask instead of an owner.
 */
#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"

#include "zandrell/game/board/Board.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

using pelworth::zandrell::game::board::Board;

namespace {

int code(const ZandrellBoard::Array& board, int square) {
    return board[static_cast<std::size_t>(square)];
}

// The first occupied playing square from square along direction, or -1 when the walk leaves the
// playing squares; steps receives the number of steps taken to it.
int firstOccupied(const ZandrellBoard::Array& board, int square, int direction, int& steps) {
    int t = square + direction;
    steps = 1;
    while (ZandrellPiece::isLegal(t)) {
        if (!ZandrellBoard::isEmptyField(code(board, t))) {
            return t;
        }
        t += direction;
        ++steps;
    }
    return -1;
}

// Just the nearest piece matters, since it shields whatever stands behind it. An enemy king counts
// only when steps is 1.
bool lineAttack(const ZandrellBoard::Array& board, int square, int enemy, int direction, int sliders) {
    int steps = 0;
    const int t = firstOccupied(board, square, direction, steps);
    if (t < 0) {
        return false;
    }
    const int c = code(board, t);
    if ((c & enemy) == 0) {
        return false;
    }
    return (c & sliders) != 0 || ((c & Board::PIECE_KING) != 0 && steps == 1);
}

} // namespace

bool ZandrellPiece::isKingAttacked(const ZandrellBoard::Array& board, int square, int colour) noexcept {
    if (!isLegal(square)) {
        return false;
    }
    const int enemy = ZandrellBoard::invertColor(colour);
    for (int jump : {19, 21, 12, -8, -19, -21, -12, 8}) {
        // The index needs no test of its own: from the playing squares 21 to 98 the jumps stay
        // between 0 and 119.
        const int c = code(board, square + jump);
        if ((c & Board::PIECE_KNIGHT) != 0 && (c & enemy) != 0) {
            return true;
        }
    }
    for (int direction : {11, -11, 9, -9}) {
        if (lineAttack(board, square, enemy, direction, Board::PIECE_BISHOP | Board::PIECE_QUEEN)) {
            return true;
        }
    }
    for (int direction : {1, -1, 10, -10}) {
        if (lineAttack(board, square, enemy, direction, Board::PIECE_ROOK | Board::PIECE_QUEEN)) {
            return true;
        }
    }
    // Looks back along the enemy pawn's capture: a white pawn on 54 attacks 65, so for Black on 65
    // the square 65 - 11 is read.
    const int p1 = colour == Board::OWNER_BLACK ? square - 11 : square + 11;
    const int p2 = colour == Board::OWNER_BLACK ? square - 9 : square + 9;
    for (int t : {p1, p2}) {
        const int c = code(board, t);
        if ((c & Board::PIECE_PAWN) != 0 && (c & enemy) != 0) {
            return true;
        }
    }
    return false;
}

short ZandrellPiece::checkDirection(const ZandrellBoard::Array& board, int square, int colour,
                                    int direction) noexcept {
    for (short k = 1;; ++k) {
        const int t = square + k * direction;
        if (!isLegal(t)) {
            return static_cast<short>(k - 1);
        }
        const int c = code(board, t);
        if (ZandrellBoard::isEmptyField(c)) {
            continue;
        }
        // An enemy piece counts as reached, an own piece does not: from 21 along 1, a piece on 24
        // gives 3 or 2.
        return ZandrellBoard::isEnemyPiece(c, colour) ? k : static_cast<short>(k - 1);
    }
}

short ZandrellPiece::checkEnemiesInDirection(const ZandrellBoard::Array& board, int square, int mask,
                                             int direction) noexcept {
    for (short k = 1;; ++k) {
        const int t = square + k * direction;
        if (!isLegal(t)) {
            return static_cast<short>(k - 1);
        }
        const int c = code(board, t);
        if (ZandrellBoard::isEmptyField(c)) {
            continue;
        }
        // 8 marks a line blocked by another piece; it can't be mistaken for a distance, as no line
        // on the board is longer than 7 steps.
        return (c & mask) != 0 ? k : static_cast<short>(8);
    }
}

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
