#pragma once
// Turns one log record into the text a handler writes (line end included). Formatters may be
// shared by several handlers and called from any thread; each one serialises itself.

#include <string>

#include "lib/logging/LogRecord.h"

namespace pelworth::lib::logging {

class Formatter {
public:
    virtual ~Formatter() = default;

    // The whole text for the record, ending with a line end (and any attached exception's trace).
    // Safe to call from several threads at once.
    virtual std::string format(const LogRecord& record) = 0;
};

} // namespace pelworth::lib::logging
