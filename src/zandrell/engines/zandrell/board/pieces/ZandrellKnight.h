#pragma once
// ZandrellKnight: the move generator of the knight on the engine board (pseudo-legal moves).
// Static only.

#include <array>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

class ZandrellKnight {
public:
    ZandrellKnight() = delete;

    static constexpr int MATERIAL_VALUE = 300;
    static constexpr int myPieceCode = 128;
    // Jumps in the order the moves are generated.
    static constexpr std::array<int, 8> JUMPS = {19, 21, 12, -8, -19, -21, -12, 8};

    // Appends the moves of the knight of colour on square (targets that are playing squares, empty
    // or holding an enemy piece) to moves, whose size must be count; returns the new count.
    static int getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                           std::vector<ZandrellMove>& moves);
};

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
