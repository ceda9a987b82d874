// The game setup dialog: what it shows of a new or a running game, the human/engine toggles, the
// engine settings of a side, the FEN button (bad texts reported, nothing changed), the start and
// cancel buttons, and a player switch that fails.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "lib/logging/Level.h"
#include "lib/widgets/PelDialog.h"
#include "support/TempHome.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"
#include "zandrell/clients/desktop/gui/settings/EngineSettingsPanel.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace {

using pelworth::lib::logging::Level;
using pelworth::lib::widgets::PelDialog;
using pelworth::tests::desktop::initDesktopController;
using pelworth::tests::desktop::ModalDriver;
using pelworth::tests::desktop::ScopedLogCollector;
using pelworth::zandrell::clients::desktop::controller::DesktopController;
using pelworth::zandrell::clients::desktop::controller::DesktopSettings;
using pelworth::zandrell::clients::desktop::gui::gamesetup::GameSetupPanel;
using pelworth::zandrell::clients::desktop::gui::settings::EngineSettingsPanel;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::player::PlayerEngine;
using pelworth::zandrell::game::player::PlayerHuman;

// The FEN the dialog must show for a default new game, and the position that must still start
// after a FEN text was refused.
const std::string START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The logger name the tests attach their collectors to. It has to match the name the panel logs
// under, or the exact comparisons of SEVERE records would find an empty list.
const char* PANEL_LOGGER = "pelworth.zandrell.clients.desktop.gui.gamesetup.GameSetupPanel";

// Decides by the player's dynamic type, so a human player and an empty pointer both give false.
bool isEngine(const GameController::PlayerPtr& player) {
    return dynamic_cast<const PlayerEngine*>(player.get()) != nullptr;
}

// Gives the settings object through which the tests also change a player, as makeQuick does; null
// for a side that is not an engine. Tests that dereference the result directly must know that the
// side is an engine.
std::shared_ptr<EngineSettings> settingsOf(const GameController::PlayerPtr& player) {
    auto* engine = dynamic_cast<PlayerEngine*>(player.get());
    return engine != nullptr ? engine->getEngineSettings() : nullptr;
}

// The panel in a dialog as the main window shows it, but not modal, so the test drives it. The
// dialog is on the heap: closing it deletes it once the event loop runs.
struct ShownPanel {
    // The panel is created first because members are initialised in the order they are declared,
    // and the dialog's constructor needs it. Declaring dialog before panel would pass on an
    // uninitialised pointer.
    ShownPanel(const GameController& game, bool newGame)
        : panel(new GameSetupPanel(game, newGame)),
          dialog(new PelDialog(nullptr, QStringLiteral("New game"), false, panel)) {
        // Translation runs before the dialog is shown and before a test reads a text, so the
        // button texts the tests compare are those left after translation.
        DesktopController::getInstance().translateComponents(dialog.data());
        dialog->show();
    }
    // Once a closed dialog has been deleted by the event loop the QPointer is null and this delete
    // does nothing; otherwise the dialog goes here. A copy of the struct would delete the dialog
    // under the original, hence no copying.
    ~ShownPanel() { delete dialog.data(); }
    ShownPanel(const ShownPanel&) = delete;
    ShownPanel& operator=(const ShownPanel&) = delete;
    GameSetupPanel& operator*() const { return *panel; }
    // True while the dialog is shown.
    bool isShown() const { return !dialog.isNull() && dialog->isVisible(); }
    // A plain pointer, not reset when the dialog goes. After a click that closes the dialog, use
    // it no more once the event loop has run.
    GameSetupPanel* panel;
    // Becomes null by itself when the dialog is destroyed, which lets isShown and the destructor
    // work after a close.
    QPointer<PelDialog> dialog;
};

// The press and release are handled before this returns. If the button opens a modal dialog, the
// call stays here until that dialog closes, so a ModalDriver must already exist by then.
void click(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton);
}

