/*
 * Produces queen moves in one call to the shared slide, with the four diagonal offsets placed
 * before the four straight ones, which fixes the order of the list.
 */
#include "zandrell/game/chess/pieces/Queen.h"

namespace pelworth::zandrell::game::chess::pieces {

using board::Board;

namespace {
constexpr int RAYS[] = {9, -9, 11, -11, 1, -1, 10, -10};
} // namespace

void Queen::generate(const Board& board, int from, int32_t owner, MoveList& moves) {
    slide(board, from, owner, RAYS, moves);
}

std::vector<move::MoveInput> Queen::getMoveList(const Board& board, int from, int32_t owner) {
    MoveList moves;
    generate(board, from, owner, moves);
    return toMoveInputs(moves);
}

} // namespace pelworth::zandrell::game::chess::pieces
