// The main window: what start-up shows (window, menus, the three frames, their places and texts),
// the trace of every operation, the display operations' effects on the frames, the modal dialogs'
// form and place, the choosers (cancelled, a name without extension), failed loads and saves, and
// the two ways to quit.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "lib/logging/Level.h"
#include "support/TestFiles.h"
#include "zandrell/Version.h"
#include "zandrell/clients/desktop/gui/DesktopTestSupport.h"
#include "zandrell/clients/desktop/gui/about/AboutPanel.h"
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"
#include "zandrell/game/move/MoveInput.h"

namespace {

using namespace pelworth::tests::desktop;
using pelworth::lib::logging::Level;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::zandrell::game::move::MoveInput;

// Logger name handed to ScopedLogCollector. The FINE messages caught under it are compared as
// complete lists, so a trace that is added, dropped, reworded or reordered in the window fails the
// tests below.
constexpr const char* DESKTOP_LOGGER = "pelworth.zandrell.clients.desktop.gui.Desktop";
constexpr const char* CONTROLLER_LOGGER = "pelworth.zandrell.clients.desktop.controller.DesktopController";

// The texts of a menu's entries in order, "-" for a separator.
std::vector<std::string> entries(QMenu* menu) {
    // A separator is written as "-" so that its position counts in the comparison: the File menu
    // gives six entries, four commands and two separators.
    std::vector<std::string> out;
    for (QAction* action : menu->actions()) {
        out.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return out;
}

// Closes the next modal dialog as the user does with its title bar (reject), after looking at it.
std::unique_ptr<ModalDriver> rejectNextDialog(std::function<void(QDialog&)> look = {}) {
    // The look function is copied into the driver, but whatever it captured by reference is not,
    // so those locals have to live until the dialog has closed. The caller keeps the returned
    // driver in a variable for the same time.
    return std::make_unique<ModalDriver>([look](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        // A modal widget that is no QDialog is closed without running look. A test whose
        // expectations sit in look therefore has to check for itself that look ran.
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        // The default argument is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (look) {
            look(*dialog);
        }
        dialog->reject();
    });
}

using DesktopTest = DesktopFixture;

TEST_F(DesktopTest, StartUpShowsTheWindowMenusAndFramesInTheirPlaces) {
    ScriptedDesktop& w = *window();
    EXPECT_EQ(w.windowTitle().toStdString(), "Zandrell " + std::string(pelworth::zandrell::Version::TEXT));
    // The dialog test computes its expected positions from this size of 800 by 800, so a change
    // here has to be made there too.
    EXPECT_EQ(w.size(), QSize(800, 800));

    EXPECT_EQ(w.getMainMenuBar()->actions().size(), 3);
    EXPECT_EQ(w.getMenuFile()->title(), "File");
    EXPECT_EQ(w.getMenuGame()->title(), "Game");
    EXPECT_EQ(w.getMenuHelp()->title(), "Help");
    EXPECT_EQ(entries(w.getMenuFile()),
              (std::vector<std::string>{"New Game", "-", "Load", "Save", "-", "Quit"}));
    EXPECT_EQ(entries(w.getMenuGame()), (std::vector<std::string>{"Settings", "-", "Take back move"}));
    EXPECT_EQ(entries(w.getMenuHelp()), (std::vector<std::string>{"About"}));
    // The loop visits the separators as well. They pass because a QAction is enabled unless it is
    // switched off.
    for (QMenu* menu : {w.getMenuFile(), w.getMenuGame(), w.getMenuHelp()}) {
        for (QAction* action : menu->actions()) {
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        }
    }

    // ASSERT rather than EXPECT, because the three pointers are dereferenced from here on.
    ASSERT_NE(w.getBoardFrame(), nullptr);
    ASSERT_NE(w.getEngineFrame(), nullptr);
    ASSERT_NE(w.getHistoryFrame(), nullptr);
    EXPECT_EQ(w.getBoardFrame()->pos(), QPoint(20, 20));
    EXPECT_EQ(w.getEngineFrame()->pos(), QPoint(410, 20));
    EXPECT_EQ(w.getHistoryFrame()->pos(), QPoint(20, 420));
    for (QMdiSubWindow* frame :
         std::vector<QMdiSubWindow*>{w.getBoardFrame(), w.getEngineFrame(), w.getHistoryFrame()}) {
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->mdiArea(), static_cast<QMdiArea*>(w.getDesktop()));
    }
    EXPECT_EQ(w.getBoardFrame()->windowTitle(), "Human player   -   Zandrell Engine 3");
    EXPECT_EQ(w.getEngineFrame()->windowTitle(), "Engine");
    EXPECT_EQ(w.getEngineFrame()->getMoveNowButton()->text(), "Move now!");
    EXPECT_FALSE(moveNowEnabled());
    EXPECT_EQ(w.getHistoryFrame()->windowTitle(), "");
    // Before the first move the history already shows the whole PGN text of the game. The next
    // check is needed because two empty texts would be equal as well.
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_FALSE(historyText().isEmpty());