// Goes through key events, as a user would. The old text is deleted on its own first because
// keyClicks sends nothing for an empty text: "Human player" retyped as "" must leave an empty
// field, not the old name.
void retype(QLineEdit& field, const QString& text) {
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

// A game of two humans in which the moves are played.
std::unique_ptr<GameController> humansGame(std::initializer_list<MoveInput> moves) {
    // With humans on both sides no engine search adds moves of its own, so the position stays
    // exactly the one the given moves lead to.
    auto game = std::make_unique<GameController>(std::make_shared<PlayerHuman>("Ann"),
                                                 std::make_shared<PlayerHuman>("Ben"));
    // The moves are entered in list order with the sides alternating, White first: e2-e4, c7-c5
    // leaves White to move.
    for (const MoveInput& m : moves) {
        game->enterNextMove(m);
    }
    return game;
}

// The controller is one per process, so a launched game stays current after its test. Only the
// settings are put back; a test that depends on the game being played launches its own.
class GameSetupPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        initDesktopController();
        // A copy by value, taken after the controller was started, so that later changes to the
        // controller's settings do not reach it.
        savedSettings = *controller().getSettings();
    }
    // Runs also when an ASSERT ended the test early, so the unusable engine settings path of the
    // failed switch test cannot leak into the next test.
    void TearDown() override { controller().setSettings(savedSettings); }

    static DesktopController& controller() { return DesktopController::getInstance(); }

    // The depth the engine settings file gives a new engine player.
    static int fileDepth() {
        // Builds new settings from the file named in the current desktop settings, so the expected
        // depth follows the file instead of being a literal in the tests.
        return EngineSettings(controller().getSettings()->DEFAULT_ENGINE_SETTINGS).FIXED_DEPTH;
    }

    // A fast engine for the side: fixed depth 1.
    static void makeQuick(const GameController::PlayerPtr& player) {
        // Changes the settings the player already has, so it must come after any toggle that gives
        // the side a new engine player.
        auto settings = settingsOf(player);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(settings, nullptr);
        // The mode is set together with the depth because the settings file may have selected
        // another mode.
        settings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
        settings->FIXED_DEPTH = 1;
    }

    DesktopSettings savedSettings;
};

TEST_F(GameSetupPanelTest, NewGameWithTheDefaultsShowsHumanAgainstEngineAndTheStartPosition) {
    const auto game = controller().generateDefaultGameController();
    ShownPanel shown(*game, true);
    GameSetupPanel& p = *shown;

    EXPECT_EQ(p.getWhiteNameField().text(), "Human player");
    EXPECT_TRUE(p.getWhiteHumanButton().isChecked());
    EXPECT_FALSE(p.getWhiteEngineButton().isChecked());
    EXPECT_TRUE(p.getWhiteNameField().isEnabled());
    EXPECT_FALSE(p.getWhiteNameField().isReadOnly());
    // The settings button follows the kind of player: off for a human, on for an engine. The name
    // field does the opposite.
    EXPECT_FALSE(p.getWhiteSettingsButton().isEnabled());

    EXPECT_EQ(p.getBlackNameField().text().toStdString(), game->getPlayerBlack()->getPlayerName());
    // Without this check, two empty names would satisfy the comparison above.
    EXPECT_FALSE(p.getBlackNameField().text().isEmpty());
    EXPECT_TRUE(p.getBlackEngineButton().isChecked());
    EXPECT_FALSE(p.getBlackHumanButton().isChecked());
    EXPECT_FALSE(p.getBlackNameField().isEnabled());
    EXPECT_TRUE(p.getBlackSettingsButton().isEnabled());

    EXPECT_EQ(p.getFenField().text().toStdString(), START_FEN);
    EXPECT_TRUE(p.getFenButton().isEnabled());
    EXPECT_EQ(p.getStartButton().text(), "Start new game");
    // The board is optional; the ASSERT keeps the next line from dereferencing an empty one.
    ASSERT_TRUE(p.getBoardPanel().getCurrentBoard().has_value());
    EXPECT_EQ(p.getBoardPanel().getCurrentBoard()->getBoardArray(), game->getCurrentBoard().getBoardArray());
    // The dialog's board only displays the position; no move can be entered on it.
    EXPECT_FALSE(p.getBoardPanel().isAcceptMoveEntry());
    EXPECT_NE(p.getBoardPanel().getChessSet(), nullptr);
    // Position and size in pixels: left 108, top 54, 177 wide, 178 high. A change of the panel's
    // layout has to be carried over here and to the size hint below.
    EXPECT_EQ(p.getBoardPanel().geometry(), QRect(108, 54, 177, 178));

    // The translated texts; the start button keeps the text set for the mode.
    EXPECT_EQ(p.getWhiteHumanButton().text(), "H");
    EXPECT_EQ(p.getWhiteEngineButton().text(), "E");
    EXPECT_EQ(p.getBlackSettingsButton().text(), "Engine settings");
    EXPECT_EQ(p.getFenButton().text(), "Fen");
    EXPECT_EQ(p.getCancelButton().text(), "Cancel");
    EXPECT_EQ(p.sizeHint(), QSize(588, 388));

    // The dialog works on a copy of the game and of its players.
    ASSERT_NE(p.getCurrentGameController(), nullptr);
    // These compare addresses, not contents. The copy has to reach down to the engine settings,
    // since a shared settings object would let an edit in the dialog change the given game before
    // Start is pressed.
    EXPECT_NE(p.getCurrentGameController(), game.get());
    EXPECT_NE(p.getCurrentGameController()->getPlayerBlack(), game->getPlayerBlack());
    EXPECT_NE(settingsOf(p.getCurrentGameController()->getPlayerBlack()), settingsOf(game->getPlayerBlack()));
}

