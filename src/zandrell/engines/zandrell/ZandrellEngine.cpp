/*
 * Scores the legal root moves depth by depth on a group of threads and returns the ranked list
 * with one move picked from it. engineSelectNextMove() sets up the root position, the threads and
 * one search object per thread, then calls searchDepth() in a loop. That method copies the root
 * list into a Depth on its stack, lets Workers::run() bring the threads into work(), and merges
 * the scores once they have left. The root list and its costs change only on the engine thread
 * while no helper works on a depth, so they need no lock.
 */
#include "zandrell/engines/zandrell/ZandrellEngine.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "lib/logging/Logger.h"
#include "zandrell/engines/EngineException.h"
#include "zandrell/engines/zandrell/SearchAbortedException.h"
#include "zandrell/engines/zandrell/ZandrellHashTable.h"
#include "zandrell/engines/zandrell/ZandrellPlainSearch.h"
#include "zandrell/engines/zandrell/ZandrellSearch.h"
#include "zandrell/engines/zandrell/ai/ZandrellAiTools.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"
#include "zandrell/game/move/MoveTools.h"

namespace pelworth::zandrell::engines::zandrell {

using board::SearchMove;
using board::ZandrellBoard;
using board::ZandrellMove;
using board::ZandrellSearchBoard;
using game::move::MoveInput;
using game::move::MoveTools;
using lib::logging::Logger;

namespace {

// The random generator all engines of the process share, created with a seed from the clock by
// the first tie it breaks; guarded by its lock.
std::mutex randomMutex;
std::optional<std::mt19937> sharedRandom;

// Returns an index from 0 to count - 1, both ends included, so count must be at least 1. The lock
// covers the seeding as well as the draw, because engines on different threads may come here at
// once.
int drawRandom(int count) {
    std::lock_guard lock(randomMutex);
    if (!sharedRandom) {
        sharedRandom.emplace(static_cast<std::mt19937::result_type>(
            std::chrono::system_clock::now().time_since_epoch().count()));
    }
    return std::uniform_int_distribution<int>(0, count - 1)(*sharedRandom);
}

// Numbers the searches of the process for the log, whose lines of several searches may interleave.
std::atomic<uint64_t> searchesStarted{0};

// The static reference is set on the first call, which C++ makes safe when several threads arrive
// together.
Logger& log() {
    static Logger& logger = Logger::getLogger("pelworth.zandrell.engines.zandrell.ZandrellEngine");
    return logger;
}

int64_t systemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One worker per core the process may run on (a process pinned to a few cores gets as many).
int defaultThreads() {
    // The affinity mask of the calling thread is asked first. If that call fails, or the mask is
    // empty, the hardware count is used, and since that may be 0 for unknown, the result is still
    // at least 1.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return CPU_COUNT(&allowed);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

} // namespace

// The helper threads of one search (worker 0 is the engine thread itself). They are started with
// the search, wait for each depth, work on it until none of its root moves is left, and are joined
// when the search ends.
class ZandrellEngine::Workers {
public:
    // Members are initialised before the constructor body runs, so a thread started here finds the
    // mutex, conditions and counters ready although they are declared after threads_. Helpers are
    // numbered from 1 because 0 is the engine thread.
    Workers(ZandrellEngine& engine, std::size_t helpers) : engine_(engine) {
        for (std::size_t w = 1; w <= helpers; ++w) {
            try {
                threads_.emplace_back([this, w] { loop(w); });
            } catch (const std::system_error&) {
                break; // fewer helpers: the others share the work
            }
        }
    }
    ~Workers() {
        {
            // Setting quit_ under the mutex keeps a helper from missing it between testing its
            // wait condition and going to sleep; it would then never wake and the join would hang.
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The number of threads that really started, which can be below the number asked for. Size
    // per-worker data by this value.
    std::size_t helpers() const { return threads_.size(); }

    // Works on job with the engine thread and the first helpers of them; returns when every one of
    // them has left it.
    void run(Depth& job, std::size_t helpers) {
        // The job belongs to the caller's stack, so this method must not return while a helper can
        // still touch it. active_ is set to the full number of helpers before the wake-up, and
        // each one counts itself out after its last use of the job.
        helpers = std::min(helpers, threads_.size());
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            wanted_ = helpers;
            active_ = helpers;
            // A counter rather than a flag tells a helper that the job is new to it: each helper
            // compares it with the value it saw last, so nobody has to reset anything between
            // depths.
            ++generation_;
        }
        wake_.notify_all();
        // The engine thread takes its own share here. work() catches what the search throws; an
        // exception escaping at this point would skip the wait below and destroy the job under the
        // helpers.
        engine_.work(job, 0);
        std::unique_lock lock(mutex_);
        left_.wait(lock, [this] { return active_ == 0; });
        job_ = nullptr;
    }

private:
    void loop(std::size_t w) {
        uint64_t seen = 0;
        for (;;) {
            Depth* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
                if (quit_) {
                    return;
                }
                // The generation is noted even by a helper that is not wanted, otherwise its wait
                // condition would stay true and it would spin. With wanted_ at 2, helpers 1 and 2
                // go on to the job and helper 3 goes back to waiting.
                seen = generation_;
                if (w > wanted_) {
                    continue;
                }
                // The pointer is copied under the lock. It stays valid without it, since this
                // helper is counted in active_ and run() waits for that count to reach 0.
                job = job_;
            }
            engine_.work(*job, w);
            std::lock_guard lock(mutex_);
            // After this decrement the helper must not touch the job again, as the last one out
            // lets run() return. The mutex also makes the plain, non-atomic results written by the
            // helpers visible to the engine thread.
            if (--active_ == 0) {
                left_.notify_all();
            }
        }
    }

