#pragma once
// ZandrellPawn: the move generator of the pawn on the engine board: push (four promotions on the
// last rank), double step, then the captures towards +11 and +9 (forward for the pawn's side),
// each followed by an en-passant capture when the en-passant square lies there. Static only.

#include <array>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

class ZandrellPawn {
public:
    ZandrellPawn() = delete;

    static constexpr int MATERIAL_VALUE = 100;
    static constexpr int myPieceCode = 512;
    // Promotion pieces in the order they are generated: knight, queen, rook, bishop.
    static constexpr std::array<int, 4> PROMOTIONS = {128, 32, 256, 64};

    // Appends the moves of the pawn of colour on square to moves, whose size must be count;
    // returns the new count.
    static int getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                           std::vector<ZandrellMove>& moves);
};

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
