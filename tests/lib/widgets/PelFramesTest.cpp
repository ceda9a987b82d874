// Internal frames, the desktop pane and the main window: how frames are built, shown, closed and
// placed, how the main window closes, and its file chooser, question and message dialogs.

#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/widgets/ModalDriver.h"
#include "lib/widgets/PelBorderLayout.h"
#include "lib/widgets/PelDesktopFrame.h"
#include "lib/widgets/PelDesktopPane.h"
#include "lib/widgets/PelInternalFrame.h"
#include "lib/widgets/PelPanel.h"
#include "support/TempHome.h"

using namespace pelworth::lib::widgets;
using pelworth::tests::TempHome;
using pelworth::tests::whenModal;

namespace {

// Delivers the pending deleteLater() calls of all objects (null receiver). No event loop runs
// around these tests, and deferred deletions would otherwise stay queued, so they are asked for by
// type.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records every close event it gets and every closePelFrame; may refuse to close, or delete
// another frame while it closes (as a frame owning another would).
class CountingFrame : public PelInternalFrame {
public:
    explicit CountingFrame(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    void closePelFrame() override {
        // Noted before the base call, because that call is what leads to closeEvent. The journal
        // therefore shows the two in the order in which they start.
        journal_->push_back(name_ + " closePelFrame");
        PelInternalFrame::closePelFrame();
    }

    bool refuse = false;
    QMdiSubWindow* deleteOnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override {
        journal_->push_back(name_ + " closeEvent");
        if (deleteOnClose != nullptr) {
            // The pointer is cleared before the deletion, so a further close event, even one
            // arriving during the delete, cannot delete the same frame twice.
            QMdiSubWindow* other = deleteOnClose;
            deleteOnClose = nullptr;
            delete other;
        }
        if (refuse) {
            // Ignoring the event and skipping the base handler is what keeps the frame open;
            // closePelFrame() then has no lasting effect.
            event->ignore();
            return;
        }
        PelInternalFrame::closeEvent(event);
    }

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

// A subwindow that is not a PelInternalFrame and so has no closePelFrame(). It lets the test of
// closeAllFrames() show that foreign frames are closed too, through their close event alone.
class PlainFrame : public QMdiSubWindow {
public:
    PlainFrame(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {
        // Without this attribute Qt would only hide the frame on closing, and it would still count
        // as a component of the pane afterwards.
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        journal_->push_back(name_ + " closeEvent");
        QMdiSubWindow::closeEvent(event);
    }

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

class RecordingDesktopFrame : public PelDesktopFrame {
public:
    // Takes its notes before calling the base, since the base closes the frames and the count
    // would then come too late.
    void closeDesktop(QCloseEvent* event) override {
        ++closings;
        withEvent = event != nullptr;
        framesAtClosing = getDesktop()->getComponentCount();
        PelDesktopFrame::closeDesktop(event);
    }
    int closings = 0;
    bool withEvent = false;
    // -1 cannot be a real count, so it tells "never called" apart from "called with no frames".
    int framesAtClosing = -1;
};

// Clicks the button with that role in a message box or button box.
void clickButton(QWidget* dialog, QMessageBox::StandardButton which) {
    // Expects a message box that has the wanted button. For another kind of widget nothing is
    // clicked, and the call that opened the dialog stays blocked.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        box->button(which)->click();
    }
}

} // namespace

TEST(PelInternalFrameTest, ANewFrameIsHiddenWithABorderLayoutAndNoTitleBarButtons) {
    PelInternalFrame frame;
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(frame.testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_NE(frame.getContentPane(), nullptr);
    EXPECT_EQ(frame.widget(), frame.getContentPane());
    EXPECT_EQ(frame.getContentPane()->layout(), frame.getBorderLayout());
    EXPECT_TRUE(frame.isTextTranslate());
    EXPECT_FALSE(frame.isToolTipTranslate());
    EXPECT_EQ(frame.getTextTranslationKey(), "undefText");
    EXPECT_EQ(frame.getToolTipTranslationKey(), "undefToolTip");
    EXPECT_FALSE(frame.isClosable());
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(frame.isResizable());
    // The two setters are independent: each adds its own title bar button. Before them the frame
    // could be resized but offered no buttons at all.
    frame.setClosable(true);
    frame.setMaximizable(true);
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The title is the translated text; a frame has no tool tip.
    frame.setTextTranslation("Engine");
    EXPECT_EQ(frame.windowTitle(), "Engine");
    // Title and text translation are one value seen from two sides: what setPelTitle() sets is
    // read back by getTextTranslation(), just as the translation appeared as window title above.
    frame.setPelTitle("Human player   -   Zandrell Engine 3");
    EXPECT_EQ(frame.getTextTranslation(), "Human player   -   Zandrell Engine 3");
    frame.setToolTipTranslation("tip");
    EXPECT_EQ(frame.getToolTipTranslation(), "");
}

TEST(PelInternalFrameTest, PackTakesThePreferredSizeAndAFixedFrameStillTakesTheProgramsSize) {
    PelDesktopFrame window;
    auto* frame = new PelInternalFrame;
    window.getDesktop()->add(frame);
    frame->setPreferredSize(QSize(302, 385));
    frame->pack();
    EXPECT_EQ(frame->size(), QSize(302, 385));
    // Fixing the size sets minimum and maximum to the current size, so the user cannot drag the
    // frame larger or smaller.
    frame->setResizable(false);
    EXPECT_EQ(frame->minimumSize(), QSize(302, 385));
    EXPECT_EQ(frame->maximumSize(), QSize(302, 385));
    // A plain resize would be clamped to the limits of 302 x 385. setSize() has to move the limits
    // along, and the frame stays fixed at the new size.
    frame->setSize(600, 250);
    EXPECT_EQ(frame->size(), QSize(600, 250));
    EXPECT_EQ(frame->maximumSize(), QSize(600, 250));
    frame->setResizable(true);
    // 100 x 100 lies below the former minimum of 600 x 250, so this succeeds only if
    // setResizable(true) has lifted the limits.
    frame->resize(100, 100);
    EXPECT_EQ(frame->size(), QSize(100, 100));
    // The computed preferred size comes from the content.
    auto* content = new PelPanel;
    content->setPreferredSize(QSize(360, 360));
    frame->getBorderLayout()->addWidget(content);
    // An invalid QSize withdraws the preferred size set earlier, so that the hint is computed
    // again. The checks use "at least" because the frame adds its own decoration around the
    // content.
    frame->setPreferredSize(QSize());
    EXPECT_GE(frame->sizeHint().width(), 360);
    EXPECT_GE(frame->sizeHint().height(), 360);
}

TEST(PelInternalFrameTest, ShowCloseAndRelease) {
    std::vector<std::string> journal;
    PelDesktopFrame window;
    // A child widget counts as visible only while its window is shown, so the isVisible() checks
    // below need this.
    window.show();

    // initPelFrame shows; closePelFrame is the close button: the close event, then gone.
    QPointer<CountingFrame> closed = new CountingFrame(&journal, "closed");
    window.getDesktop()->add(closed);
    closed->initPelFrame();
    EXPECT_TRUE(closed->isVisible());
    closed->closePelFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"closed closePelFrame", "closed closeEvent"}));
    // Closing only hides the frame and queues its deletion, so code further up the call chain may
    // still touch it until the queue is worked off.
    ASSERT_FALSE(closed.isNull());
    EXPECT_FALSE(closed->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());

