#pragma once
// GameTools: the end-of-game rules as static functions over the boards of a game record. A verdict
// is tested in a fixed order: mate, fifty quiet plies, threefold repetition, stalemate, check. There
// is no draw by material. Colours are -1 (White) and 1 (Black).

#include <deque>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/GameState.h"

namespace pelworth::zandrell::game::game {

class GameTools {
public:
    GameTools() = delete;

    // Number of quiet plies at the end of a record that make a draw.
    static constexpr int FIFTY_MOVES_PLIES = 100;

    // The verdict for current, the last element of boards, with color to move: 11 (Black mates)
    // or 10 (White mates) when the side to move is in check without a legal move; else 23 when the
    // record ends in at least 100 quiet plies; else 22 when current repeats for the third time;
    // else 20 when the side to move has no legal move; else 1 when it is in check; else 0.
    // ChessException when the side to move has no king or more than one.
    static GameState getCurrentGameState(const std::deque<board::Board>& boards, const board::Board& current,
                                         int color);
    // True when boards (current being its last element) ends in at least 100 quiet plies. Only
    // plies of the record count, not a half-move clock read from FEN.
    static bool isFiftyRemis(const board::Board& current, const std::deque<board::Board>& boards);
    // True when the last board equals at least two earlier boards with the same side to move (an
    // even number of plies back). Equal means all 121 entries, moved flags and en-passant slot too.
    static bool isThreeRemis(const std::deque<board::Board>& boards);
    // True when color's king is attacked.
    static bool isInCheck(const board::Board& board, int color);
    // True when color is in check and has no legal move.
    static bool isMate(const board::Board& board, int color);
    // True when color is not in check and has no legal move.
    static bool isStaleMate(const board::Board& board, int color);
    // Always false: there is no draw by insufficient material (state 21 is never produced).
    static bool isMaterialRemis(const board::Board& board);
    // -1 gives 1 and 1 gives -1; any other value throws GameException "Unknown play color".
    static int switchColor(int color);

    // True when the ply from before to after is quiet: no capture (as many pieces after as before)
    // and no pawn move (every pawn stands where it stood; promotions and en passant are pawn moves).
    static bool isQuietPly(const board::Board& before, const board::Board& after);
    // The number of quiet plies at the end of boards, counted back from its last element.
    static int countQuietPlies(const std::deque<board::Board>& boards);
};

} // namespace pelworth::zandrell::game::game
