/*
 * Produces knight moves by passing the eight jump offsets to the shared step; ranks lie ten apart,
 * so 21 means two ranks up and one file across.
 */
#include "zandrell/game/chess/pieces/Knight.h"

namespace pelworth::zandrell::game::chess::pieces {

using board::Board;

namespace {
constexpr int JUMPS[] = {19, 21, 12, -8, -19, -21, -12, 8};
} // namespace

void Knight::generate(const Board& board, int from, int32_t owner, MoveList& moves) {
    step(board, from, owner, JUMPS, moves);
}

std::vector<move::MoveInput> Knight::getMoveList(const Board& board, int from, int32_t owner) {
    MoveList moves;
    generate(board, from, owner, moves);
    return toMoveInputs(moves);
}

} // namespace pelworth::zandrell::game::chess::pieces
