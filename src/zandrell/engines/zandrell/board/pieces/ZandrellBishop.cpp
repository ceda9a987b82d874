/*
 * Runs the bishop through the slider routine of ZandrellPiece, giving it the piece code and the
 * four steps, and returns that routine's result as the new count.
 */
#include "zandrell/engines/zandrell/board/pieces/ZandrellBishop.h"

#include <cassert>

#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

int ZandrellBishop::getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                                std::vector<ZandrellMove>& moves) {
    // Only this assert reads count.
    assert(static_cast<int>(moves.size()) == count);
    (void)count;
    return ZandrellPiece::appendSliderMoves(board, square, colour, MY_PIECE_CODE, DIRECTIONS, moves);
}

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
