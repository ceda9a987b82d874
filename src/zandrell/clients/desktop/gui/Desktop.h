#pragma once
// Desktop: the main window of the windowed application, a PelDesktopFrame holding the board, engine
// and history frames and the menus File / Game / Help.
//
// This header fixes what DesktopController needs of the window: the constructor, show() (the
// toolkit's), showMessage (PelDesktopFrame's) and the display operations below, through which the
// controller tells the window what to show; and the commands the board view and the dialogs give
// the window (enterMove, isPromotionMove, engineMoveNow, showPanelAsDialog). The window holds no
// game state: each display operation reads what it shows (board, PGN text, game header) back from
// DesktopController::getInstance(). The display bodies here are a first version that only logs the
// operation's trace; the main window's own work (frames, menus, dialogs) fills them in. Subclasses
// may replace every display operation (the controller's tests record them).
//
// The controller builds the window before it launches the first game, so the constructor must not
// ask the controller for the game. Every operation runs on the GUI thread; the controller calls the
// display operations only there (also those caused by engine reports, which it posts).

#include <QCloseEvent>
#include <QString>
#include <QWidget>
#include <optional>

#include "lib/widgets/PelDesktopFrame.h"
#include "zandrell/game/GameControllerResult.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::lib::widgets {
class PelPanel;
}

namespace pelworth::zandrell::clients::desktop::gui {

class Desktop : public lib::widgets::PelDesktopFrame {
    Q_OBJECT

public:
    // The hidden main window. Trace "Desktop() called".
    explicit Desktop(QWidget* parent = nullptr);

    // A game was launched: rebuild the board, engine and history frames for it. May throw
    // PelResourcesException (the piece set cannot be loaded).
    virtual void newGameStarted();
    // The board accepts a human move; the board frame's title shows the game header; "Move now!"
    // is disabled.
    virtual void openInterface();
    // The board refuses input while an engine thinks; "Move now!" is enabled.
    virtual void closeInterface();
    // After a human move, when the engine is to reply.
    virtual void engineIsComputing();
    // A human move was entered and a human is to move next (or the game ended).
    virtual void enteredMoveAcceptedHumanTurn();
    // A human move was entered and an engine is to move next.
    virtual void enteredMoveAcceptedEngineTurn();
    // The entered move was refused: the board clears its marked squares.
    virtual void enteredMoveRejected();
    // A half-move was taken back.
    virtual void moveTakenBack();
    // A game was loaded from a file.
    virtual void gameLoaded();
    // An engine search ended with its move entered. The result is absent when the engine's answer
    // could not be converted or entered: board and engine frame then stay as they are.
    virtual void notifyComputeNextMoveFinished(const std::optional<game::GameControllerResult>& result);
    // An engine search finished a depth (absent: as above).
    virtual void notifyComputeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& result);
    // The game ended; shows the result text ("1-0 {White mates}" ...).
    virtual void announceGameEnd(const QString& text);

    // --- Commands from the board view and the dialogs ---

    // The controller's enterMove (the board view calls it with a move of two clicks).
    virtual void enterMove(const game::move::MoveInput& move);
    // The controller's isPromotionMove.
    virtual bool isPromotionMove(const game::move::MoveInput& move);
    // The controller's engineMoveNow ("Move now!").
    virtual void engineMoveNow();
    // Shows the panel (taken over) in a modal, not resizable PelDialog owned by this window with the
    // title, translated, centred on the window; returns when the dialog is closed.
    virtual void showPanelAsDialog(lib::widgets::PelPanel* panel, const QString& title);

    // The end of the application: closes every frame, then DesktopController::endApp() (status 0).
    // Quit calls it without an event; closing the window calls it with the closing event.
    void closeDesktop(QCloseEvent* event) override;
};

} // namespace pelworth::zandrell::clients::desktop::gui
