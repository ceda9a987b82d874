// The main window while engine threads run (built for the thread checks): a game between two
// engines played to its end through the window, a long search that is cut short, taken back,
// and replaced by a new game while it runs, and Game › Settings open while the game goes on
// behind it ("Continue game" keeps every move made meanwhile).

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/ScriptedEngineKind.h"

#include "zandrell/clients/desktop/gui/DesktopTestSupport.h"
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace {

using namespace pelworth::tests::desktop;
using pelworth::tests::EngineScript;
using pelworth::tests::registerScriptedEngine;
using pelworth::zandrell::clients::desktop::gui::gamesetup::GameSetupPanel;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::player::PlayerEngine;
using pelworth::zandrell::game::player::PlayerHuman;

class DesktopThreadsTest : public DesktopFixture {
protected:
    // The moves of the current game's PGN text (the tags left out).
    static std::string movetext() {
        const std::string pgn = controller().getPGN();
        const std::size_t blank = pgn.find("\n\n");
        return blank == std::string::npos ? pgn : pgn.substr(blank + 2);
    }

    // The SAN texts of the current game's half-moves.
    static std::vector<std::string> sanMoves() {
        std::lock_guard lock(game().getLock());
        std::vector<std::string> sans;
        for (const auto& move : game().getGame().getHistoryMoves()) {
            sans.push_back(move.getSanDescription().value_or("?"));
        }
        return sans;
    }

    // Makes the held scripted engine the default engine; its searches wait until released.
    static std::shared_ptr<EngineScript> heldDefaultEngine(const char* name) {
        auto script = registerScriptedEngine(name);
        script->hold = true;
        controller().getSettings()->DEFAULT_ENGINE_NAME = name;
        return script;
    }

    // Lets the held search go and waits until its move is in the record, its report has been handled
    // and the next search (number plies + 1) is held; for a human to move next, until the board is open.
    static bool releaseOneMove(EngineScript& script, std::size_t pliesAfter, bool engineNext) {
        script.release();
        return waitUntil([&] {
            if (plies() != pliesAfter || controller().pendingTasks() != 0) {
                return false;
            }
            return engineNext ? script.started() == static_cast<int>(pliesAfter) + 1 && script.waitUntilHeld()
                              : boardPanel()->isAcceptMoveEntry();
        });
    }

    // The setup dialog of the next modal window.
    static GameSetupPanel* setupPanel(QWidget* modal) { return modal->findChild<GameSetupPanel*>(); }

    static EngineSettings& engineSettingsOf(const GameController::PlayerPtr& player) {
        return *dynamic_cast<PlayerEngine&>(*player).getEngineSettings();
    }
};

TEST_F(DesktopThreadsTest, TwoEnginesPlayToTheEndThroughTheWindow) {
    // A king and queen against a king: the game ends within the fifty-move rule at the latest.
    controller().launchNewGame(std::make_unique<GameController>(controller().getDefaultPlayerEngine(),
                                                                controller().getDefaultPlayerEngine(),
                                                                "4k3/8/8/8/8/8/8/4K2Q w - - 0 1"));
    ASSERT_TRUE(waitUntil([] { return !window()->messages.empty() && engineIdle(); }));
    EXPECT_FALSE(game().getCurrentGameState().gameOpen());
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_GT(window()->finishedReports, 0);
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());
}

TEST_F(DesktopThreadsTest, SearchesStoppedByMoveNowTakeBackAndNewGame) {
    start(false, true, 40);
    // Move now.
    playByClicks("e2", "e4");
    ASSERT_TRUE(waitUntil([] { return !window()->depthTexts.empty(); }));
    QTest::mouseClick(window()->getEngineFrame()->getMoveNowButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return plies() == 2 && humanToMove(); }));

    // Take back during the next search.
    window()->depthTexts.clear();
    playByClicks("d2", "d4");
    ASSERT_TRUE(waitUntil([] { return !window()->depthTexts.empty(); }));
    auto engine = game().getCalculatingEngine();
    window()->getMenuItemGameTakeBack()->trigger();
    ASSERT_TRUE(waitUntil([&] { return engine->isFinished() && controller().pendingTasks() == 0; }));
    EXPECT_EQ(plies(), 2u);

    // A new game during the next search.
    window()->depthTexts.clear();
    playByClicks("g1", "f3");
    ASSERT_TRUE(waitUntil([] { return !window()->depthTexts.empty(); }));
    engine = game().getCalculatingEngine();
    ModalDriver driver([](QWidget* modal) {
        QTest::mouseClick(&modal->findChild<GameSetupPanel*>()->getStartButton(), Qt::LeftButton);
    });
    window()->getMenuItemFileNewGame()->trigger();
    ASSERT_TRUE(waitUntil([&] { return engine->isFinished() && controller().pendingTasks() == 0; }));
    EXPECT_EQ(plies(), 0u);
    EXPECT_EQ(window()->finishedReports, 1);
}