    ZandrellEngine& engine_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable left_;
    Depth* job_ = nullptr;
    std::size_t wanted_ = 0;
    std::size_t active_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
};

// One depth as the workers share it.
struct ZandrellEngine::Depth {
    // The vectors and arrays below are indexed by position in the root list, except handOut, which
    // maps a turn number to such a position. The fields filled before the run are only read by the
    // workers.
    int depth = 0;
    bool abortable = false;
    std::size_t size = 0;
    std::vector<SearchMove> moves; // list order
    std::vector<int> guesses;      // the scores of the depth before
    std::vector<char> hasGuess;
    std::vector<std::size_t> handOut; // the order in which root moves are taken up
    // The next turn in handOut. It may grow past size, as workers keep drawing from it; a value of
    // size or more means that no move is left to take up.
    std::atomic<std::size_t> next{0};
    std::unique_ptr<std::atomic<bool>[]> finished; // a score is in; cancels the helpers of that move
    std::unique_ptr<std::atomic<int>[]> workersOn;
    std::vector<int> scores; // written once, by whoever finished the move
    std::vector<int64_t> costs;
    // Set when a stop request cut a root move short. Moves that were finished before keep their
    // scores, unlike with error, which discards the whole depth.
    std::atomic<bool> aborted{false};
    // Guards error while the workers run; searchDepth() reads it without the lock after they have
    // left.
    std::mutex errorMutex;
    std::exception_ptr error;
};

ZandrellEngine::ZandrellEngine() : threads_(defaultThreads()) {
    board::pieces::ZandrellPiece::initialize();
    ai::ZandrellAiTools::initialize();
}

// Defined here because the unique_ptr members need the complete search classes to delete them, and
// the header only declares those.
ZandrellEngine::~ZandrellEngine() = default;

std::string ZandrellEngine::getEngineName() const {
    return ENGINE_NAME;
}

void ZandrellEngine::setTieBreak(TieBreak tieBreak) {
    tieBreak_ = std::move(tieBreak);
}

void ZandrellEngine::setClock(Clock clock) {
    clock_ = std::move(clock);
}

// Values below 1 become 1, the engine thread alone. The number is read when a search starts its
// helpers, so it must not change while one runs.
void ZandrellEngine::setThreads(int threads) {
    threads_ = std::max(1, threads);
}

int64_t ZandrellEngine::now() const {
    return clock_ ? clock_() : systemMillis();
}

void ZandrellEngine::initAi() {
    statsPositionsEvaluated_ = 0;
    searchStarted_ = now();
}

std::shared_ptr<const EngineResult> ZandrellEngine::engineSelectNextMove(const game::board::Board& board,
                                                                         int colorToMove) {
    // fetch_add returns the old value, so the first search is number 1. Relaxed order is enough,
    // as only the uniqueness of the number matters.
    searchNumber_ = searchesStarted.fetch_add(1, std::memory_order_relaxed) + 1;
    initAi();
    // The first depth is searched with this false and later ones with true, so that a stop cannot
    // leave the list without scores from at least one depth.
    abortable_ = false;
    rootColour_ = convertColor(colorToMove);
    root_.load(ZandrellBoard(board).getBoard(), rootColour_);
    ZandrellBoard::Array rootArray = root_.toArray();
    currentMoveList_ = ZandrellBoard::generateLegalMovesList(rootArray, rootColour_);
    // Kept in step with currentMoveList_: entry i is the cost of move i, and reorderRootList()
    // moves both together.
    rootCost_.assign(currentMoveList_.size(), 0);
    currentPlannedSearchDepth_ = 0;

    const std::shared_ptr<const EngineSettings> settings = settingsOrDefaults();
    maxQuiescenceDepth_ = settings->MAX_QUIESCENCE_DEPTH;
    const bool fixedDepth = settings->GAME_MODE == EngineSettings::GAME_MODE_FIXED_DEPTH;
    const int depthLimit = std::max(1, settings->FIXED_DEPTH);

    // Leaves before any thread is started. It also guarantees searchDepth() at least one root
    // move, which its n - 1 and finished[0] rely on.
    if (currentMoveList_.empty() || !isRunning()) {
        return finalResult();
    }
    ZandrellHashTable& table = ZandrellHashTable::shared();
    ZandrellHashTable& captureTable = ZandrellHashTable::sharedCaptures();
    table.newSearch();
    captureTable.newSearch();
    // the marks of the positions that the workers are busy with (they outlive the workers)
    constexpr std::size_t BUSY_SLOTS = std::size_t{1} << 14;
    // Declared before workers, so it is destroyed after them: the helpers are joined while the
    // marks still exist, also when an exception leaves this method.
    std::unique_ptr<std::atomic<uint64_t>[]> busy;
    if (threads_ > 1 && searchKind_ == SearchKind::FAST) {
        busy = std::make_unique<std::atomic<uint64_t>[]>(BUSY_SLOTS);
    }
    // The engine thread is one of the workers, so threads_ at 8 starts 7 helpers and the loop
    // below builds 8 search objects, numbers 0 to 7. The helpers sleep until the first run(), so
    // filling the vectors after starting them is no race.
    Workers workers(*this, threads_ > 1 ? static_cast<std::size_t>(threads_ - 1) : 0);
    fast_.clear();
    plain_.clear();
    for (std::size_t w = 0; w <= workers.helpers(); ++w) {
        if (searchKind_ == SearchKind::FAST) {
            fast_.push_back(
                std::make_unique<ZandrellSearch>(runningFlag(), table, captureTable, maxQuiescenceDepth_));
            if (busy && workers.helpers() > 0) {
                fast_.back()->setBusyMarks(busy.get(), BUSY_SLOTS - 1);
            }
        } else {
            plain_.push_back(std::make_unique<ZandrellPlainSearch>(runningFlag(), maxQuiescenceDepth_));
        }
    }

    for (;;) {
        ++currentPlannedSearchDepth_;
        const bool finished = searchDepth(currentPlannedSearchDepth_, workers);
        log().fine([&] { return depthLine(finished); });
        processDepthFinished(createBestCurrentResult());
        // One move that mates ends the search, as does a list in which each move is mated, since a
        // deeper look is not needed to decide. A single mated move among others ends nothing. In
        // fixed-depth mode the limit is tested after the depth, so a setting of 0 still searches
        // depth 1.
        const bool mateFound = std::any_of(currentMoveList_.begin(), currentMoveList_.end(),
                                           [](const ZandrellMove& m) { return m.score >= MAX_MATE_RANGE; });
        const bool allMated = std::none_of(currentMoveList_.begin(), currentMoveList_.end(),
                                           [](const ZandrellMove& m) { return m.score > -MAX_MATE_RANGE; });
        if (mateFound || allMated || (fixedDepth && currentPlannedSearchDepth_ >= depthLimit)) {
            break;
        }
        abortable_ = true;
        if (!isRunning()) {
            break;
        }
    }
    return finalResult();
}

std::shared_ptr<const EngineResult> ZandrellEngine::finalResult() {
    // Builds a new result from the list instead of reusing the last one reported, so a tie is
    // drawn again and the move selected here can differ from the one in that report.
    std::shared_ptr<const EngineResult> result = createBestCurrentResult();
    log().fine([&] {
        const MoveInput* selected = result->getSelectedMove();
        return "Search " + std::to_string(searchNumber_) + " ended at depth " +
               std::to_string(currentPlannedSearchDepth_) +
               ", selected: " + (selected ? MoveTools::getCoordinateText(*selected) : "none");
    });
    return result;
}

bool ZandrellEngine::searchDepth(int depth, Workers& workers) {
    const std::size_t n = currentMoveList_.size();
    Depth job;
    job.depth = depth;
    job.abortable = abortable_;
    job.size = n;
    job.moves.resize(n);
    job.guesses.resize(n);
    job.hasGuess.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ZandrellMove& m = currentMoveList_[i];
        // Workers get their own copies of the moves, in list order, so index i means the same move
        // in the job and in the root list until the merge below.
        job.moves[i] = ZandrellSearchBoard::fromZandrellMove(m, m.hitmove);
        job.guesses[i] = m.score;
        // A score of 0 is a legitimate value, so scoreDepth, not the score, tells whether an
        // earlier depth has left a guess.
        job.hasGuess[i] = m.scoreDepth > 0 ? 1 : 0;
    }
    // make_unique value-initialises the arrays, so each flag starts false and each count at 0.
    job.finished = std::make_unique<std::atomic<bool>[]>(n);
    job.workersOn = std::make_unique<std::atomic<int>[]>(n);
    job.scores.assign(n, 0);
    job.costs.assign(n, 0);

