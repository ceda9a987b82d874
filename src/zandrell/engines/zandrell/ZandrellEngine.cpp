/*
 * Chooses a move by searching the position one depth deeper at a time. engineSelectNextMove sets
 * up the root position, the legal moves and the workers, then loops: searchDepth scores the root
 * moves on one or more threads, sortRootList puts the best first, and createBestCurrentResult
 * builds the report for the listeners. currentMoveList_ and rootCost_ run in parallel by index and
 * must be reordered together. The loop ends on a decided mate, the fixed depth or a stop request.
 */
#include "zandrell/engines/zandrell/ZandrellEngine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "zandrell/engines/EngineException.h"
#include "zandrell/engines/zandrell/ZandrellSearch.h"
#include "zandrell/engines/zandrell/ai/ZandrellAiTools.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"

namespace pelworth::zandrell::engines::zandrell {

using board::SearchMove;
using board::ZandrellBoard;
using board::ZandrellMove;
using board::ZandrellSearchBoard;
using game::move::MoveInput;

namespace {

// The random generator all engines of the process share, created with a seed from the clock by
// the first search that needs it; guarded by its lock.
std::mutex randomMutex;
std::optional<std::mt19937> sharedRandom;

// initAi calls this when no tie-break function is set. drawRandom makes the same check itself, so
// it does not depend on this having run.
void ensureRandom() {
    std::lock_guard lock(randomMutex);
    if (!sharedRandom) {
        sharedRandom.emplace(static_cast<std::mt19937::result_type>(
            std::chrono::system_clock::now().time_since_epoch().count()));
    }
}

// Returns 0 to count - 1, so count must be at least 1; selectBestMove calls it with 2 or more.
int drawRandom(int count) {
    std::lock_guard lock(randomMutex);
    if (!sharedRandom) {
        sharedRandom.emplace(static_cast<std::mt19937::result_type>(
            std::chrono::system_clock::now().time_since_epoch().count()));
    }
    return std::uniform_int_distribution<int>(0, count - 1)(*sharedRandom);
}

int64_t systemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    // The library may report 0 when the number of cores is unknown.
    return cores == 0 ? 1 : static_cast<int>(cores);
}

} // namespace

// The workers of one engine, kept from depth to depth so their move buffers are allocated once.
class ZandrellEngine::Workers {
public:
    Workers(const std::atomic<bool>& running, int maxQuiescenceDepth)
        : running_(running), maxQ_(maxQuiescenceDepth) {}

    // Creates workers up to index i on demand. The unique_ptr keeps a worker's address fixed when
    // the vector grows, which searchDepth needs because it holds the lead worker while asking for
    // more. There is no lock: call it from the engine thread alone.
    ZandrellSearch& at(std::size_t i) {
        while (searches_.size() <= i) {
            searches_.push_back(std::make_unique<ZandrellSearch>(running_, maxQ_));
        }
        return *searches_[i];
    }

private:
    // Refers to the engine's own stop flag, so this object must not outlive the engine.
    const std::atomic<bool>& running_;
    int maxQ_;
    std::vector<std::unique_ptr<ZandrellSearch>> searches_;
};

ZandrellEngine::ZandrellEngine() : threads_(defaultThreads()) {
    board::pieces::ZandrellPiece::initialize();
    ai::ZandrellAiTools::initialize();
}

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

void ZandrellEngine::setThreads(int threads) {
    // Zero or a negative number counts as one thread.
    threads_ = std::max(1, threads);
}

int64_t ZandrellEngine::now() const {
    return clock_ ? clock_() : systemMillis();
}

void ZandrellEngine::initAi() {
    if (!tieBreak_) {
        ensureRandom();
    }
    statsPositionsEvaluated_ = 0;
    searchStarted_ = now();
}

