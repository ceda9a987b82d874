#pragma once
// ZandrellBishop: the move generator of the bishop on the engine board (pseudo-legal moves, legality is
// tested after the move). Static only.

#include <array>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

class ZandrellBishop {
public:
    ZandrellBishop() = delete;

    static constexpr int MATERIAL_VALUE = 300;
    static constexpr int MY_PIECE_CODE = 64;
    // Directions in the order the moves are generated.
    static constexpr std::array<int, 4> DIRECTIONS = {9, -9, 11, -11};

    // Appends the moves of the bishop of colour on square to moves, whose size must be count, and
    // returns the new count; per direction the targets come nearest first.
    static int getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                           std::vector<ZandrellMove>& moves);
};

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
