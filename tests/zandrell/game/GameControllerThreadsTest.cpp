// The game controller with engine threads: whole games between engines and between a human and an
// engine, synchronous searches, "move now", depth reports, results that arrive after the game
// changed or the controller went away (and the stop of such searches), and failures on the engine
// thread.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ScriptedEngineKind.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/GameControllerListener.h"
#include "zandrell/game/TestPlayers.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game {
namespace {

using pelworth::tests::registerScriptedEngine;
using testsupport::sanMoves;
using Result = std::optional<GameControllerResult>;

// A guard against a hang, never a measure: every wait below normally ends at once.
constexpr auto PATIENCE = std::chrono::seconds(120);

// Records every call in order ('D' depth, 'F' finished) and lets the test wait for them.
class WaitingListener : public GameControllerListener {
public:
    // The callback runs before the mutex is taken, so it may use this listener's own locked
    // methods. It also runs before the entry is stored, so a test woken by waitForFinished() can
    // read what the callback wrote without a lock of its own.
    void computeNextMoveFinished(const Result& result) override {
        if (onFinished) {
            onFinished(result);
        }
        std::lock_guard lock(mutex_);
        finished.push_back(result);
        // Both kinds of report append to one string, so their relative order is kept, which the
        // two separate vectors could not show.
        events += 'F';
        // Asked from inside the call, since a listener shared by several controllers gets no other
        // hint in the arguments about who is reporting.
        notifiers.push_back(GameController::getNotifyingController());
        changed_.notify_all();
    }
    void computeNextMoveDepthFinished(const Result& result) override {
        if (onDepth) {
            onDepth(result);
        }
        std::lock_guard lock(mutex_);
        depths.push_back(result);
        events += 'D';
        changed_.notify_all();
    }
    // Left out of the event string on purpose: the expected strings such as "DDF" cover searches
    // alone.
    void computeNextLegalMovesFinished(const Result&) override {}

    // The count is a running total since the listener was made, not the number of new reports. A
    // test that waits for its third search passes 3, and a report that came before the call is
    // counted too. False means that PATIENCE ran out.
    bool waitForFinished(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, PATIENCE, [&] { return finished.size() >= count; });
    }
    bool waitForDepths(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, PATIENCE, [&] { return depths.size() >= count; });
    }
    // Returns a copy made under the lock, so the caller can search it while the engine thread goes
    // on appending.
    std::string eventsSoFar() {
        std::lock_guard lock(mutex_);
        return events;
    }

    // Run inside the callback, on the engine thread, inside the controller's lock.
    std::function<void(const Result&)> onFinished;
    std::function<void(const Result&)> onDepth;

    // Written under the mutex but public, and the tests read them directly. Do so after a wait has
    // shown that the entries are there and while no search can still append; otherwise a push_back
    // may move the elements during the read.
    std::vector<Result> finished;
    std::vector<Result> depths;
    std::vector<const GameController*> notifiers;
    std::string events;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

std::shared_ptr<player::PlayerHuman> human(const std::string& name) {
    return std::make_shared<player::PlayerHuman>(name);
}

// The final report is sent from the engine thread, so that thread is still at work when
// waitForFinished() returns. Waiting for the engine itself rules out late reports and keeps it
// from outliving a listener on the test's stack. The fatal assertions leave this helper and not
// the calling test.
void waitForEngine(const GameController& controller) {
    const auto engine = controller.getCalculatingEngine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->waitForEnd(std::chrono::duration_cast<std::chrono::milliseconds>(PATIENCE)));
}