    // The first small depths stay on the engine thread: waking the helpers costs more than they save.
    std::size_t helpers = statsPositionsEvaluated_ >= parallelThreshold_ ? workers.helpers() : 0;
    if (searchKind_ == SearchKind::PLAIN) {
        // With 3 root moves at most 2 helpers join, which with the engine thread gives one worker
        // per move. n is at least 1 here, so the unsigned subtraction cannot wrap.
        helpers = std::min(helpers, n - 1); // no help on a root move
    }
    job.handOut.resize(n);
    std::iota(job.handOut.begin(), job.handOut.end(), std::size_t{0});
    if (searchKind_ == SearchKind::PLAIN && helpers > 0) {
        // the plain search hands the costliest moves out first, so that no large one is left for the end
        std::stable_sort(job.handOut.begin(), job.handOut.end(),
                         [this](std::size_t a, std::size_t b) { return rootCost_[a] > rootCost_[b]; });
    }
    // Only the search objects taking part are prepared, and this must happen before run(), while
    // no other thread uses them. Resetting their counters makes the sum after the run cover this
    // depth alone.
    for (std::size_t w = 0; w <= helpers; ++w) {
        if (searchKind_ == SearchKind::FAST) {
            fast_[w]->prepare(depth, abortable_);
            fast_[w]->resetPositions();
        } else {
            plain_[w]->prepare(depth, abortable_);
            plain_[w]->resetPositions();
        }
    }
    workers.run(job, helpers);

