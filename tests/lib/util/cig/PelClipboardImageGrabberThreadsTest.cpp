// The watcher's running flag is set and cleared from other threads while it polls on the GUI thread.

#include <gtest/gtest.h>

#include <QTest>

#include <thread>

#include "lib/util/cig/PelClipboardImageGrabber.h"

using pelworth::lib::util::cig::PelClipboardImageGrabber;

// Qt is not built with ThreadSanitizer; the calls it makes are not tracked (see the fetch tests, which
// share this executable and define the same list; both definitions are weak, the linker keeps one).
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Network.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Widgets.so\n"
           "called_from_lib:libQt6Test.so\n"
           "called_from_lib:libglib-2.0.so\n";
}

TEST(PelClipboardImageGrabberThreads, StoppedFromAnotherThread) {
    PelClipboardImageGrabber grabber(1);
    grabber.run();
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            grabber.stopRunning();
            grabber.resumeRunning();
        }
        grabber.stopRunning();
    });
    other.join();
    EXPECT_FALSE(grabber.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return grabber.isFinished(); }, 10000));
}
