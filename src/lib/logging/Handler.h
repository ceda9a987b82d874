#pragma once
// A destination for log records (a file, the console). A handler has its own level and publishes
// only records at or above it; its formatter decides the text of each record. Handlers may be
// called from any thread; each one serialises itself.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "lib/logging/Formatter.h"
#include "lib/logging/Level.h"
#include "lib/logging/LogRecord.h"

namespace pelworth::lib::logging {

class Handler {
public:
    virtual ~Handler() = default;

    // Writes the record if its level passes this handler's level. Never throws.
    virtual void publish(const LogRecord& record) = 0;
    // Pushes out what is buffered. Never throws.
    virtual void flush() {}
    // Flushes and releases the destination; later records are dropped. Called when the logging
    // system is reset. Never throws.
    virtual void close() { flush(); }

    void setLevel(Level level) noexcept { level_.store(level, std::memory_order_relaxed); }
    Level getLevel() const noexcept { return level_.load(std::memory_order_relaxed); }
    bool isLoggable(Level level) const noexcept {
        return getLevel() != Level::OFF && static_cast<int>(level) >= static_cast<int>(getLevel());
    }

    // The formatter used for every later record (shared; null: the plain form of formatRecord).
    void setFormatter(std::shared_ptr<Formatter> formatter);
    std::shared_ptr<Formatter> getFormatter() const;

protected:
    // The record's text through the formatter; without one "LEVEL: message" and a line feed.
    // Never throws: a failing formatter gives the plain form.
    std::string formatRecord(const LogRecord& record) const noexcept;

private:
    std::atomic<Level> level_{Level::ALL};
    mutable std::mutex formatterMutex_;
    std::shared_ptr<Formatter> formatter_;
};

} // namespace pelworth::lib::logging
