#pragma once
// Support of the desktop controller tests: a main window that records the display operations the
// controller calls (and answers messages without a dialog), a log handler that records the lines
// of the application logger, and a start-up helper that writes the settings files into the test
// process's temporary home and runs init on the single controller with the recording window. The
// test engines are scripted engines (support/ScriptedEngine.h) registered as engine kinds.

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/logging/Handler.h"
#include "lib/logging/Logger.h"
#include "support/ScriptedEngineKind.h"
#include "support/TempHome.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/controller/DesktopSettings.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameControllerResult.h"
#include "zandrell/game/player/EngineRegistry.h"

namespace pelworth::zandrell::clients::desktop::testsupport {

using controller::DesktopController;
using controller::DesktopSettings;
using pelworth::tests::EngineScript;
using pelworth::tests::registerScriptedEngine;

// --- The recording main window ---

class RecordingDesktop : public gui::Desktop {
public:
    struct Call {
        std::string name;
        // The text of announceGameEnd and showMessage; the selected move ("e2-e4" style from-to)
        // or "none" of the two notify operations.
        std::string text;
    };

    void newGameStarted() override { record("newGameStarted"); }
    void openInterface() override { record("openInterface"); }
    void closeInterface() override { record("closeInterface"); }
    void engineIsComputing() override { record("engineIsComputing"); }
    void enteredMoveAcceptedHumanTurn() override { record("enteredMoveAcceptedHumanTurn"); }
    void enteredMoveAcceptedEngineTurn() override { record("enteredMoveAcceptedEngineTurn"); }
    void enteredMoveRejected() override { record("enteredMoveRejected"); }
    void moveTakenBack() override { record("moveTakenBack"); }
    void gameLoaded() override { record("gameLoaded"); }
    void notifyComputeNextMoveFinished(const std::optional<game::GameControllerResult>& result) override {
        record("notifyComputeNextMoveFinished", moveOf(result));
        if (onFinished) {
            onFinished();
        }
    }
    void
    notifyComputeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& result) override {
        record("notifyComputeNextMoveDepthFinished", moveOf(result));
    }
    void announceGameEnd(const QString& text) override { record("announceGameEnd", text.toStdString()); }
    void showMessage(const QString& message) override { record("showMessage", message.toStdString()); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            out.push_back(c.name);
        }
        return out;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.name == name ? 1 : 0;
        }
        return n;
    }
    // The text of the last call of that name; none when there was none.
    std::optional<std::string> last(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name) {
                return it->text;
            }
        }
        return std::nullopt;
    }

    std::vector<Call> calls;
    // Runs inside notifyComputeNextMoveFinished (GUI thread), after it was recorded.
    std::function<void()> onFinished;

private:
    static std::string moveOf(const std::optional<game::GameControllerResult>& result) {
        if (!result) {
            return "none";
        }
        return result->getSelectedMove().getFrom() + result->getSelectedMove().getTo();
    }
    void record(std::string name, std::string text = "") {
        calls.push_back({std::move(name), std::move(text)});
    }
};

// --- The log lines of the application logger ---

class RecordingHandler : public lib::logging::Handler {
public:
    struct Line {
        lib::logging::Level level;
        std::string message;
        bool withException;
    };

    void publish(const lib::logging::LogRecord& record) override {
        std::lock_guard lock(mutex_);
        lines_.push_back({record.level, record.message, record.thrown != nullptr});
    }
    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(lib::logging::Level level, const std::string& message, bool withException) const {
        int n = 0;
        for (const Line& line : lines()) {
            n +=
                line.level == level && line.message == message && line.withException == withException ? 1 : 0;
        }
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// --- Files and start-up ---

inline std::filesystem::path zandrellFolder() {
    return tests::TempHome::path() / ".zandrell";
}

// Desktop settings for a test: no console log, the given engine sides and kind.
struct DesktopSetup {
    bool whiteEngine = false;
    bool blackEngine = true;
    std::string engineName = game::player::EngineRegistry::ZANDRELL_ENGINE;
    std::string engineSettingsFile = "engine-settings.xml";
    // Engine settings written to the engine settings file (fixed depth).
    int fixedDepth = 1;
    int quiescenceDepth = 2;
};

inline void writeSettings(const DesktopSetup& setup) {
    std::filesystem::remove_all(zandrellFolder());
    DesktopSettings settings;
    settings.DEFAULT_GAME_WHITE_ENGINE = setup.whiteEngine;
    settings.DEFAULT_GAME_BLACK_ENGINE = setup.blackEngine;
    settings.DEFAULT_ENGINE_NAME = setup.engineName;
    settings.DEFAULT_ENGINE_SETTINGS = setup.engineSettingsFile;
    settings.LOG_TO_CONSOLE = false;
    settings.writeSettingsToXml(DesktopController::desktopSettingsFile());
    engines::EngineSettings engine;
    engine.GAME_MODE = engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    engine.FIXED_DEPTH = setup.fixedDepth;
    engine.MAX_QUIESCENCE_DEPTH = setup.quiescenceDepth;
    engine.writeSettingsToXml(engines::EngineSettings::settingsPath(setup.engineSettingsFile));
}

// The number of moves in the game's record, read under the game's lock (an engine may be entering
// its move).
inline std::size_t plies(const game::GameController& game) {
    std::lock_guard lock(game.getLock());
    return game.getGame().getHistoryMoves().size();
}

// Processes events until the condition holds (a guard of a minute against a hang; the tests assert
// what happened, never how long it took). True when it holds.
inline bool waitUntil(const std::function<bool()>& condition) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > guard) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// The single controller started with a recording window; endApp only records the status. Leaves
// the game when the test ends, so that nothing of it reaches the next test.
class StartedDesktop {
public:
    StartedDesktop() {
        DesktopController& c = DesktopController::getInstance();
        c.setDesktopFactory([this] {
            auto window = std::make_unique<RecordingDesktop>();
            window_ = window.get();
            if (prepareWindow) {
                prepareWindow(*window);
            }
            return window;
        });
        DesktopController::setProcessEnd([this](int status) { statuses.push_back(status); });
    }
    ~StartedDesktop() {
        DesktopController& c = DesktopController::getInstance();
        if (c.getCurrentGameController() != nullptr) {
            DesktopController::endApp(0);
        }
        waitUntil([&] { return c.pendingTasks() == 0; });
        DesktopController::setProcessEnd(nullptr);
        c.setDesktopFactory(nullptr);
    }
    StartedDesktop(const StartedDesktop&) = delete;
    StartedDesktop& operator=(const StartedDesktop&) = delete;

    // init, then the recording log handler on the application logger.
    bool init() {
        const bool started = DesktopController::getInstance().init({});
        handler = std::make_shared<RecordingHandler>();
        lib::logging::Logger::getLogger("pelworth").addHandler(handler);
        return started;
    }

    DesktopController& controller() const { return DesktopController::getInstance(); }
    RecordingDesktop& window() const { return *window_; }
    game::GameController& game() const { return *controller().getCurrentGameController(); }
    // Processes events until every posted task has run.
    bool drain() const {
        return waitUntil([&] { return controller().pendingTasks() == 0; });
    }

    std::shared_ptr<RecordingHandler> handler;
    std::vector<int> statuses;
    // Runs on the window init makes, before the first game is launched.
    std::function<void(RecordingDesktop&)> prepareWindow;

private:
    RecordingDesktop* window_ = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::testsupport
