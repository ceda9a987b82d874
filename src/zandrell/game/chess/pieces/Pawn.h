#pragma once
// Pawn: the pseudo-legal moves of a pawn (own king's safety not tested), in its fixed order:
// push (promotions N, Q, R, B), double step, capture and en passant toward +11, then toward +9 (for Black
// -11, -9).

#include <cstdint>
#include <vector>

#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/MoveList.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::chess::pieces {

class Pawn : public ChessPiece {
public:
    Pawn() = delete;

    // The moves of a pawn of owner (4 or 8) standing on from; the square itself is not examined.
    static std::vector<move::MoveInput> getMoveList(const board::Board& board, int from, int32_t owner);
    // The same moves appended to a compact list, without allocating.
    static void generate(const board::Board& board, int from, int32_t owner, MoveList& moves);
};

} // namespace pelworth::zandrell::game::chess::pieces