    // The board view fills the board frame, shows the starting position and is open for White.
    auto* view = boardPanel();
    EXPECT_EQ(view->getBoardSize(), 360);
    ASSERT_TRUE(view->getCurrentBoard().has_value());
    EXPECT_EQ(view->getCurrentBoard()->getBoardArray(), game().getCurrentBoard().getBoardArray());
    EXPECT_TRUE(view->isAcceptMoveEntry());
}

// All cases run on the same window, one after the other, and nothing is reset between them. The
// row for quitInvoked closes the frames, so rows for operations that use the frames belong before
// it.
TEST_F(DesktopTest, EveryOperationLogsItsTrace) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDesktop&)> call;
        std::vector<std::string> traces;
    };
    // Each list holds the complete FINE output in order, including that of nested calls:
    // newGameStarted lists the three show operations it runs, and a refused enterMove ends in
    // enteredMoveRejected. An empty list states that the operation logs nothing at this level.
    const std::vector<Case> cases = {
        {"newGameStarted",
         [](ScriptedDesktop& w) { w.newGameStarted(); },
         {"newGameStarted() called.", "showEngineStats() called.", "showHistory() called.",
          "showBoard() called."}},
        {"openInterface", [](ScriptedDesktop& w) { w.openInterface(); }, {"openInterface() called."}},
        {"closeInterface", [](ScriptedDesktop& w) { w.closeInterface(); }, {"closeInterface() called."}},
        {"engineIsComputing",
         [](ScriptedDesktop& w) { w.engineIsComputing(); },
         {"engineIsComputing() called."}},
        {"enteredMoveAcceptedHumanTurn",
         [](ScriptedDesktop& w) { w.enteredMoveAcceptedHumanTurn(); },
         {"enteredMoveAcceptedHumanTurn() called."}},
        {"enteredMoveAcceptedEngineTurn",
         [](ScriptedDesktop& w) { w.enteredMoveAcceptedEngineTurn(); },
         {"enteredMoveAcceptedEngineTurn() called."}},
        {"enteredMoveRejected",
         [](ScriptedDesktop& w) { w.enteredMoveRejected(); },
         {"enteredMoveRejected() called."}},
        {"moveTakenBack", [](ScriptedDesktop& w) { w.moveTakenBack(); }, {}},
        {"gameLoaded", [](ScriptedDesktop& w) { w.gameLoaded(); }, {"gameLoaded() called."}},
        {"notifyComputeNextMoveFinished",
         [](ScriptedDesktop& w) { w.notifyComputeNextMoveFinished(std::nullopt); },
         {"notifyComputeNextMoveFinished() called."}},
        {"notifyComputeNextMoveDepthFinished",
         [](ScriptedDesktop& w) { w.notifyComputeNextMoveDepthFinished(std::nullopt); },
         {"notifyComputeNextMoveDepthFinished() called"}},
        {"announceGameEnd",
         [](ScriptedDesktop& w) { w.announceGameEnd("1-0 {White mates}"); },
         {"announceGameEnd() called."}},
        {"enterMove, refused",
         [](ScriptedDesktop& w) { w.enterMove(MoveInput("e2", "e5")); },
         {"enterMove() called.", "enteredMoveRejected() called."}},
        {"isPromotionMove", [](ScriptedDesktop& w) { w.isPromotionMove(MoveInput("e2", "e4")); }, {}},
        {"engineMoveNow", [](ScriptedDesktop& w) { w.engineMoveNow(); }, {}},
        {"takeMoveBackInvoked",
         [](ScriptedDesktop& w) { w.takeMoveBackInvoked(); },
         {"takeMoveBackInvoked() called.", "openInterface() called."}},
        {"loadGameInvoked, cancelled",
         [](ScriptedDesktop& w) { w.loadGameInvoked(); },
         {"loadGameInvoked() called."}},
        {"saveGameInvoked, cancelled",
         [](ScriptedDesktop& w) { w.saveGameInvoked(); },
         {"saveGameInvoked() called."}},
        {"aboutInvoked",
         [](ScriptedDesktop& w) {
             // The driver is created before the call because the dialog has to be closed while
             // aboutInvoked is still running.
             auto driver = rejectNextDialog();
             w.aboutInvoked();
         },
         {"aboutInvoked() called"}},
        {"newGameInvoked, cancelled",
         [](ScriptedDesktop& w) {
             // With the dialog rejected, the list stops at the first trace. The absence of
             // "newGameStarted() called." shows that cancelling starts no game.
             auto driver = rejectNextDialog();
             w.newGameInvoked();
         },
         {"newGameInvoked() called."}},
        {"gameSettingsInvoked, cancelled",
         [](ScriptedDesktop& w) {
             auto driver = rejectNextDialog();
             w.gameSettingsInvoked();
         },
         {"gameSettingsInvoked() called."}},
        {"quitInvoked", [](ScriptedDesktop& w) { w.quitInvoked(); }, {"closeDesktop() called."}},
        {"Desktop()",
         [](ScriptedDesktop&) { ScriptedDesktop another; },
         {"Desktop() called", "jbInit() called"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case, set up before the call, keeps the messages of earlier
        // cases out of the comparison.
        ScopedLogCollector log(DESKTOP_LOGGER);
        c.call(*window());
        EXPECT_EQ(log->messages(Level::FINE), c.traces);
        EXPECT_TRUE(log->messages(Level::SEVERE).empty());
    }
}

TEST_F(DesktopTest, DisplayOperationsSetTheEngineTextTheButtonAndTheBoardInput) {
    ScriptedDesktop& w = *window();
    auto* view = boardPanel();

    // Board input and the "Move now!" button are switched in opposite directions: closing the
    // interface blocks moves and enables the button, opening it does the reverse. Both states are
    // checked, so neither can pass merely because it was there at the start.
    w.closeInterface();
    EXPECT_FALSE(view->isAcceptMoveEntry());
    EXPECT_TRUE(moveNowEnabled());
    w.openInterface();
    EXPECT_TRUE(view->isAcceptMoveEntry());
    EXPECT_FALSE(moveNowEnabled());

    // openInterface has just disabled the button, so finding it enabled here is the work of
    // engineIsComputing.
    w.engineIsComputing();
    EXPECT_EQ(engineText(), "Thinking ....");
    EXPECT_TRUE(moveNowEnabled());

    // This text ends in " ...", while the one after a take-back or a load does not. The
    // comparisons are exact, so the two must not be merged.
    w.enteredMoveAcceptedHumanTurn();
    EXPECT_EQ(engineText(), "Awaiting human move ...");
    // Puts the thinking text back in place of the waiting text; the engine's turn has to leave it
    // standing.
    w.engineIsComputing();
    w.enteredMoveAcceptedEngineTurn();
    EXPECT_EQ(engineText(), "Thinking ....");
    w.moveTakenBack();
    EXPECT_EQ(engineText(), "Awaiting human move");
    // moveTakenBack and gameLoaded end in the same text. Without this call in between, the check
    // after gameLoaded would pass even if gameLoaded did nothing.
    w.engineIsComputing();
    w.gameLoaded();
    EXPECT_EQ(engineText(), "Awaiting human move");

    // An absent engine result leaves the engine text and the board's marks alone.
    w.engineIsComputing();
    w.notifyComputeNextMoveDepthFinished(std::nullopt);
    w.notifyComputeNextMoveFinished(std::nullopt);
    EXPECT_EQ(engineText(), "Thinking ....");
    EXPECT_FALSE(view->getBoardFrom().has_value());

    // The game end: the history first, then the result text as a message.
    w.announceGameEnd("0-1 {Black mates}");
    EXPECT_EQ(w.messages, (std::vector<QString>{"0-1 {Black mates}"}));
}

TEST_F(DesktopTest, NewGameStartedReplacesEveryFrameAndKeepsOneOfEachKind) {
    ScriptedDesktop& w = *window();
    // QPointer turns null when its object is destroyed, which lets the test ask about the old
    // frames after their deletion. A plain pointer would dangle.
    QPointer<QMdiSubWindow> oldBoard = w.getBoardFrame();
    QPointer<QMdiSubWindow> oldEngine = w.getEngineFrame();
    QPointer<QMdiSubWindow> oldHistory = w.getHistoryFrame();
    w.newGameStarted();
    EXPECT_NE(w.getBoardFrame(), oldBoard.data());
    EXPECT_NE(w.getEngineFrame(), oldEngine.data());
    EXPECT_NE(w.getHistoryFrame(), oldHistory.data());
    // Objects given to deleteLater are destroyed when their DeferredDelete event is delivered, and
    // the test body does not return to an event loop by itself. Sending these events here, for all
    // receivers, makes the null checks below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldBoard.isNull());
    EXPECT_TRUE(oldEngine.isNull());
    EXPECT_TRUE(oldHistory.isNull());
    int visible = 0;
    // Hidden subwindows may still be in the list, so only the visible ones are counted: one board,
    // one engine and one history frame make 3.
    for (QMdiSubWindow* frame : w.getDesktop()->subWindowList()) {
        visible += frame->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visible, 3);
    EXPECT_EQ(w.getEngineFrame()->pos(), QPoint(410, 20));
}

TEST_F(DesktopTest, DialogsAreModalFixedInSizeAndPlacedHalfwayAcrossTheWindow) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDesktop&)> open;
        const char* title;
        // Full class name as reported by the meta object, namespaces included. Renaming or moving
        // a panel class means changing this text, which the compiler does not check.
        const char* panelClass;
    };
    const std::vector<Case> cases = {
        {"about", [](ScriptedDesktop& w) { w.aboutInvoked(); }, "About",
         "pelworth::zandrell::clients::desktop::gui::about::AboutPanel"},
        {"new game", [](ScriptedDesktop& w) { w.newGameInvoked(); }, "New game",
         "pelworth::zandrell::clients::desktop::gui::gamesetup::GameSetupPanel"},
        {"setup game", [](ScriptedDesktop& w) { w.gameSettingsInvoked(); }, "Setup game",
         "pelworth::zandrell::clients::desktop::gui::gamesetup::GameSetupPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool looked = false;
        auto driver = rejectNextDialog([&](QDialog& dialog) {
            looked = true;
            EXPECT_EQ(dialog.windowTitle(), c.title);
            EXPECT_TRUE(dialog.isModal());
            // A dialog cannot be resized when its minimum and maximum sizes are equal.
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
            // Half of the space left over goes before the dialog, with integer division: a dialog
            // 401 wide and 300 high would be expected at (199, 250).
            EXPECT_EQ(dialog.pos(), QPoint((800 - dialog.width()) / 2, (800 - dialog.height()) / 2));
            EXPECT_EQ(dialog.parentWidget(), window());
            bool hasPanel = false;
            for (QObject* child : dialog.findChildren<QObject*>()) {
                // findChildren searches all levels, so the panel may be nested inside other
                // widgets. The std::string makes this a comparison of characters, not of two
                // pointers.
                hasPanel = hasPanel || std::string(child->metaObject()->className()) == c.panelClass;
            }
            EXPECT_TRUE(hasPanel);
        });
        c.open(*window());
        // Without this check a dialog that never opened would pass, since the expectations above
        // run inside the callback.
        EXPECT_TRUE(looked);
    }
    // Cancelled dialogs change nothing.
    EXPECT_EQ(plies(), 0u);
    EXPECT_TRUE(window()->messages.empty());
}

