/*
 * Builds the application window and passes work in two directions. Menu handlers and board input
 * go down to the DesktopController singleton, and display operations come back up and refresh the
 * frames. Those operations carry little data: they ask the controller for the board, PGN text or
 * header at the moment of drawing. The three frame pointers are the shared state. They start null
 * and are replaced by the show methods, so the display operations test them before use. Setup and
 * about panels go through showPanelAsDialog, which blocks its caller until the dialog closes.
 */
#include "zandrell/clients/desktop/gui/Desktop.h"

#include <QDir>
#include <QFileDialog>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "lib/controller/PelResourcesException.h"
#include "lib/controller/PelSettingsException.h"
#include "lib/logging/Logger.h"
#include "lib/widgets/PelDesktopPane.h"
#include "lib/widgets/PelDialog.h"
#include "zandrell/Version.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/gui/about/AboutPanel.h"
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/player/PlayerException.h"

namespace pelworth::zandrell::clients::desktop::gui {

using controller::DesktopController;
using lib::controller::PelResourcesException;
using lib::controller::PelSettingsException;
using lib::widgets::PelMenu;
using lib::widgets::PelMenuItem;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.desktop.gui.Desktop");

// Looked up at each use instead of being kept in a static, so loading this file does not touch the
// controller; the first lookup comes while the window is constructed.
DesktopController& desktopController() {
    return DesktopController::getInstance();
}

// Lets the controller's PelResourcesException pass through. Handlers that need a dialog title
// therefore call this inside their try block, where a missing title is handled like a dialog that
// cannot be built.
QString translation(const char* key) {
    return QString::fromStdString(desktopController().getTranslation(key));
}

// The path of a chosen file, as chosen (no extension added).
std::filesystem::path toPath(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

} // namespace

Desktop::Desktop(QWidget* parent) : PelDesktopFrame(parent) {
    // The bar and the three menus must exist before initGUI runs, because it dereferences them and
    // hangs the items on them.
    mainMenuBar = new lib::widgets::PelMenuBar(this);
    menuFile = new PelMenu(mainMenuBar);
    menuGame = new PelMenu(mainMenuBar);
    menuHelp = new PelMenu(mainMenuBar);
    log.fine("Desktop() called");
    initGUI();
    initPEL();
}

Desktop::~Desktop() = default;

// Appends to the menu, so the order of the calls in initGUI is the order on screen, with
// separators falling between calls. The text is a literal to start with; the key is handed over
// for translation, which is not requested here.
PelMenuItem* Desktop::addItem(PelMenu* menu, const char* text, const char* key, void (Desktop::*handler)()) {
    auto* item = new PelMenuItem(menu);
    item->setText(QString::fromUtf8(text));
    item->setTextTranslationKey(QString::fromUtf8(key));
    menu->addAction(item);
    // The lambda drops the checked flag that triggered carries, as the handlers take no argument.
    // Calling through the member pointer still dispatches virtually, so a subclass override of a
    // handler is what the menu reaches. With this as context object, the connection ends with the
    // window.
    connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return item;
}

void Desktop::initGUI() {
    log.fine("jbInit() called");
    setObjectName(QStringLiteral("desktop"));
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);

    menuFile->setTitle(QStringLiteral("File"));
    menuFile->setTextTranslationKey(QStringLiteral("Menu.File"));
    menuItemFileNewGame = addItem(menuFile, "New Game", "Menu.File.NewGame", &Desktop::newGameInvoked);
    menuFile->addSeparator();
    menuItemFileLoad = addItem(menuFile, "Load Game", "Menu.File.LoadGame", &Desktop::loadGameInvoked);
    menuItemFileSave = addItem(menuFile, "Save Game", "Menu.File.SaveGame", &Desktop::saveGameInvoked);
    menuFile->addSeparator();
    menuItemFileQuit = addItem(menuFile, "Quit", "Menu.File.Quit", &Desktop::quitInvoked);

    menuGame->setTitle(QStringLiteral("Game"));
    menuGame->setTextTranslationKey(QStringLiteral("Menu.Game"));
    menuItemGameSettings = addItem(menuGame, "Settings", "Menu.Game.Settings", &Desktop::gameSettingsInvoked);
    menuGame->addSeparator();
    menuItemGameTakeBack =
        addItem(menuGame, "Take move back", "Menu.Game.TakeBack", &Desktop::takeMoveBackInvoked);

