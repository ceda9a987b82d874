/*
 * Runs the translation walk over a complete window and checks which texts it replaces, which it
 * leaves and how often it asks the controller. Window builds the widget tree with start texts that
 * differ from the table's, and the fixture supplies a controller that counts each lookup before
 * answering it from the built-in table. The tests call translateComponents on the root or on a
 * part of the tree and then read the widgets back. The controller must be initialised before a
 * walk, which SetUp does; TearDown resets the logging for the next test.
 */
#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "lib/controller/PelController.h"
#include "lib/controller/PelResourcesException.h"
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
using pelworth::lib::controller::PelResourcesException;
using pelworth::lib::logging::Logger;
using pelworth::tests::QuietSettings;
using pelworth::tests::WorkingFolder;

namespace {

// The real controller over the built-in table, counting the keys it is asked for.
class CountingController : public PelController {
public:
    std::string getTranslation(std::string_view key) override {
        // Counted before the lookup, so a key without an entry in the table is counted too. A new
        // key starts at 0 in the map.
        ++asked[std::string(key)];
        return PelController::getTranslation(key);
    }
    std::map<std::string, int> asked;
};

// Returns the widget with its own type, so that a member of Window can be created, given its key
// and stored in one initialiser. The last argument is just the text shown before the walk.
template <typename W> W* keyed(W* widget, const char* textKey, const char* englishDefault) {
    widget->setTextTranslationKey(textKey);
    widget->setTextTranslation(englishDefault);
    return widget;
}

// A main window as the desktop builds one: a menu bar with menus, items and a submenu (one menu
// owned by the bar, one only added to it), and panels in panels with labels and buttons.
struct Window {
    // The members are initialised in the order they are declared, and later ones take earlier ones
    // as parents: bar has to come before file, and game before takeBack and more. Moving a line
    // can hand an uninitialised pointer to a constructor.
    QWidget root;
    PelMenuBar* bar = new PelMenuBar;
    PelMenu* file = keyed(new PelMenu(bar), "Menu.File", "Datei");
    PelMenuItem* newGame = keyed(new PelMenuItem(file), "Menu.File.NewGame", "Neu");
    PelMenuItem* quit = keyed(new PelMenuItem(file), "Menu.File.Quit", "Ende");
    // Reached only through its entry in the bar: no widget of the window owns it.
    std::unique_ptr<PelMenu> gameOwner{keyed(new PelMenu, "Menu.Game", "Partie")};
    // Plain pointer to the same menu, so that it can be used like the others; gameOwner still
    // deletes it.
    PelMenu* game = gameOwner.get();
    PelMenuItem* takeBack = keyed(new PelMenuItem(game), "Menu.Game.TakeBack", "Zurueck");
    PelMenu* more = keyed(new PelMenu(game), "Menu.Help", "Mehr");
    PelMenuItem* about = keyed(new PelMenuItem(more), "Menu.Help.About", "Ueber");
    QWidget* panel = new QWidget;
    PelLabel* white = keyed(new PelLabel, "Setup.PlayerWhite", "Weiss");
    PelButton* moveNow = keyed(new PelButton, "Engine.MoveNow", "Jetzt");
    PelToggleButton* human = keyed(new PelToggleButton, "Setup.Human", "M");
    PelRadioButton* fixedDepth = keyed(new PelRadioButton, "EngineSettings.FixedDepth", "Tiefe");
    // The key does have an entry in the table ("File"), so if the text stays, it is the
    // switched-off flag that kept it.
    PelLabel* untranslated = keyed(new PelLabel, "Menu.File", "stays");
    // Never given a key, so the walk looks up the default one, undefText.
    PelLabel* unkeyed = new PelLabel;
    PelLabel* missing = keyed(new PelLabel, "No.Such.Key", "x");
    QScrollArea* scroll = new QScrollArea;
    PelLabel* deep = keyed(new PelLabel, "About.GPL", "Lizenz");
    PelTabbedPane* tabs = keyed(new PelTabbedPane, "About.Title", "");

    Window() {
        // Having the bar as parent does not make a menu appear in it; addMenu creates the entry.
        bar->addMenu(file);
        file->addAction(newGame);
        file->addAction(quit);
        bar->addMenu(game);
        game->addAction(takeBack);
        game->addMenu(more);
        more->addAction(about);
        // The only widget that asks for a tool tip, and so the source of the single tool tip
        // lookup counted below.
        moveNow->setToolTipTranslationKey("Engine.Title");
        moveNow->setToolTipTranslate(true);
        untranslated->setTextTranslate(false);
        auto* layout = new QVBoxLayout(&root);
        layout->setMenuBar(bar);
        layout->addWidget(panel);
        auto* inner = new QVBoxLayout(panel);
        for (QWidget* w : std::initializer_list<QWidget*>{white, moveNow, human, fixedDepth, untranslated,
                                                          unkeyed, missing, scroll, tabs}) {
            inner->addWidget(w);
        }
        // Puts the label inside the scroll area's viewport. The walk reaches it only if it also
        // descends through plain Qt widgets that have nothing to translate themselves.
        scroll->setWidget(deep);
        tabs->addTab(new QWidget, "About");
    }
};

class PelTranslationToolsTest : public ::testing::Test {
protected:
    void SetUp() override { controller.initController(settings); }
    void TearDown() override { Logger::resetAll(); }

