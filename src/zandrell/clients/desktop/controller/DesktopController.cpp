#include "zandrell/clients/desktop/controller/DesktopController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "lib/controller/PelControllerException.h"
#include "lib/controller/PelResourcesException.h"
#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/BaseException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/NullPointerException.h"
#include "lib/logging/Logger.h"
#include "lib/util/PelTools.h"
#include "lib/widgets/PelTranslationTools.h"
#include "zandrell/Version.h"
#include "zandrell/clients/desktop/controller/DesktopExceptionHandler.h"
#include "zandrell/clients/desktop/controller/DesktopTaskQueue.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/player/PlayerException.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::clients::desktop::controller {

using game::GameControllerException;
using lib::exceptions::BaseException;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.desktop.controller.DesktopController");

// The game-end table, in the order the states are tested.
struct GameEnd {
    // Compared with GameState::getState() in announceGameEnd; the two texts go to the log and to
    // the window.
    int state;
    const char* logText;
    const char* resultText;
};
// A state without a row here, such as that of an open game, is announced nowhere. A new kind of
// game end needs its own row, or the game would stop without a message.
constexpr GameEnd GAME_ENDS[] = {
    {game::game::GameState::STATE_WHITE_MATES, "Game finished. White mates!", "1-0 {White mates}"},
    {game::game::GameState::STATE_BLACK_MATES, "Game finished. Black mates!", "0-1 {Black mates}"},
    {game::game::GameState::STATE_REMIS_BY_MATERIAL, "Game finished. Remis by material!",
     "1/2-1/2 {Draw by material}"},
    {game::game::GameState::STATE_REMIS_BY_FIFTY, "Game finished. Remis by 50 moves rule!",
     "1/2-1/2 {Draw by repetition 50}"},
    {game::game::GameState::STATE_REMIS_BY_THREE, "Game finished. Remis by 3 times board repetition!",
     "1/2-1/2 {Draw by position repetition 3}"},
    {game::game::GameState::STATE_REMIS_BY_STALE_MATE, "Game finished. Remis by stale mate!",
     "1/2-1/2 {Draw by Stale Mate}"},
};

// Kept in a function so that the object exists at its first use, whichever of setProcessEnd and
// endApp comes first. It starts empty, which selects the default way of ending.
DesktopController::ProcessEnd& processEnd() {
    static DesktopController::ProcessEnd end;
    return end;
}

// A null player counts as not an engine, since dynamic_cast of a null pointer gives null.
bool isEngine(const std::shared_ptr<game::player::Player>& player) {
    return dynamic_cast<const game::player::PlayerEngine*>(player.get()) != nullptr;
}

// The message of an exception of ours, else its one-line text form.
std::string reasonOf(std::exception_ptr error) {
    // An exception_ptr can only be inspected by throwing it again. The pointer must not be null;
    // the callers pass std::current_exception() from inside a catch block.
    try {
        std::rethrow_exception(error);
    } catch (const BaseException& e) {
        if (e.getMessage()) {
            return *e.getMessage();
        }
    } catch (...) {
    }
    // Reached by foreign exceptions and also by a BaseException that carries no message.
    return BaseException::oneLine(error);
}

// What the user reads when a save or a load fails: the first line as it always was, the file on the
// second, and the reason on the third. A file error gives the system's reason (the IOException of
// the chain, without the file name when it only repeats the line above); anything else, a game that
// does not read for one, the failure's own text.
std::string fileFailureText(const char* firstLine, const std::filesystem::path& file,
                            std::exception_ptr error) {
    std::string reason;
    std::exception_ptr link = error;
    for (int depth = 0; link && depth < 64 && reason.empty(); ++depth, link = BaseException::causeOf(link)) {
        try {
            std::rethrow_exception(link);
        } catch (const lib::exceptions::IOException& e) {
            reason = e.what();
        } catch (...) {
        }
    }
    if (reason.empty()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
            reason = "unknown exception";
        }
    }
    const std::string name = file.string();
    const std::string named = name + " (";
    if (reason.size() > named.size() + 1 && reason.starts_with(named) && reason.ends_with(')')) {
        reason = reason.substr(named.size(), reason.size() - named.size() - 1);
    }
    return std::string(firstLine) + "\n" + name + "\n" + reason;
}

} // namespace

