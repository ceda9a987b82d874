#pragma once
// GameSetupPanel: the panel of the modal dialog in which a game is prepared before it is played:
// for each side a human (with a name) or the engine (with its settings), and, for a new game, the
// starting position as FEN text, previewed on a small board view. The panel works on its own copy
// of the game controller it is given; only "Start new game" / "Continue game" hands a game to
// DesktopController::launchNewGame ("Continue game": the game being played as it stands then, with
// the dialog's players). Closing the dialog any other way changes nothing.
//
// Black's row is at the top, White's at the bottom, as on the board seen from White's side.
// GUI thread only.

#include <QButtonGroup>
#include <memory>

#include "lib/widgets/PelButton.h"
#include "lib/widgets/PelLabel.h"
#include "lib/widgets/PelPanel.h"
#include "lib/widgets/PelTextField.h"
#include "lib/widgets/PelToggleButton.h"
#include "zandrell/clients/desktop/gui/board/BoardPanel.h"
#include "zandrell/game/GameController.h"

namespace pelworth::zandrell::clients::desktop::gui::gamesetup {

class GameSetupPanel : public lib::widgets::PelPanel {
    Q_OBJECT

public:
    // Builds the widgets, then initPEL(gameController, newGame): new-game mode (FEN button on,
    // "Start new game") or continue mode (FEN button off, "Continue game"). Throws
    // PelResourcesException when the piece set or a text cannot be loaded.
    GameSetupPanel(const game::GameController& gameController, bool newGame, QWidget* parent = nullptr);
    ~GameSetupPanel() override;

    // Shows the engine settings of White's engine player in a modal dialog; they are edited in the
    // dialog's game only.
    virtual void whiteSettingsAction();
    // The side becomes the default human player / a new default engine player (with settings read
    // afresh), then the widgets follow. When the player cannot be built it is logged, the side's
    // player stays and the widgets show the players really set.
    virtual void switchWhiteToHuman();
    virtual void switchWhiteToEngine();
    virtual void switchBlackToHuman();
    virtual void switchBlackToEngine();
    // Human sides get the names in their fields; the dialog's game is launched and the dialog
    // closed. In continue mode the game launched is the game being played as it stands at the
    // press (every move made since the dialog opened included), with the dialog's players: sides,
    // names and engine settings.
    virtual void startGameAction();
    // The dialog's game becomes a copy of gameController; the widgets show it.
    virtual void initPEL(const game::GameController& gameController, bool newGame);
    // The dialog's game becomes a new game of its two players from the FEN text of the field, and
    // the preview shows it. A text the game model cannot read is logged and named in a message
    // (modal, over this panel); game and preview stay as they were.
    virtual void fenAction();
    // Closes the dialog; the game being played is untouched.
    virtual void closeAction();
    virtual void blackSettingsAction();

    // The dialog's own game (null only while the panel is being built or after the start button).
    game::GameController* getCurrentGameController() const { return currentGameController.get(); }

    // The widgets, for the window that shows the panel and for tests.
    lib::widgets::PelToggleButton& getWhiteHumanButton() { return *btnWhiteHuman; }
    lib::widgets::PelToggleButton& getWhiteEngineButton() { return *btnWhiteEngine; }
    lib::widgets::PelToggleButton& getBlackHumanButton() { return *btnBlackHuman; }
    lib::widgets::PelToggleButton& getBlackEngineButton() { return *btnBlackEngine; }
    lib::widgets::PelTextField& getWhiteNameField() { return *txtPlayerWhiteName; }
    lib::widgets::PelTextField& getBlackNameField() { return *txtPlayerBlackName; }
    lib::widgets::PelButton& getWhiteSettingsButton() { return *btnWhiteSettings; }
    lib::widgets::PelButton& getBlackSettingsButton() { return *btnBlackSettings; }
    board::BoardPanel& getBoardPanel() { return *boardPanel; }
    lib::widgets::PelTextField& getFenField() { return *txtFen; }
    lib::widgets::PelButton& getFenButton() { return *btnFen; }
    lib::widgets::PelButton& getStartButton() { return *btnStartNewGame; }
    lib::widgets::PelButton& getCancelButton() { return *pelButton1; }

private:
    void setInputStatus();
    void initGUI();
    // The shared steps of the four switches and the two settings buttons; white is the side.
    void switchPlayer(bool white, bool toEngine);
    void settingsAction(bool white);

    std::unique_ptr<game::GameController> currentGameController;
    // New-game mode (true) or continue mode.
    bool newGame_ = true;
    lib::widgets::PelLabel* lblPlayerWhite = nullptr;
    lib::widgets::PelLabel* lblPlayerBlack = nullptr;
    lib::widgets::PelToggleButton* btnWhiteHuman = nullptr;
    lib::widgets::PelToggleButton* btnWhiteEngine = nullptr;
    lib::widgets::PelToggleButton* btnBlackHuman = nullptr;
    lib::widgets::PelToggleButton* btnBlackEngine = nullptr;
    QButtonGroup* whiteButtonGroup = nullptr;
    QButtonGroup* blackButtonGroup = nullptr;
    lib::widgets::PelTextField* txtPlayerWhiteName = nullptr;
    lib::widgets::PelTextField* txtPlayerBlackName = nullptr;
    lib::widgets::PelButton* btnWhiteSettings = nullptr;
    lib::widgets::PelButton* btnBlackSettings = nullptr;
    board::BoardPanel* boardPanel = nullptr;
    lib::widgets::PelTextField* txtFen = nullptr;
    lib::widgets::PelButton* btnFen = nullptr;
    lib::widgets::PelButton* btnStartNewGame = nullptr;
    lib::widgets::PelButton* pelButton1 = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui::gamesetup
