// The history frame: its size, no title even after a translation walk, and the PGN text replaced
// whole and shown from its first line.

#include <QScrollBar>
#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/clients/desktop/gui/history/HistoryFrame.h"

namespace {

using pelworth::tests::desktop::initDesktopController;
using pelworth::zandrell::clients::desktop::gui::history::HistoryFrame;

TEST(HistoryFrameTest, SizedAndUntitledAlsoAfterTheTranslationWalk) {
    HistoryFrame frame;
    EXPECT_EQ(frame.size(), QSize(HistoryFrame::FRAME_WIDTH, HistoryFrame::FRAME_HEIGHT));
    initDesktopController().translateComponents(&frame);
    EXPECT_EQ(frame.windowTitle(), "");
    EXPECT_TRUE(frame.getTextArea()->isReadOnly());
}

TEST(HistoryFrameTest, SetPgnReplacesTheWholeTextAndShowsItFromTheTop) {
    HistoryFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QString longText;
    for (int i = 1; i <= 200; ++i) {
        longText += QString("%1. e4 e5\n").arg(i);
    }
    frame.setPGN(longText);
    EXPECT_EQ(frame.getTextArea()->text(), longText);
    EXPECT_EQ(frame.getTextArea()->verticalScrollBar()->value(), 0);
    frame.setPGN("[Event \"?\"]\n\n*\n");
    EXPECT_EQ(frame.getTextArea()->text(), "[Event \"?\"]\n\n*\n");
}

} // namespace
