/*
 * Formats each loggable record before taking the lock, then writes and flushes it under the mutex,
 * so threads sharing this handler cannot mix their records.
 */
#include "lib/logging/ConsoleHandler.h"

#include <string>

namespace pelworth::lib::logging {

void ConsoleHandler::publish(const LogRecord& record) {
    if (!isLoggable(record.level)) {
        return;
    }
    const std::string text = formatRecord(record);
    std::lock_guard lock(mutex_);
    if (stream_ != nullptr) {
        std::fwrite(text.data(), 1, text.size(), stream_);
        std::fflush(stream_);
    }
}

void ConsoleHandler::flush() {
    std::lock_guard lock(mutex_);
    if (stream_ != nullptr) {
        std::fflush(stream_);
    }
}

void ConsoleHandler::close() {
    std::lock_guard lock(mutex_);
    if (stream_ != nullptr) {
        std::fflush(stream_);
        // Dropping the pointer turns later publish, flush and close calls into no-ops.
        stream_ = nullptr;
    }
}

} // namespace pelworth::lib::logging
