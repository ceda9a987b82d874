#pragma once
// The layout of one line of the console log: "[LEVEL] " and the message, a line end, then the
// attached exception's one-line form and its chain of causes, one line each. No time is printed;
// the level is always named in English. Long texts are cut as in PelLoggingFileFormatter.

#include <mutex>
#include <string>

#include "lib/logging/Formatter.h"

namespace pelworth::lib::logging {

class PelLoggingConsoleFormatter : public Formatter {
public:
    PelLoggingConsoleFormatter();

    // The console line for the record. Locks this formatter for the whole call; any thread.
    std::string format(const LogRecord& record) override;

private:
    std::mutex mutex_;
    const std::string lineSeparator_;
};

} // namespace pelworth::lib::logging
