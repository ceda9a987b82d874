#pragma once
// ZandrellPlainSearch: one worker of the engine's plain search, which visits the tree in the order
// it is defined in: fail-hard negamax alpha-beta, moves in generation order, captures followed below
// the nominal depth without standing pat, mate and stalemate recognised above it, nothing kept from
// one position to the next. It gives the same root scores as ZandrellSearch for far more work, and
// is kept so that the two can be compared side by side (ZandrellEngine::SearchKind::PLAIN).
// Several workers may search different root moves of the same depth at once; they share nothing but
// the stop flag.
//
// The inner loop allocates nothing, takes no lock and builds no text: its move buffers are
// allocated by prepare() before a depth, and the stop flag is read with a relaxed load at every
// node. A stop seen while abortable raises SearchAbortedException, which the caller of
// searchRootMove catches.

#include <atomic>
#include <cstdint>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"

namespace pelworth::zandrell::engines::zandrell {

class ZandrellPlainSearch {
public:
    // A worker reading the stop flag running; the capture extension ends maxQuiescenceDepth plies
    // below the nominal depth.
    ZandrellPlainSearch(const std::atomic<bool>& running, int maxQuiescenceDepth);

    // Makes the worker ready for the iteration of depth plannedDepth: abortable tells whether a
    // stop request aborts it. Allocates the move buffers (outside the inner loop).
    void prepare(int plannedDepth, bool abortable);

    // The score of root move for colour (owner 4 or 8) on the root board: the move made on a copy,
    // then minus alphaBeta(D - 1, -MAX, MAX, other side, capture) with D the planned depth.
    int searchRootMove(const board::ZandrellSearchBoard& root, board::SearchMove move, int colour);

    // The negamax value for colour to move on this worker's board (see the class comment); ply
    // counts the plies below the root (the root's children have ply 1). The board is the same
    // afterwards, also when the abort unwinds through it (then it is simply dropped).
    int alphaBeta(int depth, int alpha, int beta, int colour, bool capture, int ply);

    // The board alphaBeta works on.
    board::ZandrellSearchBoard& board() noexcept { return board_; }
    // Positions scored since the last reset: evaluations, and positions scored as mate,
    // stalemate or without a legal move.
    int64_t positions() const noexcept { return positions_; }
    void resetPositions() noexcept { positions_ = 0; }

private:
    [[noreturn]] static void abort();
    int quiesce(int depth, int alpha, int beta, int colour, int ply);
    int frontier(int alpha, int beta, int colour, int ply, const board::SearchMove* moves, int n,
                 bool inCheck);
    board::SearchMove* buffer(int ply) noexcept {
        return moves_.data() + static_cast<std::size_t>(ply) * kStride;
    }

    static constexpr std::size_t kStride = board::ZandrellSearchBoard::MAX_MOVES;

    const std::atomic<bool>& running_;
    int maxQuiescenceDepth_;
    int plannedDepth_ = 0;
    int lastPly_ = 0; // plies above this are evaluated at once
    bool abortable_ = false;
    int64_t positions_ = 0;
    board::ZandrellSearchBoard board_;
    std::vector<board::SearchMove> moves_; // one buffer of kStride moves per ply
};

} // namespace pelworth::zandrell::engines::zandrell
