// The about panel: three tabs titled from the translations, each showing one text file of the skin,
// whole, read-only and from its first line.

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "zandrell/clients/desktop/gui/about/AboutPanel.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"

namespace {

using pelworth::lib::widgets::PelTextArea;
using pelworth::tests::desktop::initDesktopController;
using pelworth::zandrell::clients::desktop::gui::about::AboutPanel;

// The skin's file as the program shows it: its lines, each ended by a line feed.
QString skinText(const char* name) {
    QFile file(QStringLiteral("resources/gui/default/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QString text = QString::fromLocal8Bit(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
        text += QLatin1Char('\n');
    }
    return text;
}

TEST(AboutPanelTest, TabsShowCreditsChangeLogAndLicenceFromTheirFirstLines) {
    initDesktopController();
    AboutPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto& tabs = panel.getTabbedPane();
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(0), "About");
    EXPECT_EQ(tabs.tabText(1), "Changelog");
    EXPECT_EQ(tabs.tabText(2), "GPL");
    struct Case {
        int tab;
        PelTextArea* area;
        const char* file;
    };
    const Case cases[] = {{0, &panel.getAboutText(), "credits.txt"},
                          {1, &panel.getChangeLogText(), "changelog.txt"},
                          {2, &panel.getGplText(), "gpl.txt"}};
    for (const Case& c : cases) {
        tabs.setCurrentIndex(c.tab);
        EXPECT_TRUE(c.area->isVisible()) << c.file;
        EXPECT_TRUE(tabs.widget(c.tab)->isAncestorOf(c.area)) << c.file;
        const QString expected = skinText(c.file);
        EXPECT_GT(expected.size(), 20) << c.file;
        EXPECT_EQ(c.area->text(), expected) << c.file;
        EXPECT_TRUE(c.area->isReadOnly()) << c.file;
        EXPECT_EQ(c.area->lineWrapMode(), QPlainTextEdit::NoWrap) << c.file;
        EXPECT_EQ(c.area->textCursor().position(), 0) << c.file;
        EXPECT_EQ(c.area->verticalScrollBar()->value(), 0) << c.file;
        // Typing changes nothing.
        QTest::keyClicks(c.area, QStringLiteral("xyz"));
        EXPECT_EQ(c.area->text(), expected) << c.file;
    }
    // The licence is long enough to scroll.
    EXPECT_GT(panel.getGplText().verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(panel.sizeHint(), QSize(630, 403));
}

} // namespace
