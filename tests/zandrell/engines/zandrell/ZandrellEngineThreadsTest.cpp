// The built-in engine with its threads: root moves searched in parallel give exactly the results
// of one worker; stop requests during the first and a later depth; timed searches; two searches
// at the same time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lib/logging/Level.h"
#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/EngineTestListener.h"
#include "zandrell/engines/EngineTestPositions.h"
#include "zandrell/engines/zandrell/RootListCases.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"

namespace {

using namespace std::chrono_literals;
using pelworth::lib::logging::Level;
using pelworth::lib::logging::Logger;
using pelworth::tests::engines::engineRootLists;
using pelworth::tests::engines::moveName;
using pelworth::tests::engines::oracleRootLists;
using pelworth::tests::engines::readFen;
using pelworth::tests::engines::RecordingListener;
using pelworth::tests::engines::RootListCase;
using pelworth::tests::engines::rootListCases;
using pelworth::tests::engines::RootLists;
using pelworth::tests::engines::rootLists;
using pelworth::tests::engines::statNumber;
using pelworth::zandrell::engines::EngineResult;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Holds the engine and its recording listener together, so both stay alive until the test has read
// the reports.
struct Search {
    std::shared_ptr<ZandrellEngine> engine;
    std::shared_ptr<RecordingListener> listener;
};

// Like the one-worker setup, but with a chosen number of workers. The threshold and the tie-break
// must be set before the start: without the fixed tie-break the selected move could differ between
// runs with equal scores.
Search configure(const std::string& fen, int gameMode, int depth, int threads) {
    Search s{std::make_shared<ZandrellEngine>(), std::make_shared<RecordingListener>()};
    EngineSettings settings;
    settings.GAME_MODE = gameMode;
    settings.FIXED_DEPTH = depth;
    settings.FIXED_TIME_PER_MOVE = 1;
    settings.TIME_HOLE = 0.8;
    s.engine->setEngineSettings(settings);
    const auto position = readFen(fen);
    s.engine->setEngineSearchParameters(position.board, position.color);
    s.engine->setThreads(threads);
    s.engine->setParallelThreshold(0); // workers from the first depth on
    s.engine->setTieBreak([](int) { return 0; });
    s.engine->addEngineListener(s.listener);
    return s;
}

// Every finished depth's root list with several workers is the plain search's: the workers share
// the hash tables and help each other on root moves, and none of that may change a score.
TEST(ZandrellEngineThreadsTest, RootListsWithSeveralWorkersMatchThePlainSearch) {
    for (const RootListCase& c : rootListCases()) {
        const RootLists expected = oracleRootLists(c);
        for (int threads : {3, 8}) {
            EXPECT_EQ(engineRootLists(c, ZandrellEngine::SearchKind::FAST, threads), expected)
                << c.name << ", " << threads << " workers";
        }
    }
}

// The plain search kind splits only the root moves: its counts are those of one worker.
TEST(ZandrellEngineThreadsTest, PlainSearchWorkersGiveTheResultsOfOneWorker) {
    const std::vector<std::pair<const char*, int>> cases = {
        {START, 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3},
    };
    for (const auto& [fen, depth] : cases) {
        Search one = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, depth, 1);
        one.engine->setSearchKind(ZandrellEngine::SearchKind::PLAIN);
        one.engine->run();
        for (int threads : {3, 8}) {
            Search many = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, depth, threads);
            many.engine->setSearchKind(ZandrellEngine::SearchKind::PLAIN);
            many.engine->run();
            EXPECT_EQ(rootLists(*many.listener), rootLists(*one.listener)) << fen << " threads " << threads;
            EXPECT_EQ(many.engine->getPositionsEvaluated(), one.engine->getPositionsEvaluated());
        }
    }
}

TEST(ZandrellEngineThreadsTest, StopDuringTheFirstDepthFinishesThatDepth) {
    for (int threads : {1, 4}) {
        Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 30, threads);
        s.engine->setRootMoveObserver([engine = s.engine.get()](int depth, std::size_t index) {
            if (depth == 1 && index == 3) {
                engine->setRunning(false);
            }
        });
        s.engine->startEngine();
        s.engine->waitForEnd();
        ASSERT_EQ(s.listener->depths().size(), 1u) << threads;
        const auto final = s.listener->finals().at(0);
        ASSERT_NE(final, nullptr);
        EXPECT_EQ(statNumber(final->getEngineStats(), "Search depth"), 1);
        // Every root move's position is scored once; a worker left without a move of its own may
        // help one still being searched, and its positions count too.
        const int positions = statNumber(final->getEngineStats(), "Positions evaluated");
        if (threads == 1) {
            EXPECT_EQ(positions, 20);
        } else {
            EXPECT_GE(positions, 20);
        }
        for (const auto& m : final->getCalculatedMoves()) {
            EXPECT_EQ(m.getScoreDepth(), 1) << moveName(m);
        }
    }
}