DesktopController::DesktopController() = default;

// The function-local static is initialised exactly once, even if several threads make the first
// call together.
DesktopController& DesktopController::getInstance() {
    // Never destroyed: engine threads may still report while the process ends.
    static DesktopController* instance = new DesktopController();
    return *instance;
}

std::filesystem::path DesktopController::desktopSettingsFile() {
    return engines::EngineSettings::settingsPath("desktop-" + std::string(Version::TEXT) + ".xml");
}

void DesktopController::setProcessEnd(ProcessEnd end) {
    processEnd() = std::move(end);
}

void DesktopController::setDesktopFactory(DesktopFactory factory) {
    desktopFactory_ = std::move(factory);
}

void DesktopController::readSettings() {
    // A missing file (first run) or an unreadable one: the defaults are written to it and taken as
    // a read of their text gives them; an unreadable file is kept beside it as .bak. Before the
    // defaults replace it, the user is told on standard error, and logging is set up from the
    // defaults to tell the log too, so that a start that fails or ends after this point has said so
    // in both places.
    auto settings = std::make_unique<DesktopSettings>();
    settings->readSettingsOrWriteDefaults(desktopSettingsFile(),
                                          [&](const lib::controller::PelSettings::Replacement& replacement) {
                                              const std::string warning = replacement.warning();
                                              std::cerr << warning << std::endl;
                                              initController(*settings);
                                              log.warning(warning);
                                          });
    if (settings_) {
        *settings_ = *settings;
    } else {
        settings_ = std::move(settings);
    }
}

bool DesktopController::init(const std::vector<std::string>& /*arguments*/) {
    // A second start (tests) begins by leaving the game and the window of the first.
    leaveGame();
    currentGameController_.reset();
    desktop_.reset();
    // A write past the file-size limit must fail and be told ("File too large"), not end the
    // process with the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // Without a home folder there is no place for the settings and the log: nothing is written.
    if (const std::optional<std::string> problem = PelController::homeFolderProblem()) {
        std::cerr << *problem << std::endl;
        endApp(1);
        return false;
    }
    // What the saves of a killed run left in the settings folder.
    lib::util::PelTools::removeStaleTemporaryFiles(desktopSettingsFile().parent_path());
    try {
        readSettings();
        initController(*settings_);
        log.info("Starting Zandrell " + std::string(Version::TEXT) + ".");
        log.info("Appending Uncaught Exception handling ...");
        if (taskQueue_ == nullptr) {
            taskQueue_ = new DesktopTaskQueue();
        }
        exceptionHandler_ = std::make_shared<DesktopExceptionHandler>(*this);
        DesktopExceptionHandler::setDefaultUncaughtExceptionHandler(exceptionHandler_);
        desktop_ = desktopFactory_ ? desktopFactory_() : std::make_unique<gui::Desktop>();
        desktop_->show();
        translateComponents(desktop_.get());
        launchNewGame(generateDefaultGameController());
        reportUnusableEngine();
        return true;
    } catch (const std::exception&) {
        std::cerr << PelController::startUpFailureText(std::current_exception()) << std::endl;
        log.severe("Unexpected Exception, program halted !", std::current_exception());
    }
    endApp(1);
    return false;
}

