// Panels and dialogs: the walk from a panel to the window that closes, the dialog built around a
// panel, and how a dialog goes (hidden at once, deleted once control is back in the event loop).

#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "lib/widgets/PelBorderLayout.h"
#include "lib/widgets/PelDialog.h"
#include "lib/widgets/PelInternalFrame.h"
#include "lib/widgets/PelPanel.h"

using namespace pelworth::lib::widgets;

namespace {

// Stands in for the return to the event loop: it delivers all deletions queued by deleteLater(),
// which would otherwise stay pending in these tests.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A panel that is itself a window that can be closed: it must never be its own target.
class ClosablePanel : public PelPanel, public PelParentControl {
public:
    // Overrides pelClose() of both bases at once. The base call then looks for the control above
    // the panel; if that search ever stopped at the panel itself, it would come back here and be
    // counted.
    void pelClose() override {
        ++closedAsControl;
        PelPanel::pelClose();
    }
    int closedAsControl = 0;
};

// A window that counts its closings.
class CountingControl : public QWidget, public PelParentControl {
public:
    // Only counts and stays open, so the tree is still intact when the test reads the counter.
    void pelClose() override { ++closings; }
    int closings = 0;
};

} // namespace

TEST(PelPanelTest, CloseGoesToTheNearestParentControlAboveThePanel) {
    struct Case {
        const char* name;
        // Builds the tree, returns the panel and the control expected to be closed (null: none).
        std::function<std::pair<PelPanel*, CountingControl*>(std::unique_ptr<QWidget>& root)> build;
    };
    const Case cases[] = {
        {"panel directly in the control",
         [](std::unique_ptr<QWidget>& root) {
             auto* control = new CountingControl;
             root.reset(control);
             return std::make_pair(new PelPanel(control), control);
         }},
        {"panel below plain widgets",
         [](std::unique_ptr<QWidget>& root) {
             auto* control = new CountingControl;
             root.reset(control);
             auto* middle = new QWidget(new QWidget(control));
             return std::make_pair(new PelPanel(middle), control);
         }},
        {"the nearer of two controls",
         [](std::unique_ptr<QWidget>& root) {
             auto* outer = new CountingControl;
             root.reset(outer);
             // Both are controls, so the expected inner one shows that the search stops at the
             // first match instead of going on to the top window.
             auto* inner = new CountingControl;
             inner->setParent(outer);
             return std::make_pair(new PelPanel(new QWidget(inner)), inner);
         }},
        {"no control above",
         [](std::unique_ptr<QWidget>& root) {
             root = std::make_unique<QWidget>();
             return std::make_pair(new PelPanel(new QWidget(root.get())),
                                   static_cast<CountingControl*>(nullptr));
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> root;
        auto [panel, expected] = c.build(root);
        // CountingControl has two bases, so the cast may shift the pointer to its PelParentControl
        // part. A null pointer stays null, which fits the case without a control.
        EXPECT_EQ(panel->getPelParentControl(), static_cast<PelParentControl*>(expected)) << c.name;
        // Also called where no control exists: it must then simply do nothing.
        panel->pelClose();
        if (expected != nullptr) {
            EXPECT_EQ(expected->closings, 1) << c.name;
        }
    }
}

TEST(PelPanelTest, APanelThatIsAControlItselfClosesItsDialogNotItself) {
    QPointer<PelDialog> dialog = new PelDialog(nullptr, "Outer", false, nullptr);
    auto* panel = new ClosablePanel;
    dialog->getBorderLayout()->addWidget(panel);
    dialog->show();
    EXPECT_EQ(panel->getPelParentControl(), static_cast<PelParentControl*>(dialog.data()));
    // The qualified call bypasses the override, so the counter stays 0 unless the search wrongly
    // picks the panel itself as its target.
    panel->PelPanel::pelClose();
    EXPECT_EQ(panel->closedAsControl, 0);
    EXPECT_FALSE(dialog->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
}

TEST(PelPanelTest, PreferredSizeCoversTheChildrenAtTheirBoundsUnlessSetOrLaidOut) {
    PelPanel absolute;
    auto* a = new QPushButton("a", &absolute);
    a->setGeometry(12, 12, 126, 22);
    auto* b = new QPushButton("b", &absolute);
    b->setGeometry(200, 40, 50, 30);
    auto* hidden = new QPushButton("hidden", &absolute);
    hidden->setGeometry(500, 500, 10, 10);
    // The panel is never shown, so isVisible() is false for the other two buttons as well. Only
    // this explicit hide() sets the third one apart and keeps it out of the size.
    hidden->hide();
    // The size reaches from the origin to the farthest edges: 200 + 50 = 250 across and 40 + 30 =
    // 70 down. Counting the hidden button would give 510 x 510.
    EXPECT_EQ(absolute.sizeHint(), QSize(250, 70));
    absolute.setPreferredSize(QSize(588, 388));
    EXPECT_EQ(absolute.getPreferredSize(), QSize(588, 388));
    // An invalid size drops the fixed one, and the size is computed from the children again.
    absolute.setPreferredSize(QSize());
    EXPECT_EQ(absolute.sizeHint(), QSize(250, 70));

    PelPanel empty;
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));

    auto* layout = new PelBorderLayout;
    PelPanel laidOut(layout);
    auto* centre = new PelPanel;
    centre->setPreferredSize(QSize(300, 46));
    // With a layout the hint comes from the layout, not from the bounds of the children, which
    // have not been placed yet.
    layout->addWidget(centre);
    EXPECT_EQ(laidOut.layout(), layout);
    EXPECT_EQ(laidOut.sizeHint(), QSize(300, 46));
}

TEST(PelDialogTest, ADialogAroundAPanelIsModalTitledPackedAndHidden) {
    QMainWindow owner;
    auto* panel = new PelPanel;
    panel->setPreferredSize(QSize(302, 385));
    // The owner deletes the dialog as its child, and the dialog deletes the panel, so the test
    // frees neither.
    auto* dialog = new PelDialog(&owner, "Engine Settings", true, panel);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Engine Settings");
    EXPECT_EQ(dialog->getTextTranslation(), "Engine Settings");
    // Exactly the panel's preferred size: the layout adds no margin around it.
    EXPECT_EQ(dialog->size(), QSize(302, 385));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_EQ(panel->parentWidget(), dialog);
    EXPECT_EQ(dialog->getContent(), panel);
    EXPECT_EQ(dialog->getBorderLayout()->widgetAt(PelBorderLayout::Center), panel);
    // The title stays unless the owner turns translation on; a dialog has no tool tip.
    EXPECT_FALSE(dialog->isTextTranslate());
    EXPECT_FALSE(dialog->isToolTipTranslate());
    EXPECT_EQ(dialog->getTextTranslationKey(), "undefText");
    EXPECT_EQ(dialog->getToolTipTranslationKey(), "undefToolTip");
    dialog->setToolTipTranslation("Hilfe");
    EXPECT_EQ(dialog->getToolTipTranslation(), "");
    // An empty string that is not null, so callers that tell the two apart see "no text" rather
    // than "no value".
    EXPECT_FALSE(dialog->getToolTipTranslation().isNull());
    dialog->setTextTranslation("Einstellungen");
    EXPECT_EQ(dialog->windowTitle(), "Einstellungen");
    dialog->setPelTitle("Settings");
    EXPECT_EQ(dialog->getTextTranslation(), "Settings");
}

TEST(PelDialogTest, TheDefaultDialogHasNoOwnerNoTitleAndIsNotModal) {
    PelDialog dialog;
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "");
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.getContent(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PelDialogTest, CloseFromThePanelEndsTheModalShowAndTheDialogLastsUntilTheEventLoop) {
    auto* panel = new PelPanel;
    QPointer<PelDialog> dialog = new PelDialog(nullptr, "Modal", true, panel);
    // exec() blocks, so the close is queued beforehand and runs as soon as the dialog's own loop
    // starts. With the panel as context the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, panel, [panel] { panel->pelClose(); });
    dialog->exec();
    // The code that opened the dialog may still read it.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
}

TEST(PelDialogTest, ADialogOnTheStackClosedByItsPanelIsDestroyedOnce) {
    // Run under the address sanitizer: the pending deletion must not outlive the object.
    {
        auto* panel = new PelPanel;
        // The dialog lives on the stack but takes over the heap panel as its child. Closing queues
        // a deletion for an object that the end of this block destroys anyway.
        PelDialog dialog(nullptr, "Stack", true, panel);
        QTimer::singleShot(0, panel, [panel] { panel->pelClose(); });
        dialog.exec();
    }
    // The QObject destructor removes events still queued for the object, so no second deletion may
    // happen here.
    runDeferredDeletes();
    SUCCEED();
}