TEST_F(GameSetupPanelTest, ContinueModeShowsTheCurrentPositionWithTheFenButtonOff) {
    const auto game = humansGame({MoveInput("e2", "e4"), MoveInput("c7", "c5")});
    ShownPanel shown(*game, false);
    GameSetupPanel& p = *shown;
    // In this mode a FEN cannot be loaded, yet the field stays enabled and shows the position
    // reached after the two half-moves.
    EXPECT_FALSE(p.getFenButton().isEnabled());
    EXPECT_TRUE(p.getFenField().isEnabled());
    EXPECT_FALSE(p.getFenField().isReadOnly());
    EXPECT_EQ(p.getStartButton().text(), "Continue game");
    EXPECT_EQ(p.getFenField().text().toStdString(), game->getFEN());
    EXPECT_EQ(p.getBoardPanel().getCurrentBoard()->getBoardArray(), game->getCurrentBoard().getBoardArray());
    EXPECT_EQ(p.getWhiteNameField().text(), "Ann");
    EXPECT_EQ(p.getBlackNameField().text(), "Ben");
    EXPECT_TRUE(p.getBlackHumanButton().isChecked());
}

TEST_F(GameSetupPanelTest, TogglesSwitchPlayersAndATypedNameGoesWithASwitch) {
    const auto game = controller().generateDefaultGameController();
    ShownPanel shown(*game, true);
    GameSetupPanel& p = *shown;
    // Kept as a reference through all the clicks below, which relies on the toggles exchanging the
    // player inside this controller and not replacing the controller.
    GameController& dialogGame = *p.getCurrentGameController();

    click(p.getWhiteEngineButton());
    EXPECT_TRUE(isEngine(dialogGame.getPlayerWhite()));
    EXPECT_TRUE(p.getWhiteEngineButton().isChecked());
    EXPECT_FALSE(p.getWhiteHumanButton().isChecked());
    EXPECT_FALSE(p.getWhiteNameField().isEnabled());
    EXPECT_TRUE(p.getWhiteSettingsButton().isEnabled());
    EXPECT_EQ(p.getWhiteNameField().text().toStdString(), dialogGame.getPlayerWhite()->getPlayerName());

    click(p.getBlackHumanButton());
    EXPECT_FALSE(isEngine(dialogGame.getPlayerBlack()));
    EXPECT_EQ(p.getBlackNameField().text(), "Human player");
    EXPECT_TRUE(p.getBlackNameField().isEnabled());
    EXPECT_FALSE(p.getBlackSettingsButton().isEnabled());
    EXPECT_TRUE(p.getBlackHumanButton().isChecked());
    EXPECT_FALSE(p.getBlackEngineButton().isChecked());

    // A name typed, then engine and back: the default name again.
    retype(p.getBlackNameField(), QStringLiteral("Carla"));
    click(p.getBlackEngineButton());
    click(p.getBlackHumanButton());
    EXPECT_EQ(p.getBlackNameField().text(), "Human player");

    // The engine toggle of an engine side gives a new engine player with settings read afresh.
    const auto before = dialogGame.getPlayerWhite();
    // Eleven above the file's depth, so the final comparison can tell a fresh player from one that
    // inherited the old settings: a file depth of 4 becomes 15 here and must be 4 again after the
    // click.
    settingsOf(before)->FIXED_DEPTH = fileDepth() + 11;
    click(p.getWhiteEngineButton());
    EXPECT_TRUE(p.getWhiteEngineButton().isChecked());
    // The old player is still held by before, so its address cannot be reused and a different
    // pointer really means a new player.
    EXPECT_NE(dialogGame.getPlayerWhite(), before);
    EXPECT_EQ(settingsOf(dialogGame.getPlayerWhite())->FIXED_DEPTH, fileDepth());

    // The game given to the dialog is untouched.
    EXPECT_FALSE(isEngine(game->getPlayerWhite()));
    EXPECT_TRUE(isEngine(game->getPlayerBlack()));
}