    menuHelp->setTitle(QStringLiteral("Help"));
    menuHelp->setTextTranslationKey(QStringLiteral("Menu.Help"));
    menuItemHelpAbout = addItem(menuHelp, "About", "Menu.Help.About", &Desktop::aboutInvoked);

    mainMenuBar->addMenu(menuFile);
    mainMenuBar->addMenu(menuGame);
    mainMenuBar->addMenu(menuHelp);
    setMenuBar(mainMenuBar);
    // The title is set by initPEL from the translation and the version: the walk leaves it alone.
    setTextTranslate(false);
}

void Desktop::initPEL() {
    // The version text is converted with its explicit length, so it does not have to end in a null
    // character. A failing translation leaves this method as an exception and so aborts the
    // construction of the window.
    setWindowTitle(translation("ApplicationTitle") + QLatin1Char(' ') +
                   QString::fromUtf8(Version::TEXT.data(), static_cast<qsizetype>(Version::TEXT.size())));
}

// --- Frames ---

board::BoardPanel* Desktop::boardPanel() const {
    // A QPointer turns null by itself when its frame is destroyed, so this test covers a destroyed
    // frame as well as one that was never built.
    return currentBoardFrame ? currentBoardFrame->getBoardPanel() : nullptr;
}

void Desktop::showCurrentBoard() {
    if (board::BoardPanel* view = boardPanel()) {
        view->setBoard(desktopController().getCurrentBoard());
    }
}

void Desktop::updateHistory() {
    if (currentHistoryFrame) {
        currentHistoryFrame->setPGN(QString::fromStdString(desktopController().getPGN()));
    }
}

void Desktop::showBoard() {
    log.fine("showBoard() called.");
    // The pointer is cleared before the new frame is constructed. If that constructor throws,
    // later display operations find null and skip the board instead of using the frame that was
    // just closed.
    if (currentBoardFrame) {
        currentBoardFrame->pelClose();
        currentBoardFrame = nullptr;
    }
    // Built before it is kept: a piece set that cannot be loaded leaves no board frame.
    auto* frame = new board::BoardFrame(this);
    currentBoardFrame = frame;
    frame->setResizable(true);
    getDesktop()->add(frame);
    // Packed again inside the pane, whose frame decoration differs from a frame's on its own.
    frame->pack();
    // Placed after the frame has joined the pane and been packed, so the position is set on a
    // frame of final size.
    frame->setLocation(BOARD_X, BOARD_Y);
    frame->initPelFrame();
}

void Desktop::showEngineStats() {
    log.fine("showEngineStats() called.");
    if (currentEngineFrame) {
        currentEngineFrame->pelClose();
        currentEngineFrame = nullptr;
    }
    auto* frame = new engine::EngineFrame();
    currentEngineFrame = frame;
    frame->setResizable(true);
    getDesktop()->add(frame);
    frame->setLocation(ENGINE_X, ENGINE_Y);
    // Translation is optional for this frame: a PelResourcesException is logged and control goes
    // on to initPelFrame, so the frame still appears. Other exception types are not held back
    // here.
    try {
        desktopController().translateComponents(frame);
    } catch (const PelResourcesException&) {
        log.severe("Resources Exception", std::current_exception());
    }
    frame->initPelFrame();
}

void Desktop::showHistory() {
    log.fine("showHistory() called.");
    if (currentHistoryFrame) {
        currentHistoryFrame->pelClose();
        currentHistoryFrame = nullptr;
    }
    auto* frame = new history::HistoryFrame();
    currentHistoryFrame = frame;
    frame->setResizable(true);
    getDesktop()->add(frame);
    frame->setLocation(HISTORY_X, HISTORY_Y);
    frame->initPelFrame();
}

void Desktop::showPanelAsDialog(lib::widgets::PelPanel* panel, const QString& title) {
    // The dialog owns the panel; it goes when the dialog closes (pelClose) or at the latest here.
    auto dialog = std::make_unique<lib::widgets::PelDialog>(this, title, true, panel);
    // Runs before exec, so a translation failure leaves the method with nothing shown, and the
    // unique_ptr destroys the dialog on the way out.
    desktopController().translateComponents(dialog.get());
    // Freezes the size the dialog has after translation; the centring below relies on the same
    // size.
    dialog->setFixedSize(dialog->size());
    dialog->setModal(true);
    // A 400 by 300 dialog for an 800 by 800 window goes to (200, 250). A dialog wider or higher
    // than the window gets a negative coordinate.
    dialog->move((width() - dialog->width()) / 2, (height() - dialog->height()) / 2);
    // Blocks in a nested event loop, so queued calls to the GUI thread still run while the dialog
    // is open. Whatever the panel refers to must outlive this call.
    dialog->exec();
}