    WorkingFolder cwd; // no translations in the working folder: the built-in table answers
    // Declared between cwd and controller: members are destroyed in reverse order, so the
    // controller goes first, while its settings and the working folder still exist.
    QuietSettings settings;
    CountingController controller;
};

} // namespace

TEST_F(PelTranslationToolsTest, WalkTranslatesTheWholeTreeMenusIncluded) {
    Window w;
    PelTranslationTools::translateComponents(controller, &w.root);

    EXPECT_EQ(w.file->title(), "File");
    EXPECT_EQ(w.newGame->text(), "New Game");
    EXPECT_EQ(w.quit->text(), "Quit");
    EXPECT_EQ(w.game->title(), "Game");
    EXPECT_EQ(w.takeBack->text(), "Take back move");
    EXPECT_EQ(w.more->title(), "Help");
    EXPECT_EQ(w.about->text(), "About");
    EXPECT_EQ(w.white->text(), "White");
    EXPECT_EQ(w.moveNow->text(), "Move now!");
    EXPECT_EQ(w.moveNow->toolTip(), "Engine");
    EXPECT_EQ(w.human->text(), "H");
    EXPECT_EQ(w.fixedDepth->text(), "Fixed depth");
    EXPECT_EQ(w.deep->text(), "GPL");
    EXPECT_EQ(w.tabs->getTextTranslation(), "About");
    EXPECT_EQ(w.tabs->tabText(0), "About");
    // Flag off: untouched; no key or an unknown key: the missing-key form.
    EXPECT_EQ(w.untranslated->text(), "stays");
    EXPECT_EQ(w.unkeyed->text(), "##TRANSLATION##undefText");
    EXPECT_EQ(w.missing->text(), "##TRANSLATION##No.Such.Key");
    // Tool tips only where asked for; the menu bar has no text to translate.
    EXPECT_TRUE(w.white->toolTip().isEmpty());
    // Uses count, because the index operator would itself add the key to the map.
    EXPECT_EQ(controller.asked.count("undefToolTip"), 0u);
    EXPECT_EQ(w.bar->getTextTranslation(), "");

    // Each widget once: 15 texts and 1 tool tip.
    int asked = 0;
    // The 15 texts are seven in the menus, the four keyed controls white, moveNow, human and
    // fixedDepth, then unkeyed, missing, deep and tabs. The label with its flag off is not looked
    // up at all.
    for (const auto& [key, times] : controller.asked) {
        asked += times;
    }
    EXPECT_EQ(asked, 16);
    // This menu can be reached twice, as a child of the bar and through its entry there, yet it is
    // translated once. The label that shares its key adds nothing, since its flag is off.
    EXPECT_EQ(controller.asked["Menu.File"], 1);
}

TEST_F(PelTranslationToolsTest, WalkingAgainAppliesChangedKeysAndStartsAnywhere) {
    Window w;
    PelTranslationTools::translateComponents(controller, &w.root);
    w.white->setTextTranslationKey("Setup.PlayerBlack");
    w.about->setTextTranslationKey("About.Changelog");
    // Both keys have changed, but only the label lies below the panel.
    PelTranslationTools::translateComponents(controller, w.panel);
    EXPECT_EQ(w.white->text(), "Black");
    EXPECT_EQ(w.about->text(), "About"); // outside the walked panel
    // A menu can be the starting point as well; its items are then translated without the window
    // around it.
    PelTranslationTools::translateComponents(controller, w.more);
    EXPECT_EQ(w.about->text(), "Changelog");
    // A null start is accepted and does nothing; the check is that the call returns.
    PelTranslationTools::translateComponents(controller, nullptr);
}

TEST_F(PelTranslationToolsTest, AFailingLookupReachesTheCaller) {
    class Failing : public PelController {
    public:
        // Throws on the first lookup, so this controller needs no initController. The walk must
        // let the exception through and not swallow it for a single widget.
        std::string getTranslation(std::string_view) override {
            throw PelResourcesException("File: x Jar: y");
        }
    } failing;
    Window w;
    EXPECT_THROW(PelTranslationTools::translateComponents(failing, &w.root), PelResourcesException);
}