TEST_F(GameSetupPanelTest, StartLaunchesTheDialogsGameWithTheTypedNamesAndCloses) {
    struct Case {
        QString white;
        QString black;
    };
    // The second case shows that names are taken exactly as typed: an empty name and a single
    // space are neither trimmed nor replaced by the default name.
    const Case cases[] = {{QStringLiteral("Alice"), QStringLiteral("Bob")}, {QString(), QStringLiteral(" ")}};
    for (const Case& c : cases) {
        const auto game = controller().generateDefaultGameController();
        ShownPanel shown(*game, true);
        GameSetupPanel& p = *shown;
        // Remembered before Start to show that the controller then plays this very object and not
        // another copy of it.
        GameController* dialogGame = p.getCurrentGameController();
        // Black must be human before the name is typed, since an engine's name field is disabled.
        // It also means that the launch starts no search.
        click(p.getBlackHumanButton());
        retype(p.getWhiteNameField(), c.white);
        retype(p.getBlackNameField(), c.black);
        click(p.getStartButton());
        EXPECT_EQ(controller().getCurrentGameController(), dialogGame);
        EXPECT_EQ(controller().getCurrentGameController()->getPlayerWhite()->getPlayerName(),
                  c.white.toStdString());
        EXPECT_EQ(controller().getCurrentGameController()->getPlayerBlack()->getPlayerName(),
                  c.black.toStdString());
        // For the second case the header is just the separator with one more space at its end.
        EXPECT_EQ(controller().getGameHeader(), c.white.toStdString() + "   -   " + c.black.toStdString());
        EXPECT_FALSE(shown.isShown());
    }
}

TEST_F(GameSetupPanelTest, CancelLeavesTheGameBeingPlayedAsItWas) {
    controller().launchNewGame(humansGame({MoveInput("d2", "d4")}));
    GameController* playing = controller().getCurrentGameController();
    const std::string fen = playing->getFEN();
    // Holds the player object itself, so the check after Cancel finds a replaced player even if
    // its name were the same.
    const auto white = playing->getPlayerWhite();
    ShownPanel shown(*playing, false);
    GameSetupPanel& p = *shown;
    // One change to each side, a new player for White and a typed name for Black, so Cancel has
    // something to discard on both.
    click(p.getWhiteEngineButton());
    retype(p.getBlackNameField(), QStringLiteral("Zed"));
    click(p.getCancelButton());
    EXPECT_FALSE(shown.isShown());
    EXPECT_EQ(controller().getCurrentGameController(), playing);
    EXPECT_EQ(playing->getPlayerWhite(), white);
    EXPECT_EQ(playing->getPlayerBlack()->getPlayerName(), "Ben");
    EXPECT_EQ(playing->getFEN(), fen);
}

