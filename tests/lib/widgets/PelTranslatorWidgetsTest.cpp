/*
 * Checks the translator side of the widget classes one at a time: their default keys and flags,
 * where a translated text ends up, and what the walk makes of keys and flags. A table holds one
 * row per class with a factory and a way to read the visible text, and the tests loop over it,
 * reaching the shared interface by a dynamic cast. The walk tests use a fixture whose SetUp
 * initialises the controller, since the lookups need it. The tabbed pane and the toggle button
 * also have tests of their own.
 */
#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QToolTip>
#include <functional>
#include <memory>
#include <string>

#include "lib/controller/PelController.h"
#include "lib/controller/WorkingFolder.h"
#include "lib/logging/Logger.h"
#include "lib/widgets/PelButton.h"
#include "lib/widgets/PelLabel.h"
#include "lib/widgets/PelMenu.h"
#include "lib/widgets/PelMenuBar.h"
#include "lib/widgets/PelMenuItem.h"
#include "lib/widgets/PelRadioButton.h"
#include "lib/widgets/PelTabbedPane.h"
#include "lib/widgets/PelToggleButton.h"
#include "lib/widgets/PelTranslationTools.h"
#include "lib/widgets/QuietSettings.h"

using namespace pelworth::lib::widgets;
using pelworth::lib::controller::PelController;
using pelworth::lib::logging::Logger;
using pelworth::tests::QuietSettings;
using pelworth::tests::WorkingFolder;

namespace {

struct Widget {
    // Appears in failure messages, but also picks out the PelMenuBar row in the tests, so that
    // spelling must stay.
    const char* name;
    // Makes a new object on each call, which the caller owns. The type is QObject because a menu
    // item is a QAction and not a widget.
    std::function<QObject*()> make;
    // The flag a new widget is expected to start with.
    bool textTranslate;
    // How the widget shows its text, read through the toolkit (null: nothing visible).
    std::function<QString(QObject*)> visibleText;
};

// A further translator class is covered by the loops once it has a row here. The casts in a row
// fit only objects from that row's own factory. The menu bar and the tabbed pane have no reader,
// as neither shows the text.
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
        // Stops the test here, since the checks below would use the null pointer.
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
        // Set directly, without a walk, so the translate flags play no part.
        t->setTextTranslation("Neues Spiel");
        if (std::string(w.name) == "PelMenuBar") {
            EXPECT_EQ(t->getTextTranslation(), "");
            // Needs its own check, because a null QString also compares equal to "". The bar drops
            // the text and answers with an empty string, not a null one.
            EXPECT_FALSE(t->getTextTranslation().isNull());
        } else {
            EXPECT_EQ(t->getTextTranslation(), "Neues Spiel") << w.name;
        }
        if (w.visibleText) {
            EXPECT_EQ(w.visibleText(object.get()), "Neues Spiel") << w.name;
        }
        // Tool tips are kept by every class in the table, the menu bar included.
        t->setToolTipTranslation("Hilfe");
        EXPECT_EQ(t->getToolTipTranslation(), "Hilfe") << w.name;
    }
}

TEST(PelTranslatorWidgetsTest, TabbedPaneKeepsItsTextOutOfSight) {
    PelTabbedPane pane;
    pane.addTab(new QWidget, "About");
    // The text can be read back through the translator, but must not turn up in the places checked
    // below: tab caption, window title and object name.
    pane.setTextTranslation("Tabs");
    EXPECT_EQ(pane.getTextTranslation(), "Tabs");
    EXPECT_EQ(pane.tabText(0), "About");
    EXPECT_EQ(pane.windowTitle(), "");
    EXPECT_EQ(pane.objectName(), "");
}

namespace {

// The translation walk over single widgets, with the real controller over the built-in table.
class PelTranslatorWidgetsWalkTest : public ::testing::Test {
protected:
    void SetUp() override { controller.initController(settings); }
    void TearDown() override { Logger::resetAll(); }

    WorkingFolder cwd; // no translations in the working folder: the built-in table answers
    QuietSettings settings;
    PelController controller;
};

// The tool tip as the toolkit shows it.
QString toolkitToolTip(QObject* object) {
    // Widgets and actions each have their own toolTip with no common base for it. Whatever in the
    // table is no widget is a QAction, so the cast at the end holds.
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        return widget->toolTip();
    }
    return static_cast<QAction*>(object)->toolTip();
}

} // namespace

// Goes through 8 classes with 2 text and 2 tool tip settings, 32 cases in all. Each case makes a
// new object, so no text or key carries over from the one before.
TEST_F(PelTranslatorWidgetsWalkTest, KeysAndFlagsDecideWhatTheWalkShows) {
    for (const auto& w : widgets) {
        const bool menuBar = std::string(w.name) == "PelMenuBar";
        for (const bool textOn : {true, false}) {
            for (const bool tipOn : {true, false}) {
                SCOPED_TRACE(std::string(w.name) + (textOn ? " text" : "") + (tipOn ? " tool tip" : ""));
                std::unique_ptr<QObject> object(w.make());
                auto* t = dynamic_cast<PelTranslator*>(object.get());
                t->setTextTranslation("before");
                t->setTextTranslationKey("Menu.File");
                t->setToolTipTranslationKey("Menu.Help");
                // Overrides the class's default flag. With it on, the menu bar shows that it has
                // no text even when asked to translate one.
                t->setTextTranslate(textOn);
                t->setToolTipTranslate(tipOn);
                // The walk starts at the object itself, which for a menu item is an action and not
                // a widget.
                PelTranslationTools::translateComponents(controller, object.get());

                // The text key's translation where the widget shows its text; flag off: the text
                // stays. A menu bar shows no text either way.
                const QString text = menuBar ? "" : textOn ? "File" : "before";
                EXPECT_EQ(t->getTextTranslation(), text);
                if (w.visibleText) {
                    EXPECT_EQ(w.visibleText(object.get()), text);
                }
                // The tool tip's own key, only when its flag is on.
                if (tipOn) {
                    EXPECT_EQ(t->getToolTipTranslation(), "Help");
                    EXPECT_EQ(toolkitToolTip(object.get()), "Help");
                } else {
                    // QAction::toolTip falls back to the action's text, "File" or "before" at this
                    // point. The translator must still report that no tool tip was set.
                    EXPECT_TRUE(t->getToolTipTranslation().isNull());
                }

                // A key changed afterwards is the one the next walk looks up.
                t->setTextTranslationKey("Menu.Game");
                // This was the text's key in the first walk. A walk that mixed up the two keys, or
                // kept an old one, would give a different word.
                t->setToolTipTranslationKey("Menu.File");
                PelTranslationTools::translateComponents(controller, object.get());
                EXPECT_EQ(t->getTextTranslation(), menuBar ? "" : textOn ? "Game" : "before");
                EXPECT_EQ(t->getToolTipTranslation(), tipOn ? QString("File") : QString());
            }
        }
    }
}

// Each click flips the checked state, so the first leaves the button down and the second brings it
// up again.
TEST(PelTranslatorWidgetsTest, ToggleButtonStaysDownWhenPressed) {
    PelToggleButton button;
    EXPECT_TRUE(button.isCheckable());
    button.click();
    EXPECT_TRUE(button.isChecked());
    button.click();
    EXPECT_FALSE(button.isChecked());
}
