#pragma once
// Watches the system clipboard for images: after each pause it looks at the clipboard and, when the
// content offers an image, takes the image, puts the notice text GRABBED_TEXT on the clipboard (so
// the same image is never reported twice) and reports the image to its listeners.
// Qt's clipboard works only on the GUI thread, so the watcher lives there: its rounds are driven by a
// timer in the GUI event loop and its listeners are called there, one round at a time.

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include <QObject>
#include <QTimer>

#include "lib/util/cig/PelClipboardImageFoundEvent.h"
#include "lib/util/cig/PelClipboardImageFoundListener.h"

namespace pelworth::lib::util::cig {

class PelClipboardImageGrabber : public QObject {
public:
    // The text left on the clipboard in place of a taken image.
    static constexpr const char* GRABBED_TEXT = "Picture grabbed by ClipboardImageGrabber.";

    // A watcher that pauses sleepMillis milliseconds before each look; running is set. Create it on
    // the GUI thread. Throws IllegalArgumentException for a negative pause.
    explicit PelClipboardImageGrabber(int sleepMillis, QObject* parent = nullptr);

    // Starts the rounds and returns at once; they run in the GUI event loop until a round ends with
    // running cleared. A watcher starts once: later calls, and calls after it ended, do nothing.
    // Without a QGuiApplication the watcher ends at once with a failure (getFailure). GUI thread.
    void run();

    // Clears running: the watcher ends after the current pause and look. Any thread.
    void stopRunning() noexcept { running_.store(false); }
    // Sets running: matters only before a round has seen it cleared. Any thread.
    void resumeRunning() noexcept { running_.store(true); }
    // True while running is set. Any thread.
    bool isRunning() const noexcept { return running_.load(); }
    // True once the rounds have ended. GUI thread.
    bool isFinished() const noexcept { return finished_; }
    // The failure that ended the rounds (no GUI application, a failing listener); null otherwise.
    std::exception_ptr getFailure() const noexcept { return failure_; }

    // Registration, from any thread; a listener is kept at most once, in registration order.
    void addClipboardImageFoundListener(const std::shared_ptr<PelClipboardImageFoundListener>& listener);
    void removeClipboardImageFoundListener(const std::shared_ptr<PelClipboardImageFoundListener>& listener);
    // Calls ImageFound of the listeners registered when delivery starts, in registration order, on the
    // calling thread. A listener's failure stops the delivery and is passed on.
    void fireImageFound(const PelClipboardImageFoundEvent& event);

private:
    void round();
    void lookAtClipboard();
    void end();

    std::atomic<bool> running_{true};
    bool started_ = false;
    bool finished_ = false;
    std::exception_ptr failure_;
    QTimer pause_;
    std::mutex listenersMutex_;
    std::vector<std::shared_ptr<PelClipboardImageFoundListener>> clipboardImageFoundListeners_;
};

} // namespace pelworth::lib::util::cig