TEST_F(DesktopThreadsTest, ContinueGameBetweenEnginesKeepsEveryMovePlayedWhileTheDialogWasOpen) {
    auto script = heldDefaultEngine("test.ContinueBetweenEngines");
    controller().launchNewGame(std::make_unique<GameController>(controller().getDefaultPlayerEngine(),
                                                                controller().getDefaultPlayerEngine()));
    ASSERT_TRUE(script->waitUntilHeld());
    ASSERT_TRUE(releaseOneMove(*script, 1, true));

    std::string playedAtPress;
    std::string fenAtPress;
    std::vector<std::string> sansAtPress;
    ModalDriver driver([&](QWidget* modal) {
        GameSetupPanel* panel = setupPanel(modal);
        ASSERT_NE(panel, nullptr);
        // The engines go on playing behind the dialog: three more half-moves.
        for (std::size_t n = 2; n <= 4; ++n) {
            ASSERT_TRUE(releaseOneMove(*script, n, true)) << n;
        }
        // Black becomes a human named Zoe; White's engine gets another depth.
        QTest::mouseClick(&panel->getBlackHumanButton(), Qt::LeftButton);
        panel->getBlackNameField().setText(QStringLiteral("Zoe"));
        engineSettingsOf(panel->getCurrentGameController()->getPlayerWhite()).FIXED_DEPTH = 7;
        // Pressed while White's fifth search is still thinking.
        playedAtPress = movetext();
        fenAtPress = game().getFEN();
        sansAtPress = sanMoves();
        QTest::mouseClick(&panel->getStartButton(), Qt::LeftButton);
    });
    window()->getMenuItemGameSettings()->trigger();
    ASSERT_EQ(driver.seen(), 1);

    // The game goes on from where it stood, every move kept; the replaced game's search ends and
    // enters nothing here; White's engine starts anew with the dialog's settings.
    ASSERT_TRUE(waitUntil([&] { return script->ended() >= 5 && script->started() == 6; }));
    ASSERT_TRUE(script->waitUntilHeld());
    ASSERT_TRUE(waitUntil([] { return controller().pendingTasks() == 0; }));
    EXPECT_EQ(plies(), 4u);
    EXPECT_EQ(movetext(), playedAtPress);
    EXPECT_EQ(game().getFEN(), fenAtPress);
    EXPECT_NE(playedAtPress.find("2."), std::string::npos) << playedAtPress;
    EXPECT_EQ(controller().getGameHeader(), "Scripted Engine   -   Zoe");
    const auto searches = script->searches();
    ASSERT_EQ(searches.size(), 6u);
    EXPECT_EQ(searches[5].colorToMove, -1);
    EXPECT_EQ(searches[5].settings.FIXED_DEPTH, 7);

    // White's answer comes; then the board waits for Zoe.
    ASSERT_TRUE(releaseOneMove(*script, 5, false));
    std::vector<std::string> sans = sanMoves();
    ASSERT_EQ(sans.size(), 5u);
    sans.pop_back();
    EXPECT_EQ(sans, sansAtPress);
    EXPECT_EQ(script->started(), 6);
}

TEST_F(DesktopThreadsTest, ContinueGameAgainstAnEngineKeepsTheRepliesThatCameWhileTheDialogWasOpen) {
    auto script = heldDefaultEngine("test.ContinueAgainstHuman");
    controller().launchNewGame(std::make_unique<GameController>(controller().getDefaultPlayerHuman(),
                                                                controller().getDefaultPlayerEngine()));
    playByClicks("e2", "e4");
    ASSERT_TRUE(script->waitUntilHeld());

    std::string playedAtPress;
    ModalDriver driver([&](QWidget* modal) {
        GameSetupPanel* panel = setupPanel(modal);
        ASSERT_NE(panel, nullptr);
        // The engine's reply arrives while the dialog is open; a second move of White is entered
        // and answered too.
        ASSERT_TRUE(releaseOneMove(*script, 2, false));
        const auto legal = game().getGame().getCurrentLegalMoves();
        ASSERT_FALSE(legal.empty());
        controller().enterMove(
            pelworth::zandrell::game::move::MoveInput(legal.back().getFrom(), legal.back().getTo()));
        ASSERT_TRUE(script->waitUntilHeld());
        ASSERT_TRUE(releaseOneMove(*script, 4, false));
        // White is renamed; Black's engine gets another depth.
        panel->getWhiteNameField().setText(QStringLiteral("Ann"));
        engineSettingsOf(panel->getCurrentGameController()->getPlayerBlack()).FIXED_DEPTH = 5;
        playedAtPress = movetext();
        QTest::mouseClick(&panel->getStartButton(), Qt::LeftButton);
    });
    window()->getMenuItemGameSettings()->trigger();
    ASSERT_EQ(driver.seen(), 1);

    ASSERT_TRUE(waitUntil([] { return humanToMove(); }));
    EXPECT_EQ(plies(), 4u);
    EXPECT_EQ(movetext(), playedAtPress);
    EXPECT_EQ(playedAtPress.rfind("1.e4 ", 0), 0u) << playedAtPress;
    EXPECT_EQ(controller().getGameHeader(), "Ann   -   Scripted Engine");
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_EQ(script->started(), 2);

    // The next reply is searched with the dialog's settings.
    playByClicks("g1", "f3");
    ASSERT_TRUE(waitUntil([&] { return script->started() == 3; }));
    ASSERT_TRUE(script->waitUntilHeld());
    EXPECT_EQ(script->searches()[2].settings.FIXED_DEPTH, 5);
    ASSERT_TRUE(releaseOneMove(*script, 6, false));
}

} // namespace