    // A frame may refuse its close event: it stays.
    journal.clear();
    QPointer<CountingFrame> refusing = new CountingFrame(&journal, "refusing");
    refusing->refuse = true;
    window.getDesktop()->add(refusing);
    refusing->initPelFrame();
    refusing->closePelFrame();
    // Running the queue here proves that the refused close left no deletion behind that would
    // strike later.
    runDeferredDeletes();
    ASSERT_FALSE(refusing.isNull());
    EXPECT_TRUE(refusing->isVisible());

    // pelClose hides and releases without asking.
    journal.clear();
    // The frame still has refuse set. It goes nonetheless, and the empty journal shows that
    // pelClose() sent no close event which could have been refused.
    refusing->pelClose();
    EXPECT_TRUE(journal.empty());
    runDeferredDeletes();
    EXPECT_TRUE(refusing.isNull());
}

TEST(PelInternalFrameTest, QuestionAnswersAndMessage) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> answer;
        bool expected;
    };
    // Only the Yes button counts as consent. Closing or rejecting the box must give the same
    // answer as No.
    const Case cases[] = {
        {"Yes", [](QWidget* d) { clickButton(d, QMessageBox::Yes); }, true},
        {"No", [](QWidget* d) { clickButton(d, QMessageBox::No); }, false},
        {"closed", [](QWidget* d) { d->close(); }, false},
        {"rejected", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); }, false},
    };
    PelInternalFrame frame;
    PelDesktopFrame window;
    for (const Case& c : cases) {
        QString title;
        QString text;
        bool questionIcon = false;
        // Starts as a non-null value, so the check for null below can pass only if the action
        // really ran and found a box without a parent.
        QWidget* owner = &frame;
        // Has to be armed before the dialog opens, as showQuestionDialog() blocks until it is
        // answered. For the same reason the action may capture locals by reference: they outlive
        // the dialog.
        whenModal([&](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            title = d->windowTitle();
            text = box != nullptr ? box->text() : QString();
            questionIcon = box != nullptr && box->icon() == QMessageBox::Question;
            owner = d->parentWidget();
            c.answer(d);
        });
        EXPECT_EQ(frame.showQuestionDialog("New game", "Really?"), c.expected) << c.name;
        EXPECT_EQ(title, "New game") << c.name;
        EXPECT_EQ(text, "Really?") << c.name;
        EXPECT_TRUE(questionIcon) << c.name;
        EXPECT_EQ(owner, nullptr) << c.name;
        whenModal([](QWidget* d) { clickButton(d, QMessageBox::Yes); });
        EXPECT_TRUE(window.showQuestionDialog("Quit", "Quit?")) << c.name;
    }

    QWidget* messageOwner = nullptr;
    QString message;
    bool information = false;
    whenModal([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        messageOwner = d->parentWidget();
        message = box->text();
        information = box->icon() == QMessageBox::Information;
        box->button(QMessageBox::Ok)->click();
    });
    // Unlike a question, a message belongs to the frame or window that shows it, hence the check
    // of the parent.
    frame.showMessage("Game saved.");
    EXPECT_EQ(messageOwner, &frame);
    EXPECT_EQ(message, "Game saved.");
    EXPECT_TRUE(information);

    // messageOwner still holds the inner frame from the message before, so the check against the
    // window also proves that this action ran.
    whenModal([&](QWidget* d) {
        messageOwner = d->parentWidget();
        qobject_cast<QMessageBox*>(d)->button(QMessageBox::Ok)->click();
    });
    window.showMessage("Load failed!");
    EXPECT_EQ(messageOwner, &window);
}

