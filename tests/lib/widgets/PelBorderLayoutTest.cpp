// The border layout: where each of the five places goes, the preferred size of the whole, and
// replacing a widget.

#include <gtest/gtest.h>

#include <QWidget>

#include "lib/widgets/PelBorderLayout.h"
#include "lib/widgets/PelPanel.h"

using pelworth::lib::widgets::PelBorderLayout;
using pelworth::lib::widgets::PelPanel;

namespace {

// The panel starts without a parent; adding it to a layout installed on a host makes the host its
// parent, and the host then deletes it.
PelPanel* panelOf(int width, int height) {
    auto* panel = new PelPanel;
    panel->setPreferredSize(QSize(width, height));
    return panel;
}

} // namespace

TEST(PelBorderLayoutTest, FivePlacesShareTheArea) {
    QWidget host;
    auto* layout = new PelBorderLayout(&host);
    PelPanel* north = panelOf(50, 20);
    PelPanel* south = panelOf(70, 30);
    PelPanel* west = panelOf(40, 10);
    PelPanel* east = panelOf(25, 10);
    PelPanel* center = panelOf(100, 100);
    layout->addWidget(north, PelBorderLayout::North);
    layout->addWidget(south, PelBorderLayout::South);
    layout->addWidget(west, PelBorderLayout::West);
    layout->addWidget(east, PelBorderLayout::East);
    layout->addWidget(center);
    EXPECT_EQ(layout->count(), 5);
    // Widest row: West + Center + East; heights stacked: North + the middle row + South.
    EXPECT_EQ(layout->sizeHint(), QSize(165, 150));

    // North and South take the full width at their preferred heights, leaving 200 - 20 - 30 = 150
    // for the middle row. There West and East keep their preferred widths, and Center gets the
    // remaining 300 - 40 - 25 = 235.
    layout->setGeometry(QRect(0, 0, 300, 200));
    EXPECT_EQ(north->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(south->geometry(), QRect(0, 170, 300, 30));
    EXPECT_EQ(west->geometry(), QRect(0, 20, 40, 150));
    EXPECT_EQ(east->geometry(), QRect(275, 20, 25, 150));
    EXPECT_EQ(center->geometry(), QRect(40, 20, 235, 150));
    EXPECT_EQ(north->parentWidget(), &host);
}

TEST(PelBorderLayoutTest, AnEmptyOrPartlyFilledLayout) {
    QWidget host;
    auto* layout = new PelBorderLayout(&host);
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(layout->sizeHint(), QSize(0, 0));
    // An index without an item gives null instead of failing, which is how Qt code that walks a
    // layout finds its end.
    EXPECT_EQ(layout->itemAt(0), nullptr);
    EXPECT_EQ(layout->takeAt(0), nullptr);

    PelPanel* top = panelOf(300, 46);
    PelPanel* text = panelOf(300, 360);
    // Center is added before North on purpose: the item order checked below follows the places,
    // not the order of adding.
    layout->addWidget(text);
    layout->addWidget(top, PelBorderLayout::North);
    EXPECT_EQ(layout->sizeHint(), QSize(300, 406));
    // Only Center absorbs the missing height: North keeps its 46, so Center gets 385 - 46 = 339
    // instead of its preferred 360.
    layout->setGeometry(QRect(0, 0, 302, 385));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 302, 46));
    EXPECT_EQ(text->geometry(), QRect(0, 46, 302, 339));
    // Items in the order North, South, East, West, Center.
    EXPECT_EQ(layout->itemAt(0)->widget(), top);
    EXPECT_EQ(layout->itemAt(1)->widget(), text);
}

TEST(PelBorderLayoutTest, AddingToATakenPlaceReplacesItsWidget) {
    QWidget host;
    auto* layout = new PelBorderLayout(&host);
    PelPanel* first = panelOf(10, 10);
    PelPanel* second = panelOf(20, 20);
    layout->addWidget(first);
    layout->addWidget(second, PelBorderLayout::Center);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->widgetAt(PelBorderLayout::Center), second);
    QLayoutItem* item = layout->takeAt(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->widget(), second);
    // takeAt() hands the item to the caller. Deleting it frees only the layout item; the panel
    // stays a child of the host.
    delete item;
    EXPECT_EQ(layout->widgetAt(PelBorderLayout::Center), nullptr);
    EXPECT_EQ(layout->count(), 0);
}