    // Added before the error check, so the statistics also count the work of a depth that failed
    // or was cut short, and that of helpers whose score came too late.
    for (std::size_t w = 0; w <= helpers; ++w) {
        statsPositionsEvaluated_ +=
            searchKind_ == SearchKind::FAST ? fast_[w]->positions() : plain_[w]->positions();
    }
    if (job.error) {
        std::rethrow_exception(job.error); // the depth failed as a whole: no score of it is kept
    }
    std::vector<char> finished(n);
    bool all = true;
    for (std::size_t i = 0; i < n; ++i) {
        finished[i] = job.finished[i].load() ? 1 : 0;
        all = all && finished[i] != 0;
    }
    if (!all && finished[0] == 0) {
        // The best move of the depth before has no score of this depth: nothing else outranks it,
        // and the list and move stay those of the depth before.
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (finished[i] != 0) {
            currentMoveList_[i].score = job.scores[i];
            // Unfinished moves keep their older scoreDepth, by which selectBestMove() tells an old
            // score from an equal new one.
            currentMoveList_[i].scoreDepth = depth;
            rootCost_[i] = job.costs[i];
        }
    }
    // The moves finished at this depth first, by their new scores; a depth cut short leaves the
    // others behind them in the order of the depth before, whatever their older scores.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // For a list a, b, c, d in which only a (10) and c (40) finished, the new order is c, a, b, d.
    // Two unfinished moves compare as equal, so the stable sort leaves them in their old order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (finished[a] != finished[b]) {
            return finished[a] > finished[b];
        }
        return finished[a] != 0 && currentMoveList_[a].score > currentMoveList_[b].score;
    });
    reorderRootList(order);
    return all;
}