TEST_F(DesktopTest, ChoosersAskForPgnFilesAndCancellingThemDoesNothing) {
    ScriptedDesktop& w = *window();
    // The address is kept, not a copy: if it is the same afterwards, the game object has not been
    // replaced.
    const auto* before = &game();
    const QString pgn = historyText();
    // No file name has been queued in filesToOpen or filesToSave, which makes both choosers act as
    // cancelled.
    w.getMenuItemFileLoad()->trigger();
    w.getMenuItemFileSave()->trigger();
    EXPECT_EQ(w.openFolders, (std::vector<QString>{""}));
    EXPECT_EQ(w.openExtensions, (std::vector<QString>{"pgn"}));
    EXPECT_EQ(w.openDescriptions, (std::vector<QString>{"PGN - Portable Game Notation"}));
    EXPECT_EQ(w.saveFolders, (std::vector<QString>{"/pgn"}));
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(&game(), before);
    EXPECT_EQ(historyText(), pgn);
}

TEST_F(DesktopTest, SaveWritesTheFileUnderExactlyTheChosenName) {
    const std::filesystem::path folder = TempHome::makeFolder("save");
    // The name has a blank and no extension, so both an appended ".pgn" and a changed name would
    // show.
    const std::filesystem::path file = folder / "my game";
    playByClicks("e2", "e4");
    // Two plies and the human to move mean that the engine's answer is in. Saving earlier could
    // let the PGN change between writing the file and comparing it.
    ASSERT_TRUE(waitUntil([] { return plies() == 2 && humanToMove(); }));
    window()->filesToSave.push_back(QString::fromStdString(file.string()));
    window()->getMenuItemFileSave()->trigger();
    EXPECT_EQ(window()->messages, (std::vector<QString>{"Game saved."}));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(folder / "my game.pgn"));
    EXPECT_EQ(readAll(file), controller().getPGN());
}

