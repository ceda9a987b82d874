// The desktop driven as a user drives it, in a real (offscreen) window started by
// DesktopController::init: a move by two clicks answered by the engine, "Move now!" cutting a long
// search short, take-back, a new game set up in the dialog with both sides engines playing to the
// end, save, load, the about dialog and quit. Then the same window with a new game, a load and a
// take-back during a search: the search is stopped and nothing of it reaches the window or the
// game.

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lib/logging/Level.h"
#include "support/TestFiles.h"
#include "zandrell/clients/desktop/gui/DesktopTestSupport.h"
#include "zandrell/clients/desktop/gui/about/AboutPanel.h"
#include "zandrell/clients/desktop/gui/gamesetup/GameSetupPanel.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/player/PlayerEngine.h"

namespace {

using namespace pelworth::tests::desktop;
using pelworth::lib::logging::Level;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::zandrell::clients::desktop::gui::gamesetup::GameSetupPanel;
using pelworth::zandrell::game::player::PlayerEngine;

constexpr const char* CONTROLLER_LOGGER = "pelworth.zandrell.clients.desktop.controller.DesktopController";

// The game-end announcements, by state.
const std::map<int, QString> RESULT_TEXTS = {
    {10, "1-0 {White mates}"},
    {11, "0-1 {Black mates}"},
    {20, "1/2-1/2 {Draw by Stale Mate}"},
    {22, "1/2-1/2 {Draw by position repetition 3}"},
    {23, "1/2-1/2 {Draw by repetition 50}"},
};

// Acts on the setup dialog that opens next: the action gets its panel (the action presses a button
// that closes the dialog). Returns the driver, which must live until the dialog has closed.
std::unique_ptr<ModalDriver> onSetupDialog(std::function<void(GameSetupPanel&)> action) {
    return std::make_unique<ModalDriver>([action](QWidget* modal) {
        auto* panel = modal->findChild<GameSetupPanel*>();
        if (panel == nullptr) {
            ADD_FAILURE() << "no setup dialog";
            modal->close();
            return;
        }
        action(*panel);
    });
}

// The engine player's settings of a side in the setup dialog's game.
PlayerEngine& enginePlayer(GameSetupPanel& panel, bool white) {
    auto player = white ? panel.getCurrentGameController()->getPlayerWhite()
                        : panel.getCurrentGameController()->getPlayerBlack();
    auto* engine = dynamic_cast<PlayerEngine*>(player.get());
    EXPECT_NE(engine, nullptr);
    return *engine;
}

using DesktopEndToEndTest = DesktopFixture;

TEST_F(DesktopEndToEndTest, AUserPlaysSetsUpSavesLoadsAndQuits) {
    ScriptedDesktop& w = *window();
    ASSERT_TRUE(boardPanel()->isAcceptMoveEntry());

    // 1. e4 by two clicks; the engine answers at depth 2.
    playByClicks("e2", "e4");
    ASSERT_TRUE(waitUntil([] { return plies() == 2 && humanToMove(); }));
    EXPECT_EQ(w.thinkingTexts, (std::vector<QString>{"Thinking ...."}));
    ASSERT_EQ(w.depthTexts.size(), 2u);
    for (const QString& text : w.depthTexts) {
        EXPECT_TRUE(text.startsWith("Search depth: ")) << text.toStdString();
        EXPECT_TRUE(text.contains("Score: ")) << text.toStdString();
    }
    EXPECT_TRUE(engineText().startsWith("Search depth: 2"));
    EXPECT_TRUE(historyText().contains("1.e4 ")) << historyText().toStdString();
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_FALSE(moveNowEnabled());
    // The engine's move is outlined on the new position.
    const auto last = game().getLastMove();
    EXPECT_EQ(boardPanel()->getBoardFrom(), last.getFrom());
    EXPECT_EQ(boardPanel()->getBoardTo(), last.getTo());
    EXPECT_EQ(boardPanel()->getCurrentBoard()->getBoardArray(), game().getCurrentBoard().getBoardArray());

    // Game > Settings: the same game continues with a black engine that would search to depth 40.
    {
        auto driver = onSetupDialog([](GameSetupPanel& panel) {
            EXPECT_FALSE(panel.getFenButton().isEnabled());
            enginePlayer(panel, false).getEngineSettings()->FIXED_DEPTH = 40;
            QTest::mouseClick(&panel.getStartButton(), Qt::LeftButton);
        });
        w.getMenuItemGameSettings()->trigger();
        ASSERT_EQ(driver->seen(), 1);
    }
    ASSERT_EQ(plies(), 2u);
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());

