#pragma once
// A handler that writes every record to standard error (or to another stream given at
// construction), each record written and flushed whole.

#include <cstdio>
#include <mutex>

#include "lib/logging/Handler.h"

namespace pelworth::lib::logging {

class ConsoleHandler : public Handler {
public:
    // Writes to the given stream, standard error by default; the stream is not owned and is never
    // closed.
    explicit ConsoleHandler(std::FILE* stream = stderr) : stream_(stream) {}

    // Formats and writes the record, then flushes. Never throws.
    void publish(const LogRecord& record) override;
    void flush() override;
    // Flushes; later records are dropped. The stream stays open.
    void close() override;

private:
    std::mutex mutex_;
    std::FILE* stream_;
};

} // namespace pelworth::lib::logging