// Here the stop arrives after depth 1 is complete, from inside the report about it. The search
// must notice it before depth 2 starts, so no second report may follow.
TEST(ZandrellEngineThreadsTest, StopDuringAListenerCallOfTheFirstDepthEndsAfterIt) {
    Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 30, 2);
    class Stopper : public RecordingListener {
    public:
        explicit Stopper(ZandrellEngine* e) : engine(e) {}
        void depthFinished(std::shared_ptr<const EngineResult> r) override {
            // The report is recorded before the stop is requested, so the count checked below
            // includes it.
            RecordingListener::depthFinished(r);
            engine->setRunning(false);
        }
        // Not owning, because the engine itself holds this listener through a shared pointer.
        ZandrellEngine* engine;
    };
    auto stopper = std::make_shared<Stopper>(s.engine.get());
    s.engine->addEngineListener(stopper);
    s.engine->startEngine();
    s.engine->waitForEnd();
    EXPECT_EQ(stopper->depths().size(), 1u);
    EXPECT_EQ(statNumber(s.engine->getEngineResult()->getEngineStats(), "Search depth"), 1);
}

// "move score/scoreDepth" of every root move of a result, in its order.
std::vector<std::string> listOf(const EngineResult& result) {
    std::vector<std::string> list;
    for (const auto& m : result.getCalculatedMoves()) {
        list.push_back(moveName(m) + " " + std::to_string(m.getScore()) + "/" +
                       std::to_string(m.getScoreDepth()));
    }
    return list;
}

// A stop during depth 4 at a chosen root move. The moves finished at depth 4 rank first, in their
// depth-4 order, and the others follow in their depth-3 order with their depth-3 scores; when the
// best move of depth 3 has not finished depth 4, the list and the move are those of depth 3. The
// depth report shows the same list as the result. The stop comes as a worker takes up the
// stopAt-th root move (counting from 0): before the first, after the first, after several. The
// scores of the odd depths lie above those of the even ones here, so a list sorted on the mix of
// both would put the unfinished moves first.
TEST(ZandrellEngineThreadsTest, StopDuringADepthRanksOnlyItsFinishedMovesFirst) {
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    // the complete depths 3 and 4, from searches that are not stopped
    Search three = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 3, 1);
    three.engine->run();
    Search four = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 4, 1);
    four.engine->run();
    const auto depth3 = three.engine->getEngineResult();
    std::vector<std::pair<std::string, int>> order; // depth-3 order with depth-3 scores
    for (const auto& m : depth3->getCalculatedMoves()) {
        order.emplace_back(moveName(m), m.getScore());
    }
    std::map<std::string, int> at4;
    for (const auto& m : four.engine->getEngineResult()->getCalculatedMoves()) {
        at4[moveName(m)] = m.getScore();
    }
    // what makes the case: the best move of depth 4 scores below the second move of depth 3
    ASSERT_LT(at4.at(order[0].first), order[1].second);
    ASSERT_GT(order.size(), 6u);

    // The list that the rule gives when the moves named in finished have finished depth 4 (with
    // one worker a prefix of the depth-3 order, with several any set).
    auto expectedList = [&](const std::set<std::string>& finished) {
        std::vector<std::string> list;
        if (finished.count(order[0].first) == 0) {
            return listOf(*depth3);
        }
        std::vector<std::pair<std::string, int>> first;
        for (const auto& [name, score] : order) {
            if (finished.count(name) != 0) {
                first.emplace_back(name, at4.at(name));
            }
        }
        std::stable_sort(first.begin(), first.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [name, score] : first) {
            list.push_back(name + " " + std::to_string(score) + "/4");
        }
        for (const auto& [name, score] : order) {
            if (finished.count(name) == 0) {
                list.push_back(name + " " + std::to_string(score) + "/3");
            }
        }
        return list;
    };

    struct Case {
        int threads;
        int stopAt;
        const char* what;
    };
    const std::vector<Case> cases = {
        {1, 0, "before the first move"}, {1, 1, "after the first move"}, {1, 4, "after four moves"},
        {4, 0, "before the first move"}, {4, 1, "after the first move"}, {4, 6, "after six moves"},
    };
    for (int run = 0; run < 3; ++run) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.what) + ", " + std::to_string(c.threads) + " workers";
            Search s = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 30, c.threads);
            auto taken = std::make_shared<std::atomic<int>>(0);
            s.engine->setRootMoveObserver(
                [engine = s.engine.get(), taken, stopAt = c.stopAt](int depth, std::size_t) {
                    if (depth == 4 && (*taken)++ == stopAt) {
                        engine->setRunning(false);
                    }
                });
            s.engine->startEngine();
            s.engine->waitForEnd();
            ASSERT_EQ(s.listener->depths().size(), 4u) << label;
            const auto final = s.engine->getEngineResult();
            ASSERT_NE(final, nullptr) << label;
            EXPECT_EQ(statNumber(final->getEngineStats(), "Search depth"), 4) << label;
            EXPECT_EQ(listOf(*s.listener->depths()[3]), listOf(*final)) << label;
            std::set<std::string> finished;
            for (const auto& m : final->getCalculatedMoves()) {
                if (m.getScoreDepth() == 4) {
                    finished.insert(moveName(m));
                }
            }
            if (c.threads == 1) {
                // one worker takes the moves up in the depth-3 order and is stopped on the stopAt-th
                std::set<std::string> prefix;
                for (int i = 0; i < c.stopAt; ++i) {
                    prefix.insert(order[static_cast<std::size_t>(i)].first);
                }
                EXPECT_EQ(finished, prefix) << label;
            }
            EXPECT_EQ(listOf(*final), expectedList(finished)) << label;
            ASSERT_NE(final->getSelectedMove(), nullptr) << label;
            EXPECT_EQ(moveName(*final->getSelectedMove()), moveName(final->getCalculatedMoves().front()))
                << label;
        }
    }
}