TEST_F(GameSetupPanelTest, UnreadableFenIsReportedAndChangesNothing) {
    // Each text breaks a different part of the FEN, from the number of fields and the board to the
    // side to move and a counter; the last one leaves the field empty.
    const char* cases[] = {
        "rnbqkbnr/pppppppp w",                                      // too few fields
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // a rank of seven
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", // not a piece letter
        "8/8/8/8/8/8/8/8 w - - 0 1",                                // no king
        "4k3/8/8/8/8/8/8/4K3 w - - x 1",                            // a counter that is no number
        "4k3/8/8/8/8/8/8/4K3 x - - 0 1",                            // no side to move
        "",
    };
    for (const char* fen : cases) {
        const auto game = controller().generateDefaultGameController();
        ShownPanel shown(*game, true);
        GameSetupPanel& p = *shown;
        GameController* dialogGame = p.getCurrentGameController();
        const auto shownBefore = p.getBoardPanel().getCurrentBoard()->getBoardArray();
        // Two collectors: this one must hold exactly the panel's own error, while the wider one
        // shows whether the exception got past the panel to the general handler.
        ScopedLogCollector panelLog(PANEL_LOGGER);
        ScopedLogCollector allLog("pelworth");

        retype(p.getFenField(), QString::fromLatin1(fen));
        QString message;
        // Created before the click because the click blocks while the message box is open; the
        // driver's timer fires inside the box's own event loop.
        ModalDriver driver([&message](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
            }
            // Closes whatever modal came up, so the click can return. If it was not a message box,
            // message stays empty and the prefix check fails.
            modal->close();
        });
        click(p.getFenButton());
        ASSERT_EQ(driver.seen(), 1) << fen;
        EXPECT_TRUE(message.startsWith(QStringLiteral("Invalid FEN")))
            << fen << ": " << message.toStdString();
        // The conversion to std::string makes this a comparison of texts; two char pointers would
        // be compared by address.
        if (std::string(fen) == "8/8/8/8/8/8/8/8 w - - 0 1") {
            // The side named in words, not as an owner code.
            EXPECT_EQ(message.toStdString(),
                      "Invalid FEN: position '8/8/8/8/8/8/8/8': no white king on the board");
        }
        // The whole list is compared, so a second error or a different wording fails too.
        EXPECT_EQ(panelLog->messages(Level::SEVERE), std::vector<std::string>{"GameControler exception"})
            << fen;
        for (const std::string& line : allLog->messages(Level::SEVERE)) {
            EXPECT_NE(line, "Uncaught Exception catched!") << fen;
        }
        EXPECT_EQ(p.getCurrentGameController(), dialogGame) << fen;
        EXPECT_EQ(p.getBoardPanel().getCurrentBoard()->getBoardArray(), shownBefore) << fen;
        EXPECT_TRUE(shown.isShown());

        // "Start new game" starts the previous position.
        click(p.getBlackHumanButton());
        // The refused text is still in the FEN field at this point. Start has to take the position
        // from the dialog's game and not read the field again.
        click(p.getStartButton());
        EXPECT_EQ(controller().getCurrentGameController()->getFEN(), START_FEN) << fen;
    }
}

TEST_F(GameSetupPanelTest, FenWithBlackToMoveAndBlackAnEngineStartsTheEngineAtOnce) {
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1";
    const auto game = controller().generateDefaultGameController();
    ShownPanel shown(*game, true);
    GameSetupPanel& p = *shown;
    // Depth 1 keeps the wait for Black's answer short.
    makeQuick(p.getCurrentGameController()->getPlayerBlack());
    retype(p.getFenField(), QString::fromStdString(fen));
    click(p.getFenButton());
    // Fetched only after the FEN button, because loading a position may give the dialog another
    // controller; a pointer taken earlier could be stale.
    GameController* dialogGame = p.getCurrentGameController();
    ASSERT_NE(dialogGame, nullptr);
    EXPECT_EQ(dialogGame->getFEN(), fen);
    EXPECT_EQ(p.getBoardPanel().getCurrentBoard()->getBoardArray(),
              dialogGame->getCurrentBoard().getBoardArray());
    EXPECT_TRUE(isEngine(dialogGame->getPlayerBlack()));

    click(p.getStartButton());
    ASSERT_EQ(controller().getCurrentGameController(), dialogGame);
    // Checked straight after the click, before the event loop runs again, so the launch itself
    // must have started the search.
    EXPECT_NE(dialogGame->getCalculatingEngine(), nullptr); // the search started with the launch
    // The engine answers; White is to move then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogGame->getCurrentColorToMove() == -1; }, 60000));
    // The board reached through the game and the one the controller reports must agree after the
    // engine's move.
    EXPECT_EQ(dialogGame->getGame().getCurrentBoard().getBoardArray(),
              dialogGame->getCurrentBoard().getBoardArray());
}

TEST_F(GameSetupPanelTest, ContinueGameKeepsTheRecordAndAnEngineForTheSideToMoveStarts) {
    controller().launchNewGame(humansGame({MoveInput("e2", "e4"), MoveInput("e7", "e5")}));
    GameController* playing = controller().getCurrentGameController();
    ShownPanel shown(*playing, false);
    GameSetupPanel& p = *shown;
    click(p.getWhiteEngineButton());
    // Comes after the toggle, which creates a new engine player with the file's settings; set
    // earlier, the depth would be lost.
    makeQuick(p.getCurrentGameController()->getPlayerWhite());
    const auto dialogWhite = p.getCurrentGameController()->getPlayerWhite();
    click(p.getStartButton());
    // The game being played goes on (a new controller of its record) with the dialog's players.
    GameController* continued = controller().getCurrentGameController();
    // Unlike a new game, continuing plays neither the old controller nor merely the dialog's copy.
    // The old pointer is only compared here, as its object may be gone by now.
    ASSERT_NE(continued, playing);
    EXPECT_EQ(continued->getPlayerWhite(), dialogWhite);
    // Colour 1 is Black. After e4 and e5 White is to move, so this holds once White's engine has
    // entered the third half-move.
    EXPECT_TRUE(QTest::qWaitFor([&] { return continued->getCurrentColorToMove() == 1; }, 60000));
    const std::string pgn = continued->getPGN();
    // The text up to "2." shows both that the two earlier moves were kept and that White's new
    // move follows them in the same record.
    EXPECT_NE(pgn.find("1.e4 e5 2."), std::string::npos) << pgn;
    EXPECT_EQ(continued->getPlayerBlack()->getPlayerName(), "Ben");
}

