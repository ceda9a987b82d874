// desktop_shot: starts the desktop in a temporary home folder on the offscreen platform, plays
// eight moves for White (the built-in engine's choice at depth 2) against the engine (fixed depth 3)
// through the main window, and writes a PNG of the main window in the middle of that game: the board with the
// engine's last move outlined, the engine's output and the PGN text.
//   desktop_shot [FILE]   (default docs/zandrell-desktop.png, relative to the working folder)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zandrell/clients/desktop/controller/DesktopApplication.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/controller/DesktopSettings.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/MoveInput.h"

namespace {

using pelworth::zandrell::clients::desktop::controller::DesktopApplication;
using pelworth::zandrell::clients::desktop::controller::DesktopController;
using pelworth::zandrell::clients::desktop::controller::DesktopSettings;
using pelworth::zandrell::game::move::MoveInput;

// Runs the event loop until the engine has answered and the board waits for White; false after a
// minute without that.
bool waitForHumanTurn(DesktopController& controller) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        auto* game = controller.getCurrentGameController();
        auto engine = game != nullptr ? game->getCalculatingEngine() : nullptr;
        auto* frame = controller.getDesktop()->getBoardFrame();
        if ((!engine || engine->isFinished()) && controller.pendingTasks() == 0 && frame != nullptr &&
            frame->getBoardPanel()->isAcceptMoveEntry()) {
            return true;
        }
        QThread::msleep(5);
    }
    return false;
}

// How many moves White plays before the picture is taken.
constexpr int MOVES = 8;

// The built-in engine's move for White in the game's current position, at depth 2.
std::optional<MoveInput> whitesChoice(const pelworth::zandrell::game::GameController& game) {
    pelworth::zandrell::engines::zandrell::ZandrellEngine engine;
    pelworth::zandrell::engines::EngineSettings settings;
    settings.GAME_MODE = pelworth::zandrell::engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings.FIXED_DEPTH = 2;
    engine.setEngineSettings(settings);
    engine.setEngineSearchParameters(game.getCurrentBoard(),
                                     pelworth::zandrell::game::game::Game::COLOR_WHITE);
    engine.run();
    const auto result = engine.getEngineResult();
    if (!result || result->getSelectedMove() == nullptr) {
        return std::nullopt;
    }
    return *result->getSelectedMove();
}

void writeSettings() {
    DesktopSettings desktop;
    desktop.LOG_TO_CONSOLE = false;
    const std::filesystem::path file = DesktopController::desktopSettingsFile();
    std::filesystem::create_directories(file.parent_path());
    desktop.writeSettingsToXml(file);
    pelworth::zandrell::engines::EngineSettings engine;
    engine.GAME_MODE = pelworth::zandrell::engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    engine.FIXED_DEPTH = 3;
    engine.writeSettingsToXml(file.parent_path() / desktop.DEFAULT_ENGINE_SETTINGS);
}

} // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "docs/zandrell-desktop.png";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    if (!home.isValid()) {
        std::cerr << "desktop_shot: no temporary folder" << std::endl;
        return 1;
    }
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);

    DesktopApplication application;
    writeSettings();
    DesktopController& controller = DesktopController::getInstance();
    DesktopController::setProcessEnd([](int) {});
    if (!controller.init({})) {
        return 1;
    }
    // White, the human of this game, plays the built-in engine's choice at depth 2, entered
    // through the main window as a board click would enter it.
    for (int move = 0; move < MOVES; ++move) {
        if (!waitForHumanTurn(controller)) {
            std::cerr << "desktop_shot: the engine did not answer" << std::endl;
            return 1;
        }
        const std::optional<MoveInput> choice = whitesChoice(*controller.getCurrentGameController());
        if (!choice) {
            break;
        }
        controller.getDesktop()->enterMove(*choice);
    }
    if (!waitForHumanTurn(controller)) {
        std::cerr << "desktop_shot: the engine did not answer" << std::endl;
        return 1;
    }
    QCoreApplication::processEvents();
    const QImage image = controller.getDesktop()->grab().toImage();
    const std::filesystem::path file(output);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    if (!image.save(QString::fromStdString(output), "PNG")) {
        std::cerr << "desktop_shot: cannot write " << output << std::endl;
        return 1;
    }
    std::cout << output << std::endl;
    DesktopController::endApp(0);
    return 0;
}