TEST(GameControllerThreads, EngineAgainstEngineGameIsPlayedToItsEnd) {
    constexpr int DEPTH = 1;
    GameController controller(testsupport::zandrellPlayer(DEPTH), testsupport::zandrellPlayer(DEPTH));
    WaitingListener listener;
    std::vector<std::string> enteredBeforeReport;
    listener.onFinished = [&](const Result& result) {
        // The move is already in the record when the listener hears of it.
        ASSERT_TRUE(result);
        // The two fallbacks differ so that missing descriptions cannot pass: if both were absent
        // the entry would be "?=!", which does not fit the "move=move" form compared below.
        enteredBeforeReport.push_back(controller.getLastMove().getSanDescription().value_or("?") + "=" +
                                      result->getSelectedMove().getSanDescription().value_or("!"));
    };
    controller.addGameControllerListener(listener);

    std::size_t searches = 0;
    // The cap of 800 plies, or 400 moves by each side, turns a game without an end into a failed
    // assertion after the loop.
    while (controller.getCurrentGameState().gameOpen() && searches < 800) {
        controller.computeNextMove(true);
        ++searches;
        // Read the game from this thread while the engine thread works on it.
        while (!listener.waitForFinished(searches)) {
        }
        EXPECT_FALSE(controller.getPGN().empty());
    }
    ASSERT_FALSE(controller.getCurrentGameState().gameOpen()) << "no end after " << searches << " plies";
    // One ply per search: a move entered twice or a result lost on the way would make the two
    // counts differ.
    ASSERT_EQ(controller.getGame().getHistoryMoves().size(), searches);

    // Every search: DEPTH depth reports (fewer when a mate ends it early), then its final report,
    // whose move it had entered.
    const std::string events = listener.eventsSoFar();
    // Start of the current search's part of the string. With "DFDF" the first round finds 'F' at
    // 1, checks the single 'D' before it and sets pos to 2; the second finds 'F' at 3 and leaves
    // pos at 4, the length.
    std::size_t pos = 0;
    for (std::size_t search = 0; search < searches; ++search) {
        const std::size_t end = events.find('F', pos);
        ASSERT_NE(end, std::string::npos);
        EXPECT_GE(end - pos, 1u);
        EXPECT_LE(end - pos, static_cast<std::size_t>(DEPTH));
        EXPECT_EQ(events.substr(pos, end - pos), std::string(end - pos, 'D'));
        pos = end + 1;
    }
    // A depth report that came after the last final report would leave pos short of the end.
    EXPECT_EQ(pos, events.size());
    const std::vector<std::string> moves = sanMoves(controller);
    ASSERT_EQ(enteredBeforeReport.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The left side was taken during each callback, the right side comes from the finished
        // record. Equal strings show that the move was entered before its report and was not
        // altered later.
        EXPECT_EQ(enteredBeforeReport[i], moves[i] + "=" + moves[i]);
    }
    // The finished game outlives the run as PGN.
    const auto read = pgn::PGN::importFirstPGN(controller.getPGN());
    EXPECT_EQ(sanMoves(*read), moves);
    // The move list alone would not show that the way the game ended survived the export and the
    // import.
    EXPECT_EQ(read->getCurrentGameState().getState(), controller.getCurrentGameState().getState());
}

TEST(GameControllerThreads, HumanAgainstEngineExchangesMoves) {
    constexpr int DEPTH = 2;
    GameController controller(human("Human player"), testsupport::zandrellPlayer(DEPTH));
    WaitingListener listener;
    std::vector<std::size_t> movesSeenInCallback;
    listener.onFinished = [&](const Result&) {
        // A listener may read the controller from inside its call (the xboard front-end does).
        movesSeenInCallback.push_back(controller.getGame().getHistoryMoves().size());
        EXPECT_TRUE(controller.getCurrentGameState().gameOpen());
        // The engine plays Black, so once its answer has been entered it must be White's turn
        // again.
        EXPECT_EQ(controller.getCurrentPlayer(), controller.getPlayerWhite());
    };
    controller.addGameControllerListener(listener);

    // A fixed seed gives the same random numbers on each run. The remainder below needs a
    // non-empty list of legal moves, which holds while the game is open; the callback checks that
    // after each answer.
    std::mt19937 random(3);
    for (std::size_t round = 1; round <= 3; ++round) {
        const std::vector<move::Move> legal = controller.getCurrentLegalMoves();
        const move::Move& mine = legal[random() % legal.size()];
        // The promotion piece is passed along because the two squares alone would not identify a
        // promoting move.
        controller.enterNextMove(move::MoveInput(mine.getFrom(), mine.getTo(), mine.getPromotion()));
        EXPECT_THROW(controller.enterNextMove(std::string("Ke2")),
                     GameControllerException); // not the human's turn
        controller.computeNextMove(true);
        ASSERT_TRUE(listener.waitForFinished(round));
        // Checked before the dereference below: a failed search is reported as well, but with an
        // empty result.
        ASSERT_TRUE(listener.finished.back());
        const GameControllerResult& result = *listener.finished.back();
        EXPECT_EQ(result.getSelectedMove().getSanDescription(), controller.getLastMove().getSanDescription());
        EXPECT_FALSE(result.getCalculatedMoves().empty());
        EXPECT_EQ(result.getCalculatedMoves().front().getScoreDepth(), DEPTH);
        // With a start position of 0, rfind can match at index 0 alone, so this is a "starts with"
        // test. The 2 in the text has to follow DEPTH if that changes.
        EXPECT_EQ(result.getEngineStats().rfind("Search depth: 2\n", 0), 0u) << result.getEngineStats();
        // Two plies per round, the human's and the engine's. In round 2 the human's move is the
        // third and the answer the fourth, so the callback must have seen 4.
        EXPECT_EQ(movesSeenInCallback.back(), 2 * round);
    }
    EXPECT_EQ(listener.depths.size(), 3u * DEPTH);
    EXPECT_EQ(listener.eventsSoFar(), "DDFDDFDDF");
    EXPECT_EQ(controller.getGame().getHistoryMoves().size(), 6u);
}