    // "Move now!" during that search: it answers with what it has.
    const std::size_t depthsBefore = w.depthTexts.size();
    playByClicks("g1", "f3");
    ASSERT_TRUE(waitUntil([&] { return w.depthTexts.size() >= depthsBefore + 2; }));
    EXPECT_TRUE(moveNowEnabled());
    EXPECT_FALSE(boardPanel()->isAcceptMoveEntry());
    QTest::mouseClick(w.getEngineFrame()->getMoveNowButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return plies() == 4 && humanToMove(); }));
    EXPECT_FALSE(moveNowEnabled());
    EXPECT_TRUE(historyText().contains("2.Nf3 ")) << historyText().toStdString();

    // Take back twice: White is to move again after 1. e4 and Black's answer.
    w.getMenuItemGameTakeBack()->trigger();
    w.getMenuItemGameTakeBack()->trigger();
    EXPECT_EQ(plies(), 2u);
    EXPECT_EQ(engineText(), "Awaiting human move");
    EXPECT_FALSE(historyText().contains("2.Nf3"));
    EXPECT_EQ(boardPanel()->getCurrentBoard()->getBoardArray(), game().getCurrentBoard().getBoardArray());
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());

    // File > New Game: both sides engines from a king and queen against king, played to the end.
    {
        auto driver = onSetupDialog([](GameSetupPanel& panel) {
            QTest::mouseClick(&panel.getWhiteEngineButton(), Qt::LeftButton);
            panel.getFenField().setText("4k3/8/8/8/8/8/8/4K2Q w - - 0 1");
            QTest::mouseClick(&panel.getFenButton(), Qt::LeftButton);
            EXPECT_NE(enginePlayer(panel, true).getEngineSettings(), nullptr);
            QTest::mouseClick(&panel.getStartButton(), Qt::LeftButton);
        });
        w.getMenuItemFileNewGame()->trigger();
        ASSERT_EQ(driver->seen(), 1);
    }
    ASSERT_TRUE(waitUntil([&] { return !w.messages.empty() && engineIdle(); }));
    const int state = game().getCurrentGameState().getState();
    ASSERT_TRUE(RESULT_TEXTS.count(state)) << state;
    EXPECT_EQ(w.messages, (std::vector<QString>{RESULT_TEXTS.at(state)}));
    EXPECT_GT(plies(), 0u);
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_TRUE(historyText().contains("[FEN \"4k3/8/8/8/8/8/8/4K2Q w - - 0 1\"]"))
        << historyText().toStdString();
    EXPECT_EQ(w.getBoardFrame()->windowTitle(), "Zandrell Engine 3   -   Zandrell Engine 3");
    const std::string finalFen = game().getFEN();
    const std::size_t finalPlies = plies();

    // File > Save.
    const std::filesystem::path file = TempHome::makeFolder("games") / "engines.pgn";
    w.messages.clear();
    w.filesToSave.push_back(QString::fromStdString(file.string()));
    w.getMenuItemFileSave()->trigger();
    EXPECT_EQ(w.messages, (std::vector<QString>{"Game saved."}));
    EXPECT_EQ(readAll(file), controller().getPGN());

    // A fresh default game, then File > Load brings the saved game back.
    {
        auto driver = onSetupDialog([](GameSetupPanel& panel) {
            EXPECT_TRUE(panel.getFenButton().isEnabled());
            QTest::mouseClick(&panel.getStartButton(), Qt::LeftButton);
        });
        w.getMenuItemFileNewGame()->trigger();
        ASSERT_EQ(driver->seen(), 1);
    }
    ASSERT_EQ(plies(), 0u);
    w.messages.clear();
    w.filesToOpen.push_back(QString::fromStdString(file.string()));
    w.getMenuItemFileLoad()->trigger();
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(plies(), finalPlies);
    EXPECT_EQ(game().getFEN(), finalFen);
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_EQ(engineText(), "Awaiting human move");
    EXPECT_EQ(boardPanel()->getCurrentBoard()->getBoardArray(), game().getCurrentBoard().getBoardArray());
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());

    // Help > About.
    {
        QString title;
        auto driver = std::make_unique<ModalDriver>([&](QWidget* modal) {
            title = modal->windowTitle();
            EXPECT_NE(modal->findChild<pelworth::zandrell::clients::desktop::gui::about::AboutPanel*>(),
                      nullptr);
            qobject_cast<QDialog*>(modal)->reject();
        });
        w.getMenuItemHelpAbout()->trigger();
        EXPECT_EQ(title, "About");
    }

    // File > Quit.
    ScopedLogCollector log(CONTROLLER_LOGGER);
    w.getMenuItemFileQuit()->trigger();
    EXPECT_EQ(exitStatuses, (std::vector<int>{0}));
    EXPECT_EQ(log->messages(Level::INFO), (std::vector<std::string>{"Shutdown Zandrell."}));
}