void ZandrellEngine::work(Depth& job, std::size_t w) {
    try {
        if (searchKind_ == SearchKind::FAST) {
            workFast(job, w);
        } else {
            workPlain(job, w);
        }
    } catch (const SearchAbortedException&) {
        job.aborted.store(true); // the stop request unwound this worker's root move
    } catch (...) {
        // Only the first exception is kept, for searchDepth() to rethrow on the engine thread; one
        // leaving a helper thread's function would end the process.
        std::lock_guard lock(job.errorMutex);
        if (!job.error) {
            job.error = std::current_exception();
        }
        job.next.store(job.size); // the other workers take no further root move
        for (std::size_t i = 0; i < job.size; ++i) {
            job.finished[i].store(true); // and leave the ones they have; the depth fails as a whole
        }
    }
}

void ZandrellEngine::workFast(Depth& job, std::size_t w) {
    ZandrellSearch& search = *fast_[w];
    for (;;) {
        // job.size stands for no move found. It remains so only when each move has a score, and
        // then the worker leaves the depth.
        std::size_t i = job.size;
        const std::size_t taken = job.next.fetch_add(1);
        if (taken < job.size) {
            i = job.handOut[taken];
            if (rootMoveObserver_) {
                rootMoveObserver_(job.depth, i);
            }
        } else {
            // every move is taken up: help the unfinished one with the fewest workers, first in
            // list order
            int fewest = std::numeric_limits<int>::max();
            for (std::size_t j = 0; j < job.size; ++j) {
                const int on = job.workersOn[j].load();
                if (!job.finished[j].load() && on < fewest) {
                    fewest = on;
                    i = j;
                }
            }
            if (i == job.size) {
                return;
            }
        }
        if (job.aborted.load()) {
            return;
        }
        // The old count is this worker's number on the move: 0 for the first one there, 1 for a
        // helper joining it. The count is taken down again below, so it also serves the choice of
        // the move with the fewest workers.
        search.setHelperNumber(job.workersOn[i].fetch_add(1));
        const int64_t before = search.positions();
        int score = 0;
        // The flag passed along lets the search give up once another worker has scored this move.
        // A false result therefore has two causes, told apart below by that same flag.
        const bool done = search.searchRootMove(root_, job.moves[i], rootColour_, job.hasGuess[i] != 0,
                                                job.guesses[i], &job.finished[i], score);
        job.workersOn[i].fetch_sub(1);
        if (done) {
            // Two workers can complete the same move. exchange() lets just the first one write the
            // score and cost, which are not atomic; the other drops its result and looks for new
            // work.
            if (!job.finished[i].exchange(true)) {
                job.scores[i] = score;
                job.costs[i] = search.positions() - before;
            }
        } else if (!job.finished[i].load()) {
            job.aborted.store(true); // not cancelled by another worker's score: the stop request
            return;
        }
    }
}