TEST(PelDesktopPaneTest, ComponentsAreTheFramesInOrderAndABadIndexGivesAnEmptyLabel) {
    PelDesktopFrame window;
    PelDesktopPane* pane = window.getDesktop();
    EXPECT_EQ(pane->getComponentCount(), 0);
    // The pane is still empty, so 0 is out of range as well. The caller gets a hidden, parentless
    // label instead of null and can use the result without a check.
    for (int n : {-1, 0, 3}) {
        auto* label = qobject_cast<QLabel*>(pane->getComponent(n));
        ASSERT_NE(label, nullptr) << n;
        EXPECT_EQ(label->text(), "") << n;
        EXPECT_EQ(label->parentWidget(), nullptr) << n;
        EXPECT_FALSE(label->isVisible()) << n;
    }
    auto* first = new PelInternalFrame;
    auto* second = new PelInternalFrame;
    pane->add(first);
    pane->add(second);
    EXPECT_EQ(pane->getComponentCount(), 2);
    EXPECT_EQ(pane->getComponent(0), first);
    EXPECT_EQ(pane->getComponent(1), second);
    // With two frames, 2 is the first index past the end.
    EXPECT_NE(qobject_cast<QLabel*>(pane->getComponent(2)), nullptr);
    EXPECT_NE(qobject_cast<QLabel*>(pane->getComponent(-5)), nullptr);
}

