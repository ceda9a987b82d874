// The clipboard image watcher on the GUI thread of the test, with the process's own clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/util/cig/PelClipboardImageGrabber.h"

using pelworth::lib::util::cig::PelClipboardImageFoundEvent;
using pelworth::lib::util::cig::PelClipboardImageFoundListener;
using pelworth::lib::util::cig::PelClipboardImageGrabber;

namespace {

// Keeps image and source of an event at the same index, then calls onCall last. A hook that throws
// or removes listeners therefore still leaves its event recorded, which the failing listener test
// counts on.
class ImageRecorder : public PelClipboardImageFoundListener {
public:
    void ImageFound(const PelClipboardImageFoundEvent& event) override {
        images.push_back(event.getImage());
        sources.push_back(event.getSource());
        if (onCall) {
            onCall();
        }
    }
    std::vector<QImage> images;
    std::vector<QObject*> sources;
    std::function<void()> onCall;
};

// The single blue pixel makes the picture differ from its mirror image: mirrored() flips top to
// bottom, so in a height of 6 the pixel moves from (1, 2) to (1, 3). Without it the second image
// of a test could not be told from the first.
QImage sampleImage() {
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(qRgb(249, 134, 89));
    image.setPixel(1, 2, qRgb(0, 0, 255));
    return image;
}

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// QImage's == treats images of different pixel formats as unequal, and a trip through the
// clipboard may change the format, so both sides are brought to ARGB32 first.
bool sameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Clipboard content that says it holds an image but gives none when asked for it.
class FickleContent : public QMimeData {
public:
    QStringList formats() const override { return {"application/x-qt-image"}; }
    bool hasFormat(const QString& type) const override { return type == "application/x-qt-image"; }

protected:
    // QMimeData::hasImage() goes by hasFormat(), while the image itself comes through here. The
    // invalid variant thus yields a null image although hasImage() is true.
    QVariant retrieveData(const QString&, QMetaType) const override { return {}; }
};

// Lets the event loop run for a few rounds of a watcher (for checks that nothing happens).
void letRoundsPass() {
    // qWait keeps processing events, so the watcher can work meanwhile. With pauses of 10 ms, 120
    // ms leaves room for at most about a dozen rounds.
    QTest::qWait(120);
}

constexpr int pauseMs = 10;

} // namespace

TEST(PelClipboardImageGrabber, TakesEachImageOnceAndLeavesTextAlone) {
    // The clipboard is shared by all tests of the process, so the test first puts known content
    // there instead of relying on what an earlier one left.
    clipboard().setText("e4 e5");
    PelClipboardImageGrabber grabber(pauseMs);
    auto recorder = std::make_shared<ImageRecorder>();
    grabber.addClipboardImageFoundListener(recorder);
    grabber.run();
    letRoundsPass();
    EXPECT_TRUE(recorder->images.empty());
    EXPECT_EQ(clipboard().text(), "e4 e5");

    clipboard().setImage(sampleImage());
    // The 10 s are only an upper limit: the wait ends as soon as the condition holds. ASSERT stops
    // the test here, before images[0] is read from an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->images.empty(); }, 10000));
    // The grabbed image has been replaced by a text, so later rounds find no image to report
    // again. That is what the count of one below rests on.
    EXPECT_EQ(clipboard().text().toStdString(), PelClipboardImageGrabber::GRABBED_TEXT);
    EXPECT_FALSE(clipboard().mimeData()->hasImage());
    letRoundsPass();
    ASSERT_EQ(recorder->images.size(), 1u) << "the same image is reported once";
    EXPECT_TRUE(sameImage(recorder->images[0], sampleImage()));
    EXPECT_EQ(recorder->sources[0], &grabber);

    QImage second = sampleImage().mirrored();
    clipboard().setImage(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->images.size() == 2; }, 10000));
    EXPECT_TRUE(sameImage(recorder->images[1], second));
    EXPECT_FALSE(grabber.isFinished());
    EXPECT_EQ(grabber.getFailure(), nullptr);
}