// --- Display operations ---

void Desktop::newGameStarted() {
    log.fine("newGameStarted() called.");
    // The order matters: the history frame must exist before updateHistory can fill it, and the
    // board frame before showCurrentBoard. The board comes last because showBoard may throw, and
    // by then the other two frames are complete.
    showEngineStats();
    showHistory();
    updateHistory();
    showBoard();
    showCurrentBoard();
}

void Desktop::openInterface() {
    log.fine("openInterface() called.");
    if (board::BoardPanel* view = boardPanel()) {
        view->openInterface();
        // The frame needs no test of its own here, since boardPanel returns a view only when
        // currentBoardFrame is set.
        currentBoardFrame->setPelTitle(QString::fromStdString(desktopController().getGameHeader()));
    }
    if (currentEngineFrame) {
        currentEngineFrame->setComputing(false);
    }
}

// Counterpart of openInterface: the engine frame's computing flag is set exactly when board input
// is closed. The frame title is left as it was.
void Desktop::closeInterface() {
    log.fine("closeInterface() called.");
    if (board::BoardPanel* view = boardPanel()) {
        view->closeInterface();
    }
    if (currentEngineFrame) {
        currentEngineFrame->setComputing(true);
    }
}

void Desktop::engineIsComputing() {
    log.fine("engineIsComputing() called.");
    if (currentEngineFrame) {
        currentEngineFrame->setEngineMessage(QString::fromUtf8(THINKING));
        currentEngineFrame->setComputing(true);
    }
}

void Desktop::enteredMoveAcceptedHumanTurn() {
    log.fine("enteredMoveAcceptedHumanTurn() called.");
    if (board::BoardPanel* view = boardPanel()) {
        // The position is read back from the controller, not derived from the entered move, so the
        // controller must already have applied the move when it calls this.
        view->setBoard(desktopController().getCurrentBoard());
        view->enteredMoveAccepted();
    }
    updateHistory();
    if (currentEngineFrame) {
        currentEngineFrame->setEngineMessage(QString::fromUtf8(AWAITING_AFTER_MOVE));
    }
}

void Desktop::enteredMoveAcceptedEngineTurn() {
    log.fine("enteredMoveAcceptedEngineTurn() called.");
    if (board::BoardPanel* view = boardPanel()) {
        view->setBoard(desktopController().getCurrentBoard());
        view->enteredMoveAccepted();
    }
    updateHistory();
}

void Desktop::enteredMoveRejected() {
    log.fine("enteredMoveRejected() called.");
    if (board::BoardPanel* view = boardPanel()) {
        view->enteredMoveRejected();
    }
}

void Desktop::moveTakenBack() {
    updateHistory();
    if (currentEngineFrame) {
        currentEngineFrame->setEngineMessage(QString::fromUtf8(AWAITING));
    }
    showCurrentBoard();
}

void Desktop::gameLoaded() {
    log.fine("gameLoaded() called.");
    updateHistory();
    if (currentEngineFrame) {
        currentEngineFrame->setEngineMessage(QString::fromUtf8(AWAITING));
    }
    showCurrentBoard();
}

void Desktop::notifyComputeNextMoveFinished(const std::optional<game::GameControllerResult>& result) {
    log.fine("notifyComputeNextMoveFinished() called.");
    if (result) {
        if (board::BoardPanel* view = boardPanel()) {
            // The position comes from the controller and just the selected move from the result,
            // so the engine's move must have been played before this call for the two to match.
            view->notifyComputeNextMoveFinished(desktopController().getCurrentBoard(),
                                                result->getSelectedMove());
        }
        if (currentEngineFrame) {
            currentEngineFrame->setEngineStats(result);
        }
    }
    updateHistory();
}

void Desktop::notifyComputeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& result) {
    log.fine("notifyComputeNextMoveDepthFinished() called");
    if (currentEngineFrame) {
        currentEngineFrame->setEngineStats(result);
    }
}

