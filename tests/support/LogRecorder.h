#pragma once
// A log handler that keeps every record it is given, for tests that check what was logged.
// Records may arrive from any thread; every read returns a copy taken under the lock.

#include <mutex>
#include <string>
#include <vector>

#include "lib/logging/Handler.h"
#include "lib/logging/Level.h"
#include "lib/logging/LogRecord.h"

namespace pelworth::tests {

class LogRecorder : public lib::logging::Handler {
public:
    void publish(const lib::logging::LogRecord& record) override {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    }

    // Every record so far, in the order they were published.
    std::vector<lib::logging::LogRecord> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }

    // The messages of every record so far, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& record : records()) {
            texts.push_back(record.message);
        }
        return texts;
    }

    // The messages of the records at that level, in order.
    std::vector<std::string> messages(lib::logging::Level level) const {
        std::vector<std::string> texts;
        for (const auto& record : records()) {
            if (record.level == level) {
                texts.push_back(record.message);
            }
        }
        return texts;
    }

    // Forgets every record so far.
    void clear() {
        std::lock_guard lock(mutex_);
        records_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<lib::logging::LogRecord> records_;
};

} // namespace pelworth::tests