// A human move starts a search to depth 40 (which only a stop ends); the action comes once the
// search has reported a depth. Returns the engine of that search.
class SearchInterruptionTest : public DesktopFixture {
protected:
    void SetUp() override { start(false, true, 40); }

    std::shared_ptr<pelworth::zandrell::engines::Engine> startLongSearch() {
        playByClicks("e2", "e4");
        EXPECT_TRUE(waitUntil([] { return !window()->depthTexts.empty(); }));
        auto engine = game().getCalculatingEngine();
        EXPECT_NE(engine, nullptr);
        EXPECT_TRUE(moveNowEnabled());
        return engine;
    }

    // The stopped search has ended and whatever it posted has run.
    static void waitForStop(const std::shared_ptr<pelworth::zandrell::engines::Engine>& engine) {
        ASSERT_TRUE(waitUntil([&] { return engine->isFinished() && controller().pendingTasks() == 0; }));
        QTest::qWait(20);
    }
};

TEST_F(SearchInterruptionTest, TakeBackDuringASearchStopsItAndItsMoveIsNeverEntered) {
    auto engine = startLongSearch();
    window()->getMenuItemGameTakeBack()->trigger();
    EXPECT_FALSE(engine->isRunning());
    waitForStop(engine);
    EXPECT_EQ(plies(), 0u);
    EXPECT_EQ(window()->finishedReports, 0);
    EXPECT_EQ(engineText(), "Awaiting human move");
    EXPECT_EQ(historyText().toStdString(), controller().getPGN());
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());
    EXPECT_FALSE(moveNowEnabled());
    EXPECT_EQ(boardPanel()->getCurrentBoard()->getBoardArray(), game().getCurrentBoard().getBoardArray());
}

TEST_F(SearchInterruptionTest, NewGameDuringASearchStopsItAndNothingOfItReachesTheNewGame) {
    auto engine = startLongSearch();
    auto driver = onSetupDialog(
        [](GameSetupPanel& panel) { QTest::mouseClick(&panel.getStartButton(), Qt::LeftButton); });
    window()->getMenuItemFileNewGame()->trigger();
    ASSERT_EQ(driver->seen(), 1);
    EXPECT_FALSE(engine->isRunning());
    const std::size_t depthReports = window()->depthTexts.size();
    const QString text = engineText();
    waitForStop(engine);
    EXPECT_EQ(plies(), 0u);
    EXPECT_EQ(game().getCalculatingEngine(), nullptr);
    EXPECT_EQ(window()->finishedReports, 0);
    EXPECT_EQ(window()->depthTexts.size(), depthReports);
    EXPECT_EQ(engineText(), text);
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());
    EXPECT_EQ(boardPanel()->getCurrentBoard()->getBoardArray(), game().getCurrentBoard().getBoardArray());
}

TEST_F(SearchInterruptionTest, LoadDuringASearchStopsItAndTheLoadedGameStays) {
    const std::filesystem::path file = TempHome::makeFolder("load") / "d4.pgn";
    std::ofstream(file) << "[Event \"t\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n1. d4 d5 *\n";
    auto engine = startLongSearch();
    window()->filesToOpen.push_back(QString::fromStdString(file.string()));
    window()->getMenuItemFileLoad()->trigger();
    EXPECT_FALSE(engine->isRunning());
    waitForStop(engine);
    EXPECT_TRUE(window()->messages.empty());
    EXPECT_EQ(plies(), 2u);
    EXPECT_EQ(game().getLastMove().getTo(), "d5");
    EXPECT_EQ(window()->finishedReports, 0);
    EXPECT_TRUE(historyText().contains("1.d4 d5")) << historyText().toStdString();
    EXPECT_EQ(engineText(), "Awaiting human move");
    EXPECT_TRUE(boardPanel()->isAcceptMoveEntry());
    EXPECT_FALSE(moveNowEnabled());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(SearchInterruptionTest, TheWindowRedrawsAndTakesReportsWhileTheEngineSearches) {
    auto engine = startLongSearch();
    PaintCounter counter;
    boardPanel()->installEventFilter(&counter);
    const std::size_t reports = window()->depthTexts.size();
    // The search runs on its own thread: the GUI thread keeps painting and showing depth reports.
    for (int i = 0; i < 3; ++i) {
        const int paints = counter.paints;
        boardPanel()->update();
        ASSERT_TRUE(waitUntil([&] { return counter.paints > paints; }));
    }
    ASSERT_TRUE(waitUntil([&] { return window()->depthTexts.size() > reports; }));
    EXPECT_FALSE(engine->isFinished());
    EXPECT_TRUE(engine->isRunning());
    EXPECT_TRUE(engineText().startsWith("Search depth: "));
    boardPanel()->removeEventFilter(&counter);
    QTest::mouseClick(window()->getEngineFrame()->getMoveNowButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return plies() == 2 && humanToMove(); }));
}

} // namespace
