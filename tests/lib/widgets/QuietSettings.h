#pragma once
// Controller settings for the tests of the translation walk: the built-in tables, and no log file
// or console output.

#include "lib/controller/PelControllerSettings.h"

namespace pelworth::tests {

struct QuietSettings : lib::controller::PelControllerSettings {
    QuietSettings() : PelControllerSettings("zandrell", "test.log") {
        LOG_TO_FILE = false;
        LOG_TO_CONSOLE = false;
    }
};

} // namespace pelworth::tests
