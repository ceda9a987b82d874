/*
 * Produces rook moves by passing the four straight offsets to the shared slide: 1 steps along a
 * rank and 10 along a file; the vector form converts that list.
 */
#include "zandrell/game/chess/pieces/Rook.h"

namespace pelworth::zandrell::game::chess::pieces {

using board::Board;

namespace {
constexpr int RAYS[] = {1, -1, 10, -10};
} // namespace

void Rook::generate(const Board& board, int from, int32_t owner, MoveList& moves) {
    slide(board, from, owner, RAYS, moves);
}

std::vector<move::MoveInput> Rook::getMoveList(const Board& board, int from, int32_t owner) {
    MoveList moves;
    generate(board, from, owner, moves);
    return toMoveInputs(moves);
}

} // namespace pelworth::zandrell::game::chess::pieces
