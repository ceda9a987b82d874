#pragma once
// Chess: the rules queries on a position: pseudo-legal and legal moves of a side, check, mate and
// stalemate, and the perft node count. Static only; the board is only read (trial moves are played
// on copies). Every move list is ordered by from-square a1 ... h8, then by the piece's own order.
// Colours are -1 (White) and 1 (Black); owners 4 and 8.

#include <cstdint>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/ChessTypes.h"
#include "zandrell/game/chess/MoveList.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::chess {

class Chess {
public:
    Chess() = delete;

    // -1 gives 4 (White); every other value gives 8 (Black).
    static constexpr int32_t convertColor(int color) noexcept { return board::ownerOfColor(color); }
    // All pseudo-legal moves of owner (4 or 8), fresh MoveInputs with lower-case square names.
    static std::vector<move::MoveInput> generatePseudoMoveList(const board::Board& board, int32_t owner);
    // All legal moves of the colour, in pseudo-legal order. ChessException when that side has no
    // king or more than one.
    static std::vector<move::MoveInput> getLegalMoves(const board::Board& board, int color);
    // The legal moves of the colour whose from-square is the named one (letter case ignored).
    static std::vector<move::MoveInput> getLegalMoves(const board::Board& board, int color,
                                                      const std::string& squareName);
    // True when the colour's king is attacked. ChessException when it has no king or more than one.
    static bool isInCheck(const board::Board& board, int color);
    // True when the colour is in check and has no legal move.
    static bool isMate(const board::Board& board, int color);
    // True when the colour is not in check and has no legal move.
    static bool isStaleMate(const board::Board& board, int color);
    // Always false: there is no draw by insufficient material.
    static bool isMaterialRemis(const board::Board& board);

    // Compact forms of the two move lists, for callers that must not allocate (perft, SAN
    // matching): the lists are cleared, then filled in the same order as above.
    static void generatePseudoMoves(const board::Board& board, int32_t owner, MoveList& moves);
    static void generateLegalMoves(const board::Board& board, int32_t owner, MoveList& moves);
    // The number of leaf positions depth half-moves below the position, colour to move; depth 0
    // gives 1. ChessException when a side to move has no king or more than one.
    static uint64_t perft(const board::Board& board, int color, int depth);
};

} // namespace pelworth::zandrell::game::chess