TEST(PelDesktopFrameTest, TheWindowHoldsItsDesktopPaneInTheMiddle) {
    PelDesktopFrame window;
    EXPECT_FALSE(window.isVisible());
    ASSERT_NE(window.getDesktop(), nullptr);
    EXPECT_EQ(window.getBorderLayout()->widgetAt(PelBorderLayout::Center), window.getDesktop());
    EXPECT_EQ(window.centralWidget()->layout(), window.getBorderLayout());
    EXPECT_TRUE(window.isTextTranslate());
    window.setTextTranslation("Zandrell 0.4");
    EXPECT_EQ(window.windowTitle(), "Zandrell 0.4");
    EXPECT_EQ(window.getToolTipTranslation(), "");
    window.resize(800, 800);
    window.show();
    // Compared only after show(), when the layout has been applied; the pane must fill the whole
    // central widget.
    EXPECT_EQ(window.getDesktop()->size(), window.centralWidget()->size());
}

TEST(PelDesktopFrameTest, CenterFrameHalvesTheDifferenceTowardZero) {
    struct Case {
        QSize pane;
        QSize frame;
        QPoint expected;
    };
    // Position is (pane - frame) / 2 with the fraction dropped. 801 - 400 = 401 gives 200. A frame
    // larger than the pane gets a negative position: 801 - 900 = -99 gives -49, not -50, and 600 -
    // 701 = -101 gives -50. Rounding down would differ in just these negative odd cases.
    const Case cases[] = {
        {{801, 600}, {400, 300}, {200, 150}},
        {{800, 600}, {800, 600}, {0, 0}},
        {{801, 600}, {900, 701}, {-49, -50}},
        {{300, 200}, {1001, 401}, {-350, -100}},
    };
    PelDesktopFrame window;
    for (const Case& c : cases) {
        window.getDesktop()->resize(c.pane);
        auto* frame = new PelInternalFrame;
        window.getDesktop()->add(frame);
        frame->setSize(c.frame.width(), c.frame.height());
        window.centerFrame(frame);
        EXPECT_EQ(frame->pos(), c.expected) << c.pane.width() << "x" << c.pane.height();
    }
}

TEST(PelDesktopFrameTest, ClosingTheWindowRunsCloseDesktopOnceWithTheEvent) {
    std::vector<std::string> journal;
    RecordingDesktopFrame window;
    auto* frame = new CountingFrame(&journal, "board");
    window.getDesktop()->add(frame);
    frame->initPelFrame();
    window.show();
    // close() returns true only if the close event was accepted, so closeDesktop() must both close
    // the frames and let the window go.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.closings, 1);
    EXPECT_TRUE(window.withEvent);
    // closeDesktop ran before anything was closed: the toolkit did nothing first.
    EXPECT_EQ(window.framesAtClosing, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"board closePelFrame", "board closeEvent"}));
    EXPECT_FALSE(window.isVisible());
}

