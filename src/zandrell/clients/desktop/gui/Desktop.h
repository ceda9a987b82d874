#pragma once
// Desktop: the main window of the windowed application, a PelDesktopFrame whose desktop pane holds
// three internal frames for the game being played: the board (BoardFrame), the engine's output with
// the "Move now!" button (EngineFrame) and the game record as PGN text (HistoryFrame), under the
// menus File (New Game, Load, Save, Quit), Game (Settings, Take back move) and Help (About). It turns
// menu commands into calls of DesktopController, opens the setup and about panels as modal dialogs,
// and implements the display operations through which the controller tells it what to show.
//
// The window holds no game state: each display operation reads what it shows (board, PGN text, game
// header) back from DesktopController::getInstance(). The frames are rebuilt for every launched
// game (newGameStarted); until then, and after a frame could not be built, the display operations
// leave out the frame that is missing.
//
// Every operation runs on the GUI thread; the controller calls the display operations only there
// (also those caused by engine reports, which it posts). Subclasses may replace every operation;
// tests replace the file choosers (getFileToOpen, getFileToSave) and the message (showMessage).

#include <QCloseEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "lib/widgets/PelDesktopFrame.h"
#include "lib/widgets/PelMenu.h"
#include "lib/widgets/PelMenuBar.h"
#include "lib/widgets/PelMenuItem.h"
#include "lib/widgets/PelPanel.h"
#include "zandrell/clients/desktop/gui/board/BoardFrame.h"
#include "zandrell/clients/desktop/gui/engine/EngineFrame.h"
#include "zandrell/clients/desktop/gui/history/HistoryFrame.h"
#include "zandrell/game/GameControllerResult.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::clients::desktop::gui {

class Desktop : public lib::widgets::PelDesktopFrame {
    Q_OBJECT

public:
    // Size of the window and the places of the three frames on the desktop pane.
    static constexpr int WINDOW_WIDTH = 800;
    static constexpr int WINDOW_HEIGHT = 800;
    static constexpr int BOARD_X = 20, BOARD_Y = 20;
    static constexpr int ENGINE_X = 410, ENGINE_Y = 20;
    static constexpr int HISTORY_X = 20, HISTORY_Y = 420;
    // Texts of the engine frame.
    static constexpr const char* THINKING = "Thinking ....";
    static constexpr const char* AWAITING_AFTER_MOVE = "Awaiting human move ...";
    static constexpr const char* AWAITING = "Awaiting human move";
    // The load chooser's file type.
    static constexpr const char* PGN_EXTENSION = "pgn";
    static constexpr const char* PGN_DESCRIPTION = "PGN - Portable Game Notation";

    // The hidden main window, 800 by 800, with its menus; titled with the translation of
    // "ApplicationTitle", a blank and the version. The title is kept out of the translation walk.
    // Traces "Desktop() called" and "jbInit() called". Throws PelResourcesException when the
    // translations cannot be loaded. Needs DesktopController's initController, not a game.
    explicit Desktop(QWidget* parent = nullptr);
    ~Desktop() override;

    // --- Display operations (called by DesktopController) ---