TEST(GameControllerThreads, SearchWithoutEnteringLeavesTheRecordAlone) {
    auto script = registerScriptedEngine("tests.Scripted.NoEntry");
    script->depthReports = 2;
    GameController controller(human("W"), testsupport::enginePlayer("tests.Scripted.NoEntry"));
    controller.enterNextMove(std::string("e4"));
    WaitingListener listener;
    controller.addGameControllerListener(listener);
    controller.computeNextMove(false);
    ASSERT_TRUE(listener.waitForFinished(1));
    // The final report has already arrived; waiting for the engine as well makes sure that no
    // later step can still touch the record before it is compared.
    waitForEngine(controller);
    EXPECT_EQ(listener.eventsSoFar(), "DDF");
    ASSERT_TRUE(listener.finished[0]);
    EXPECT_EQ(listener.finished[0]->getSelectedMove().getSanDescription(), "a6");
    EXPECT_EQ(listener.finished[0]->getCalculatedMoves().front().getScore(), 100);
    EXPECT_EQ(sanMoves(controller), std::vector<std::string>{"e4"});
}

TEST(GameControllerThreads, DepthReportsNeverEnterAndTheFinalReportComesAfterTheEntry) {
    auto script = registerScriptedEngine("tests.Scripted.Depths");
    script->depthReports = 3;
    GameController controller(testsupport::enginePlayer("tests.Scripted.Depths"), human("B"));
    WaitingListener listener;
    std::vector<std::size_t> sizes;
    // Both callbacks append to the same vector, so its order is the order of the reports: three
    // depth reports that see 0 moves, then the final one that sees 1.
    listener.onDepth = [&](const Result& result) {
        EXPECT_TRUE(result);
        sizes.push_back(controller.getGame().getHistoryMoves().size());
    };
    listener.onFinished = [&](const Result&) {
        sizes.push_back(controller.getGame().getHistoryMoves().size());
    };
    controller.addGameControllerListener(listener);
    // If the second registration counted, each report would arrive twice and the events would read
    // "DDDDDDFF" instead of "DDDF".
    controller.addGameControllerListener(listener); // once only
    controller.computeNextMove(true);
    ASSERT_TRUE(listener.waitForFinished(1));
    waitForEngine(controller);
    EXPECT_EQ(listener.eventsSoFar(), "DDDF");
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 0, 0, 1}));
    EXPECT_EQ(sanMoves(controller), std::vector<std::string>{"Na3"});
}

TEST(GameControllerThreads, FinishedSearchWithoutListenerStillEntersItsMove) {
    registerScriptedEngine("tests.Scripted.Alone");
    GameController controller(testsupport::enginePlayer("tests.Scripted.Alone"), human("B"));
    controller.computeNextMove(true);
    // With no listener there is no report to wait for, so the end of the engine is what shows that
    // the move has been entered.
    waitForEngine(controller);
    EXPECT_EQ(sanMoves(controller), std::vector<std::string>{"Na3"});
}