// Each turn number is drawn once, so a move has a single worker and its score needs no exchange.
// When searchRootMove() throws, finished stays false for that move and work() handles the
// exception.
void ZandrellEngine::workPlain(Depth& job, std::size_t w) {
    ZandrellPlainSearch& search = *plain_[w];
    for (;;) {
        const std::size_t taken = job.next.fetch_add(1);
        if (taken >= job.size) {
            return;
        }
        const std::size_t i = job.handOut[taken];
        if (rootMoveObserver_) {
            rootMoveObserver_(job.depth, i);
        }
        const int64_t before = search.positions();
        job.scores[i] = search.searchRootMove(root_, job.moves[i], rootColour_);
        job.costs[i] = search.positions() - before;
        job.finished[i].store(true);
    }
}

// order must name each list index exactly once: the moves are moved out of the old list, so a
// repeated index would pick up an emptied entry and a left-out one would lose its move.
void ZandrellEngine::reorderRootList(const std::vector<std::size_t>& order) {
    std::vector<ZandrellMove> moves;
    std::vector<int64_t> costs;
    moves.reserve(order.size());
    costs.reserve(order.size());
    for (std::size_t i : order) {
        moves.push_back(std::move(currentMoveList_[i]));
        costs.push_back(rootCost_[i]);
    }
    currentMoveList_ = std::move(moves);
    rootCost_ = std::move(costs);
}

std::string ZandrellEngine::depthLine(bool finished) const {
    std::string line = "Search " + std::to_string(searchNumber_) + ", depth " +
                       std::to_string(currentPlannedSearchDepth_) +
                       (finished ? " finished:" : " interrupted:");
    // After an interrupted depth 6 the line can read "e2e4 32/6 d2d4 40/5": the second move still
    // has its score from depth 5 and so stands behind, though its score is higher.
    for (const ZandrellMove& m : currentMoveList_) {
        line += ' ';
        line += MoveTools::getCoordinateText(m.convertToMoveInput());
        line += ' ' + std::to_string(m.score) + '/' + std::to_string(m.scoreDepth);
    }
    return line;
}

int ZandrellEngine::alphaBeta(int depth, int alpha, int beta, ZandrellBoard::Array& board, int colour,
                              bool captureFlag) {
    ZandrellPlainSearch search(runningFlag(), maxQuiescenceDepth_);
    // Outside a search the planned depth is 0 and depth itself takes its place, which makes the
    // ply 0. Inside iteration 6, a call with depth 4 starts at ply 2.
    const int planned = currentPlannedSearchDepth_ > 0 ? currentPlannedSearchDepth_ : depth;
    search.prepare(planned, abortable_);
    search.board().load(board, colour);
    try {
        const int score = search.alphaBeta(depth, alpha, beta, colour, captureFlag, planned - depth);
        statsPositionsEvaluated_ += search.positions();
        return score;
    } catch (...) {
        // The search object is local, so its count has to be added before the exception goes on,
        // or those positions would be lost to the statistics.
        statsPositionsEvaluated_ += search.positions();
        throw;
    }
}

int ZandrellEngine::evaluatePosition(const ZandrellBoard::Array& board, int colour) {
    ++statsPositionsEvaluated_;
    int white = 0;
    int black = 0;
    // Entries without an owner bit add nothing. Pawns have a table for each side; other pieces
    // share one table, in which only the square counts and not the kind of piece.
    for (int square = 21; square <= 98; ++square) {
        const int code = board[static_cast<std::size_t>(square)];
        const bool pawn = (code & game::board::Board::PIECE_PAWN) != 0;
        if ((code & game::board::Board::OWNER_WHITE) != 0) {
            white += pawn ? ai::ZandrellAiTools::PAWN_WHITE_VALUES[static_cast<std::size_t>(square)]
                          : ai::ZandrellAiTools::COMMON_BOARD_VALUES[static_cast<std::size_t>(square)];
        }
        if ((code & game::board::Board::OWNER_BLACK) != 0) {
            black += pawn ? ai::ZandrellAiTools::PAWN_BLACK_VALUES[static_cast<std::size_t>(square)]
                          : ai::ZandrellAiTools::COMMON_BOARD_VALUES[static_cast<std::size_t>(square)];
        }
    }
    // Material is read from two sums stored in the array itself, not counted from the squares, so
    // whoever changes the board must keep them up to date.
    const int whiteMaterial = board[ZandrellBoard::IDX_WHITE_MATERIAL];
    const int blackMaterial = board[ZandrellBoard::IDX_BLACK_MATERIAL];
    // With material 500 to 300 and square sums 20 to 5, White gets 215 and Black -215. Negamax
    // needs this symmetry. Any colour other than White is scored as Black.
    if (colour == game::board::Board::OWNER_WHITE) {
        return whiteMaterial - blackMaterial + white - black;
    }
    return blackMaterial - whiteMaterial + black - white;
}