    // A game was launched: the engine, history and board frames are rebuilt in this order, the
    // history shows the game's PGN text and the board its current position. Throws
    // PelResourcesException when the piece set cannot be loaded (the other two frames stay).
    virtual void newGameStarted();
    // The board accepts a human move; the board frame's title becomes the game header; "Move now!"
    // is disabled.
    virtual void openInterface();
    // The board refuses input; "Move now!" is enabled.
    virtual void closeInterface();
    // The engine frame shows "Thinking ...." and "Move now!" is enabled.
    virtual void engineIsComputing();
    // The board shows the current position, the history grows, the engine frame reads "Awaiting
    // human move ...".
    virtual void enteredMoveAcceptedHumanTurn();
    // The board shows the current position and the history grows; the engine frame keeps its text.
    virtual void enteredMoveAcceptedEngineTurn();
    // The board clears its marked squares.
    virtual void enteredMoveRejected();
    // History and board refreshed, the engine frame reads "Awaiting human move".
    virtual void moveTakenBack();
    // As moveTakenBack.
    virtual void gameLoaded();
    // The engine's move is marked on the current position, the engine frame shows the result and
    // the history grows. An absent result leaves board and engine frame as they are.
    virtual void notifyComputeNextMoveFinished(const std::optional<game::GameControllerResult>& result);
    // The engine frame shows the result of the finished depth (absent: unchanged).
    virtual void notifyComputeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& result);
    // The history is refreshed, then the result text ("1-0 {White mates}" ...) is shown in a message.
    virtual void announceGameEnd(const QString& text);

    // --- Commands (menus, board view, "Move now!") ---

    // Hands the move to DesktopController::enterMove (the board view calls it).
    virtual void enterMove(const game::move::MoveInput& move);
    // DesktopController::isPromotionMove.
    virtual bool isPromotionMove(const game::move::MoveInput& move);
    // DesktopController::engineMoveNow ("Move now!").
    virtual void engineMoveNow();
    // Game > Take back move: one half-move back. A GameException is logged at severe level as
    // "takeMoveBackInvoked() failed."; the window stays as it was.
    virtual void takeMoveBackInvoked();
    // File > New Game: the setup dialog on a fresh default game. When it cannot be built the failure
    // is logged ("newGameInvoked() failed.") and the game being played stays.
    virtual void newGameInvoked();
    // Game > Settings: the setup dialog on the game being played ("gameSettingsInvoked() failed."
    // when it cannot be built).
    virtual void gameSettingsInvoked();
    // Help > About: the about dialog ("aboutInvoked() failed." when a text of the skin is missing).
    virtual void aboutInvoked();
    // File > Load: the open chooser for PGN files; a chosen file goes to
    // DesktopController::loadGame, a cancelled chooser does nothing.
    virtual void loadGameInvoked();
    // File > Save: the save chooser starting in the folder "/pgn" (the chooser's default when there
    // is none), without a filter; the file exactly as chosen goes to DesktopController::saveGame, a
    // cancelled chooser does nothing.
    virtual void saveGameInvoked();
    // File > Quit: closeDesktop without an event.
    virtual void quitInvoked();
    // The end of the application: every frame is closed, with an event the window closes, then
    // DesktopController::endApp() (status 0).
    void closeDesktop(QCloseEvent* event) override;

    // --- Frames and dialogs ---

    // Shows the panel (taken over) in a modal dialog owned by this window, with the title, after
    // the translation walk; not resizable, placed at ((window width - dialog width) / 2, (window
    // height - dialog height) / 2) on the screen. Returns when the dialog is closed; the dialog and
    // the panel are gone then. Throws PelResourcesException when the dialog cannot be translated
    // (the dialog is not shown then).
    virtual void showPanelAsDialog(lib::widgets::PelPanel* panel, const QString& title);
    // Replace the frame of that kind by a new one, shown at its place (see the constants).
    // showEngineStats logs a frame that cannot be translated as "Resources Exception" and shows it
    // untranslated; showBoard throws PelResourcesException when the piece set cannot be loaded.
    virtual void showHistory();
    virtual void showEngineStats();
    virtual void showBoard();

    // The save chooser: a modal save dialog over this window starting in folder (its default when
    // the folder does not exist), without a filter; the chosen file, or none when cancelled.
    virtual std::optional<QString> getFileToSave(const QString& folder);

    // The frames currently shown (null before the first game, or when a frame could not be built).
    board::BoardFrame* getBoardFrame() const { return currentBoardFrame.data(); }
    engine::EngineFrame* getEngineFrame() const { return currentEngineFrame.data(); }
    history::HistoryFrame* getHistoryFrame() const { return currentHistoryFrame.data(); }
    // The menus and their items (owned by the window).
    lib::widgets::PelMenuBar* getMainMenuBar() const { return mainMenuBar; }
    lib::widgets::PelMenu* getMenuFile() const { return menuFile; }
    lib::widgets::PelMenu* getMenuGame() const { return menuGame; }
    lib::widgets::PelMenu* getMenuHelp() const { return menuHelp; }
    lib::widgets::PelMenuItem* getMenuItemFileNewGame() const { return menuItemFileNewGame; }
    lib::widgets::PelMenuItem* getMenuItemFileLoad() const { return menuItemFileLoad; }
    lib::widgets::PelMenuItem* getMenuItemFileSave() const { return menuItemFileSave; }
    lib::widgets::PelMenuItem* getMenuItemFileQuit() const { return menuItemFileQuit; }
    lib::widgets::PelMenuItem* getMenuItemGameSettings() const { return menuItemGameSettings; }
    lib::widgets::PelMenuItem* getMenuItemGameTakeBack() const { return menuItemGameTakeBack; }
    lib::widgets::PelMenuItem* getMenuItemHelpAbout() const { return menuItemHelpAbout; }

private:
    void initGUI();
    void initPEL();
    // The history frame shows DesktopController's PGN text.
    void updateHistory();
    // The board frame's view, or null.
    board::BoardPanel* boardPanel() const;
    // The board view shows DesktopController's current position.
    void showCurrentBoard();
    // A new item with its text and key, added to the menu and wired to the handler.
    lib::widgets::PelMenuItem* addItem(lib::widgets::PelMenu* menu, const char* text, const char* key,
                                       void (Desktop::*handler)());

    QPointer<board::BoardFrame> currentBoardFrame;
    QPointer<engine::EngineFrame> currentEngineFrame;
    QPointer<history::HistoryFrame> currentHistoryFrame;
    lib::widgets::PelMenuBar* mainMenuBar = nullptr;
    lib::widgets::PelMenu* menuFile = nullptr;
    lib::widgets::PelMenuItem* menuItemGameSettings = nullptr;
    lib::widgets::PelMenuItem* menuItemFileNewGame = nullptr;
    lib::widgets::PelMenuItem* menuItemFileLoad = nullptr;
    lib::widgets::PelMenuItem* menuItemFileSave = nullptr;
    lib::widgets::PelMenuItem* menuItemFileQuit = nullptr;
    lib::widgets::PelMenu* menuGame = nullptr;
    lib::widgets::PelMenuItem* menuItemGameTakeBack = nullptr;
    lib::widgets::PelMenu* menuHelp = nullptr;
    lib::widgets::PelMenuItem* menuItemHelpAbout = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui
