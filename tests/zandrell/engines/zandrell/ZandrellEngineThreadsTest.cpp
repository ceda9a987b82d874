// The built-in engine with its threads: root moves searched in parallel give exactly the results
// of one worker; stop requests during the first and a later depth; timed searches; two searches
// at the same time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/EngineTestListener.h"
#include "zandrell/engines/EngineTestPositions.h"
#include "zandrell/engines/zandrell/RootListCases.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"

namespace {

using namespace std::chrono_literals;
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

struct Search {
    std::shared_ptr<ZandrellEngine> engine;
    std::shared_ptr<RecordingListener> listener;
};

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

TEST(ZandrellEngineThreadsTest, StopDuringAListenerCallOfTheFirstDepthEndsAfterIt) {
    Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 30, 2);
    class Stopper : public RecordingListener {
    public:
        explicit Stopper(ZandrellEngine* e) : engine(e) {}
        void depthFinished(std::shared_ptr<const EngineResult> r) override {
            RecordingListener::depthFinished(r);
            engine->setRunning(false);
        }
        ZandrellEngine* engine;
    };
    auto stopper = std::make_shared<Stopper>(s.engine.get());
    s.engine->addEngineListener(stopper);
    s.engine->startEngine();
    s.engine->waitForEnd();
    EXPECT_EQ(stopper->depths().size(), 1u);
    EXPECT_EQ(statNumber(s.engine->getEngineResult()->getEngineStats(), "Search depth"), 1);
}

TEST(ZandrellEngineThreadsTest, StopDuringTheThirdDepthKeepsTheEarlierScoresOfTheOtherMoves) {
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    // the complete depths 2 and 3, from searches that are not stopped
    Search two = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 2, 1);
    two.engine->run();
    Search three = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 3, 1);
    three.engine->run();
    std::vector<std::pair<std::string, int>> order; // depth-2 order with depth-2 scores
    for (const auto& m : two.engine->getEngineResult()->getCalculatedMoves()) {
        order.emplace_back(moveName(m), m.getScore());
    }
    auto scoreAt3 = [&](const std::string& name) {
        for (const auto& m : three.engine->getEngineResult()->getCalculatedMoves()) {
            if (moveName(m) == name) {
                return m.getScore();
            }
        }
        return -1;
    };

    // one worker: the first two moves of the depth-2 order finish depth 3, the third is stopped
    Search s = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 30, 1);
    s.engine->setRootMoveObserver([engine = s.engine.get()](int depth, std::size_t index) {
        if (depth == 3 && index == 2) {
            engine->setRunning(false);
        }
    });
    s.engine->startEngine();
    s.engine->waitForEnd();
    ASSERT_EQ(s.listener->depths().size(), 3u);
    const auto final = s.engine->getEngineResult();
    EXPECT_EQ(statNumber(final->getEngineStats(), "Search depth"), 3);
    EXPECT_EQ(statNumber(s.listener->depths()[2]->getEngineStats(), "Search depth"), 3);
    std::vector<std::tuple<int, std::string, int>> expected; // score, name, depth
    for (std::size_t i = 0; i < order.size(); ++i) {
        const bool finished = i < 2;
        expected.emplace_back(finished ? scoreAt3(order[i].first) : order[i].second, order[i].first,
                              finished ? 3 : 2);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::vector<std::tuple<int, std::string, int>> got;
    for (const auto& m : final->getCalculatedMoves()) {
        got.emplace_back(m.getScore(), moveName(m), m.getScoreDepth());
    }
    EXPECT_EQ(got, expected);

    // several workers: each move carries either its depth-3 or its depth-2 score, sorted; the
    // sixth move of depth 3 is taken up only after two others have been finished
    Search p = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, 30, 4);
    auto taken = std::make_shared<std::atomic<int>>(0);
    p.engine->setRootMoveObserver([engine = p.engine.get(), taken](int depth, std::size_t) {
        if (depth == 3 && ++*taken == 6) {
            engine->setRunning(false);
        }
    });
    p.engine->startEngine();
    p.engine->waitForEnd();
    const auto parallel = p.engine->getEngineResult();
    EXPECT_EQ(statNumber(parallel->getEngineStats(), "Search depth"), 3);
    int previous = 1 << 30;
    int atDepth3 = 0;
    for (const auto& m : parallel->getCalculatedMoves()) {
        EXPECT_LE(m.getScore(), previous);
        previous = m.getScore();
        if (m.getScoreDepth() == 3) {
            ++atDepth3;
            EXPECT_EQ(m.getScore(), scoreAt3(moveName(m))) << moveName(m);
        } else {
            EXPECT_EQ(m.getScoreDepth(), 2);
            const auto it = std::find_if(order.begin(), order.end(),
                                         [&](const auto& o) { return o.first == moveName(m); });
            ASSERT_NE(it, order.end());
            EXPECT_EQ(m.getScore(), it->second) << moveName(m);
        }
    }
    EXPECT_GE(atDepth3, 2);
    EXPECT_LT(atDepth3, static_cast<int>(order.size()));
}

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
        s.engine->setEngineSettings(settings);
        s.engine->startEngine();
        ASSERT_TRUE(s.engine->waitForEnd(120s)) << mode;
        const auto final = s.engine->getEngineResult();
        ASSERT_NE(final, nullptr);
        ASSERT_NE(final->getSelectedMove(), nullptr);
        const long long depth = statNumber(final->getEngineStats(), "Search depth");
        EXPECT_GE(depth, 1);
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