const ZandrellMove& ZandrellEngine::selectBestMove(const std::vector<ZandrellMove>& moves) {
    const int best = moves.front().score;
    const int depth = moves.front().scoreDepth;
    std::size_t tied = 0;
    // Counts the leading moves equal in score and depth; this relies on the list being sorted.
    // Scores 32, 32, 32, 10 at one depth give 3, so one of the first three is drawn. If the whole
    // list ties, the first move is taken without a draw.
    while (tied < moves.size() && moves[tied].score == best && moves[tied].scoreDepth == depth) {
        ++tied;
    }
    if (tied == moves.size() || tied == 1) {
        return moves.front();
    }
    const int count = static_cast<int>(tied);
    const int pick = tieBreak_ ? tieBreak_(count) : drawRandom(count);
    // The clamp keeps a tie-break set from outside within the tied moves: with 3 of them, an
    // answer of 7 becomes 2. The reference returned points into the caller's vector and lives no
    // longer than that.
    return moves[static_cast<std::size_t>(std::clamp(pick, 0, count - 1))];
}

std::shared_ptr<const EngineResult> ZandrellEngine::createBestCurrentResult() {
    std::vector<MoveInput> calculated;
    calculated.reserve(currentMoveList_.size());
    for (const ZandrellMove& m : currentMoveList_) {
        calculated.push_back(m.convertToMoveInput());
    }
    std::optional<MoveInput> selected;
    // selectBestMove() needs a first element, so an empty list leaves the selected move unset.
    if (!currentMoveList_.empty()) {
        selected = selectBestMove(currentMoveList_).convertToMoveInput();
    }
    return std::make_shared<const EngineResult>(std::move(selected), std::move(calculated), dumpStats());
}

std::string ZandrellEngine::dumpStats() const {
    const int64_t elapsed = now() - searchStarted_;
    return formatStats(currentPlannedSearchDepth_, static_cast<int>(currentMoveList_.size()), elapsed,
                       statsPositionsEvaluated_);
}

std::string ZandrellEngine::formatStats(int depth, int legalMoves, int64_t elapsedMilliseconds,
                                        int64_t positions) {
    // 0 ms is counted as 1 ms, which avoids a division by zero and prints as 0.001 seconds.
    const double elapsed = elapsedMilliseconds == 0 ? 1.0 : static_cast<double>(elapsedMilliseconds);
    char seconds[64];
    const auto written =
        std::to_chars(seconds, seconds + sizeof(seconds), elapsed / 1000.0, std::chars_format::fixed);
    std::string time(seconds, written.ptr);
    // The shortest form of a whole number has no point, so 2000 ms comes out as "2" and is
    // completed to "2.0", while 250 ms gives "0.25" as it is.
    if (time.find('.') == std::string::npos) {
        time += ".0";
    }
    // Positions per second, cut to a whole number: 5000 positions in 250 ms give 20000.
    const auto rate = static_cast<int64_t>(static_cast<double>(positions) / elapsed * 1000.0);
    return "Search depth: " + std::to_string(depth) + "\n" +
           "Legal moves evaluated: " + std::to_string(legalMoves) + "\n" + "Total time in sec: " + time +
           "\n" + "Positions evaluated: " + std::to_string(positions) + " (" + std::to_string(rate) +
           " P/S) \n";
}

} // namespace pelworth::zandrell::engines::zandrell
