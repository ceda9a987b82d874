#pragma once
// ZandrellSearch: one worker of the built-in engine's search. It gives each root move the exact
// value of the engine's tree (negamax over the legal moves to the nominal depth, then only captures,
// without standing pat, until none is left or the capture extension's length is reached; mate and
// stalemate recognised above the nominal depth; leaves scored by material and piece-square tables),
// and visits that tree as fast as it can while keeping every value exact:
// - hash tables of bounds, shared with the other workers and later searches: a bound is taken only
//   for the same position, remaining depth and capture flag, so the tree below it is the same. The
//   capture extension, where most positions lie and few are worth keeping long, has a small table
//   of its own that stays in the processor's cache;
// - the best move remembered for the position first, then captures by most valuable victim and
//   least valuable attacker, killer moves and the history of quiet moves;
// - null-window searches after the first move, searched again with the window when they fall
//   inside it; every root move starts with a window around its previous score and widens it until
//   the value lies strictly inside, which makes it exact;
// - at the last full ply quiet moves are scored from the evaluation and its change, unplayed.
//
// The inner loop allocates nothing, takes no lock and builds no text: move and order buffers are
// allocated by prepare(), the stop flag and the cancel flag are read with relaxed loads at every
// node. A stop or a cancel unwinds the search by return values; nothing from a subtree cut short is
// stored in the table.

#include <atomic>
#include <cstdint>
#include <vector>

#include "zandrell/engines/zandrell/ZandrellHashTable.h"
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"

namespace pelworth::zandrell::engines::zandrell {

class ZandrellSearch {
public:
    // A worker reading the stop flag running, keeping the positions above the nominal depth in
    // table and those of the capture extension in captureTable; the capture extension ends
    // maxQuiescenceDepth plies below the nominal depth.
    ZandrellSearch(const std::atomic<bool>& running, ZandrellHashTable& table,
                   ZandrellHashTable& captureTable, int maxQuiescenceDepth);

    // Makes the worker ready for the iteration of depth plannedDepth: abortable tells whether a
    // stop request cuts it short. Allocates the buffers (outside the inner loop).
    void prepare(int plannedDepth, bool abortable);
    // Workers that share a root move are told apart by their number (0 for the first), which
    // varies the order in which they visit moves so that they do not all do the same work.
    void setHelperNumber(int number) noexcept { helper_ = number; }
    // The marks of the positions being searched, shared by the workers of a search: slots
    // (mask + 1 of them, a power of two) that the engine owns; null for none.
    void setBusyMarks(std::atomic<uint64_t>* slots, std::size_t mask) noexcept {
        busy_ = slots;
        busyMask_ = mask;
    }

    // The exact score of root move for colour (owner 4 or 8) on the root board: minus the value of
    // the position after it, searched to depth D - 1 with D the planned depth. guess (when
    // hasGuess) centres the first window. Returns false, leaving score alone, when a stop request
    // (while abortable) or cancel (when not null) cut the search short.
    bool searchRootMove(const board::ZandrellSearchBoard& root, board::SearchMove move, int colour,
                        bool hasGuess, int guess, const std::atomic<bool>* cancel, int& score);

    // Positions scored since the last reset: evaluations, and positions scored as mate, stalemate
    // or without a legal move.
    int64_t positions() const noexcept { return positions_; }
    void resetPositions() noexcept { positions_ = 0; }

private:
    int search(int depth, int alpha, int beta, int colour, bool capture);
    // Minus the value of the position after a move (colour to move there): with the whole window
    // for the first move searched at a node, else with a null window first, searched again with
    // the window when the score falls inside it.
    int searchChild(int depth, int alpha, int beta, int colour, bool capture, bool first);
    int full(int depth, int alpha, int beta, int colour, const board::PositionKey& key,
             const ZandrellHashTable::Probe& probe);
    int frontier(int alpha, int beta, int colour, const board::PositionKey& key,
                 const ZandrellHashTable::Probe& probe);
    int captures(int depth, int alpha, int beta, int colour, bool capture);
    // The end of a node above the nominal depth searched with the window alpha..beta: stores and
    // returns its value, best with bestMove, or the mate or stalemate score when no move was legal.
    int settle(const board::PositionKey& key, int depth, bool legal, bool inCheck, int best,
               board::SearchMove bestMove, int alpha, int beta);
    // A position of the capture extension with no capture to follow: scored here, statically
    // when a move exists at all, else 0. buffer has room for MAX_MOVES.
    int withoutCapture(int colour, bool inCheck, board::SearchMove* buffer);
    bool stopNow() noexcept;
    int orderScore(board::SearchMove move, int colour, int ply,
                   const ZandrellHashTable::Probe& probe) const noexcept;
    void rememberCutoff(board::SearchMove move, int colour, int depth, int ply) noexcept;
    board::PositionKey nodeKey(int colour) const noexcept;
    bool isBusy(const board::PositionKey& key) const noexcept;

    board::SearchMove* moveBuffer(int ply) noexcept {
        return moves_.data() + static_cast<std::size_t>(ply) * kStride;
    }
    int* orderBuffer(int ply) noexcept { return order_.data() + static_cast<std::size_t>(ply) * kStride; }

    static constexpr std::size_t kStride = board::ZandrellSearchBoard::MAX_MOVES;

    const std::atomic<bool>& running_;
    const std::atomic<bool>* cancel_ = nullptr;
    ZandrellHashTable& table_;
    ZandrellHashTable& captureTable_;
    int maxQuiescenceDepth_;
    board::PositionKey salt_; // the capture extension's length, folded into every key
    int plannedDepth_ = 0;
    bool abortable_ = false;
    bool stopped_ = false;
    int helper_ = 0;
    std::atomic<uint64_t>* busy_ = nullptr;
    std::size_t busyMask_ = 0;
    int64_t positions_ = 0;
    board::ZandrellSearchBoard board_;
    std::vector<board::SearchMove> moves_;   // one buffer of kStride moves per ply
    std::vector<int> order_;                 // their ordering scores
    std::vector<board::SearchMove> killers_; // two per ply
    std::vector<int> history_;               // side, from, to (as bits)
};

} // namespace pelworth::zandrell::engines::zandrell
