/*
 * Produces bishop moves by passing the four diagonal offsets to the shared slide; the vector form
 * runs the same generator and converts its result, so both agree.
 */
#include "zandrell/game/chess/pieces/Bishop.h"

namespace pelworth::zandrell::game::chess::pieces {

using board::Board;

namespace {
constexpr int RAYS[] = {9, -9, 11, -11};
} // namespace

void Bishop::generate(const Board& board, int from, int32_t owner, MoveList& moves) {
    slide(board, from, owner, RAYS, moves);
}

std::vector<move::MoveInput> Bishop::getMoveList(const Board& board, int from, int32_t owner) {
    MoveList moves;
    generate(board, from, owner, moves);
    return toMoveInputs(moves);
}

} // namespace pelworth::zandrell::game::chess::pieces