// The fine log of a search cut short (what tools/best_move_share.py reads): a line per depth with
// the root list as reported, numbered by the search, then the move selected.
TEST(ZandrellEngineThreadsTest, FineLogNamesEachDepthsListAndTheSelectedMove) {
    auto recorder = std::make_shared<pelworth::tests::LogRecorder>();
    auto& logger = Logger::getLogger("pelworth.zandrell.engines.zandrell.ZandrellEngine");
    logger.addHandler(recorder);
    logger.setLevel(Level::FINE);
    Search s = configure("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                         EngineSettings::GAME_MODE_FIXED_DEPTH, 30, 1);
    s.engine->setRootMoveObserver([engine = s.engine.get()](int depth, std::size_t index) {
        if (depth == 3 && index == 2) {
            engine->setRunning(false);
        }
    });
    s.engine->startEngine();
    s.engine->waitForEnd();
    logger.setLevel(std::nullopt);
    logger.removeHandler(recorder);

    std::vector<std::string> expected;
    for (std::size_t d = 0; d < s.listener->depths().size(); ++d) {
        std::string line = "depth " + std::to_string(d + 1) + (d + 1 == 3 ? " interrupted:" : " finished:");
        for (const std::string& entry : listOf(*s.listener->depths()[d])) {
            line += " " + entry;
        }
        expected.push_back(line);
    }
    expected.push_back("ended at depth 3, selected: " +
                       moveName(*s.engine->getEngineResult()->getSelectedMove()));
    std::vector<std::string> got;
    std::string number;
    for (const std::string& message : recorder->messages(Level::FINE)) {
        ASSERT_EQ(message.rfind("Search ", 0), 0u) << message;
        const std::size_t end = message.find_first_not_of("0123456789", 7);
        ASSERT_NE(end, std::string::npos) << message;
        if (number.empty()) {
            number = message.substr(7, end - 7);
        }
        EXPECT_EQ(message.substr(7, end - 7), number) << message;
        got.push_back(message.substr(message[end] == ',' ? end + 2 : end + 1));
    }
    EXPECT_EQ(got, expected);
}

// The same answer as with one worker, but through startEngine() with four: the stop set beforehand
// must survive the start and not be reset by it.
TEST(ZandrellEngineThreadsTest, StopBeforeTheStartAnswersAtOnce) {
    Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 6, 4);
    s.engine->setRunning(false);
    s.engine->startEngine();
    s.engine->waitForEnd();
    EXPECT_TRUE(s.listener->depths().empty());
    const auto final = s.listener->finals().at(0);
    EXPECT_EQ(moveName(*final->getSelectedMove()), "b1a3");
    EXPECT_EQ(statNumber(final->getEngineStats(), "Search depth"), 0);
}