void DesktopController::endApp(int status) {
    log.info("Shutdown Zandrell.");
    // endApp is static and therefore reaches the game through the single instance. The game is
    // left first, so that no report starts another search while the process ends.
    getInstance().leaveGame();
    // A function set with setProcessEnd replaces the default entirely; the event loop is then not
    // told to exit.
    if (processEnd()) {
        processEnd()(status);
    } else if (QCoreApplication::instance() != nullptr) {
        // This only asks the event loop to end and then returns, so code after a call of endApp
        // still runs.
        QCoreApplication::exit(status);
    }
}

// --- Games ---

void DesktopController::advanceEpoch() {
    // callbackGame_ stays as it is: the game remains current, and only reports tagged so far
    // become stale.
    std::lock_guard lock(epochMutex_);
    ++epoch_;
}

// The game object stays in currentGameController_ and can still be read; it is only cut off from
// the window.
void DesktopController::leaveGame() {
    if (currentGameController_) {
        currentGameController_->engineMoveNow();
        currentGameController_->removeGameControllerListener(*this);
    }
    // The mutex is taken only after the calls into the game. Listener calls arrive holding the
    // game controller's lock and then take this mutex in epochOfNotifier, so calling the game with
    // the mutex held would reverse that order and could deadlock.
    std::lock_guard lock(epochMutex_);
    callbackGame_ = nullptr;
    ++epoch_;
}

void DesktopController::replaceGame(GameControllerPtr gameController) {
    GameControllerPtr old = std::move(currentGameController_);
    if (old) {
        // A clone shares its original's listener list: leave it before joining the new game.
        old->removeGameControllerListener(*this);
    }
    {
        std::lock_guard lock(epochMutex_);
        callbackGame_ = gameController.get();
        ++epoch_;
    }
    currentGameController_ = std::move(gameController);
    currentGameController_->addGameControllerListener(*this);
    // Destroyed after the switch: a report of its search still being delivered is waited for, its
    // search is stopped, and later reports are dropped by the controller itself.
    old.reset();
}

namespace {

// Turns a missing window into an exception instead of a null dereference. The reference is valid
// until init builds another window.
gui::Desktop& requireDesktop(const std::unique_ptr<gui::Desktop>& desktop) {
    if (!desktop) {
        throw lib::exceptions::NullPointerException("The main window is not built yet");
    }
    return *desktop;
}

// The reference is valid only until the next replaceGame, which destroys the old game.
game::GameController& requireGame(const DesktopController::GameControllerPtr& game) {
    if (!game) {
        throw lib::exceptions::NullPointerException("No game is launched yet");
    }
    return *game;
}

} // namespace

void DesktopController::launchNewGame(GameControllerPtr gameController) {
    if (!gameController) {
        throw lib::exceptions::NullPointerException("launchNewGame without a game");
    }
    // The window is fetched before replaceGame, so that a missing window or a null game leaves the
    // current game running.
    gui::Desktop& window = requireDesktop(desktop_);
    replaceGame(std::move(gameController));
    try {
        window.newGameStarted();
        window.openInterface();
        // For an engine, computeNextMove closes the board that was opened just above; for a human
        // it stays open.
        if (isEngine(currentGameController_->getCurrentPlayer())) {
            computeNextMove();
        }
    } catch (const lib::controller::PelResourcesException&) {
        // The new game is current by now and stays so. If the window failed before the test for an
        // engine, no search has been started.
        log.severe("Resources exception", std::current_exception());
    }
}

DesktopController::GameControllerPtr DesktopController::generateDefaultGameController() {
    std::shared_ptr<game::player::Player> white = getDefaultWhitePlayer();
    std::shared_ptr<game::player::Player> black = getDefaultBlackPlayer();
    return std::make_unique<game::GameController>(std::move(white), std::move(black), game::board::Board(),
                                                  game::game::Game::COLOR_WHITE);
}

std::shared_ptr<game::player::Player> DesktopController::getDefaultWhitePlayer() {
    // The null test comes first and guards the use of settings_ behind it; without settings both
    // sides fall back to human players.
    if (getSettings() != nullptr && settings_->DEFAULT_GAME_WHITE_ENGINE) {
        return getDefaultPlayerEngine();
    }
    return getDefaultPlayerHuman();
}