std::shared_ptr<const EngineResult> ZandrellEngine::engineSelectNextMove(const game::board::Board& board,
                                                                         int colorToMove) {
    initAi();
    // The first depth cannot be interrupted, so once the loop has begun there is a score for the
    // root moves to choose by.
    abortable_ = false;
    rootColour_ = convertColor(colorToMove);
    root_.load(ZandrellBoard(board).getBoard(), rootColour_);
    ZandrellBoard::Array rootArray = root_.toArray();
    currentMoveList_ = ZandrellBoard::generateLegalMovesList(rootArray, rootColour_);
    // Zero costs mean no depth before this one, so with a positive threshold the first depth
    // starts on the engine thread alone.
    rootCost_.assign(currentMoveList_.size(), 0);
    currentPlannedSearchDepth_ = 0;

    const std::shared_ptr<const EngineSettings> settings = settingsOrDefaults();
    maxQuiescenceDepth_ = settings->MAX_QUIESCENCE_DEPTH;
    workers_ = std::make_unique<Workers>(runningFlag(), maxQuiescenceDepth_);
    const bool fixedDepth = settings->GAME_MODE == EngineSettings::GAME_MODE_FIXED_DEPTH;
    const int depthLimit = std::max(1, settings->FIXED_DEPTH);

    // Without a legal move, or when stopped before the start, the result is built from the list as
    // generated, and the statistics show depth 0.
    if (currentMoveList_.empty() || !isRunning()) {
        return createBestCurrentResult();
    }
    for (;;) {
        ++currentPlannedSearchDepth_;
        searchDepth(currentPlannedSearchDepth_);
        sortRootList();
        processDepthFinished(createBestCurrentResult());
        // One root move with a mate score is enough to end the search, but a lost position needs
        // all of them at -MAX_MATE_RANGE or below. Example: -99997 and -99995 end it, while -99997
        // and -40 go on to the next depth.
        const bool mateFound = std::any_of(currentMoveList_.begin(), currentMoveList_.end(),
                                           [](const ZandrellMove& m) { return m.score >= MAX_MATE_RANGE; });
        const bool allMated = std::none_of(currentMoveList_.begin(), currentMoveList_.end(),
                                           [](const ZandrellMove& m) { return m.score > -MAX_MATE_RANGE; });
        // FIXED_DEPTH counts in the fixed depth mode alone. In the timed modes the loop runs on
        // until a mate score or a cleared stop flag ends it.
        if (mateFound || allMated || (fixedDepth && currentPlannedSearchDepth_ >= depthLimit)) {
            break;
        }
        abortable_ = true;
        if (!isRunning()) {
            break;
        }
    }
    // Built afresh, so a tie is drawn again: among equally good moves the final choice can differ
    // from the one in the last depth report.
    return createBestCurrentResult();
}

