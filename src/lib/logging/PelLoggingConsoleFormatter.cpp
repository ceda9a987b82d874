/*
 * Builds the console text from level, message and exception trace, taking the last two from the
 * file formatter's static functions so that both logs cut long texts alike.
 */
#include "lib/logging/PelLoggingConsoleFormatter.h"

#include "lib/logging/PelLoggingFileFormatter.h"

namespace pelworth::lib::logging {

PelLoggingConsoleFormatter::PelLoggingConsoleFormatter() : lineSeparator_("\n") {}

std::string PelLoggingConsoleFormatter::format(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    std::string line = "[";
    line += levelName(record.level);
    line += "] ";
    line += PelLoggingFileFormatter::messageText(record);
    line += lineSeparator_;
    line += PelLoggingFileFormatter::traceText(record, lineSeparator_);
    return line;
}

} // namespace pelworth::lib::logging
