/*
 * Fills a dialog from a cloned GameController and applies the user's changes to that clone. The
 * constructor runs initGUI before initPEL, because the second writes into widgets the first
 * creates. The toggles lead to switchPlayer, which replaces a player in the clone and then lets
 * setInputStatus bring both rows back in line with it; the FEN button replaces the whole clone
 * with a new game for the same players. startGameAction puts the typed names into human players,
 * moves the game to DesktopController::launchNewGame and closes the panel, after which
 * currentGameController is null.
 */
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"

#include <QMessageBox>
#include <QString>
#include <exception>
#include <string>
#include <utility>

#include "lib/controller/PelResourcesException.h"
#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/BaseException.h"
#include "lib/logging/Logger.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/clients/desktop/gui/WidgetPlacer.h"
#include "zandrell/clients/desktop/gui/settings/EngineSettingsPanel.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerException.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::clients::desktop::gui::gamesetup {

using controller::DesktopController;
using game::GameController;
using game::player::Player;
using game::player::PlayerEngine;
using game::player::PlayerHuman;
using lib::widgets::PelButton;
using lib::widgets::PelLabel;
using lib::widgets::PelTextField;
using lib::widgets::PelToggleButton;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.desktop.gui.gamesetup.GameSetupPanel");

// Exceptions of the lookup pass through: settingsAction catches PelResourcesException, while
// initPEL lets it reach its caller.
QString translation(const char* key) {
    return QString::fromStdString(DesktopController::getInstance().getTranslation(key));
}

} // namespace

GameSetupPanel::GameSetupPanel(const GameController& gameController, bool newGame, QWidget* parent)
    : PelPanel(parent) {
    initGUI();
    initPEL(gameController, newGame);
}

GameSetupPanel::~GameSetupPanel() = default;

void GameSetupPanel::initGUI() {
    setPreferredSize(QSize(588, 388));
    resize(588, 388);
    lblPlayerWhite = WidgetPlacer::place<PelLabel>(this, "Player White", "Setup.PlayerWhite", 9, 285, 93, 15);
    btnWhiteHuman = WidgetPlacer::place<PelToggleButton>(this, "H", "Setup.Human", 108, 282, 50, 22);
    btnWhiteEngine = WidgetPlacer::place<PelToggleButton>(this, "T", "Setup.Engine", 164, 282, 50, 22);
    txtPlayerWhiteName = WidgetPlacer::placeField(this, 226, 282, 196, 22);
    btnWhiteSettings =
        WidgetPlacer::place<PelButton>(this, "Engine Settings", "Setup.EngineSettings", 428, 282, 147, 22);
    // A placeholder; initPEL puts the real preview in its place.
    boardPanel = new board::BoardPanel(this);
    // This view is made with the constructor that loads no piece set, so building the widgets does
    // not depend on the skin's images.
    boardPanel->setGeometry(152, 54, 177, 178);
    txtFen = WidgetPlacer::placeField(this, 109, 244, 467, 22);
    lblPlayerBlack = WidgetPlacer::place<PelLabel>(this, "Player Black", "Setup.PlayerBlack", 9, 21, 93, 15);
    btnBlackHuman = WidgetPlacer::place<PelToggleButton>(this, "H", "Setup.Human", 108, 18, 50, 22);
    btnBlackEngine = WidgetPlacer::place<PelToggleButton>(this, "T", "Setup.Engine", 164, 18, 50, 22);
    txtPlayerBlackName = WidgetPlacer::placeField(this, 226, 18, 196, 22);
    btnBlackSettings =
        WidgetPlacer::place<PelButton>(this, "Engine Settings", "Setup.EngineSettings", 428, 18, 147, 22);
    btnStartNewGame = WidgetPlacer::place<PelButton>(this, "New game", nullptr, 108, 325, 161, 29);
    // The caption depends on the mode: initPEL sets it as finished, already translated text. The
    // button therefore has no key and does not translate its text itself.
    btnStartNewGame->setTextTranslate(false);
    pelButton1 = WidgetPlacer::place<PelButton>(this, "Abort", "Common.Cancel", 414, 325, 161, 29);
    btnFen = WidgetPlacer::place<PelButton>(this, "FEN", "Setup.Fen", 9, 244, 74, 22);

    // A QButtonGroup is exclusive by default, so checking one toggle unchecks the other. Each side
    // needs its own group, or choosing a player for White would uncheck Black's toggle.
    whiteButtonGroup = new QButtonGroup(this);
    whiteButtonGroup->addButton(btnWhiteHuman);
    whiteButtonGroup->addButton(btnWhiteEngine);
    blackButtonGroup = new QButtonGroup(this);
    blackButtonGroup->addButton(btnBlackHuman);
    blackButtonGroup->addButton(btnBlackEngine);

    connect(btnWhiteSettings, &PelButton::clicked, this, &GameSetupPanel::whiteSettingsAction);
    connect(btnBlackSettings, &PelButton::clicked, this, &GameSetupPanel::blackSettingsAction);
    connect(btnStartNewGame, &PelButton::clicked, this, &GameSetupPanel::startGameAction);
    connect(pelButton1, &PelButton::clicked, this, &GameSetupPanel::closeAction);
    connect(btnFen, &PelButton::clicked, this, &GameSetupPanel::fenAction);
    // The toggles are connected through clicked, which setChecked does not emit; setInputStatus
    // can therefore set them without starting switchPlayer again. A click on a toggle that is
    // already checked does emit it, and the side then asks for a default player once more.
    connect(btnBlackEngine, &PelToggleButton::clicked, this, &GameSetupPanel::switchBlackToEngine);
    connect(btnBlackHuman, &PelToggleButton::clicked, this, &GameSetupPanel::switchBlackToHuman);
    connect(btnWhiteEngine, &PelToggleButton::clicked, this, &GameSetupPanel::switchWhiteToEngine);
    connect(btnWhiteHuman, &PelToggleButton::clicked, this, &GameSetupPanel::switchWhiteToHuman);
}

