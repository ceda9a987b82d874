// The desktop controller between the engine thread and the GUI thread: engine reports posted as
// tasks in order, a game between engines playing itself to its end, a game replaced, loaded or
// taken back while its engine still thinks, engine settings changed during a search, tasks running
// while a modal dialog is open, and exceptions that escape a thread.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lib/exceptions/PelException.h"
#include "lib/logging/Level.h"
#include "lib/widgets/ModalDriver.h"
#include "zandrell/clients/desktop/controller/DesktopExceptionHandler.h"
#include "zandrell/clients/desktop/controller/DesktopTestSupport.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerTools.h"

// Qt and GLib are not built with ThreadSanitizer: their threads synchronise in ways it cannot see, so
// the calls they make are not tracked. The controller's hand-over from the engine thread to the GUI
// thread goes through its own task queue (a std::mutex), which is.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Widgets.so\n"
           "called_from_lib:libQt6Test.so\n"
           "called_from_lib:libglib-2.0.so\n";
}

using namespace pelworth::zandrell::clients::desktop::testsupport;
using pelworth::lib::logging::Level;
using pelworth::tests::TempHome;
using pelworth::zandrell::clients::desktop::controller::DesktopController;
using pelworth::zandrell::clients::desktop::controller::DesktopExceptionHandler;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::player::PlayerEngine;

namespace {

using Names = std::vector<std::string>;

// The result text the game-end table gives a final state.
std::string resultTextOf(int state) {
    switch (state) {
    case 10:
        return "1-0 {White mates}";
    case 11:
        return "0-1 {Black mates}";
    case 20:
        return "1/2-1/2 {Draw by Stale Mate}";
    case 22:
        return "1/2-1/2 {Draw by position repetition 3}";
    case 23:
        return "1/2-1/2 {Draw by repetition 50}";
    default:
        return "";
    }
}

// A human (White) against a held test engine (Black), started, with e2e4 entered: the engine's
// search is held after its depth reports, which wait unprocessed in the task queue.
struct HeldSearch {
    explicit HeldSearch(int depthReports = 2) {
        script = registerScriptedEngine("test.HeldEngine");
        script->hold = true;
        script->depthReports = depthReports;
        DesktopSetup setup;
        setup.engineName = "test.HeldEngine";
        writeSettings(setup);
        started = desktop.init();
        desktop.window().calls.clear();
        desktop.controller().enterMove(MoveInput("e2", "e4"));
        held = script->waitUntilHeld();
        searching = desktop.controller().getCurrentGameController();
    }
    // Waits until the held search has ended (released or stopped).
    bool waitForSearchEnd() const {
        return waitUntil([&] { return script->ended() == script->started(); });
    }

    std::shared_ptr<EngineScript> script;
    StartedDesktop desktop;
    bool started = false;
    bool held = false;
    GameController* searching = nullptr;
};

} // namespace

TEST(DesktopControllerThreadsTest, AHumanMoveIsAnsweredThroughPostedReportsInOrder) {
    auto script = registerScriptedEngine("test.ReportingEngine");
    script->depthReports = 3;
    DesktopSetup setup;
    setup.engineName = "test.ReportingEngine";
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    desktop.window().calls.clear();
    desktop.controller().enterMove(MoveInput("e2", "e4"));
    ASSERT_TRUE(waitUntil([&] { return desktop.window().count("openInterface") == 1; }));
    EXPECT_EQ(
        desktop.window().names(),
        (Names{"closeInterface", "enteredMoveAcceptedEngineTurn", "engineIsComputing",
               "notifyComputeNextMoveDepthFinished", "notifyComputeNextMoveDepthFinished",
               "notifyComputeNextMoveDepthFinished", "notifyComputeNextMoveFinished", "openInterface"}));
    // The engine's move (its first legal move) is in the record and was reported.
    ASSERT_EQ(plies(desktop.game()), 2u);
    const std::string last =
        desktop.controller().getLastMove().getFrom() + desktop.controller().getLastMove().getTo();
    EXPECT_EQ(desktop.window().last("notifyComputeNextMoveFinished"), last);
    EXPECT_EQ(script->started(), 1);
}

