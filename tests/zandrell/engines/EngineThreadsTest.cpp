// The engine contract with its threads: the engine thread, its notifications and its lifetime,
// the timer, stop requests, failures in the search and in listeners.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/ScriptedEngine.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineException.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/EngineTestListener.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"
#include "zandrell/game/board/Board.h"

namespace {

using namespace std::chrono_literals;
using pelworth::tests::EngineScript;
using pelworth::tests::ScriptedEngine;
using pelworth::tests::engines::RecordingListener;
using pelworth::zandrell::engines::Engine;
using pelworth::zandrell::engines::EngineException;
using pelworth::zandrell::engines::EngineListener;
using pelworth::zandrell::engines::EngineResult;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::move::MoveInput;

// The target square also serves as the statistics text, so a test can tell results apart by
// getEngineStats alone.
std::shared_ptr<const EngineResult> result(const std::string& to) {
    return std::make_shared<const EngineResult>(MoveInput("e2", to),
                                                std::vector<MoveInput>{MoveInput("e2", to)}, to);
}

// An engine whose search is the function, set up to search the start position.
std::shared_ptr<ScriptedEngine> scripted(EngineScript::Search search, int gameMode = 0) {
    // The search function runs on the engine thread. Whatever it captures by reference must live
    // until that thread has ended, which is why the tests wait before their locals go out of
    // scope.
    auto engine = std::make_shared<ScriptedEngine>(std::move(search));
    EngineSettings settings;
    settings.GAME_MODE = gameMode;
    engine->setEngineSettings(settings);
    // startEngine refuses to run without a position. The colour -1 is White.
    engine->setEngineSearchParameters(Board(), -1);
    return engine;
}

// Covers the normal course: both depth reports and the final one reach each listener on the search
// thread, and the finished result stays available from the engine.
TEST(EngineThreadsTest, SearchRunsOnItsOwnThreadAndReportsEachListenerOnce) {
    std::thread::id searchThread;
    auto engine = scripted([&](ScriptedEngine& e) {
        searchThread = std::this_thread::get_id();
        e.processDepthFinished(result("e3"));
        e.processDepthFinished(result("e4"));
        return result("e4");
    });
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    engine->addEngineListener(first);
    engine->addEngineListener(second);
    engine->addEngineListener(first); // the same object again: ignored
    engine->startEngine();
    // Everything below reads what the engine thread wrote, so it has to come after this wait.
    engine->waitForEnd();
    EXPECT_TRUE(engine->isFinished());
    EXPECT_NE(searchThread, std::this_thread::get_id());
    for (const auto& listener : {first, second}) {
        // Two depth reports, although the first listener was added twice; a second registration
        // would have given four.
        ASSERT_EQ(listener->depths().size(), 2u);
        EXPECT_EQ(listener->depths()[1]->getEngineStats(), "e4");
        ASSERT_EQ(listener->finals().size(), 1u);
        // Compares pointers: listeners receive the same result object that the engine keeps, not a
        // copy.
        EXPECT_EQ(listener->finals()[0], engine->getEngineResult());
        EXPECT_EQ(listener->finishedThread(), searchThread);
    }
    ASSERT_NE(engine->getEngineResult(), nullptr);
    EXPECT_EQ(engine->getEngineResult()->getSelectedMove()->getTo(), "e4");
}

TEST(EngineThreadsTest, EngineWithoutListenerKeepsItsResult) {
    auto engine = scripted([](ScriptedEngine&) { return result("e4"); });
    engine->startEngine();
    engine->waitForEnd();
    ASSERT_NE(engine->getEngineResult(), nullptr);
    EXPECT_EQ(engine->getEngineResult()->getEngineStats(), "e4");
}

TEST(EngineThreadsTest, FailingSearchTellsTheListenersThatNoResultCame) {
    // The return type is spelled out because the body only throws, and it would otherwise be
    // deduced as void.
    auto engine = scripted([](ScriptedEngine&) -> std::shared_ptr<const EngineResult> {
        throw std::runtime_error("broken search");
    });
    auto listener = std::make_shared<RecordingListener>();
    engine->addEngineListener(listener);
    engine->startEngine();
    engine->waitForEnd();
    ASSERT_EQ(listener->finals().size(), 1u);
    // The final callback still comes, once, with a null result. Listeners have to check for null
    // before they use it.
    EXPECT_EQ(listener->finals()[0], nullptr);
    EXPECT_EQ(engine->getEngineResult(), nullptr);
}

// Fails in both callbacks, so the test covers depth reports as well as the final one.
class ThrowingListener : public EngineListener {
public:
    void engineFinished(std::shared_ptr<const EngineResult>) override { throw std::runtime_error("final"); }
    void depthFinished(std::shared_ptr<const EngineResult>) override { throw std::runtime_error("depth"); }
};

TEST(EngineThreadsTest, FailingListenerDoesNotKeepTheOthersFromTheirReports) {
    auto engine = scripted([](ScriptedEngine& e) {
        e.processDepthFinished(result("e3"));
        return result("e4");
    });
    auto listener = std::make_shared<RecordingListener>();
    // Added ahead of the recorder, so that its exceptions come before the recorder's turn if
    // listeners are called in the order they were added.
    engine->addEngineListener(std::make_shared<ThrowingListener>());
    engine->addEngineListener(listener);
    engine->startEngine();
    engine->waitForEnd();
    EXPECT_EQ(listener->depths().size(), 1u);
    ASSERT_EQ(listener->finals().size(), 1u);
    EXPECT_NE(listener->finals()[0], nullptr);
}

// Each refusal is set up to have one cause. The first engine has a shared owner but no position,
// the second has a position but no shared owner, and the third has both but is started twice.
TEST(EngineThreadsTest, StartNeedsAPositionASharedOwnerAndHappensOnce) {
    auto noPosition = std::make_shared<ZandrellEngine>();
    EXPECT_THROW(noPosition->startEngine(), EngineException);
    // A refused start does not count as a finished search.
    EXPECT_FALSE(noPosition->isFinished());
    noPosition->waitForEnd(); // never started: returns at once

    ZandrellEngine onStack;
    onStack.setEngineSearchParameters(Board(), -1);
    EXPECT_THROW(onStack.startEngine(), EngineException);

    auto engine = scripted([](ScriptedEngine&) { return result("e4"); });
    engine->startEngine();
    EXPECT_THROW(engine->startEngine(), EngineException);
    // The timed wait returns true when the engine ended within the limit. The refused second start
    // must not disturb the search already begun.
    EXPECT_TRUE(engine->waitForEnd(60s));
}

TEST(EngineThreadsTest, StopRequestedBeforeTheThreadBeginsIsSeen) {
    // Starts as true, so the check at the end fails if the search never ran or still saw the flag
    // set.
    std::atomic<bool> runningAtStart{true};
    auto engine = scripted([&](ScriptedEngine& e) {
        runningAtStart = e.isRunning();
        return result("e4");
    });
    // A stop request is final, even before the start: startEngine must not set the flag again, or
    // a stop made in between would be lost. The search still runs and has to look at the flag
    // itself.
    engine->setRunning(false);
    engine->setRunning(true); // nothing sets it back
    engine->startEngine();
    engine->waitForEnd();
    EXPECT_FALSE(runningAtStart);
}

TEST(EngineThreadsTest, TimerStopsATimedSearch) {
    auto engine = scripted(
        [](ScriptedEngine& e) {
            // Nothing in this search ends the loop; only the timer clearing the flag does. If it
            // did not, the limited wait below would return false instead of hanging.
            while (e.isRunning()) {
                std::this_thread::sleep_for(1ms);
            }
            return result("e4");
        },
        EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE);
    EngineSettings settings;
    settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
    settings.FIXED_TIME_PER_MOVE = 1;
    // 1 s less 0.95 s leaves about 50 ms for the timer, which keeps the test short.
    settings.TIME_HOLE = 0.95;
    engine->setEngineSettings(settings);
    engine->startEngine();
    EXPECT_TRUE(engine->waitForEnd(60s));
    EXPECT_NE(engine->getEngineResult(), nullptr);
}

TEST(EngineThreadsTest, MoveTimeOfZeroOrLessStopsAfterTheFirstDepth) {
    // With the default TIME_HOLE of 0.1 these give -0.1 and -5.1 seconds. The flag must still be
    // set when the search begins, so that one depth can be completed and there is a move to play,
    // and it must be cleared by the time processDepthFinished returns.
    for (int perMove : {0, -5}) {
        std::atomic<bool> before{false}, after{true};
        auto engine = scripted([&](ScriptedEngine& e) {
            before = e.isRunning();
            e.processDepthFinished(result("e3"));
            after = e.isRunning();
            return result("e3");
        });
        EngineSettings settings;
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
        settings.FIXED_TIME_PER_MOVE = perMove;
        engine->setEngineSettings(settings);
        engine->startEngine();
        engine->waitForEnd();
        EXPECT_TRUE(before) << perMove;
        EXPECT_FALSE(after) << perMove;
    }
}

// The search ends at once, while the timer has about 200 ms to go (1 s less 0.8 s). When the block
// closes, the test gives up its own reference, so the timer must share ownership or it would wake
// to a destroyed engine.
TEST(EngineThreadsTest, TimerThatWakesAfterTheSearchFindsALiveEngine) {
    std::weak_ptr<ScriptedEngine> watched;
    {
        auto engine = scripted([](ScriptedEngine&) { return result("e4"); });
        EngineSettings settings;
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
        settings.FIXED_TIME_PER_MOVE = 1;
        settings.TIME_HOLE = 0.8;
        engine->setEngineSettings(settings);
        engine->startEngine();
        engine->waitForEnd();
        // A weak pointer does not keep the engine alive, so it can show when the last owner has
        // let go.
        watched = engine;
    }
    // the timer still holds the engine; it lets go once it has woken and cleared the flag
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls with a limit, so an engine that is never released fails the check below instead of
    // blocking the test run.
    while (!watched.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(watched.expired());
}

// A listener that starts the next search from inside the final callback (engine against engine).
class ChainingListener : public EngineListener {
public:
    explicit ChainingListener(std::shared_ptr<RecordingListener> last) : last_(std::move(last)) {}
    void depthFinished(std::shared_ptr<const EngineResult>) override {}
    // Runs on the thread of the engine that has just finished. It starts the next engine and
    // returns without waiting for it; the new engine is kept in next so that the test can wait for
    // it later.
    void engineFinished(std::shared_ptr<const EngineResult>) override {
        next = scripted([](ScriptedEngine& e) {
            e.processDepthFinished(result("d3"));
            return result("d4");
        });
        next->addEngineListener(last_);
        next->startEngine();
    }
    std::shared_ptr<ScriptedEngine> next;

private:
    std::shared_ptr<RecordingListener> last_;
};

TEST(EngineThreadsTest, ListenerMayStartTheNextSearchInsideItsCallback) {
    auto last = std::make_shared<RecordingListener>();
    // Only the chaining listener is added to the first engine. The recorder hears from the second
    // engine alone, so its single final result must be "d4".
    auto chain = std::make_shared<ChainingListener>(last);
    auto engine = scripted([](ScriptedEngine&) { return result("e4"); });
    engine->addEngineListener(chain);
    engine->startEngine();
    // The final callback is over when this returns, so next has been set and can be read here.
    engine->waitForEnd();
    ASSERT_NE(chain->next, nullptr);
    // The second search has its own thread and needs its own wait before the recorder is checked.
    chain->next->waitForEnd();
    ASSERT_EQ(last->finals().size(), 1u);
    EXPECT_EQ(last->finals()[0]->getEngineStats(), "d4");
}

} // namespace