TEST(GameControllerThreads, SynchronousSearchReturnsTheResultAndTellsNoListener) {
    GameController controller(testsupport::zandrellPlayer(1), testsupport::zandrellPlayer(1));
    WaitingListener listener;
    controller.addGameControllerListener(listener);

    // The argument decides whether the move is entered. With false the record stays empty, so the
    // second search below starts from the same position.
    const Result analysed = controller.computeNextMoveNow(false);
    ASSERT_TRUE(analysed);
    EXPECT_TRUE(controller.getGame().getHistoryMoves().empty());
    // The start position has 20 legal moves, 16 by pawns and 4 by knights, and the result lists a
    // calculated move for each.
    EXPECT_EQ(analysed->getCalculatedMoves().size(), 20u);

    const Result played = controller.computeNextMoveNow(true);
    ASSERT_TRUE(played);
    EXPECT_EQ(controller.getLastMove().getSanDescription(), played->getSelectedMove().getSanDescription());
    EXPECT_EQ(played->getEngineStats().rfind("Search depth: 1\n", 0), 0u);
    // Depth reports are covered too: the string must be empty, not merely free of 'F'.
    EXPECT_TRUE(listener.eventsSoFar().empty());
}

TEST(GameControllerThreads, SynchronousSearchWithoutResultIsAFailure) {
    auto script = registerScriptedEngine("tests.Scripted.FailingNow");
    script->fail = true;
    GameController controller(testsupport::enginePlayer("tests.Scripted.FailingNow"), human("B"));
    // The synchronous call reports a failed search by throwing, while computeNextMove() hands its
    // listeners an empty result. The catch is written out because the message is checked as well
    // as the type.
    try {
        controller.computeNextMoveNow(true);
        FAIL() << "a result";
    } catch (const GameControllerException& e) {
        EXPECT_EQ(e.getMessage().value_or(""), "The engine ended its search without a result");
    }
    EXPECT_TRUE(controller.getGame().getHistoryMoves().empty());
}

TEST(GameControllerThreads, MoveNowEndsTheSearchWithItsBestMove) {
    GameController controller(testsupport::zandrellPlayer(30), human("B"));
    WaitingListener listener;
    controller.addGameControllerListener(listener);
    controller.computeNextMove(true);
    // Waits for the first completed depth, so that the search is under way and has a best move to
    // give when it is told to move.
    ASSERT_TRUE(listener.waitForDepths(1));
    controller.engineMoveNow();
    ASSERT_TRUE(listener.waitForFinished(1));
    waitForEngine(controller);
    ASSERT_TRUE(listener.finished[0]);
    // Fewer than 30 depth reports prove that the request cut the search short and that it did not
    // simply run to its full depth.
    EXPECT_LT(listener.depths.size(), 30u);
    EXPECT_EQ(sanMoves(controller).size(), 1u);
    EXPECT_EQ(controller.getLastMove().getSanDescription(),
              listener.finished[0]->getSelectedMove().getSanDescription());

    // After the search has ended a stop request does nothing.
    controller.engineMoveNow();
    EXPECT_EQ(listener.eventsSoFar().back(), 'F');
    EXPECT_EQ(listener.finished.size(), 1u);
    EXPECT_EQ(sanMoves(controller).size(), 1u);
}