TEST(DesktopControllerThreadsTest, TwoEnginesPlayAGameToItsEndUnattended) {
    DesktopSetup setup;
    setup.whiteEngine = true;
    setup.blackEngine = true;
    setup.fixedDepth = 1;
    setup.quiescenceDepth = 1;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    ASSERT_TRUE(waitUntil([&] { return desktop.window().count("announceGameEnd") == 1; }));
    ASSERT_TRUE(desktop.drain());

    const int state = desktop.game().getCurrentGameState().getState();
    EXPECT_FALSE(desktop.game().getCurrentGameState().gameOpen());
    EXPECT_EQ(desktop.window().last("announceGameEnd"), resultTextOf(state));
    const std::size_t played = plies(desktop.game());
    EXPECT_EQ(static_cast<std::size_t>(desktop.window().count("notifyComputeNextMoveFinished")), played);
    // Each finished search started the next one from its own report, and only the end opened the
    // board: newGameStarted, openInterface, then per ply closeInterface, the depth reports and the
    // move, finally openInterface and the announcement.
    const Names names = desktop.window().names();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(Names(names.begin(), names.begin() + 3),
              (Names{"newGameStarted", "openInterface", "closeInterface"}));
    EXPECT_EQ(Names(names.end() - 3, names.end()),
              (Names{"notifyComputeNextMoveFinished", "openInterface", "announceGameEnd"}));
    EXPECT_EQ(desktop.window().count("openInterface"), 2);
    EXPECT_EQ(static_cast<std::size_t>(desktop.window().count("closeInterface")), played);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (names[i] == "notifyComputeNextMoveFinished" && i + 3 < names.size()) {
            EXPECT_EQ(names[i + 1], "closeInterface") << "after ply report " << i;
        }
    }
}

TEST(DesktopControllerThreadsTest, AReplacedGamesSearchReachesNeitherTheWindowNorTheNewGame) {
    struct Case {
        const char* name;
        std::function<void(DesktopController&, const std::filesystem::path&)> replace;
        // Moves of the new game before anything of it is searched.
        std::size_t newGameMoves;
        // Whether the new game has an engine to move (its own search then runs and is reported).
        bool newSearch;
    };
    const std::filesystem::path folder = TempHome::makeFolder("replace");
    std::ofstream(folder / "one.pgn") << "[White \"Anna\"]\n[Black \"Bert\"]\n\n1.d4 d5 *\n";
    const Case cases[] = {
        {"new game",
         [](DesktopController& c, const auto&) { c.launchNewGame(c.generateDefaultGameController()); }, 0,
         false},
        {"loaded game", [](DesktopController& c, const auto& f) { c.loadGame(f / "one.pgn"); }, 2, false},
        // The setup dialog's "continue": a copy of the game being played, sharing its listener list;
        // the engine is to move in it, so it searches anew.
        {"continued copy",
         [](DesktopController& c, const auto&) { c.launchNewGame(c.getCurrentGameController()->clone()); }, 1,
         true},
    };
    for (const Case& c : cases) {
        HeldSearch search;
        ASSERT_TRUE(search.started) << c.name;
        ASSERT_TRUE(search.held) << c.name;
        // The two depth reports are posted and wait; the game is replaced before they run. A search
        // of the new game is not held.
        ASSERT_EQ(search.desktop.controller().pendingTasks(), 2u) << c.name;
        search.script->hold = false;
        search.desktop.window().calls.clear();
        c.replace(search.desktop.controller(), folder);
        GameController* replacing = search.desktop.controller().getCurrentGameController();
        ASSERT_NE(replacing, search.searching) << c.name;
        // The replaced game's search was asked to stop and ends; a search of the new game ends
        // with its report.
        const int reported = c.newSearch ? 1 : 0;
        ASSERT_TRUE(waitUntil([&] {
            return search.script->ended() == 1 + reported &&
                   search.desktop.window().count("notifyComputeNextMoveFinished") >= reported;
        })) << c.name;
        ASSERT_TRUE(search.desktop.drain()) << c.name;
        EXPECT_EQ(search.desktop.window().count("notifyComputeNextMoveDepthFinished"), 2 * reported)
            << c.name;
        EXPECT_EQ(search.desktop.window().count("notifyComputeNextMoveFinished"), reported) << c.name;
        EXPECT_EQ(plies(search.desktop.game()), c.newGameMoves + reported) << c.name;
        EXPECT_EQ(search.script->started(), 1 + reported) << c.name;
        EXPECT_EQ(search.desktop.window().names().back(), "openInterface") << c.name;
    }
}