// Hands the root moves to the workers through a shared counter and merges scores and costs once
// all threads are joined. Returns false when a stop request unwound at least one worker.
bool ZandrellEngine::searchDepth(int depth) {
    const std::size_t n = currentMoveList_.size();
    std::vector<SearchMove> moves(n);
    for (std::size_t i = 0; i < n; ++i) {
        moves[i] = ZandrellSearchBoard::fromZandrellMove(currentMoveList_[i], currentMoveList_[i].hitmove);
    }
    std::vector<int> scores(n, 0);
    std::vector<int64_t> costs(n, 0);
    // Uses char because workers write neighbouring entries at the same time; vector<bool> packs
    // its entries into shared bytes, and such writes would race.
    std::vector<char> done(n, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> aborted{false};
    std::mutex errorMutex;
    std::exception_ptr error;

    // The engine thread always works on the depth. The other workers start with it when the depth
    // before was large, else as soon as the engine thread's own share of this depth has become
    // large (a first depth full of captures); small depths stay on the engine thread alone.
    const std::size_t workerCount =
        threads_ > 1 && n > 1 ? std::min<std::size_t>(static_cast<std::size_t>(threads_), n) : 1;
    const int64_t previous = std::accumulate(rootCost_.begin(), rootCost_.end(), int64_t{0});
    const bool parallelFromStart = workerCount > 1 && previous >= parallelThreshold_;
    ZandrellSearch& lead = workers_->at(0);
    lead.prepare(depth, abortable_);
    lead.resetPositions();

    // One worker takes the moves in list order. Several take the costliest first (by the positions
    // each move needed at the depth before), so that no large move is left for the end; the
    // results do not depend on the order.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (parallelFromStart) {
        // Example: costs 10, 500 and 40 give the order 1, 2, 0. This changes the order of work and
        // not the list, since results are stored by the original index.
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return rootCost_[a] > rootCost_[b]; });
    }

    std::vector<std::thread> threads;
    std::size_t helpers = 0; // workers 1 .. helpers have been prepared (and started)
    // The loop each worker runs. It catches everything, because an exception leaving a
    // std::thread's function would terminate the process.
    auto work = [&](ZandrellSearch& search, auto&& afterMove) {
        try {
            for (;;) {
                // The atomic increment gives a position in the order to one worker only. Values of
                // n or above mean that nothing is left.
                const std::size_t taken = next.fetch_add(1);
                if (taken >= n) {
                    break;
                }
                const std::size_t i = order[taken];
                // Called on whichever thread took the move, so with several workers the observer
                // can be entered concurrently.
                if (rootMoveObserver_) {
                    rootMoveObserver_(depth, i);
                }
                // positions() keeps counting through the depth, so the difference is the cost of
                // this move.
                const int64_t before = search.positions();
                scores[i] = search.searchRootMove(root_, moves[i], rootColour_);
                costs[i] = search.positions() - before;
                // Set last: a move cut short by an exception stays at 0 and its score is not
                // merged.
                done[i] = 1;
                afterMove();
            }
        } catch (const EngineException&) {
            aborted.store(true); // the stop request unwound this worker's root move
        } catch (...) {
            std::lock_guard lock(errorMutex);
            if (!error) {
                error = std::current_exception();
            }
            next.store(n); // the other workers take no further root move
        }
    };
    // Runs on the engine thread, either before its own work or between two of its root moves. Each
    // helper is prepared before its thread starts, and helpers counts those that really started.
    auto startHelpers = [&] {
        for (std::size_t w = 1; w < workerCount; ++w) {
            ZandrellSearch& search = workers_->at(w);
            search.prepare(depth, abortable_);
            search.resetPositions();
            try {
                threads.emplace_back([&work, &search] { work(search, [] {}); });
            } catch (const std::system_error&) {
                break; // fewer workers: the others take over the moves
            }
            helpers = w;
        }
    };
    if (parallelFromStart) {
        startHelpers();
    }
    work(lead, [&] {
        // Checked after each move of the lead worker. If no helper thread could be started,
        // helpers is still 0 and the next finished move tries again. Helpers get an empty
        // callback, so they start no threads themselves.
        if (helpers == 0 && workerCount > 1 && lead.positions() >= parallelThreshold_ && next.load() < n) {
            startHelpers();
        }
    });
    // Joining makes the helpers' writes visible here. It must also happen before the method
    // returns, since the threads use its local variables.
    for (std::thread& t : threads) {
        t.join();
    }

    // Includes worker 0, the lead. Positions of interrupted moves count as well.
    for (std::size_t w = 0; w <= helpers; ++w) {
        statsPositionsEvaluated_ += workers_->at(w).positions();
    }
    for (std::size_t i = 0; i < n; ++i) {
        // After a stop, moves without a finished search keep the score, depth and cost they had
        // before.
        if (done[i] != 0) {
            currentMoveList_[i].score = scores[i];
            currentMoveList_[i].scoreDepth = depth;
            rootCost_[i] = costs[i];
        }
    }
    // Raised after the threads are joined and the finished moves merged. Engine::body then logs it
    // and reports no result.
    if (error) {
        std::rethrow_exception(error);
    }
    return !aborted.load();
}

// Sorts indices rather than moves, so that the same order can be applied to rootCost_. Equal
// scores keep their order: 10, 30, 30 gives 1, 2, 0.
void ZandrellEngine::sortRootList() {
    std::vector<std::size_t> order(currentMoveList_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return currentMoveList_[a].score > currentMoveList_[b].score;
    });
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

