#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QToolTip>
#include <functional>
#include <memory>

#include "lib/widgets/PelButton.h"
#include "lib/widgets/PelLabel.h"
#include "lib/widgets/PelMenu.h"
#include "lib/widgets/PelMenuBar.h"
#include "lib/widgets/PelMenuItem.h"
#include "lib/widgets/PelRadioButton.h"
#include "lib/widgets/PelTabbedPane.h"
#include "lib/widgets/PelToggleButton.h"

using namespace pelworth::lib::widgets;

namespace {

struct Widget {
    const char* name;
    std::function<QObject*()> make;
    bool textTranslate;
    // How the widget shows its text, read through the toolkit (null: nothing visible).
    std::function<QString(QObject*)> visibleText;
};

const Widget widgets[] = {
    {"PelLabel", [] { return new PelLabel; }, true,
     [](QObject* o) { return static_cast<QLabel*>(o)->text(); }},
    {"PelButton", [] { return new PelButton; }, true,
     [](QObject* o) { return static_cast<QPushButton*>(o)->text(); }},
    {"PelToggleButton", [] { return new PelToggleButton; }, true,
     [](QObject* o) { return static_cast<QPushButton*>(o)->text(); }},
    {"PelRadioButton", [] { return new PelRadioButton; }, true,
     [](QObject* o) { return static_cast<QRadioButton*>(o)->text(); }},
    {"PelMenu", [] { return new PelMenu; }, true, [](QObject* o) { return static_cast<QMenu*>(o)->title(); }},
    {"PelMenuItem", [] { return new PelMenuItem; }, true,
     [](QObject* o) { return static_cast<QAction*>(o)->text(); }},
    {"PelMenuBar", [] { return new PelMenuBar; }, false, nullptr},
    {"PelTabbedPane", [] { return new PelTabbedPane; }, true, nullptr},
};

} // namespace

TEST(PelTranslatorWidgetsTest, NewWidgetsCarryTheUndefinedKeysAndTheirFlags) {
    for (const auto& w : widgets) {
        std::unique_ptr<QObject> object(w.make());
        auto* t = dynamic_cast<PelTranslator*>(object.get());
        ASSERT_NE(t, nullptr) << w.name;
        EXPECT_EQ(t->getTextTranslationKey(), "undefText") << w.name;
        EXPECT_EQ(t->getToolTipTranslationKey(), "undefToolTip") << w.name;
        EXPECT_EQ(t->isTextTranslate(), w.textTranslate) << w.name;
        EXPECT_FALSE(t->isToolTipTranslate()) << w.name;
        // No tool tip yet: none.
        EXPECT_TRUE(t->getToolTipTranslation().isNull()) << w.name;
    }
}

TEST(PelTranslatorWidgetsTest, TranslatedTextGoesWhereEachWidgetShowsIt) {
    for (const auto& w : widgets) {
        std::unique_ptr<QObject> object(w.make());
        auto* t = dynamic_cast<PelTranslator*>(object.get());
        t->setTextTranslation("Neues Spiel");
        if (std::string(w.name) == "PelMenuBar") {
            EXPECT_EQ(t->getTextTranslation(), "");
            EXPECT_FALSE(t->getTextTranslation().isNull());
        } else {
            EXPECT_EQ(t->getTextTranslation(), "Neues Spiel") << w.name;
        }
        if (w.visibleText) {
            EXPECT_EQ(w.visibleText(object.get()), "Neues Spiel") << w.name;
        }
        t->setToolTipTranslation("Hilfe");
        EXPECT_EQ(t->getToolTipTranslation(), "Hilfe") << w.name;
    }
}

TEST(PelTranslatorWidgetsTest, TabbedPaneKeepsItsTextOutOfSight) {
    PelTabbedPane pane;
    pane.addTab(new QWidget, "About");
    pane.setTextTranslation("Tabs");
    EXPECT_EQ(pane.getTextTranslation(), "Tabs");
    EXPECT_EQ(pane.tabText(0), "About");
    EXPECT_EQ(pane.windowTitle(), "");
    EXPECT_EQ(pane.objectName(), "");
}

TEST(PelTranslatorWidgetsTest, KeysAndFlagsAreReadBackAsSet) {
    for (const auto& w : widgets) {
        std::unique_ptr<QObject> object(w.make());
        auto* t = dynamic_cast<PelTranslator*>(object.get());
        t->setTextTranslationKey("Menu.File");
        t->setToolTipTranslationKey("Menu.Help");
        t->setTextTranslate(!w.textTranslate);
        t->setToolTipTranslate(true);
        EXPECT_EQ(t->getTextTranslationKey(), "Menu.File");
        EXPECT_EQ(t->getToolTipTranslationKey(), "Menu.Help");
        EXPECT_EQ(t->isTextTranslate(), !w.textTranslate);
        EXPECT_TRUE(t->isToolTipTranslate());
    }
}

TEST(PelTranslatorWidgetsTest, ToggleButtonStaysDownWhenPressed) {
    PelToggleButton button;
    EXPECT_TRUE(button.isCheckable());
    button.click();
    EXPECT_TRUE(button.isChecked());
    button.click();
    EXPECT_FALSE(button.isChecked());
}