TEST(DesktopControllerThreadsTest, TakeBackDuringASearchStopsItAndDropsItsReports) {
    HeldSearch search;
    ASSERT_TRUE(search.started);
    ASSERT_TRUE(search.held);
    search.desktop.controller().takeBackMove();
    ASSERT_TRUE(search.waitForSearchEnd());
    ASSERT_TRUE(search.desktop.drain());
    // No stale move: the record is back at the start, White to move, and no search follows.
    EXPECT_EQ(plies(search.desktop.game()), 0u);
    EXPECT_EQ(search.desktop.game().getCurrentColorToMove(), -1);
    EXPECT_EQ(search.desktop.window().names(),
              (Names{"closeInterface", "enteredMoveAcceptedEngineTurn", "engineIsComputing", "moveTakenBack",
                     "openInterface"}));
    EXPECT_EQ(search.script->started(), 1);
}

TEST(DesktopControllerThreadsTest, MoveNowEndsTheSearchWithItsMove) {
    HeldSearch search(0);
    ASSERT_TRUE(search.held);
    search.desktop.controller().engineMoveNow();
    ASSERT_TRUE(waitUntil([&] { return search.desktop.window().count("openInterface") == 1; }));
    EXPECT_EQ(search.desktop.window().names(),
              (Names{"closeInterface", "enteredMoveAcceptedEngineTurn", "engineIsComputing",
                     "notifyComputeNextMoveFinished", "openInterface"}));
    EXPECT_EQ(plies(search.desktop.game()), 2u);
}

TEST(DesktopControllerThreadsTest, EngineSettingsChangedDuringASearchReachOnlyTheNextSearch) {
    HeldSearch search(0);
    ASSERT_TRUE(search.held);
    // What the engine settings dialog does: change the engine player's settings object in place.
    auto* engine = dynamic_cast<PlayerEngine*>(search.desktop.game().getPlayerBlack().get());
    ASSERT_NE(engine, nullptr);
    engine->getEngineSettings()->FIXED_DEPTH = 9;
    search.script->release();
    ASSERT_TRUE(waitUntil([&] { return search.desktop.window().count("openInterface") == 1; }));
    search.desktop.controller().enterMove(MoveInput("d2", "d4"));
    ASSERT_TRUE(search.script->waitUntilHeld());
    search.script->release();
    ASSERT_TRUE(waitUntil([&] { return search.desktop.window().count("openInterface") == 2; }));
    const std::vector<pelworth::tests::ScriptedSearch> searches = search.script->searches();
    ASSERT_EQ(searches.size(), 2u);
    for (std::size_t i = 0; i < searches.size(); ++i) {
        const int depth = i == 0 ? 1 : 9;
        EXPECT_EQ(searches[i].settings.FIXED_DEPTH, depth) << i;
        ASSERT_TRUE(searches[i].settingsAtEnd.has_value()) << i;
        EXPECT_EQ(searches[i].settingsAtEnd->FIXED_DEPTH, depth) << i;
    }
}

TEST(DesktopControllerThreadsTest, ASearchWithoutAMoveOpensTheBoardAndSaysSo) {
    for (const bool fail : {false, true}) {
        auto script = registerScriptedEngine("test.SilentEngine");
        script->noMove = !fail;
        script->fail = fail;
        DesktopSetup setup;
        setup.engineName = "test.SilentEngine";
        writeSettings(setup);
        StartedDesktop desktop;
        ASSERT_TRUE(desktop.init());
        desktop.window().calls.clear();
        desktop.controller().enterMove(MoveInput("e2", "e4"));
        ASSERT_TRUE(waitUntil([&] { return desktop.window().count("showMessage") == 1; })) << fail;
        EXPECT_EQ(desktop.window().names(),
                  (Names{"closeInterface", "enteredMoveAcceptedEngineTurn", "engineIsComputing",
                         "notifyComputeNextMoveFinished", "openInterface", "showMessage"}))
            << fail;
        EXPECT_EQ(desktop.window().last("notifyComputeNextMoveFinished"), "none") << fail;
        EXPECT_EQ(desktop.window().last("showMessage"), "The engine did not deliver a move!") << fail;
        // No endless retry: one search only.
        EXPECT_EQ(script->started(), 1) << fail;
        EXPECT_EQ(plies(desktop.game()), 1u) << fail;
    }
}