void GameSetupPanel::initPEL(const GameController& gameController, bool newGame) {
    // The new preview is complete before the old view is deleted. If loading its piece set throws,
    // boardPanel still points to a living widget and the dialog's game is unchanged. The preview
    // is never opened for move entry here, so it ignores clicks although it knows the main window.
    auto* preview = new board::BoardPanel(DesktopController::getInstance().getDesktop(), this);
    // The board side is the smaller value, 177, which gives squares of 22 pixels and pieces of 18.
    preview->setGeometry(108, 54, 177, 178);
    delete boardPanel;
    boardPanel = preview;

    // The clone must be in place before setInputStatus below, which reads the players from
    // currentGameController without a null check.
    currentGameController = gameController.clone();
    newGame_ = newGame;
    btnFen->setEnabled(newGame);
    btnStartNewGame->setText(translation(newGame ? "Setup.NewGame" : "Setup.ContinueGame"));
    setInputStatus();
    txtFen->setText(QString::fromStdString(gameController.getFEN()));
    boardPanel->setBoard(gameController.getCurrentBoard());
}

// Copies the state of the dialog's players into the widgets, for both sides at once. The players
// decide and the widgets follow, so this must run after every change of a player.
void GameSetupPanel::setInputStatus() {
    struct Side {
        GameController::PlayerPtr player;
        PelTextField* name;
        PelButton* settings;
        PelToggleButton* human;
        PelToggleButton* engine;
    };
    const Side sides[] = {
        {currentGameController->getPlayerWhite(), txtPlayerWhiteName, btnWhiteSettings, btnWhiteHuman,
         btnWhiteEngine},
        {currentGameController->getPlayerBlack(), txtPlayerBlackName, btnBlackSettings, btnBlackHuman,
         btnBlackEngine},
    };
    for (const Side& side : sides) {
        // The kind of player is read from its dynamic type; whatever is not a PlayerEngine is
        // shown as a human row.
        const bool isEngine = dynamic_cast<const PlayerEngine*>(side.player.get()) != nullptr;
        // An engine player is named by a new engine of its kind, which may fail to be made.
        try {
            side.name->setText(QString::fromStdString(side.player->getPlayerName()));
        } catch (const game::player::PlayerException&) {
            log.severe("Player exception", std::current_exception());
            side.name->setText(QString());
        }
        // The settings button and the name field are switched oppositely: an engine row offers
        // settings, a human row offers the name.
        side.settings->setEnabled(isEngine);
        side.name->setState(!isEngine);
        // An exclusive group ignores setChecked(false) on its checked button, so it is the call
        // with true that makes the change. Going from engine to human, the first call has no
        // effect and the second checks the human toggle, which unchecks the engine one.
        side.engine->setChecked(isEngine);
        side.human->setChecked(!isEngine);
    }
}

void GameSetupPanel::switchPlayer(bool white, bool toEngine) {
    try {
        DesktopController& controller = DesktopController::getInstance();
        // The player is fetched in full before a setter is called, so an exception while fetching
        // leaves the side's old player in place.
        GameController::PlayerPtr player;
        if (toEngine) {
            player = controller.getDefaultPlayerEngine();
        } else {
            player = controller.getDefaultPlayerHuman();
        }
        if (white) {
            currentGameController->setPlayerWhite(std::move(player));
        } else {
            currentGameController->setPlayerBlack(std::move(player));
        }
    } catch (const game::player::PlayerException&) {
        log.severe("Player exception", std::current_exception());
    } catch (const lib::controller::PelResourcesException&) {
        log.severe("Resources exception", std::current_exception());
    } catch (const lib::controller::PelSettingsException&) {
        log.severe("Settings exception", std::current_exception());
    }
    // Also after a failure: the toggles then go back to the players really set.
    setInputStatus();
}

// The four switch methods only turn the clicked toggle into two flags, side first and kind second;
// Black's engine toggle, for example, becomes switchPlayer(false, true).
void GameSetupPanel::switchWhiteToHuman() {
    switchPlayer(true, false);
}

