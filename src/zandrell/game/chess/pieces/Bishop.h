#pragma once
// Bishop: the pseudo-legal moves of a bishop (own king's safety not tested), in its fixed order:
// rays +9, -9, +11, -11, nearest square first.

#include <cstdint>
#include <vector>

#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/MoveList.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::chess::pieces {

class Bishop : public ChessPiece {
public:
    Bishop() = delete;

    // The moves of a bishop of owner (4 or 8) standing on from; the square itself is not examined.
    static std::vector<move::MoveInput> getMoveList(const board::Board& board, int from, int32_t owner);
    // The same moves appended to a compact list, without allocating.
    static void generate(const board::Board& board, int from, int32_t owner, MoveList& moves);
};

} // namespace pelworth::zandrell::game::chess::pieces
