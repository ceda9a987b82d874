/*
 * Lists the king's moves in two stages: first the single steps, then castling, long before short.
 * Each move appended to moves also raises count, so the two stay equal. Single steps are added
 * without an attack test, while castling is added only after its attack tests pass.
 */
#include "zandrell/engines/zandrell/board/pieces/ZandrellKing.h"

#include <cassert>

#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"
#include "zandrell/game/board/Board.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

using pelworth::zandrell::game::board::Board;

namespace {

int at(const ZandrellBoard::Array& board, int square) {
    return board[static_cast<std::size_t>(square)];
}

bool unmovedRook(int code) {
    return (code & Board::PIECE_ROOK) != 0 && (code & Board::MOVED) == 0;
}

} // namespace

int ZandrellKing::getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                              std::vector<ZandrellMove>& moves) {
    assert(static_cast<int>(moves.size()) == count);
    // isLegal runs first, so the board is read only at targets it accepts.
    for (int step : STEPS) {
        const int t = square + step;
        if (ZandrellPiece::isLegal(t) && ZandrellBoard::isValidMoveToField(at(board, t), colour)) {
            moves.emplace_back(square, t, myPieceCode, myPieceCode, -1);
            ++count;
        }
    }
    const int home = colour == Board::OWNER_BLACK ? 95 : 25;
    // A king off its home square or marked as moved cannot castle, so the rook squares are not
    // looked at.
    if (square != home || ZandrellBoard::isMovedField(at(board, square))) {
        return count;
    }
    // With home 25 the rook stands on 21 and 22 to 24 must be empty. The king goes to 23, so 25,
    // 24 and 23 are tested for attack but 22 is not.
    const int longRook = home - 4;
    if (unmovedRook(at(board, longRook)) && ZandrellBoard::isEmptyField(at(board, longRook + 1)) &&
        ZandrellBoard::isEmptyField(at(board, longRook + 2)) &&
        ZandrellBoard::isEmptyField(at(board, longRook + 3)) &&
        !ZandrellPiece::isKingAttacked(board, square, colour) &&
        !ZandrellPiece::isKingAttacked(board, square - 1, colour) &&
        !ZandrellPiece::isKingAttacked(board, square - 2, colour)) {
        ZandrellMove& m = moves.emplace_back(square, square - 2, myPieceCode, myPieceCode, -1);
        m.castling = ZandrellMove::CASTLING_LONG;
        m.castlingRook = longRook;
        ++count;
    }
    // With home 95 the rook stands on 98, 97 and 96 must be empty, and the king lands on 97.
    const int shortRook = home + 3;
    if (unmovedRook(at(board, shortRook)) && ZandrellBoard::isEmptyField(at(board, shortRook - 1)) &&
        ZandrellBoard::isEmptyField(at(board, shortRook - 2)) &&
        !ZandrellPiece::isKingAttacked(board, square, colour) &&
        !ZandrellPiece::isKingAttacked(board, square + 1, colour) &&
        !ZandrellPiece::isKingAttacked(board, square + 2, colour)) {
        // The reference is used up before moves can grow again, which could invalidate it.
        ZandrellMove& m = moves.emplace_back(square, square + 2, myPieceCode, myPieceCode, -1);
        m.castling = ZandrellMove::CASTLING_SHORT;
        m.castlingRook = shortRook;
        ++count;
    }
    return count;
}

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
