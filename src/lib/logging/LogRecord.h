#pragma once
// One log record: what a logger hands to the handlers of itself and of its ancestors.

#include <chrono>
#include <exception>
#include <string>

#include "lib/logging/Level.h"

namespace pelworth::lib::logging {

struct LogRecord {
    Level level = Level::INFO;
    // The name of the logger that made the record (the source named in file log lines).
    std::string loggerName;
    std::string message;
    // An attached exception, or null.
    std::exception_ptr thrown;
    std::chrono::system_clock::time_point time = std::chrono::system_clock::now();
};

} // namespace pelworth::lib::logging
