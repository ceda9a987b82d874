/*
 * Generates pseudo-legal knight moves by trying the eight jumps around a square and appending each
 * accepted target to the caller's list.
 */
#include "zandrell/engines/zandrell/board/pieces/ZandrellKnight.h"

#include <cassert>

#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

int ZandrellKnight::getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                                std::vector<ZandrellMove>& moves) {
    assert(static_cast<int>(moves.size()) == count);
    for (int jump : JUMPS) {
        const int t = square + jump;
        // The square test runs first because a jump can land off the playing squares, as 21 - 12 =
        // 9 does.
        if (ZandrellPiece::isLegal(t) &&
            ZandrellBoard::isValidMoveToField(board[static_cast<std::size_t>(t)], colour)) {
            moves.emplace_back(square, t, myPieceCode, myPieceCode, -1);
            ++count;
        }
    }
    return count;
}

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
