#pragma once
// The layout of one line of the log file: local date and time in the medium style
// ("Dec 21, 2026 1:59:05 PM"), a tab, "[LEVEL]", a tab, "[source]", a tab, the message and a line
// end; then the attached exception's one-line form and its chain of causes, one line each.
// The level is always named in English; the source is the logger's name, which is the name of the
// class that logs. A message, and the one-line form of each exception of the chain, longer than
// MAX_TEXT characters is cut (cutText), so one huge input line costs the log a few lines only.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "lib/logging/Formatter.h"

namespace pelworth::lib::logging {

class PelLoggingFileFormatter : public Formatter {
public:
    PelLoggingFileFormatter();

    // The log line for the record. Locks this formatter for the whole call; any thread.
    std::string format(const LogRecord& record) override;

    // The local date and time in the English medium style "MMM d, yyyy h:mm:ss AP", for example
    // "Dec 21, 2026 1:59:05 PM" (midnight and noon show as 12).
    static std::string formatDateTime(std::chrono::system_clock::time_point time);

    // The longest text, in characters, that a log line carries whole.
    static constexpr std::size_t MAX_TEXT = 1000;
    // The text as it is when it holds at most MAX_TEXT characters; else its first MAX_TEXT
    // characters followed by " ... (N more characters)". A character is one well-formed UTF-8
    // sequence, or else one byte, so the result never splits a sequence and stays below 4 * MAX_TEXT
    // bytes plus the note.
    static std::string cutText(std::string_view text);

    // The record's message, cut by cutText. Shared by both formatters.
    static std::string messageText(const LogRecord& record);

    // The text appended for an attached exception: its one-line form, then one "Caused by: ..."
    // line per cause, each cut by cutText and ended by lineEnd. Empty when nothing is attached.
    // Shared by both formatters.
    static std::string traceText(const LogRecord& record, const std::string& lineEnd);

private:
    std::mutex mutex_;
    const std::string lineSeparator_;
};

} // namespace pelworth::lib::logging