std::shared_ptr<game::player::Player> DesktopController::getDefaultBlackPlayer() {
    if (getSettings() != nullptr && settings_->DEFAULT_GAME_BLACK_ENGINE) {
        return getDefaultPlayerEngine();
    }
    return getDefaultPlayerHuman();
}

std::shared_ptr<game::player::PlayerHuman> DesktopController::getDefaultPlayerHuman() {
    return game::player::PlayerTools::createPlayerHuman(getTranslation("Common.HumanPlayerName"));
}

std::shared_ptr<game::player::PlayerEngine> DesktopController::getDefaultPlayerEngine() {
    // The test has to stand here, because getDefaultEngineSettings uses settings_ without one.
    if (!settings_) {
        throw lib::exceptions::NullPointerException("No settings before init");
    }
    return game::player::PlayerTools::createPlayerEngine(settings_->DEFAULT_ENGINE_NAME,
                                                         getDefaultEngineSettings());
}

// Precondition: settings_ is set. Each call makes a separate object, so two default engines
// playing each other do not share their settings.
std::shared_ptr<engines::EngineSettings> DesktopController::getDefaultEngineSettings() {
    return std::make_shared<engines::EngineSettings>(settings_->DEFAULT_ENGINE_SETTINGS);
}

// --- Commands of the window ---

void DesktopController::enterMove(const game::move::MoveInput& move) {
    gui::Desktop& window = requireDesktop(desktop_);
    game::GameController& game = requireGame(currentGameController_);
    try {
        // A GameControllerException from here goes to the outer catch and is shown as a rejected
        // move.
        game.enterNextMove(move);
        if (game.getCurrentGameState().gameOpen()) {
            if (isEngine(game.getCurrentPlayer())) {
                window.closeInterface();
                window.enteredMoveAcceptedEngineTurn();
                window.engineIsComputing();
                try {
                    // This call has its own try block, so a search that cannot start is not
                    // mistaken for an illegal move: the human's move has already been entered.
                    game.computeNextMove(true);
                } catch (const GameControllerException&) {
                    // The move stands; the engine cannot answer it.
                    engineStartFailed(std::current_exception());
                }
            } else {
                window.enteredMoveAcceptedHumanTurn();
                window.openInterface();
            }
        } else {
            window.enteredMoveAcceptedHumanTurn();
            // The window first shows the accepted move, then the result.
            announceGameEnd();
        }
    } catch (const GameControllerException&) {
        window.enteredMoveRejected();
    }
}

bool DesktopController::isPromotionMove(const game::move::MoveInput& move) {
    try {
        return requireGame(currentGameController_).isPromotionMove(move);
    } catch (const GameControllerException&) {
        log.severe("Unexpected error", std::current_exception());
    }
    return false;
}

void DesktopController::computeNextMove() {
    gui::Desktop& window = requireDesktop(desktop_);
    game::GameController& game = requireGame(currentGameController_);
    // Closed before the search starts, so no move can be entered on the board meanwhile.
    // finishedOnGui or engineStartFailed opens it again.
    window.closeInterface();
    try {
        game.computeNextMove(true);
    } catch (const GameControllerException&) {
        engineStartFailed(std::current_exception());
    }
}

void DesktopController::engineStartFailed(std::exception_ptr error) {
    log.severe("Unexpected error:", error);
    // The callers have closed the board before trying to start the search; without this it would
    // stay closed, as no report will come to open it.
    requireDesktop(desktop_).openInterface();
    showMessage(std::string(ENGINE_START_FAILED) + "\n" + reasonOf(error));
}