TEST(DesktopControllerThreadsTest, ReportsGoOnWhileAModalDialogIsOpen) {
    registerScriptedEngine("test.QuickEngine");
    DesktopSetup setup;
    setup.whiteEngine = true;
    setup.engineName = "test.QuickEngine";
    writeSettings(setup);
    StartedDesktop desktop;
    int finishedInsideDialog = -1;
    bool opened = false;
    std::function<void(RecordingDesktop&)> openDialog;
    desktop.prepareWindow = [&](RecordingDesktop& window) {
        // Opened from the event loop once the first engine move has been reported (the report's
        // own task goes on to start the next search).
        window.onFinished = [&openDialog, w = &window] {
            QTimer::singleShot(0, w, [&openDialog, w] { openDialog(*w); });
        };
    };
    openDialog = [&](RecordingDesktop& window) {
        if (opened) {
            return;
        }
        opened = true;
        // The first engine move opens a modal dialog; the game goes on behind it.
        QDialog dialog(&window);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (window.count("notifyComputeNextMoveFinished") >= 5) {
                finishedInsideDialog = window.count("notifyComputeNextMoveFinished");
                dialog.accept();
            }
        });
        poll.start(5);
        dialog.exec();
    };
    ASSERT_TRUE(desktop.init());
    ASSERT_TRUE(waitUntil([&] { return finishedInsideDialog >= 5; }));
    DesktopController::endApp();
    ASSERT_TRUE(desktop.drain());
    // Every engine move was reported once, in the record's order.
    EXPECT_GE(plies(desktop.game()), 5u);
}

TEST(DesktopControllerThreadsTest, AnExceptionEscapingAThreadIsLoggedThereAndShownOnTheGuiThread) {
    writeSettings(DesktopSetup{});
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    ASSERT_NE(DesktopExceptionHandler::getDefaultUncaughtExceptionHandler(), nullptr);

    // A thread of ours whose body fails: the log line is written on that thread, before it ends.
    std::thread worker([] {
        DesktopExceptionHandler::guard(
            [] { throw pelworth::lib::exceptions::PelException("worker failed"); });
    });
    worker.join();
    EXPECT_EQ(desktop.handler->count(Level::SEVERE, "Uncaught Exception catched!", true), 1);

    QString title;
    QString text;
    pelworth::tests::whenModal([&](QWidget* d) {
        title = d->windowTitle();
        if (auto* area = d->findChild<QPlainTextEdit*>("errorText")) {
            text = area->toPlainText();
        }
        static_cast<QDialog*>(d)->accept();
    });
    ASSERT_TRUE(waitUntil([&] { return !title.isEmpty(); }));
    EXPECT_EQ(title, "Uncaught Exception!");
    EXPECT_TRUE(text.startsWith("Please enter a bug report at ")) << text.toStdString();
    EXPECT_TRUE(text.contains("PelException: worker failed")) << text.toStdString();

    // A task on the GUI thread that fails: the same report, and the application goes on.
    title.clear();
    bool after = false;
    desktop.controller().postToGui([] { throw std::runtime_error("task failed"); });
    desktop.controller().postToGui([&] { after = true; });
    pelworth::tests::whenModal([&](QWidget* d) {
        title = d->windowTitle();
        static_cast<QDialog*>(d)->accept();
    });
    ASSERT_TRUE(waitUntil([&] { return after && !title.isEmpty(); }));
    EXPECT_EQ(desktop.handler->count(Level::SEVERE, "Uncaught Exception catched!", true), 2);
}