// Searches one given board with a temporary worker, apart from those of the root search. The last
// argument is how far depth lies below the planned depth: planned 5 and depth 3 pass 2. With no
// depth planned yet it is 0.
int ZandrellEngine::alphaBeta(int depth, int alpha, int beta, ZandrellBoard::Array& board, int colour,
                              bool captureFlag) {
    ZandrellSearch search(runningFlag(), maxQuiescenceDepth_);
    const int planned = currentPlannedSearchDepth_ > 0 ? currentPlannedSearchDepth_ : depth;
    search.prepare(planned, abortable_);
    search.board().load(board, colour);
    try {
        const int score = search.alphaBeta(depth, alpha, beta, colour, captureFlag, planned - depth);
        statsPositionsEvaluated_ += search.positions();
        return score;
    } catch (...) {
        // An interrupted search still adds its positions to the statistics.
        statsPositionsEvaluated_ += search.positions();
        throw;
    }
}

int ZandrellEngine::evaluatePosition(const ZandrellBoard::Array& board, int colour) {
    ++statsPositionsEvaluated_;
    int white = 0;
    int black = 0;
    // A square with neither owner bit adds nothing to either side.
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
    const int whiteMaterial = board[ZandrellBoard::IDX_WHITE_MATERIAL];
    const int blackMaterial = board[ZandrellBoard::IDX_BLACK_MATERIAL];
    // The two formulas are exact negatives. Material 1200 against 1100 with square values 30
    // against 50 gives 80 for White and -80 for Black.
    if (colour == game::board::Board::OWNER_WHITE) {
        return whiteMaterial - blackMaterial + white - black;
    }
    return blackMaterial - whiteMaterial + black - white;
}

// Needs a list that is not empty and is sorted best first. The returned reference points into that
// list.
const ZandrellMove& ZandrellEngine::selectBestMove(const std::vector<ZandrellMove>& moves) {
    const int best = moves.front().score;
    std::size_t tied = 0;
    while (tied < moves.size() && moves[tied].score == best) {
        ++tied;
    }
    // Nothing is drawn when the best move stands alone or when all moves score the same; both
    // cases take the first. Scores 30, 30, 10 give two tied moves and a draw between them.
    if (tied == moves.size() || tied == 1) {
        return moves.front();
    }
    const int count = static_cast<int>(tied);
    const int pick = tieBreak_ ? tieBreak_(count) : drawRandom(count);
    // Guards the index against a tie-break function that answers out of range: with two tied
    // moves, 5 becomes 1 and -1 becomes 0.
    return moves[static_cast<std::size_t>(std::clamp(pick, 0, count - 1))];
}

std::shared_ptr<const EngineResult> ZandrellEngine::createBestCurrentResult() {
    // Sorts a copy, so the engine's own list stays in step with rootCost_.
    std::vector<ZandrellMove> sorted = currentMoveList_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ZandrellMove& a, const ZandrellMove& b) { return a.score > b.score; });
    std::vector<MoveInput> calculated;
    calculated.reserve(sorted.size());
    for (const ZandrellMove& m : sorted) {
        calculated.push_back(m.convertToMoveInput());
    }
    std::optional<MoveInput> selected;
    if (!sorted.empty()) {
        selected = selectBestMove(sorted).convertToMoveInput();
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
    // Zero elapsed time counts as one millisecond, which avoids dividing by zero and prints as
    // 0.001 seconds.
    const double elapsed = elapsedMilliseconds == 0 ? 1.0 : static_cast<double>(elapsedMilliseconds);
    char seconds[64];
    const auto written =
        std::to_chars(seconds, seconds + sizeof(seconds), elapsed / 1000.0, std::chars_format::fixed);
    std::string time(seconds, written.ptr);
    // to_chars writes the shortest form, so 2000 ms gives "2" and becomes "2.0", while 1500 ms is
    // already "1.5".
    if (time.find('.') == std::string::npos) {
        time += ".0";
    }
    // Positions per second, truncated: 3000 positions in 1500 ms give 2000.
    const auto rate = static_cast<int64_t>(static_cast<double>(positions) / elapsed * 1000.0);
    return "Search depth: " + std::to_string(depth) + "\n" +
           "Legal moves evaluated: " + std::to_string(legalMoves) + "\n" + "Total time in sec: " + time +
           "\n" + "Positions evaluated: " + std::to_string(positions) + " (" + std::to_string(rate) +
           " P/S) \n";
}

} // namespace pelworth::zandrell::engines::zandrell
