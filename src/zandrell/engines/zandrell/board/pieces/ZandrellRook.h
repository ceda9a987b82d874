#pragma once
// ZandrellRook: the move generator of the rook on the engine board (pseudo-legal moves, legality is
// tested after the move). Static only.

#include <array>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

class ZandrellRook {
public:
    ZandrellRook() = delete;

    static constexpr int MATERIAL_VALUE = 500;
    static constexpr int myPieceCode = 256;
    // Directions in the order the moves are generated.
    static constexpr std::array<int, 4> DIRECTIONS = {1, -1, 10, -10};

    // Appends the moves of the rook of colour on square to moves, whose size must be count, and
    // returns the new count; per direction the targets come nearest first.
    static int getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                           std::vector<ZandrellMove>& moves);
};

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
