// The engine's clock for a whole game in one time, on a scripted clock (no real time passes): what is
// left after each move, and whole games in which every search is given what is left and takes the
// engine's move time and a little more. Those games must never run out, and must still spend the
// time they have.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/clients/xboard/xbif/XBoardGameClock.h"
#include "zandrell/clients/xboard/xbif/XBoardProtocol.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"

namespace pelworth::zandrell::clients::xboard::xbif {
namespace {

using engines::Engine;
using engines::EngineSettings;

// A clock the test moves by hand.
class ScriptedTime {
public:
    XBoardGameClock::Now now() {
        return [this] { return XBoardGameClock::TimePoint(std::chrono::microseconds(micros_)); };
    }
    void pass(double seconds) { micros_ += static_cast<long long>(seconds * 1e6); }

private:
    long long micros_ = 1'000'000;
};

// One search on the clock that takes seconds.
void think(XBoardGameClock& clock, ScriptedTime& time, double seconds) {
    clock.searchStarted();
    time.pass(seconds);
    clock.searchEnded();
}

TEST(XBoardGameClockTest, LeftIsTheBaseAndTheIncrementsLessTheThinking) {
    ScriptedTime time;
    XBoardGameClock clock(time.now());
    EXPECT_FALSE(clock.isRunning());
    clock.start(60, 2);
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.secondsLeft(), 60);
    think(clock, time, 10.5);
    EXPECT_EQ(clock.secondsLeft(), 51); // 60 + 2 - 10.5, rounded down
    EXPECT_EQ(clock.movesMade(), 1);
    EXPECT_DOUBLE_EQ(clock.usedSeconds(), 10.5);
    think(clock, time, 70);
    EXPECT_EQ(clock.secondsLeft(), 0); // overdrawn
    EXPECT_EQ(clock.movesMade(), 2);

    // A new level starts afresh; a search begun before it is not counted.
    clock.searchStarted();
    clock.start(30, 0);
    time.pass(5);
    clock.searchEnded();
    EXPECT_EQ(clock.secondsLeft(), 30);
    EXPECT_EQ(clock.movesMade(), 0);

    // Time passing outside a search costs nothing; a search that never ended is replaced.
    time.pass(100);
    clock.searchStarted();
    time.pass(100);
    think(clock, time, 3);
    EXPECT_EQ(clock.secondsLeft(), 27);
    EXPECT_EQ(clock.movesMade(), 1);
}

TEST(XBoardGameClockTest, StoppedClockCountsNothing) {
    ScriptedTime time;
    XBoardGameClock clock(time.now());
    think(clock, time, 5);
    EXPECT_EQ(clock.movesMade(), 0);
    clock.start(60, 0);
    clock.searchStarted();
    clock.stop();
    time.pass(5);
    clock.searchEnded();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(clock.movesMade(), 0);
    EXPECT_DOUBLE_EQ(clock.usedSeconds(), 0);
}

TEST(XBoardGameClockTest, HugeIncrementsStayWithinTheSecondsASettingHolds) {
    ScriptedTime time;
    XBoardGameClock clock(time.now());
    clock.start(2'000'000'000, 1e300);
    think(clock, time, 1);
    EXPECT_EQ(clock.secondsLeft(), std::numeric_limits<int>::max());
}

// A whole game as the protocol loop plays it: before each search the players get what is left;
// the search takes the engine's move time and then the time it needs to stop and answer (a search
// without time still finishes its first depth, which costs the same).
struct GamePlayed {
    // The seconds left on the engine's own clock before each move (base and increments credited,
    // thinking subtracted), as the interface's clock counts them; the first is the base.
    std::vector<double> leftBefore;
    std::vector<double> thinking;
};

GamePlayed playWholeGame(const std::string& levelLine, int moves, double answerSeconds) {
    const XBoardProtocol::Level level = XBoardProtocol::parseLevel(levelLine);
    ScriptedTime time;
    XBoardGameClock clock(time.now());
    clock.start(level.seconds, level.increment);
    GamePlayed game;
    double left = level.seconds;
    for (int move = 0; move < moves; ++move) {
        EngineSettings settings;
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES;
        settings.FIXED_TIME_PER_MOVES_MOVE_COUNT = level.moves;
        settings.FIXED_TIME_PER_MOVES_SECONDS = clock.secondsLeft();
        const double moveTime = Engine::moveTimeSeconds(settings).value();
        const double seconds = std::max(moveTime, 0.0) + answerSeconds;
        game.leftBefore.push_back(left);
        game.thinking.push_back(seconds);
        think(clock, time, seconds);
        left += level.increment - seconds;
    }
    return game;
}

TEST(XBoardGameClockTest, WholeGameInOneTimeNeverRunsOut) {
    struct Case {
        const char* level;
        double answerSeconds;
    };
    // The built-in engine needs a few milliseconds beyond its move time; these are several times that.
    const Case cases[] = {
        {"level 0 1 0", 0.05},  {"level 0 1 0", 0.01}, {"level 0 0:20 0", 0.02}, {"level 0 5 0", 0.05},
        {"level 0 2 12", 0.05}, {"level 0 2 12", 0.5}, {"level 0 0:10 1", 0.2},  {"level 0 1 0.5", 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + ", answer " + std::to_string(c.answerSeconds) + " s");
        const GamePlayed game = playWholeGame(c.level, 200, c.answerSeconds);
        for (std::size_t move = 0; move < game.thinking.size(); ++move) {
            // The flag falls when a move takes more than the clock holds before it.
            ASSERT_LE(game.thinking[move], game.leftBefore[move]) << "move " << move + 1;
        }
    }
}

TEST(XBoardGameClockTest, WholeGameSpendsTheTimeItHas) {
    // A sudden death of one minute: the first move thinks 1.4 s, the first fifty moves use most of
    // the minute, and the whole 200 moves never more than it.
    const GamePlayed minute = playWholeGame("level 0 1 0", 200, 0.05);
    EXPECT_DOUBLE_EQ(minute.thinking.front(), 60.0 / 40 - 0.1 + 0.05);
    double firstFifty = 0;
    double all = 0;
    for (std::size_t move = 0; move < minute.thinking.size(); ++move) {
        (move < 50 ? firstFifty : all) += minute.thinking[move];
    }
    all += firstFifty;
    EXPECT_GT(firstFifty, 30.0);
    EXPECT_LE(all, 60.0);

    // Two minutes and 12 s a move: the increments are spent, not hoarded.
    const GamePlayed increments = playWholeGame("level 0 2 12", 200, 0.05);
    EXPECT_DOUBLE_EQ(increments.thinking.front(), 120.0 / 40 - 0.1 + 0.05);
    EXPECT_GT(increments.thinking.back(), 10.0);
    EXPECT_LT(increments.thinking.back(), 12.0);
}

} // namespace
} // namespace pelworth::zandrell::clients::xboard::xbif