TEST_F(GameSetupPanelTest, EngineSettingsOfASideAreEditedInTheDialogsGameOnly) {
    const auto game = controller().generateDefaultGameController();
    const std::string file =
        EngineSettings::settingsPath(controller().getSettings()->DEFAULT_ENGINE_SETTINGS);
    // Opens the file anew on each call, so the text before and after the edit can be compared in
    // full.
    const auto fileText = [&file] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string textBefore = fileText();
    ShownPanel shown(*game, true);
    GameSetupPanel& p = *shown;
    QString title;
    ModalDriver driver([&title](QWidget* modal) {
        title = modal->windowTitle();
        auto* settings = modal->findChild<EngineSettingsPanel*>();
        ASSERT_NE(settings, nullptr);
        // The click is placed near the button's left edge, 6 pixels in and 9 down, instead of at
        // the middle, where QTest would click by default.
        QTest::mouseClick(&settings->getFixedDepthButton(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 9));
        settings->getFixedDepthField().setText(QString::number(fileDepth() + 3));
        // Accepting closes the settings dialog, which lets the click that opened it return.
        QTest::mouseClick(&settings->getOkButton(), Qt::LeftButton);
    });
    click(p.getBlackSettingsButton());
    ASSERT_EQ(driver.seen(), 1);
    EXPECT_EQ(title, "Engine settings");
    // Read after the dialog has closed. The new depth must appear here only: the given game keeps
    // the file's depth, and the file keeps its text.
    const auto edited = settingsOf(p.getCurrentGameController()->getPlayerBlack());
    EXPECT_EQ(edited->GAME_MODE, EngineSettings::GAME_MODE_FIXED_DEPTH);
    EXPECT_EQ(edited->FIXED_DEPTH, fileDepth() + 3);
    EXPECT_EQ(settingsOf(game->getPlayerBlack())->FIXED_DEPTH, fileDepth());
    EXPECT_EQ(fileText(), textBefore);
}

TEST_F(GameSetupPanelTest, FailedSwitchToEngineKeepsThePlayerAndTheTogglesShowIt) {
    const auto game = controller().generateDefaultGameController();
    ShownPanel shown(*game, true);
    GameSetupPanel& p = *shown;
    click(p.getBlackHumanButton());
    retype(p.getBlackNameField(), QStringLiteral("Dora"));

    // An engine settings file that can be neither read nor written: a file stands where its folder
    // would have to be.
    const std::filesystem::path blocker = pelworth::tests::TempHome::path() / ".zandrell" / "blocker";
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the switch is tried.
    std::ofstream(blocker) << "not a folder";
    DesktopSettings settings = savedSettings;
    // The path needs "blocker" to be a folder, but it is a plain file, so the settings can be
    // neither opened nor created there.
    settings.DEFAULT_ENGINE_SETTINGS = "blocker/engine-settings.xml";
    controller().setSettings(settings);

    // Attached just before the switch, so the list holds only what the failed switch logs.
    ScopedLogCollector panelLog(PANEL_LOGGER);
    const auto black = p.getCurrentGameController()->getPlayerBlack();
    click(p.getBlackEngineButton());
    EXPECT_EQ(panelLog->messages(Level::SEVERE), std::vector<std::string>{"Settings exception"});
    EXPECT_EQ(p.getCurrentGameController()->getPlayerBlack(), black);
    // Pressing a checkable button normally checks it at once, so after the failure the panel has
    // to set the toggles back to the player that is really there.
    EXPECT_TRUE(p.getBlackHumanButton().isChecked());
    EXPECT_FALSE(p.getBlackEngineButton().isChecked());
    EXPECT_TRUE(p.getBlackNameField().isEnabled());
    EXPECT_FALSE(p.getBlackSettingsButton().isEnabled());
    // Takes the plain file out of the shared temporary home again; the settings that name it are
    // put back by TearDown.
    std::filesystem::remove(blocker);
}

} // namespace
