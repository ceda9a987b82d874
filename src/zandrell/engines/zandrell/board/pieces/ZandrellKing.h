#pragma once
// ZandrellKing: the move generator of the king on the engine board: the eight steps, then long
// and short castling (pseudo-legal moves). Static only.

#include <array>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

class ZandrellKing {
public:
    ZandrellKing() = delete;

    static constexpr int MATERIAL_VALUE = 90000;
    static constexpr int myPieceCode = 16;
    // Steps in the order the moves are generated.
    static constexpr std::array<int, 8> STEPS = {1, -1, 10, -10, 11, -11, -9, 9};

    // Appends the moves of the king of colour on square to moves, whose size must be count;
    // returns the new count. Castling needs the king unmoved on its home square (e1 for 4, e8 for
    // 8), an unmoved rook on the corner, empty squares between them and no attack on the king's
    // square and the two squares it crosses towards its target.
    static int getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                           std::vector<ZandrellMove>& moves);
};

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