TEST(PelClipboardImageGrabber, StopTakesEffectAfterTheCurrentPauseAndLook) {
    {
        // Stopped during the pause: the look still happens, then the watcher ends.
        PelClipboardImageGrabber grabber(pauseMs);
        auto recorder = std::make_shared<ImageRecorder>();
        grabber.addClipboardImageFoundListener(recorder);
        clipboard().setImage(sampleImage());
        grabber.run();
        // No event loop has run since run(), so the flag is already cleared when the first pause
        // ends. The image must be reported all the same.
        grabber.stopRunning();
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabber.isFinished(); }, 10000));
        EXPECT_EQ(recorder->images.size(), 1u);

        // An ended watcher does not start again.
        clipboard().setImage(sampleImage());
        // Neither setting the flag again nor a second run() may revive the watcher. The new image
        // still being on the clipboard shows that no further look took place.
        grabber.resumeRunning();
        grabber.run();
        letRoundsPass();
        EXPECT_TRUE(grabber.isFinished());
        EXPECT_EQ(recorder->images.size(), 1u);
        EXPECT_TRUE(clipboard().mimeData()->hasImage());
    }
    {
        // Stopped before it starts: it ends at once and never looks.
        PelClipboardImageGrabber grabber(pauseMs);
        auto recorder = std::make_shared<ImageRecorder>();
        grabber.addClipboardImageFoundListener(recorder);
        grabber.stopRunning();
        grabber.run();
        // Checked before any events are processed: run() itself must notice the cleared flag and
        // finish, without waiting for a pause.
        EXPECT_TRUE(grabber.isFinished());
        letRoundsPass();
        EXPECT_TRUE(recorder->images.empty());
        // This is the image the block above left on the clipboard; it would have been replaced by
        // the text if the watcher had looked.
        EXPECT_TRUE(clipboard().mimeData()->hasImage());
    }
    {
        // Resumed before a round has seen the flag cleared: it goes on.
        PelClipboardImageGrabber grabber(pauseMs);
        grabber.run();
        grabber.stopRunning();
        // Both calls come before the event loop gets a turn, so no round can fall between them.
        grabber.resumeRunning();
        letRoundsPass();
        EXPECT_FALSE(grabber.isFinished());
        EXPECT_TRUE(grabber.isRunning());
        grabber.stopRunning();
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabber.isFinished(); }, 10000));
    }
    clipboard().clear();
}

TEST(PelClipboardImageGrabber, ContentThatGivesNoImageIsReportedAndTheRoundsGoOn) {
    PelClipboardImageGrabber grabber(pauseMs);
    auto recorder = std::make_shared<ImageRecorder>();
    grabber.addClipboardImageFoundListener(recorder);
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    clipboard().setMimeData(new FickleContent);
    // Capturing starts before run() so that the first failed look is included, and ends only after
    // several rounds.
    testing::internal::CaptureStderr();
    grabber.run();
    letRoundsPass();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("IOException: The clipboard content no longer offers its image"),
              std::string::npos)
        << reported;
    EXPECT_TRUE(recorder->images.empty());
    EXPECT_FALSE(grabber.isFinished());

    // The same watcher must still deliver a proper image, which proves that it kept polling after
    // the error and did not merely stay unfinished.
    clipboard().setImage(sampleImage());
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder->images.size() == 1; }, 10000));
}

TEST(PelClipboardImageGrabber, AFailingListenerEndsTheWatcher) {
    PelClipboardImageGrabber grabber(pauseMs);
    auto failing = std::make_shared<ImageRecorder>();
    failing->onCall = [] { throw std::runtime_error("listener broke"); };
    grabber.addClipboardImageFoundListener(failing);
    clipboard().setImage(sampleImage());
    grabber.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grabber.isFinished(); }, 10000));
    // Has to be an ASSERT, since rethrowing a null exception_ptr is undefined.
    ASSERT_NE(grabber.getFailure(), nullptr);
    EXPECT_THROW(std::rethrow_exception(grabber.getFailure()), std::runtime_error);
    EXPECT_EQ(failing->images.size(), 1u);
    // The text is in place although the listener threw, so the failure does not leave the image on
    // the clipboard.
    EXPECT_EQ(clipboard().text().toStdString(), PelClipboardImageGrabber::GRABBED_TEXT);
}

TEST(PelClipboardImageGrabber, ListenersAreKeptOnceInOrderAndSeeASnapshot) {
    PelClipboardImageGrabber grabber(pauseMs);
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<ImageRecorder>> listeners;
    for (const char* name : {"a", "b", "c"}) {
        auto listener = std::make_shared<ImageRecorder>();
        listener->onCall = [&calls, name] { calls.push_back(name); };
        listeners.push_back(listener);
    }
    grabber.addClipboardImageFoundListener(listeners[0]);
    grabber.addClipboardImageFoundListener(listeners[1]);
    // The repeated listener, the null one and the removal of a listener that was never added must
    // all leave the list at a, b, c.
    grabber.addClipboardImageFoundListener(listeners[0]);
    grabber.addClipboardImageFoundListener(listeners[2]);
    grabber.addClipboardImageFoundListener(nullptr);
    grabber.removeClipboardImageFoundListener(std::make_shared<ImageRecorder>());
    // From now on the first listener removes the third while an event is being delivered. The
    // first event still reaches c because delivery works on a snapshot; the second does not,
    // giving a, b, c, a, b.
    listeners[0]->onCall = [&] {
        calls.push_back("a");
        grabber.removeClipboardImageFoundListener(listeners[2]);
    };
    const PelClipboardImageFoundEvent event(&grabber, sampleImage());
    // Events are fired directly, so neither run() nor the clipboard plays a part here.
    grabber.fireImageFound(event);
    grabber.fireImageFound(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
    EXPECT_TRUE(sameImage(listeners[1]->images.at(0), sampleImage()));
}

TEST(PelClipboardImageGrabber, NegativePauseIsRefused) {
    EXPECT_THROW(PelClipboardImageGrabber(-1), pelworth::lib::exceptions::IllegalArgumentException);
    // Zero is the smallest pause accepted. The running flag is set from construction on, before
    // run() is called.
    PelClipboardImageGrabber noPause(0);
    EXPECT_TRUE(noPause.isRunning());
    EXPECT_FALSE(noPause.isFinished());
}
