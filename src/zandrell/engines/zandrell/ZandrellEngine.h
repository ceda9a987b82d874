#pragma once
// ZandrellEngine: the built-in engine. Its search is iterative deepening over the legal root
// moves: at each depth every root move gets the exact negamax value of the engine's tree (all moves
// to the nominal depth, then only captures, without standing pat, up to MAX_QUIESCENCE_DEPTH plies
// further; mate and stalemate recognised above the nominal depth; leaves scored by material plus
// piece-square tables). After each depth the root moves are sorted by score (stable) and reported.
// A depth cut short by a stop never outranks a finished one: the moves it finished come first, by
// their new scores, and the others follow in the order of the depth before; if it did not finish
// the best move of the depth before, the list and the move stay those of the depth before.
// The search ends on a mate score, when every move is mated, at the fixed depth (game mode 0) or on
// a stop request; ties among the best moves are broken at random.
//
// The values are fixed by that tree; how it is visited is ZandrellSearch's business (a hash table
// shared by the process's searches, move ordering, narrow windows), so the root lists are those of
// visiting it plainly, for a small part of the work. The plain visit (ZandrellPlainSearch) is kept
// as SearchKind::PLAIN, to be measured against.
//
// Root moves are handed out to the workers (one per core the process may run on, by default) in the list's
// order, so a depth cut short leaves fresh scores on the moves that were best one depth earlier; a worker
// left without a move of its own helps one still being searched, and the first to finish gives its score. The
// workers live for one search and wait between its depths; they are joined before the search returns.
//
// Each engine has its own root board; the piece tables are fixed; the random generator shared
// by all engines of the process is guarded by a lock. So several searches may run at once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"

namespace pelworth::zandrell::engines::zandrell {

class ZandrellSearch;
class ZandrellPlainSearch;

class ZandrellEngine : public Engine {
public:
    // The display name.
    static constexpr const char* ENGINE_NAME = "Zandrell Engine 3";

    // Picks one of count (>= 2) equally good moves: returns an index from 0 to count - 1.
    using TieBreak = std::function<int(int count)>;
    // The wall clock in milliseconds, for the statistics.
    using Clock = std::function<int64_t()>;
    // Told the depth and list index of each root move just before a worker takes it up (on that
    // worker's thread).
    using RootMoveObserver = std::function<void(int depth, std::size_t index)>;
    // How the tree is visited: FAST (ZandrellSearch, the default) or PLAIN (ZandrellPlainSearch, in
    // generation order and remembering nothing). Both give the same root lists.
    enum class SearchKind { FAST, PLAIN };

    // A new engine: running, no settings, position or listener; counters and depth 0; as many
    // workers as the machine has cores. Hold it in a std::shared_ptr to start it.
    ZandrellEngine();
    ~ZandrellEngine() override;

    // "Zandrell Engine 3".
    std::string getEngineName() const override;
    // One whole search of the position for colorToMove (-1 White, 1 Black); engine thread.
    // Reports every finished depth through processDepthFinished. A position without a legal move
    // gives at once a result without a selected move (no depth is searched).
    std::shared_ptr<const EngineResult> engineSelectNextMove(const game::board::Board& board,
                                                             int colorToMove) override;

    // The move to play from moves sorted best first (not empty): the first one, unless some but
    // not all moves share the best score and its score depth, then one of those at the front
    // drawn by the tie-break.
    const board::ZandrellMove& selectBestMove(const std::vector<board::ZandrellMove>& moves);
    // Resets the counters and takes the start time.
    void initAi();
    // The static score of the board for colour (owner 4 or 8): material and piece-square sums of
    // colour minus the other side's. Counts one position evaluated.
    int evaluatePosition(const board::ZandrellBoard::Array& board, int colour);
    // The statistics text of the search so far (four lines, see formatStats).
    std::string dumpStats() const;
    // The result of the root list as it stands (best first): its moves in order, the pick of
    // selectBestMove, the statistics.
    std::shared_ptr<const EngineResult> createBestCurrentResult();
    // 4 (White) for the rules-side colour -1, 8 for any other value.
    static constexpr int convertColor(int colour) noexcept { return game::board::ownerOfColor(colour); }
    // The negamax value of board for colour to move at the given remaining depth, inside the
    // iteration of depth getCurrentPlannedSearchDepth() (the ply is that depth minus depth), on
    // the calling thread. Counts its positions; the board is unchanged afterwards.
    int alphaBeta(int depth, int alpha, int beta, board::ZandrellBoard::Array& board, int colour,
                  bool captureFlag);

