// Test main of the libraries without a GUI: a temporary home folder, then every test.

#include <gtest/gtest.h>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    pelworth::tests::TempHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
