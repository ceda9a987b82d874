#include "lib/logging/Handler.h"

#include <utility>

namespace pelworth::lib::logging {

void Handler::setFormatter(std::shared_ptr<Formatter> formatter) {
    std::lock_guard lock(formatterMutex_);
    formatter_ = std::move(formatter);
}

std::shared_ptr<Formatter> Handler::getFormatter() const {
    std::lock_guard lock(formatterMutex_);
    return formatter_;
}

std::string Handler::formatRecord(const LogRecord& record) const noexcept {
    try {
        if (auto formatter = getFormatter()) {
            return formatter->format(record);
        }
    } catch (...) {
        // Fall through to the plain form: a record is never lost to a formatting failure.
    }
    try {
        std::string text(levelName(record.level));
        text += ": ";
        text += record.message;
        text += '\n';
        return text;
    } catch (...) {
        return {};
    }
}

} // namespace pelworth::lib::logging
