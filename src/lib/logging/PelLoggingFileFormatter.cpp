/*
 * Joins time, level, source and message with tabs under the formatter's own lock, then appends the
 * exception text, which is empty for a record without one.
 */
#include "lib/logging/PelLoggingFileFormatter.h"

#include "lib/exceptions/BaseException.h"
#include "lib/util/DateFormat.h"

namespace pelworth::lib::logging {

PelLoggingFileFormatter::PelLoggingFileFormatter() : lineSeparator_("\n") {}

std::string PelLoggingFileFormatter::formatDateTime(std::chrono::system_clock::time_point time) {
    return util::DateFormat::formatMediumDateTime(time);
}

// Static and independent of the formatter's mutex, so the console formatter can call it while
// holding only its own lock.
std::string PelLoggingFileFormatter::traceText(const LogRecord& record, const std::string& lineEnd) {
    if (!record.thrown) {
        return {};
    }
    return exceptions::BaseException::chainText(record.thrown, lineEnd);
}

std::string PelLoggingFileFormatter::format(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    std::string line = formatDateTime(record.time);
    line += "\t[";
    line += levelName(record.level);
    line += "]\t[";
    line += record.loggerName;
    line += "]\t";
    line += record.message;
    line += lineSeparator_;
    line += traceText(record, lineSeparator_);
    return line;
}

} // namespace pelworth::lib::logging