TEST(GameControllerThreads, ResultForAGameThatChangedDuringTheSearchIsDropped) {
    struct Case {
        const char* name;
        std::function<void(GameController&)> change;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"take-back", [](GameController& c) { c.takeBackMove(); }, {}},
        {"entered move", [](GameController& c) { c.enterNextMove(std::string("e5")); }, {"e4", "e5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers a kind of its own, for example "tests.Scripted.Stale.take-back", so
        // that no case meets the script state of the one before.
        const std::string kind = std::string("tests.Scripted.Stale.") + c.name;
        auto script = registerScriptedEngine(kind);
        script->hold = true;
        GameController controller(human("W"), testsupport::enginePlayer(kind));
        controller.enterNextMove(std::string("e4"));
        WaitingListener listener;
        controller.addGameControllerListener(listener);
        controller.computeNextMove(true);
        // The change must fall inside the search. Without this wait it could come before the
        // engine has started to think, and the test would not cover a stale result.
        ASSERT_TRUE(script->waitUntilHeld());
        c.change(controller);
        script->release();
        // No report is expected, so the engine's end is the event to wait for. Checking earlier
        // would pass before a wrongly delivered result had the time to arrive.
        waitForEngine(controller);
        EXPECT_TRUE(listener.eventsSoFar().empty());
        EXPECT_EQ(sanMoves(controller), c.after);
    }
}

TEST(GameControllerThreads, SynchronousResultForAChangedGameIsDropped) {
    auto script = registerScriptedEngine("tests.Scripted.StaleNow");
    script->hold = true;
    GameController controller(human("W"), testsupport::enginePlayer("tests.Scripted.StaleNow"));
    controller.enterNextMove(std::string("d4"));
    // Filled with a dummy on purpose. A default Result is empty already, so the final check could
    // not tell a dropped result from a call that assigned nothing.
    Result result = GameControllerResult(
        move::Move("a1", "a1", 0, 0, false, -1, -1, {}, false, false, false, false, false), {}, "");
    // The synchronous call blocks until the search ends, so it needs its own thread while this one
    // changes the game.
    std::thread searcher([&] { result = controller.computeNextMoveNow(true); });
    ASSERT_TRUE(script->waitUntilHeld());
    // This has to return while the other thread is still waiting for its search, so the
    // synchronous wait must not hold a lock that a take-back needs.
    controller.takeBackMove();
    script->release();
    // Joining comes before the read of result, which the other thread writes.
    searcher.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(controller.getGame().getHistoryMoves().empty());
}

TEST(GameControllerThreads, ResultOfADestroyedControllerIsDropped) {
    auto script = registerScriptedEngine("tests.Scripted.Gone");
    script->hold = true;
    script->depthReports = 1;
    // Declared before the controller, so it outlives it and the engine thread may still call it
    // until the end of the test.
    WaitingListener listener;
    auto controller =
        std::make_unique<GameController>(testsupport::enginePlayer("tests.Scripted.Gone"), human("B"));
    controller->addGameControllerListener(listener);
    controller->computeNextMove(true);
    ASSERT_TRUE(script->waitUntilHeld());
    // Fetched before the reset, since afterwards there is no controller to ask. The shared pointer
    // keeps the engine alive so that its end can be awaited.
    const auto engine = controller->getCalculatingEngine();
    controller.reset();
    script->release();
    ASSERT_TRUE(engine->waitForEnd(std::chrono::duration_cast<std::chrono::milliseconds>(PATIENCE)));
    EXPECT_EQ(listener.eventsSoFar(), "D");
}

// A bound against a hang for a search that was asked to stop, shorter than the scripted engine's
// own guard (a minute), so that a held search nobody stopped fails the test instead of ending late.
constexpr std::chrono::milliseconds STOPPED_SEARCH_ENDS = std::chrono::seconds(30);

// An engine player of the kind without a timer: its held searches end only when stopped.
std::shared_ptr<player::PlayerEngine> untimedPlayer(const std::string& kind) {
    auto settings = std::make_shared<engines::EngineSettings>();
    settings->GAME_MODE = engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    return player::PlayerTools::createPlayerEngine(kind, settings);
}

// The ways a search loses its reader: the record changes under it, or its controller goes.
struct Replacement {
    const char* name;
    // Replaces the search of the controller (which may be reset); the moves the record then holds.
    std::function<void(std::unique_ptr<GameController>&)> replace;
    // No value means that there is no controller left to ask. That differs from an empty list,
    // which the take-back expects: the controller is there but its record holds no moves.
    std::optional<std::vector<std::string>> after;
};

const std::vector<Replacement>& replacements() {
    // The entries assume a record that holds just e4 and a search for Black, so a test that uses
    // them has to set up both first. For example, "e5" is then Black's reply and gives "e4", "e5".
    static const std::vector<Replacement> cases = {
        {"take-back", [](std::unique_ptr<GameController>& c) { c->takeBackMove(); },
         std::vector<std::string>{}},
        {"entered move", [](std::unique_ptr<GameController>& c) { c->enterNextMove(std::string("e5")); },
         std::vector<std::string>{"e4", "e5"}},
        {"entered move given by its squares",
         [](std::unique_ptr<GameController>& c) { c->enterNextMove(move::MoveInput("c7", "c5")); },
         std::vector<std::string>{"e4", "c5"}},
        {"controller destroyed", [](std::unique_ptr<GameController>& c) { c.reset(); }, std::nullopt},
    };
    return cases;
}

TEST(GameControllerThreads, ReplacedSearchIsStoppedAndItsResultGoesNowhere) {
    for (const Replacement& c : replacements()) {
        SCOPED_TRACE(c.name);
        const std::string kind = std::string("tests.Scripted.Replaced.") + c.name;
        auto script = registerScriptedEngine(kind);
        script->hold = true; // ends only when released (never here) or stopped
        script->depthReports = 1;
        auto controller = std::make_unique<GameController>(human("W"), untimedPlayer(kind));
        controller->enterNextMove(std::string("e4"));
        WaitingListener listener;
        controller->addGameControllerListener(listener);
        controller->computeNextMove(true);
        ASSERT_TRUE(script->waitUntilHeld());
        const auto engine = controller->getCalculatingEngine();
        ASSERT_TRUE(engine->isRunning());

        c.replace(controller);
        // Checked without a wait in between: the replacement itself must have stopped the search
        // by the time it returns. The thread may still need a moment to wind down, which is what
        // the next wait is for.
        EXPECT_FALSE(engine->isRunning());
        ASSERT_TRUE(engine->waitForEnd(STOPPED_SEARCH_ENDS));
        EXPECT_EQ(script->ended(), 1);
        // The depth report came before the change; the answer reached nobody and entered nothing.
        EXPECT_EQ(listener.eventsSoFar(), "D");
        // The controller is null in the case that destroys it, and that is also the case where
        // after holds no value, so neither is dereferenced.
        if (controller) {
            EXPECT_EQ(sanMoves(*controller), *c.after);
        }
    }
}

TEST(GameControllerThreads, SearchMadeStaleByAnotherSearchsMoveIsStopped) {
    auto script = registerScriptedEngine("tests.Scripted.Twice");
    script->hold = true;
    GameController controller(untimedPlayer("tests.Scripted.Twice"), human("B"));
    WaitingListener listener;
    controller.addGameControllerListener(listener);
    controller.computeNextMove(true);
    ASSERT_TRUE(script->waitUntilHeld());
    // Has to be read before the second search starts, because the controller then names the newer
    // engine.
    const auto first = controller.getCalculatingEngine();
    controller.computeNextMove(true);
    // Both searches must be running before one is released; otherwise the second might start from
    // the position after the first one's move.
    ASSERT_TRUE(script->waitStarted(2));
    const auto second = controller.getCalculatingEngine();
    ASSERT_NE(first, second);

    // One of the two answers and enters its move; the other one's position is gone.
    script->release();
    ASSERT_TRUE(listener.waitForFinished(1));
    // Asked to stop when the move was entered, before the listeners heard of it.
    EXPECT_FALSE(first->isRunning() && second->isRunning());
    ASSERT_TRUE(first->waitForEnd(STOPPED_SEARCH_ENDS));
    ASSERT_TRUE(second->waitForEnd(STOPPED_SEARCH_ENDS));
    // The search that was not released could only end by the stop.
    EXPECT_EQ(listener.eventsSoFar(), "F");
    // A second entry would show up as a further move, just as a second answer would turn the
    // events into "FF".
    EXPECT_EQ(sanMoves(controller), std::vector<std::string>{"Na3"});
}

TEST(GameControllerThreads, ReplacedSearchOfTheBuiltInEngineIsStopped) {
    for (const Replacement& c : replacements()) {
        SCOPED_TRACE(c.name);
        // Depth 30 would take far longer than any guard below: only the stop ends it.
        auto controller = std::make_unique<GameController>(human("W"), testsupport::zandrellPlayer(30));
        controller->enterNextMove(std::string("e4"));
        WaitingListener listener;
        controller->addGameControllerListener(listener);
        controller->computeNextMove(true);
        // A first depth report shows that the engine is deep in its work when the search is
        // replaced.
        ASSERT_TRUE(listener.waitForDepths(1));
        const auto engine = controller->getCalculatingEngine();

        c.replace(controller);
        EXPECT_FALSE(engine->isRunning());
        ASSERT_TRUE(engine->waitForEnd(std::chrono::duration_cast<std::chrono::milliseconds>(PATIENCE)));
        // How many depths complete before the stop depends on the machine, so the test asks for
        // the absence of a final report and not for an exact string.
        EXPECT_EQ(listener.eventsSoFar().find('F'), std::string::npos);
        if (controller) {
            EXPECT_EQ(sanMoves(*controller), *c.after);
        }
    }
}

TEST(GameControllerThreads, ChangesOfACloneLeaveTheOriginalsSearchRunning) {
    auto script = registerScriptedEngine("tests.Scripted.CloneChanges");
    script->hold = true;
    GameController original(untimedPlayer("tests.Scripted.CloneChanges"), human("B"));
    WaitingListener listener;
    original.addGameControllerListener(listener);
    original.computeNextMove(true);
    ASSERT_TRUE(script->waitUntilHeld());
    const auto engine = original.getCalculatingEngine();
    {
        // The inner block destroys the copy before the checks, so entering, taking back and
        // destruction are all tried while the original's search is held.
        const std::unique_ptr<GameController> copy = original.clone();
        copy->enterNextMove(std::string("e4"));
        copy->takeBackMove();
    }
    // The copy's record and its end are its own: the original's search is still read.
    EXPECT_TRUE(engine->isRunning());
    script->release();
    ASSERT_TRUE(listener.waitForFinished(1));
    waitForEngine(original);
    EXPECT_TRUE(listener.finished[0]);
    EXPECT_EQ(sanMoves(original), std::vector<std::string>{"Na3"});
}

TEST(GameControllerThreads, FailuresOnTheEngineThreadReachTheListenersAsNoResult) {
    struct Case {
        const char* name;
        // Without a value the script is given no move to select, which suits the case where the
        // search itself fails.
        std::optional<move::MoveInput> selected;
        bool failSearch;
    };
    const std::vector<Case> cases = {
        {"illegal move", move::MoveInput("e2", "e5"), false},
        {"move from an empty square", move::MoveInput("e3", "e4"), false},
        {"unknown square", move::MoveInput("z9", "e4"), false},
        {"search failed", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kind = std::string("tests.Scripted.Failing.") + c.name;
        auto script = registerScriptedEngine(kind);
        script->selected = c.selected;
        script->fail = c.failSearch;
        GameController controller(testsupport::enginePlayer(kind), human("B"));
        WaitingListener listener;
        controller.addGameControllerListener(listener);
        controller.computeNextMove(true);
        // A failure still counts as a finished search: the listener gets one call with an empty
        // result, so a front-end that waits for an answer is not left waiting.
        ASSERT_TRUE(listener.waitForFinished(1));
        waitForEngine(controller);
        ASSERT_EQ(listener.finished.size(), 1u);
        EXPECT_FALSE(listener.finished[0]);
        EXPECT_TRUE(controller.getGame().getHistoryMoves().empty());
    }
}

TEST(GameControllerThreads, ListenersOfSharedListsKnowWhichControllerReports) {
    registerScriptedEngine("tests.Scripted.Copies");
    GameController original(testsupport::enginePlayer("tests.Scripted.Copies"), human("B"));
    WaitingListener listener;
    original.addGameControllerListener(listener);
    // Cloned after the listener was added, so the copy reports to it without a registration of its
    // own.
    const std::unique_ptr<GameController> copy = original.clone();
    copy->computeNextMove(true);
    ASSERT_TRUE(listener.waitForFinished(1));
    // The copy's search is over before the original's begins, which fixes the order of the
    // notifiers compared below.
    waitForEngine(*copy);
    original.computeNextMove(true);
    ASSERT_TRUE(listener.waitForFinished(2));
    waitForEngine(original);
    EXPECT_EQ(listener.notifiers, (std::vector<const GameController*>{copy.get(), &original}));
    // Both records hold one move: the copy's entry did not reach the original, whose own search
    // then started from the empty record.
    EXPECT_EQ(sanMoves(*copy), std::vector<std::string>{"Na3"});
    EXPECT_EQ(sanMoves(original), std::vector<std::string>{"Na3"});
}

} // namespace
} // namespace pelworth::zandrell::game