void Desktop::announceGameEnd(const QString& text) {
    log.fine("announceGameEnd() called.");
    // Refreshed before the message appears, so the final move is already in the record while the
    // user reads the result.
    updateHistory();
    showMessage(text);
}

// --- Commands ---

void Desktop::enterMove(const game::move::MoveInput& move) {
    log.fine("enterMove() called.");
    desktopController().enterMove(move);
}

bool Desktop::isPromotionMove(const game::move::MoveInput& move) {
    return desktopController().isPromotionMove(move);
}

void Desktop::engineMoveNow() {
    desktopController().engineMoveNow();
}

void Desktop::takeMoveBackInvoked() {
    log.fine("takeMoveBackInvoked() called.");
    try {
        // Nothing is redrawn here; the refresh belongs to moveTakenBack.
        desktopController().takeBackMove();
    } catch (const game::game::GameException&) {
        log.severe("takeMoveBackInvoked() failed.", std::current_exception());
    }
}

void Desktop::newGameInvoked() {
    log.fine("newGameInvoked() called.");
    try {
        // This local keeps the fresh game alive while the dialog runs, because the panel is built
        // from a reference to it. It is released after showPanelAsDialog returns.
        const DesktopController::GameControllerPtr game = desktopController().generateDefaultGameController();
        showPanelAsDialog(new gamesetup::GameSetupPanel(*game, true), translation("Setup.Title.NewGame"));
    } catch (const PelResourcesException&) {
        log.severe("newGameInvoked() failed.", std::current_exception());
    } catch (const PelSettingsException&) {
        log.severe("newGameInvoked() failed.", std::current_exception());
    } catch (const game::GameControllerException&) {
        // PlayerException, or a game that cannot be copied.
        log.severe("newGameInvoked() failed.", std::current_exception());
    }
}

void Desktop::gameSettingsInvoked() {
    log.fine("gameSettingsInvoked() called.");
    try {
        const game::GameController* game = desktopController().getCurrentGameController();
        // Before the first game there is nothing to set up, so the command ends without a dialog
        // or a log entry.
        if (game == nullptr) {
            return;
        }
        showPanelAsDialog(new gamesetup::GameSetupPanel(*game, false), translation("Setup.Title.SetupGame"));
    } catch (const PelResourcesException&) {
        log.severe("gameSettingsInvoked() failed.", std::current_exception());
    } catch (const game::GameControllerException&) {
        log.severe("gameSettingsInvoked() failed.", std::current_exception());
    }
}

void Desktop::aboutInvoked() {
    log.fine("aboutInvoked() called");
    try {
        showPanelAsDialog(new about::AboutPanel(), translation("About.Title"));
    } catch (const PelResourcesException&) {
        log.severe("aboutInvoked() failed.", std::current_exception());
    }
}

void Desktop::loadGameInvoked() {
    log.fine("loadGameInvoked() called.");
    const std::optional<QString> file =
        getFileToOpen(QString(), QString::fromUtf8(PGN_EXTENSION), QString::fromUtf8(PGN_DESCRIPTION));
    if (file) {
        desktopController().loadGame(toPath(*file));
    }
}

void Desktop::saveGameInvoked() {
    log.fine("saveGameInvoked() called.");
    // The separator is the platform's own: "/pgn" on Unix-like systems, "\pgn" on Windows.
    const std::optional<QString> file = getFileToSave(QDir::separator() + QStringLiteral("pgn"));
    if (file) {
        desktopController().saveGame(toPath(*file));
    }
}

std::optional<QString> Desktop::getFileToSave(const QString& folder) {
    // AnyFile lets the user type the name of a file that does not exist yet, which saving a new
    // game needs. The empty last argument means no filter.
    return chooseFile(QFileDialog::AcceptSave, QFileDialog::AnyFile, folder, QString());
}

void Desktop::quitInvoked() {
    closeDesktop(nullptr);
}

void Desktop::closeDesktop(QCloseEvent* event) {
    log.fine("closeDesktop() called.");
    // The qualified call runs the base class's closing steps without re-entering this override.
    // They come before endApp so that the frames are closed while the application is still
    // running. The event is null when the call comes from quitInvoked.
    PelDesktopFrame::closeDesktop(event);
    DesktopController::endApp();
}

} // namespace pelworth::zandrell::clients::desktop::gui