void DesktopController::reportUnusableEngine() {
    game::GameController& game = requireGame(currentGameController_);
    // An engine to move has been started by the launch, and told the user if it could not be.
    if (isEngine(game.getCurrentPlayer())) {
        return;
    }
    for (const auto& player : {game.getPlayerWhite(), game.getPlayerBlack()}) {
        if (const auto* engine = dynamic_cast<const game::player::PlayerEngine*>(player.get())) {
            try {
                engine->getEngineInstance();
            } catch (const game::player::PlayerException& e) {
                // The text the game controller gives when it cannot start this engine's search.
                const std::string text = "Unable to create engine instance: " + e.getMessage().value_or("");
                engineStartFailed(
                    std::make_exception_ptr(GameControllerException(text, std::current_exception())));
                return;
            }
        }
    }
}

void DesktopController::engineMoveNow() {
    // The tag is left alone, unlike in takeBackMove, so the answer still arrives through
    // computeNextMoveFinished and is shown.
    requireGame(currentGameController_).engineMoveNow();
}

void DesktopController::takeBackMove() {
    gui::Desktop& window = requireDesktop(desktop_);
    game::GameController& game = requireGame(currentGameController_);
    // The record changes: the game stops a search still running and drops its result; reports
    // already posted are dropped here.
    game.takeBackMove();
    advanceEpoch();
    window.moveTakenBack();
    window.openInterface();
}

void DesktopController::saveGame(const std::filesystem::path& file) {
    try {
        game::pgn::PGN::exportPGN(requireGame(currentGameController_), file);
    } catch (const std::exception&) {
        log.severe(SAVE_FAILED, std::current_exception());
        showMessage(fileFailureText(SAVE_FAILED, file, std::current_exception()));
        return;
    }
    showMessage(GAME_SAVED);
}

void DesktopController::loadGame(const std::filesystem::path& file) {
    gui::Desktop& window = requireDesktop(desktop_);
    GameControllerPtr first;
    try {
        // Every game is read and checked, the first alone kept; a file without a game fails too.
        first = game::pgn::PGN::importFirstPGN(file);
    } catch (const std::exception&) {
        // Unreadable text of any kind: the game on the board stays.
        log.severe(LOAD_FAILED, std::current_exception());
        showMessage(fileFailureText(LOAD_FAILED, file, std::current_exception()));
        return;
    }
    replaceGame(std::move(first));
    window.gameLoaded();
    window.openInterface();
}

// --- What the window shows ---

std::string DesktopController::getPGN() {
    try {
        return requireGame(currentGameController_).getPGN();
    } catch (const GameControllerException&) {
        log.severe("Unexpected error", std::current_exception());
    }
    return "";
}

std::string DesktopController::getGameHeader() {
    try {
        game::GameController& game = requireGame(currentGameController_);
        return game.getPlayerWhite()->getPlayerName() + HEADER_SEPARATOR +
               game.getPlayerBlack()->getPlayerName();
    } catch (const GameControllerException&) {
        log.severe("Unexpected error", std::current_exception());
    }
    return "";
}

game::move::Move DesktopController::getLastMove() {
    return requireGame(currentGameController_).getLastMove();
}

game::board::Board DesktopController::getCurrentBoard() {
    return requireGame(currentGameController_).getCurrentBoard();
}

game::GameController* DesktopController::getCurrentGameController() const {
    // Do not keep this pointer across launchNewGame, loadGame or init, which destroy the game it
    // points to.
    return currentGameController_.get();
}

gui::Desktop* DesktopController::getDesktop() const {
    return desktop_.get();
}

DesktopSettings* DesktopController::getSettings() const {
    return settings_.get();
}

void DesktopController::setSettings(const DesktopSettings& settings) {
    if (settings_) {
        *settings_ = settings;
    } else {
        settings_ = std::make_unique<DesktopSettings>(settings);
    }
}

void DesktopController::translateComponents(QObject* component) {
    lib::widgets::PelTranslationTools::translateComponents(*this, component);
}

