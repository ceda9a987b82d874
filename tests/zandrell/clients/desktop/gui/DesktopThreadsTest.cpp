// The main window while engine threads run (built for the thread checks): a game between two
// engines played to its end through the window, and a long search that is cut short, taken back,
// and replaced by a new game while it runs.

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "zandrell/clients/desktop/gui/DesktopTestSupport.h"
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"

namespace {

using namespace pelworth::tests::desktop;
using pelworth::zandrell::clients::desktop::gui::gamesetup::GameSetupPanel;
using pelworth::zandrell::game::GameController;

using DesktopThreadsTest = DesktopFixture;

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

} // namespace