// Both modes come to the same budget: 10 seconds for 10 moves is 1 second per move, of which the
// time hole of 0.8 leaves a fifth.
TEST(ZandrellEngineThreadsTest, TimedSearchEndsByItsTimer) {
    for (int mode :
         {EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE, EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES}) {
        Search s = configure(START, mode, 6, 4);
        EngineSettings settings;
        settings.GAME_MODE = mode;
        settings.FIXED_TIME_PER_MOVE = 1;
        settings.FIXED_TIME_PER_MOVES_SECONDS = 10;
        settings.FIXED_TIME_PER_MOVES_MOVE_COUNT = 10;
        settings.TIME_HOLE = 0.8; // 0.2 seconds
        // Replaces the settings made by configure(), which do not include the values for a number
        // of moves.
        s.engine->setEngineSettings(settings);
        s.engine->startEngine();
        // The long limit only keeps a search that fails to stop from blocking the test run; a
        // normal search ends well before it.
        ASSERT_TRUE(s.engine->waitForEnd(120s)) << mode;
        const auto final = s.engine->getEngineResult();
        ASSERT_NE(final, nullptr);
        ASSERT_NE(final->getSelectedMove(), nullptr);
        const long long depth = statNumber(final->getEngineStats(), "Search depth");
        EXPECT_GE(depth, 1);
        // How deep a timed search gets depends on the machine, so the test checks relations and
        // not fixed numbers: one report per depth, and each move scored at the last depth or the
        // one before it.
        EXPECT_EQ(static_cast<long long>(s.listener->depths().size()), depth);
        for (const auto& m : final->getCalculatedMoves()) {
            EXPECT_GE(m.getScoreDepth(), depth - 1);
        }
    }
}

TEST(ZandrellEngineThreadsTest, TwoSearchesAtOnceDoNotDisturbEachOther) {
    const char* a = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
    const char* b = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 2 3";
    Search soloA = configure(a, EngineSettings::GAME_MODE_FIXED_DEPTH, 4, 1);
    soloA.engine->run();
    Search soloB = configure(b, EngineSettings::GAME_MODE_FIXED_DEPTH, 3, 1);
    soloB.engine->run();
    Search bothA = configure(a, EngineSettings::GAME_MODE_FIXED_DEPTH, 4, 2);
    Search bothB = configure(b, EngineSettings::GAME_MODE_FIXED_DEPTH, 3, 2);
    bothA.engine->startEngine();
    bothB.engine->startEngine();
    bothA.engine->waitForEnd();
    bothB.engine->waitForEnd();
    EXPECT_EQ(rootLists(*bothA.listener), rootLists(*soloA.listener));
    EXPECT_EQ(rootLists(*bothB.listener), rootLists(*soloB.listener));
}

} // namespace

namespace {

// A timed search that ends early (a mate found at depth 2 of a minute's search) lets its engine go:
// the timer wakes with the search's end instead of sleeping out the minute holding the engine.
TEST(ZandrellEngineThreadsTest, TimerOfASearchThatEndedEarlyLetsTheEngineGo) {
    std::weak_ptr<ZandrellEngine> watched;
    {
        Search s = configure("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
                             EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE, 6, 2);
        EngineSettings settings;
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
        settings.FIXED_TIME_PER_MOVE = 60;
        settings.TIME_HOLE = 0;
        s.engine->setEngineSettings(settings);
        s.engine->startEngine();
        ASSERT_TRUE(s.engine->waitForEnd(30s));
        EXPECT_EQ(moveName(*s.engine->getEngineResult()->getSelectedMove()), "a1a8");
        watched = s.engine;
    }
    for (int i = 0; i < 500 && !watched.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(watched.expired()) << "the timer still holds the engine";
}

} // namespace
