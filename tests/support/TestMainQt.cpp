// Test main of the widget and desktop tests: a temporary home folder and a QApplication on the
// offscreen platform (unless the caller picked another one), then every test on the GUI thread.

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    pelworth::tests::TempHome home;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
