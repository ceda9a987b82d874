// The engine frame: the text of a result (statistics, then one move line per root move, the score
// forms included), what an absent result leaves, the message and the button state, and the frame's
// parts and texts once translated.

#include <QSize>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "lib/widgets/PelBorderLayout.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/clients/desktop/gui/engine/EngineFrame.h"
#include "zandrell/game/GameControllerResult.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/move/MoveTools.h"

namespace {

using pelworth::tests::desktop::initDesktopController;
using pelworth::zandrell::clients::desktop::gui::engine::EngineFrame;
using pelworth::zandrell::game::GameControllerResult;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::game::Game;
using pelworth::zandrell::game::move::Move;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::move::MoveTools;

// A root move from the starting position with a score (none: unscored).
Move rootMove(const char* from, const char* to, std::optional<int> score) {
    MoveInput input(from, to);
    if (score) {
        // Score and score depth are set together or not at all, and a move without them prints no
        // score text.
        input.setScore(*score);
        input.setScoreDepth(3);
    }
    // The board and the colour are fixed, so callers can only pass White's first moves. The board
    // also supplies the piece: g1 to f3 comes out as "Nf3".
    return MoveTools::alterMove(input, Board(), Game::COLOR_WHITE);
}

GameControllerResult result(std::vector<Move> moves, std::string stats) {
    // The first move is copied before the vector is moved away, as the order matters here. The
    // vector must not be empty, because front() has no element to give then.
    Move selected = moves.front();
    return GameControllerResult(selected, std::move(moves), std::move(stats));
}

TEST(EngineFrameTest, ResultTextIsTheStatisticsThenOneMoveLinePerRootMoveInTheResultsOrder) {
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::string stats;
        std::string expected;
    };
    // Each move is padded to six characters, so "e4" gets four spaces and "Nf3" three. Scores of
    // 35 and -120 print as numbers, while 99990 becomes "Mate in 9" and -99998 becomes "Mates".
    // Lines keep the order of the vector and are not sorted by score. One line break is added
    // after the statistics, which gives a blank line when they already end in one.
    const std::vector<Case> cases = {
        {"scores, mate distance and mates, best first",
         {rootMove("e2", "e4", 35), rootMove("g1", "f3", 99990), rootMove("d2", "d4", -99998),
          rootMove("a2", "a3", -120)},
         "Search depth: 3\nPositions evaluated: 10 (5 P/S) \n",
         "Search depth: 3\nPositions evaluated: 10 (5 P/S) \n\n"
         "e4    Score: 35\nNf3   Mate in 9\nd4    Mates\na3    Score: -120\n"},
        {"an unscored move shows its six characters alone",
         {rootMove("b1", "c3", std::nullopt)},
         "Search depth: 0\n",
         "Search depth: 0\n\nNc3   \n"},
        {"no statistics text still gives the line break",
         {rootMove("h2", "h4", 0)},
         "",
         "\nh4    Score: 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameControllerResult r = result(c.moves, c.stats);
        // The text is checked twice, from the static function and from a fresh frame, so no text
        // of an earlier case can hide a frame that shows nothing.
        EXPECT_EQ(EngineFrame::engineStatsText(r).toStdString(), c.expected);
        EngineFrame frame;
        frame.setEngineStats(r);
        EXPECT_EQ(frame.getEngineStats()->text().toStdString(), c.expected);
    }
}

TEST(EngineFrameTest, EachReportReplacesTheTextAndAnAbsentResultLeavesIt) {
    EngineFrame frame;
    frame.setEngineMessage("Thinking ....");
    EXPECT_EQ(frame.getEngineStats()->text(), "Thinking ....");
    frame.setEngineStats(result({rootMove("e2", "e4", 10)}, "depth 1\n"));
    // A second result must replace the first: the expected text has no trace of "depth 1" or e4.
    frame.setEngineStats(result({rootMove("d2", "d4", 20)}, "depth 2\n"));
    EXPECT_EQ(frame.getEngineStats()->text().toStdString(), "depth 2\n\nd4    Score: 20\n");
    // An absent result is not an empty one: the last report stays readable until a new result or
    // message comes.
    frame.setEngineStats(std::nullopt);
    EXPECT_EQ(frame.getEngineStats()->text().toStdString(), "depth 2\n\nd4    Score: 20\n");
    frame.setEngineMessage("Awaiting human move");
    EXPECT_EQ(frame.getEngineStats()->text(), "Awaiting human move");
    // Read-only stops typing by the user but not the texts set by the program above.
    EXPECT_TRUE(frame.getEngineStats()->isReadOnly());
}

TEST(EngineFrameTest, ButtonStartsDisabledAndFollowsSetComputing) {
    EngineFrame frame;
    // Nothing has called setComputing() yet, so this is the state the constructor leaves.
    EXPECT_FALSE(frame.getMoveNowButton()->isEnabled());
    frame.setComputing(true);
    EXPECT_TRUE(frame.getMoveNowButton()->isEnabled());
    frame.setComputing(false);
    EXPECT_FALSE(frame.getMoveNowButton()->isEnabled());
}

TEST(EngineFrameTest, PartsSizesAndTextsBeforeAndAfterTheTranslation) {
    auto& controller = initDesktopController();
    EngineFrame frame;
    EXPECT_EQ(frame.size(), QSize(EngineFrame::FRAME_WIDTH, EngineFrame::FRAME_HEIGHT));
    // This is the built-in text, which stays until translateComponents() replaces it by way of the
    // key checked next.
    EXPECT_EQ(frame.getMoveNowButton()->text(), "Abort Engine");
    EXPECT_EQ(frame.getMoveNowButton()->getTextTranslationKey(), "Engine.MoveNow");
    EXPECT_EQ(frame.getTextTranslationKey(), "Engine.Title");
    // The button sits in the top panel, above the text.
    auto* layout = frame.getBorderLayout();
    EXPECT_EQ(layout->widgetAt(pelworth::lib::widgets::PelBorderLayout::Center), frame.getEngineStats());
    QWidget* top = layout->widgetAt(pelworth::lib::widgets::PelBorderLayout::North);
    ASSERT_NE(top, nullptr);
    // The button is a child of the top panel and not of the frame itself, so the layout places it
    // only through that panel.
    EXPECT_EQ(frame.getMoveNowButton()->parentWidget(), top);
    EXPECT_EQ(top->sizeHint(), QSize(EngineFrame::TEXT_WIDTH, EngineFrame::TOP_HEIGHT));

    // Only the frame is passed, yet the button's text changes too, so the translation has to reach
    // widgets nested inside the top panel as well as the frame's own title.
    controller.translateComponents(&frame);
    EXPECT_EQ(frame.getMoveNowButton()->text(), "Move now!");
    EXPECT_EQ(frame.windowTitle(), "Engine");
}

} // namespace
