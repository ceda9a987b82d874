#include "zandrell/clients/desktop/gui/Desktop.h"

#include "lib/logging/Logger.h"
#include "lib/widgets/PelDialog.h"
#include "lib/widgets/PelPanel.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"

namespace pelworth::zandrell::clients::desktop::gui {

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.desktop.gui.Desktop");

} // namespace

Desktop::Desktop(QWidget* parent) : PelDesktopFrame(parent) {
    log.fine("Desktop() called");
    resize(800, 800);
}

void Desktop::newGameStarted() { log.fine("newGameStarted() called."); }

void Desktop::openInterface() { log.fine("openInterface() called."); }

void Desktop::closeInterface() { log.fine("closeInterface() called."); }

void Desktop::engineIsComputing() { log.fine("engineIsComputing() called."); }

void Desktop::enteredMoveAcceptedHumanTurn() { log.fine("enteredMoveAcceptedHumanTurn() called."); }

void Desktop::enteredMoveAcceptedEngineTurn() { log.fine("enteredMoveAcceptedEngineTurn() called."); }

void Desktop::enteredMoveRejected() { log.fine("enteredMoveRejected() called."); }

void Desktop::moveTakenBack() {}

void Desktop::gameLoaded() { log.fine("gameLoaded() called."); }

void Desktop::notifyComputeNextMoveFinished(const std::optional<game::GameControllerResult>& /*result*/) {
    log.fine("notifyComputeNextMoveFinished() called.");
}

void Desktop::notifyComputeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& /*result*/) {
    log.fine("notifyComputeNextMoveDepthFinished() called");
}

void Desktop::announceGameEnd(const QString& /*text*/) { log.fine("announceGameEnd() called."); }

void Desktop::enterMove(const game::move::MoveInput& move) {
    log.fine("enterMove() called.");
    controller::DesktopController::getInstance().enterMove(move);
}

bool Desktop::isPromotionMove(const game::move::MoveInput& move) {
    return controller::DesktopController::getInstance().isPromotionMove(move);
}

void Desktop::engineMoveNow() { controller::DesktopController::getInstance().engineMoveNow(); }

void Desktop::showPanelAsDialog(lib::widgets::PelPanel* panel, const QString& title) {
    auto* dialog = new lib::widgets::PelDialog(this, title, true, panel);
    controller::DesktopController::getInstance().translateComponents(dialog);
    dialog->setFixedSize(dialog->size());
    dialog->move((width() - dialog->width()) / 2, (height() - dialog->height()) / 2);
    dialog->exec();
    dialog->deleteLater();
}

void Desktop::closeDesktop(QCloseEvent* event) {
    log.fine("closeDesktop() called.");
    PelDesktopFrame::closeDesktop(event);
    controller::DesktopController::endApp();
}

} // namespace pelworth::zandrell::clients::desktop::gui
