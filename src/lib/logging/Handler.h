#pragma once
// A destination for log records (a file, the console). A handler has its own level and publishes
// only records at or above it. Handlers may be called from any thread; each one serialises itself.

#include "lib/logging/Level.h"
#include "lib/logging/LogRecord.h"

#include <atomic>

namespace pelworth::lib::logging {

class Handler {
public:
    virtual ~Handler() = default;

    // Writes the record if its level passes this handler's level. Never throws.
    virtual void publish(const LogRecord& record) = 0;
    // Pushes out what is buffered. Never throws.
    virtual void flush() {}

    void setLevel(Level level) noexcept { level_.store(level, std::memory_order_relaxed); }
    Level getLevel() const noexcept { return level_.load(std::memory_order_relaxed); }
    bool isLoggable(Level level) const noexcept {
        return getLevel() != Level::OFF && static_cast<int>(level) >= static_cast<int>(getLevel());
    }

private:
    std::atomic<Level> level_{Level::ALL};
};

} // namespace pelworth::lib::logging