void GameSetupPanel::switchWhiteToEngine() {
    switchPlayer(true, true);
}

void GameSetupPanel::switchBlackToHuman() {
    switchPlayer(false, false);
}

void GameSetupPanel::switchBlackToEngine() {
    switchPlayer(false, true);
}

// player is a local shared owner, and engine is only a plain pointer to the same object, so player
// must stay in scope until the dialog call has returned.
void GameSetupPanel::settingsAction(bool white) {
    const GameController::PlayerPtr player =
        white ? currentGameController->getPlayerWhite() : currentGameController->getPlayerBlack();
    auto* engine = dynamic_cast<PlayerEngine*>(player.get());
    // A human player has no settings to show. The button is disabled for such a row, but this
    // method can also be reached by a direct call to the public actions.
    if (engine == nullptr) {
        return;
    }
    try {
        // The title and the main window are obtained before the settings panel is created, so
        // neither a failed lookup nor a missing window leaves a panel without an owner.
        const QString title = translation("EngineSettings.Title");
        Desktop* desktop = DesktopController::getInstance().getDesktop();
        if (desktop == nullptr) {
            return;
        }
        // The settings object belongs to the dialog's game; the player is kept alive meanwhile.
        desktop->showPanelAsDialog(new settings::EngineSettingsPanel(*engine->getEngineSettings()), title);
    } catch (const lib::controller::PelResourcesException&) {
        log.severe("Resources exception", std::current_exception());
    }
}

void GameSetupPanel::whiteSettingsAction() {
    settingsAction(true);
}

void GameSetupPanel::blackSettingsAction() {
    settingsAction(false);
}

// The text takes effect only through this method: startGameAction launches currentGameController
// and does not read txtFen.
void GameSetupPanel::fenAction() {
    const std::string fen = txtFen->text().toStdString();
    // The new game is built in a local pointer, so a text that cannot be read leaves
    // currentGameController and the preview untouched.
    std::unique_ptr<GameController> game;
    try {
        game = std::make_unique<GameController>(currentGameController->getPlayerWhite(),
                                                currentGameController->getPlayerBlack(), fen);
    } catch (const game::GameControllerException& e) {
        log.severe("GameControler exception", std::current_exception());
        // The button's caption serves as the title, so reporting the error needs no further
        // translation lookup, which could fail in turn.
        QMessageBox::warning(this, btnFen->text(), QString::fromStdString(e.what()));
        return;
    } catch (const std::exception& e) {
        // The game model reports every unreadable text in the family above; anything else is
        // handled the same way rather than left to escape.
        log.severe("GameControler exception", std::current_exception());
        QMessageBox::warning(this, btnFen->text(), QString::fromStdString(e.what()));
        return;
    }
    // From here on both fields change together: the old game is released and the preview gets the
    // position of the new one.
    currentGameController = std::move(game);
    boardPanel->setBoard(currentGameController->getCurrentBoard());
}

// The order of steps matters: first the game to launch is settled, then the human names are
// written into it, then it is handed over. Names written before the continue branch would go to
// the game that the branch replaces, though its players are carried over.
void GameSetupPanel::startGameAction() {
    if (!currentGameController) {
        return; // already handed over
    }
    if (!newGame_) {
        // The game being played went on while the dialog was open (an engine's moves, a move
        // entered meanwhile): it continues as it stands now, with the dialog's players.
        if (const GameController* playing = DesktopController::getInstance().getCurrentGameController()) {
            std::unique_ptr<GameController> continued = playing->clone();
            // The players must be taken from the dialog's game before the assignment below
            // destroys it.
            continued->setPlayerWhite(currentGameController->getPlayerWhite());
            continued->setPlayerBlack(currentGameController->getPlayerBlack());
            currentGameController = std::move(continued);
        }
    }
    // Typed names stay in the text fields until this point. A human side gets a new PlayerHuman
    // with the name from its field, while an engine side keeps its player object and with it the
    // settings edited in the dialog.
    if (dynamic_cast<const PlayerHuman*>(currentGameController->getPlayerWhite().get()) != nullptr) {
        currentGameController->setPlayerWhite(
            std::make_shared<PlayerHuman>(txtPlayerWhiteName->text().toStdString()));
    }
    if (dynamic_cast<const PlayerHuman*>(currentGameController->getPlayerBlack().get()) != nullptr) {
        currentGameController->setPlayerBlack(
            std::make_shared<PlayerHuman>(txtPlayerBlackName->text().toStdString()));
    }
    // The move leaves currentGameController null, so a second press ends at the check at the top.
    // The panel is closed only after launchNewGame has returned; if that throws, the dialog stays
    // open.
    DesktopController::getInstance().launchNewGame(std::move(currentGameController));
    closeAction();
}

// Both the cancel button and a finished start end here. Nothing is handed over at this point, so
// after a cancel the dialog's game simply goes away with the panel.
void GameSetupPanel::closeAction() {
    pelClose();
}

} // namespace pelworth::zandrell::clients::desktop::gui::gamesetup