TEST_F(DesktopTest, FailedSaveAndLoadAreReportedAndLoseNothing) {
    const std::filesystem::path folder = TempHome::makeFolder("failures");
    {
        // Each temporary stream is destroyed at the end of its statement, so the files are flushed
        // and closed before a load reads them.
        std::ofstream(folder / "empty.pgn") << "";
        // The text cannot be played through: after 1. e4 the queen's way from d8 to h4 is blocked
        // by the pawn on e7, and z9 is not a square.
        std::ofstream(folder / "broken.pgn") << "[Event \"x\"]\n\n1. e4 Qh4 Kxz9 *\n";
    }
    playByClicks("d2", "d4");
    ASSERT_TRUE(waitUntil([] { return plies() == 2 && humanToMove(); }));
    const auto* before = &game();
    const std::string pgn = controller().getPGN();
    const QString history = historyText();

    struct Case {
        const char* name;
        bool save;
        std::filesystem::path file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"save into a folder that is not there", true, folder / "missing" / "game.pgn", "Save failed!"},
        {"save onto a folder", true, folder, "Save failed!"},
        {"load a missing file", false, folder / "nothing.pgn", "Load failed!"},
        {"load a file without a game", false, folder / "empty.pgn", "Load failed!"},
        {"load a broken game", false, folder / "broken.pgn", "Load failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of one message below refers to this case alone.
        window()->messages.clear();
        const QString name = QString::fromStdString(c.file.string());
        if (c.save) {
            window()->filesToSave.push_back(name);
            window()->getMenuItemFileSave()->trigger();
        } else {
            window()->filesToOpen.push_back(name);
            window()->getMenuItemFileLoad()->trigger();
        }
        // The first line as it always was, the file below it, then the reason.
        ASSERT_EQ(window()->messages.size(), 1u);
        // Exactly three lines are required, so a reason that itself contains a line break would
        // fail the count.
        const QStringList lines = window()->messages.front().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << window()->messages.front().toStdString();
        EXPECT_EQ(lines[0], QString::fromLatin1(c.message));
        EXPECT_EQ(lines[1], name);
        EXPECT_FALSE(lines[2].isEmpty());
        // The game in memory and on the screen is the one played before.
        EXPECT_EQ(&game(), before);
        EXPECT_EQ(controller().getPGN(), pgn);
        EXPECT_EQ(historyText(), history);
        EXPECT_EQ(plies(), 2u);
        // A failed load or save must leave the board open for input, so that the user can play on.
        EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());
    }
}