TEST(PelDesktopFrameTest, CloseAllFramesClosesEachFrameOnceAndSkipsFramesAlreadyGone) {
    std::vector<std::string> journal;
    PelDesktopFrame window;
    window.show();
    window.closeAllFrames(); // no frames: nothing happens
    EXPECT_TRUE(journal.empty());

    auto* engine = new CountingFrame(&journal, "engine");
    auto* history = new PlainFrame(&journal, "history");
    auto* board = new CountingFrame(&journal, "board");
    auto* owned = new CountingFrame(&journal, "owned");
    // Watches the owned frame, because the raw pointer dangles once the board frame has deleted
    // it.
    QPointer<QMdiSubWindow> ownedGuard = owned;
    // Closing the board frame deletes the frame it owns, which comes later in the pane's order.
    board->deleteOnClose = owned;
    // The order of adding is the order of closing that the journal is compared with, so owned has
    // to come after board.
    for (QMdiSubWindow* f : std::vector<QMdiSubWindow*>{engine, history, board, owned}) {
        window.getDesktop()->add(f);
        f->show();
    }
    // The owned frame must leave no entry: it is destroyed by the board's close event, not closed.
    // A loop over plain pointers taken beforehand would reach it after its deletion.
    window.closeAllFrames();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"engine closePelFrame", "engine closeEvent", "history closeEvent",
                                        "board closePelFrame", "board closeEvent"}));
    EXPECT_TRUE(ownedGuard.isNull());
    runDeferredDeletes();
    EXPECT_EQ(window.getDesktop()->getComponentCount(), 0);

    // closeDesktop without an event closes the frames and leaves the window as it is.
    journal.clear();
    auto* late = new CountingFrame(&journal, "late");
    window.getDesktop()->add(late);
    late->show();
    // Without an event there is nothing to accept, so only the frames go. The window must still be
    // visible afterwards.
    window.closeDesktop(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"late closePelFrame", "late closeEvent"}));
    EXPECT_TRUE(window.isVisible());
}

TEST(PelDesktopFrameTest, FileToOpenStartsInTheFolderFiltersByExtensionAndGivesNoneOnCancel) {
    const std::filesystem::path folder = TempHome::makeFolder("games");
    // The upper case extension, together with the lower case "pgn" passed below, checks that the
    // filter ignores case.
    const QString file = QString::fromStdString((folder / "Two Games.PGN").string());
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[White \"a\"]\n\n*\n");
    }
    PelDesktopFrame window;
    const QString folderName = QString::fromStdString(folder.string());

    QString directory;
    QStringList filters;
    QWidget* owner = nullptr;
    whenModal([&](QWidget* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(chooser, nullptr);
        directory = chooser->directory().absolutePath();
        filters = chooser->nameFilters();
        owner = chooser->parentWidget();
        chooser->selectFile(file);
        // QFileDialog declares accept() as protected, while QDialog has it public, hence the cast.
        // Accepting is what makes the selected file the result.
        static_cast<QDialog*>(chooser)->accept();
    });
    const std::optional<QString> chosen =
        window.getFileToOpen(folderName, "pgn", "PGN - Portable Game Notation");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, file);
    EXPECT_EQ(directory, folderName);
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters.first().startsWith("PGN - Portable Game Notation")) << filters.first().toStdString();
    // Each letter becomes a set of both cases, so "pgn" also matches "PGN" or "Pgn" on file
    // systems that distinguish case.
    EXPECT_TRUE(filters.first().contains("[pP][gG][nN]")) << filters.first().toStdString();
    EXPECT_EQ(owner, &window);

    // Cancelled, or a folder that does not exist: none, and the chooser starts where it likes.
    whenModal([&](QWidget* d) {
        directory = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
        static_cast<QDialog*>(d)->reject();
    });
    EXPECT_FALSE(window.getFileToOpen(folderName + "/missing", "pgn", "PGN").has_value());
    EXPECT_NE(directory, folderName + "/missing");
    // An empty folder name is allowed too, and closing the chooser counts as cancelling, just like
    // rejecting it.
    whenModal([](QWidget* d) { d->close(); });
    EXPECT_FALSE(window.getFileToOpen("", "pgn", "PGN").has_value());
}