void DesktopController::showMessage(const std::string& text) {
    // fromStdString reads the bytes as UTF-8, so texts passed in must be encoded that way.
    requireDesktop(desktop_).showMessage(QString::fromStdString(text));
}

void DesktopController::announceGameEnd() {
    try {
        const int state = requireGame(currentGameController_).getCurrentGameState().getState();
        for (const GameEnd& end : GAME_ENDS) {
            // An open game matches no row, so the loop ends without a log line or an announcement.
            if (end.state == state) {
                log.info(end.logText);
                requireDesktop(desktop_).announceGameEnd(QString::fromUtf8(end.resultText));
                return;
            }
        }
    } catch (const GameControllerException&) {
        log.severe("Unexpected error", std::current_exception());
    }
}

// --- The error dialog ---

std::string DesktopController::errorReportText(std::exception_ptr error) {
    std::string text = std::string("Please enter a bug report at ") + BUG_REPORT_ADDRESS + "  \n" +
                       "with a short description and the error stack trace." + "\n\n";
    // Without an error the text consists of the request alone.
    if (error) {
        text += BaseException::chainText(error);
    }
    return text;
}

void DesktopController::showError(const std::string& /*text*/, std::exception_ptr error) {
    // The parent: the last top-level window that is shown (dialogs, menus and tips do not count).
    QWidget* parent = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The whole window type is compared, not just the window bit: dialogs, popups and tool
        // tips contain that bit too and would otherwise pass. If nothing matches, the dialog has
        // no parent.
        if (widget->windowType() == Qt::Window && widget->isVisible()) {
            parent = widget;
        }
    }
    // The dialog lives on the stack and deletes its child widgets when it goes out of scope, which
    // is why the plain new calls below need no delete.
    QDialog dialog(parent);
    dialog.setWindowTitle(ERROR_DIALOG_TITLE);
    dialog.setModal(true);
    auto* icon = new QLabel(&dialog);
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(
        dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &dialog).pixmap(iconSize));
    auto* area = new QPlainTextEdit(&dialog);
    area->setObjectName("errorText");
    area->setReadOnly(true);
    area->setPlainText(QString::fromStdString(errorReportText(error)));
    // At least 5 rows of 10 columns; the text area grows with the text, up to a size that fits.
    const QFontMetrics metrics(area->font());
    const QSize least(metrics.horizontalAdvance(QLatin1Char('m')) * 10, metrics.lineSpacing() * 5);
    // With flags 0 line breaks count, so this is the size of the whole multi-line text: its widest
    // line by all its lines.
    const QSize text = metrics.size(0, area->toPlainText());
    area->setMinimumSize(least);
    // Raised to the minimum, capped at 900 x 500, then 24 added each way. A text of 1200 x 300,
    // with a smaller minimum, gives 900 x 300 and then 924 x 324. The result is read back below
    // for the dialog's size.
    area->resize(text.expandedTo(least).boundedTo(QSize(900, 500)) + QSize(24, 24));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(area, 1);
    auto* column = new QVBoxLayout(&dialog);
    // row was made without a parent; column takes ownership of it here.
    column->addLayout(row);
    column->addWidget(buttons);
    // Leaves room for the icon beside the text and the button below it. With an area of 924 x 324
    // and a 32 pixel icon, the dialog gets at least 1004 x 384.
    dialog.resize(dialog.sizeHint().expandedTo(area->size() + QSize(iconSize + 48, 60)));
    // Blocks this call until the dialog is closed, but runs an event loop of its own, so queued
    // tasks go on meanwhile.
    dialog.exec();
}

// --- Tasks and listener operations ---

void DesktopController::postToGui(std::function<void()> task) {
    if (taskQueue_ == nullptr) {
        throw lib::exceptions::NullPointerException("No task queue before init");
    }
    taskQueue_->post(std::move(task));
}

std::size_t DesktopController::pendingTasks() const {
    // Before init there is no queue, which counts as nothing pending.
    return taskQueue_ != nullptr ? taskQueue_->pending() : 0;
}