TEST_F(DesktopTest, TakeBackAtTheFirstPositionRefreshesTheWindowAndFailsNothing) {
    ScopedLogCollector log(DESKTOP_LOGGER);
    // Sets the thinking text and enables the button first, so that the checks below prove a
    // refresh even though there is no move to take back.
    window()->engineIsComputing();
    window()->getMenuItemGameTakeBack()->trigger();
    EXPECT_EQ(plies(), 0u);
    EXPECT_TRUE(log->messages(Level::SEVERE).empty());
    EXPECT_EQ(engineText(), "Awaiting human move");
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());
    EXPECT_FALSE(moveNowEnabled());
}

TEST_F(DesktopTest, QuitAndClosingTheWindowCloseTheFramesAndEndWithStatusZero) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDesktop&)> end;
    };
    const std::vector<Case> cases = {
        {"File > Quit", [](ScriptedDesktop& w) { w.getMenuItemFileQuit()->trigger(); }},
        {"closing the main window", [](ScriptedDesktop& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends its desktop, so each case starts a new one. The collectors are
        // created after the start, which keeps the start-up traces out of the exact lists below.
        start(false, true, 2);
        ScopedLogCollector desktopLog(DESKTOP_LOGGER);
        ScopedLogCollector controllerLog(CONTROLLER_LOGGER);
        QPointer<QMdiSubWindow> frames[] = {window()->getBoardFrame(), window()->getEngineFrame(),
                                            window()->getHistoryFrame()};
        c.end(*window());
        EXPECT_EQ(exitStatuses, (std::vector<int>{0}));
        // One single trace is expected on either way out: closing the window has to reach
        // closeDesktop, and quitting must not run it a second time.
        EXPECT_EQ(desktopLog->messages(Level::FINE), (std::vector<std::string>{"closeDesktop() called."}));
        EXPECT_EQ(controllerLog->messages(Level::INFO), (std::vector<std::string>{"Shutdown Zandrell."}));
        for (const auto& frame : frames) {
            // A frame may be already deleted or merely hidden at this point; both count as closed.
            // The null test comes first because a deleted frame cannot be asked.
            EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        }
    }
}

} // namespace
