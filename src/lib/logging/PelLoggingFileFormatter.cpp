#include "lib/logging/PelLoggingFileFormatter.h"

#include <ctime>

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::logging {

namespace {
constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void appendTwoDigits(std::string& text, int value) {
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
}
} // namespace

PelLoggingFileFormatter::PelLoggingFileFormatter() : lineSeparator_("\n") {}

std::string PelLoggingFileFormatter::formatDateTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        gmtime_r(&seconds, &local);
    }
    std::string text;
    text.reserve(32);
    text += monthNames[local.tm_mon >= 0 && local.tm_mon < 12 ? local.tm_mon : 0];
    text += ' ';
    text += std::to_string(local.tm_mday);
    text += ", ";
    text += std::to_string(local.tm_year + 1900);
    text += ' ';
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    text += std::to_string(hour12);
    text += ':';
    appendTwoDigits(text, local.tm_min);
    text += ':';
    appendTwoDigits(text, local.tm_sec > 59 ? 59 : local.tm_sec);
    text += local.tm_hour < 12 ? " AM" : " PM";
    return text;
}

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
