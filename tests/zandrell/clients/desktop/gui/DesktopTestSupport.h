#pragma once
// Shared by the main window tests: the desktop started the way the program starts it
// (DesktopController::init), in the temporary home, with settings written first (fine-level
// logging to the log file only, the engine at a small fixed depth) and a main window whose file
// choosers and messages are scripted, so no test blocks on a chooser or a message box. Process end
// is recorded, not carried out. Helpers wait for the engine by running the event loop until a
// condition holds (with a generous deadline, so a broken build fails instead of hanging) and click
// squares of the board view.

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPoint>
#include <QString>
#include <QTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lib/widgets/PelDesktopPane.h"
#include "support/TempHome.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/controller/DesktopSettings.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/clients/desktop/gui/board/BoardPanel.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameController.h"

namespace pelworth::tests::desktop {

using zandrell::clients::desktop::controller::DesktopController;
using zandrell::clients::desktop::controller::DesktopSettings;
using zandrell::clients::desktop::gui::Desktop;

// The main window with scripted choosers and messages; it records the messages it was asked to show
// and a few snapshots of what the engine frame showed while the display operations ran.
class ScriptedDesktop : public Desktop {
public:
    // Messages shown (instead of a modal message box).
    std::vector<QString> messages;
    // Answers of the next file choosers, in order; none: the user cancels. An empty queue cancels.
    std::deque<std::optional<QString>> filesToOpen;
    std::deque<std::optional<QString>> filesToSave;
    // Folders the choosers were opened with, and the open chooser's file type.
    std::vector<QString> openFolders, saveFolders, openExtensions, openDescriptions;
    // The engine frame's text after each depth report, and after each "Thinking" notice.
    std::vector<QString> depthTexts;
    std::vector<QString> thinkingTexts;
    int finishedReports = 0;

    void showMessage(const QString& message) override { messages.push_back(message); }
    std::optional<QString> getFileToOpen(const QString& folder, const QString& extension,
                                         const QString& description) override {
        openFolders.push_back(folder);
        openExtensions.push_back(extension);
        openDescriptions.push_back(description);
        return next(filesToOpen);
    }
    std::optional<QString> getFileToSave(const QString& folder) override {
        saveFolders.push_back(folder);
        return next(filesToSave);
    }
    void notifyComputeNextMoveDepthFinished(
        const std::optional<zandrell::game::GameControllerResult>& result) override {
        Desktop::notifyComputeNextMoveDepthFinished(result);
        if (getEngineFrame() != nullptr) {
            depthTexts.push_back(getEngineFrame()->getEngineStats()->text());
        }
    }
    void notifyComputeNextMoveFinished(
        const std::optional<zandrell::game::GameControllerResult>& result) override {
        Desktop::notifyComputeNextMoveFinished(result);
        ++finishedReports;
    }
    void engineIsComputing() override {
        Desktop::engineIsComputing();
        if (getEngineFrame() != nullptr) {
            thinkingTexts.push_back(getEngineFrame()->getEngineStats()->text());
        }
    }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        std::optional<QString> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Runs the event loop until the condition holds; false when it still does not after the deadline.
inline bool waitUntil(const std::function<bool()>& condition, int deadlineMs = 120000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > deadlineMs) {
            return false;
        }
        QTest::qWait(2);
    }
    return true;
}

// The settings files of a test run: the desktop's (defaults but fine-level logging to the file
// only, and the sides given) and the engine's (fixed depth).
inline void writeSettings(bool whiteEngine, bool blackEngine, int engineDepth) {
    DesktopSettings desktop;
    desktop.LOG_LEVEL = "FINE";
    desktop.LOG_TO_CONSOLE = false;
    desktop.DEFAULT_GAME_WHITE_ENGINE = whiteEngine;
    desktop.DEFAULT_GAME_BLACK_ENGINE = blackEngine;
    const std::filesystem::path file = DesktopController::desktopSettingsFile();
    std::filesystem::create_directories(file.parent_path());
    desktop.writeSettingsToXml(file);
    zandrell::engines::EngineSettings engine;
    engine.GAME_MODE = zandrell::engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    engine.FIXED_DEPTH = engineDepth;
    engine.writeSettingsToXml(file.parent_path() / desktop.DEFAULT_ENGINE_SETTINGS);
}

// The fixture: the desktop started by init with a ScriptedDesktop; Human player (White) against the
// engine (Black) at depth 2 unless a test starts it otherwise.
class DesktopFixture : public ::testing::Test {
protected:
    void SetUp() override { start(false, true, 2); }

    void TearDown() override {
        // Leaves the game (its search stopped) without ending the process; the window goes away.
        DesktopController::endApp(0);
        if (window() != nullptr) {
            window()->hide();
        }
        waitUntil([] { return DesktopController::getInstance().pendingTasks() == 0; }, 10000);
        // The recorder refers to this fixture: later ends of the process go nowhere.
        DesktopController::setProcessEnd([](int) {});
    }

    // (Re)starts the desktop with these default sides and engine depth.
    void start(bool whiteEngine, bool blackEngine, int engineDepth) {
        writeSettings(whiteEngine, blackEngine, engineDepth);
        exitStatuses.clear();
        DesktopController::setProcessEnd([this](int status) { exitStatuses.push_back(status); });
        controller().setDesktopFactory([] { return std::make_unique<ScriptedDesktop>(); });
        ASSERT_TRUE(controller().init({}));
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

    static DesktopController& controller() { return DesktopController::getInstance(); }
    static ScriptedDesktop* window() { return dynamic_cast<ScriptedDesktop*>(controller().getDesktop()); }
    static zandrell::game::GameController& game() { return *controller().getCurrentGameController(); }
    static zandrell::clients::desktop::gui::board::BoardPanel* boardPanel() {
        return window()->getBoardFrame() != nullptr ? window()->getBoardFrame()->getBoardPanel() : nullptr;
    }
    // Half-moves in the record (read under the game's lock: an engine thread may be entering one).
    static std::size_t plies() {
        std::lock_guard lock(game().getLock());
        return game().getGame().getHistoryMoves().size();
    }
    static QString engineText() { return window()->getEngineFrame()->getEngineStats()->text(); }
    static QString historyText() { return window()->getHistoryFrame()->getTextArea()->text(); }
    static bool moveNowEnabled() { return window()->getEngineFrame()->getMoveNowButton()->isEnabled(); }
    // True when no search of the current game is running any more and nothing is posted.
    static bool engineIdle() {
        auto engine = game().getCalculatingEngine();
        return (!engine || engine->isFinished()) && controller().pendingTasks() == 0;
    }
    // True when the board waits for a human and nothing is pending.
    static bool humanToMove() { return boardPanel()->isAcceptMoveEntry() && engineIdle(); }

    // Clicks the centre of a square of the board view ("e2").
    static void clickSquare(const std::string& square) {
        auto* view = boardPanel();
        const int sq = view->getSquareSize();
        const int c = square[0] - 'a';
        const int r = '8' - square[1];
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(c * sq + sq / 2, r * sq + sq / 2));
    }
    // A move by two clicks.
    static void playByClicks(const std::string& from, const std::string& to) {
        clickSquare(from);
        clickSquare(to);
    }

    std::vector<int> exitStatuses;
};

} // namespace pelworth::tests::desktop