std::optional<std::uint64_t> DesktopController::epochOfNotifier() const {
    const game::GameController* notifier = game::GameController::getNotifyingController();
    // One lock covers both the comparison and the reading of the tag; otherwise a late report of
    // the old game could pick up the tag of the new one. If game A has just been replaced by B, a
    // report from A differs from callbackGame_ and gets no tag.
    std::lock_guard lock(epochMutex_);
    // A call outside a notification (nothing is notifying) counts as one of the current game.
    if (notifier != nullptr && notifier != callbackGame_) {
        return std::nullopt;
    }
    // After leaveGame no game is current, so even a call outside a notification gets no tag.
    if (callbackGame_ == nullptr) {
        return std::nullopt;
    }
    return epoch_;
}

void DesktopController::postForGame(std::uint64_t epoch, std::function<void()> work) {
    postToGui([this, epoch, work = std::move(work)] {
        // The tag is compared when the task runs, not when it is posted, since the game may change
        // in between. epoch_ is read without the mutex because only the GUI thread, on which this
        // task runs, writes it.
        if (epoch != epoch_) {
            log.fine("Engine report dropped: its game was replaced or changed.");
            return;
        }
        work();
    });
}

void DesktopController::computeNextMoveFinished(const std::optional<game::GameControllerResult>& result) {
    // The guard passes an exception to the handler instead of letting it escape into the game
    // controller that is making the call.
    DesktopExceptionHandler::guard([&] {
        if (const std::optional<std::uint64_t> epoch = epochOfNotifier()) {
            // The result is copied, because the task runs after this call has returned and the
            // reference may no longer be valid by then.
            postForGame(*epoch, [this, copy = result] { finishedOnGui(copy); });
        }
    });
}

void DesktopController::computeNextMoveDepthFinished(
    const std::optional<game::GameControllerResult>& result) {
    DesktopExceptionHandler::guard([&] {
        if (const std::optional<std::uint64_t> epoch = epochOfNotifier()) {
            // Queued behind earlier reports, so the window sees the depths in the order they were
            // reached and before the final result.
            postForGame(*epoch, [this, copy = result] { depthFinishedOnGui(copy); });
        }
    });
}

void DesktopController::computeNextLegalMovesFinished(
    const std::optional<game::GameControllerResult>& result) {
    computeNextMoveDepthFinished(result);
}

// The tag has matched, so the game fetched here is the one that reported, in the position the
// report belongs to.
void DesktopController::finishedOnGui(const std::optional<game::GameControllerResult>& result) {
    gui::Desktop& window = requireDesktop(desktop_);
    game::GameController& game = requireGame(currentGameController_);
    try {
        // The window is told in either case, so it must accept an absent result.
        window.notifyComputeNextMoveFinished(result);
        if (!result) {
            // Nothing was entered: the side to move is still the engine's. Starting it again could
            // fail the same way for ever, so the board opens and the user decides.
            window.openInterface();
            showMessage(ENGINE_GAVE_NO_MOVE);
            return;
        }
        if (game.getCurrentGameState().gameOpen()) {
            if (isEngine(game.getCurrentPlayer())) {
                // In a game between engines this closes the circle: search, report, task, next
                // search. Each search starts from a new task, so the call stack does not grow with
                // the length of the game.
                computeNextMove();
            } else {
                window.openInterface();
            }
        } else {
            window.openInterface();
            announceGameEnd();
        }
    } catch (const GameControllerException&) {
        log.severe("Unexpected error", std::current_exception());
    }
}

void DesktopController::depthFinishedOnGui(const std::optional<game::GameControllerResult>& result) {
    // Only the display is updated; the board stays closed and no search is started, since the
    // final report does that.
    requireDesktop(desktop_).notifyComputeNextMoveDepthFinished(result);
}

} // namespace pelworth::zandrell::clients::desktop::controller