    // The statistics text: "Search depth: D", "Legal moves evaluated: N", "Total time in sec: T"
    // (elapsed / 1000 as the shortest decimal with a digit after the point; 0 ms counts as 1) and
    // "Positions evaluated: P (R P/S) ", each line ended by a line feed.
    static std::string formatStats(int depth, int legalMoves, int64_t elapsedMilliseconds, int64_t positions);

    // Replaces the tie-break (default: the process-wide random generator). Configure before start.
    void setTieBreak(TieBreak tieBreak);
    // Replaces the clock of the statistics (default: the system clock). Configure before start.
    void setClock(Clock clock);
    // Number of workers (at least 1; default: the cores this process may run on).
    void setThreads(int threads);
    // A depth is given to the workers only when the depths before it evaluated at least this many
    // positions (default 20000); below, waking the workers costs more than they save.
    void setParallelThreshold(int64_t positions) { parallelThreshold_ = positions; }
    // For tests: an observer of the root moves as they are taken up. Configure before start.
    void setRootMoveObserver(RootMoveObserver observer) { rootMoveObserver_ = std::move(observer); }
    // The way the tree is visited (default FAST). Configure before start.
    void setSearchKind(SearchKind kind) { searchKind_ = kind; }

    // Read-outs of the search (engine thread, or after it ended).
    int64_t getPositionsEvaluated() const { return statsPositionsEvaluated_; }
    int getCurrentPlannedSearchDepth() const { return currentPlannedSearchDepth_; }

private:
    class Workers;
    struct Depth;

    // Scores every root move at depth D with the engine thread and workers and orders the list:
    // true when every move finished, the list then sorted by the new scores (stable). A depth cut
    // short by a stop (false) ranks the moves it finished first, by their new scores, and the
    // others behind them in the order of the depth before; if it did not finish the best move of
    // the depth before, it changes nothing.
    bool searchDepth(int depth, Workers& workers);
    // The share of worker w (0: the engine thread) in a depth, on that worker's thread.
    void work(Depth& job, std::size_t w);
    // FAST: root moves in hand-out order, then help on those still searched.
    void workFast(Depth& job, std::size_t w);
    // PLAIN: root moves in hand-out order.
    void workPlain(Depth& job, std::size_t w);
    // The final result, also to the fine log: "Search N ended at depth D, selected: e2e4".
    std::shared_ptr<const EngineResult> finalResult();
    // Puts the root list (and its costs) in the given order of list indexes.
    void reorderRootList(const std::vector<std::size_t>& order);
    // The fine log's line of a depth: "Search N, depth D finished:" or "... interrupted:", then
    // each root move in list order with score/score depth ("e2e4 32/8"); N numbers the searches
    // of the process.
    std::string depthLine(bool finished) const;
    int64_t now() const;

    uint64_t searchNumber_ = 0;
    bool abortable_ = false;
    int64_t searchStarted_ = 0;
    int64_t statsPositionsEvaluated_ = 0;
    std::vector<board::ZandrellMove> currentMoveList_;
    int currentPlannedSearchDepth_ = 0;

    int threads_;
    int64_t parallelThreshold_ = 20000;
    RootMoveObserver rootMoveObserver_;
    TieBreak tieBreak_;
    Clock clock_;
    // The root position of this search (never changed by the search) and its side to move.
    board::ZandrellSearchBoard root_;
    int rootColour_ = 4;
    int maxQuiescenceDepth_ = 10;
    std::vector<int64_t> rootCost_; // positions below each root move at its last depth, list order
    SearchKind searchKind_ = SearchKind::FAST;
    std::vector<std::unique_ptr<ZandrellSearch>> fast_;       // one per worker
    std::vector<std::unique_ptr<ZandrellPlainSearch>> plain_; // one per worker
};

} // namespace pelworth::zandrell::engines::zandrell
