/*
 * Builds the log file's text from time, level, logger name, message and exception chain, and holds
 * the cutting of long texts. The message and each trace line pass through cutText, which counts
 * characters rather than bytes.
 */
#include "lib/logging/PelLoggingFileFormatter.h"

#include "lib/exceptions/BaseException.h"
#include "lib/util/DateFormat.h"

namespace pelworth::lib::logging {

namespace {

// The length in bytes of the character that starts at index: a well-formed UTF-8 sequence, or else
// the one byte.
std::size_t sequenceLength(std::string_view text, std::size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 1;
    // 0xC0, 0xC1 and bytes above 0xF4 never start a UTF-8 sequence, so they keep length 1, as
    // stray continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // A sequence broken off by the end of the text counts byte by byte, which also keeps the loop
    // below in bounds.
    if (index + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[index + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

} // namespace

PelLoggingFileFormatter::PelLoggingFileFormatter() : lineSeparator_("\n") {}

std::string PelLoggingFileFormatter::formatDateTime(std::chrono::system_clock::time_point time) {
    return util::DateFormat::formatMediumDateTime(time);
}

std::string PelLoggingFileFormatter::cutText(std::string_view text) {
    // Up to MAX_TEXT bytes are at most MAX_TEXT characters.
    if (text.size() <= MAX_TEXT) {
        return std::string(text);
    }
    std::size_t at = 0;
    std::size_t characters = 0;
    std::size_t cut = text.size();
    while (at < text.size()) {
        // Marks where character MAX_TEXT + 1 starts. The loop runs on to count the rest for the
        // note: 1200 ASCII letters give cut 1000 and "200 more characters".
        if (characters == MAX_TEXT) {
            cut = at;
        }
        at += sequenceLength(text, at);
        ++characters;
    }
    // Many bytes may still be few characters: 600 two-byte letters take 1200 bytes and stay whole.
    if (characters <= MAX_TEXT) {
        return std::string(text);
    }
    return std::string(text.substr(0, cut)) + " ... (" + std::to_string(characters - MAX_TEXT) +
           " more characters)";
}

std::string PelLoggingFileFormatter::messageText(const LogRecord& record) {
    return cutText(record.message);
}

std::string PelLoggingFileFormatter::traceText(const LogRecord& record, const std::string& lineEnd) {
    if (!record.thrown) {
        return {};
    }
    // chainText's layout, each line cut on its own
    std::string text;
    for (const std::string& line : exceptions::BaseException::chainLines(record.thrown)) {
        // Text is non-empty from the second line on, because the first one added at least its line
        // end.
        if (!text.empty()) {
            text += "Caused by: ";
        }
        text += cutText(line);
        text += lineEnd;
    }
    return text;
}

std::string PelLoggingFileFormatter::format(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    std::string line = formatDateTime(record.time);
    line += "\t[";
    line += levelName(record.level);
    line += "]\t[";
    line += record.loggerName;
    line += "]\t";
    line += messageText(record);
    line += lineSeparator_;
    line += traceText(record, lineSeparator_);
    return line;
}

} // namespace pelworth::lib::logging
