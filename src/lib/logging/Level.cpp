/*
 * Names levels through a switch that returns views of string literals, valid for the whole
 * process.
 */
#include "lib/logging/Level.h"

namespace pelworth::lib::logging {

std::string_view levelName(Level level) noexcept {
    switch (level) {
    case Level::ALL:
        return "ALL";
    case Level::FINEST:
        return "FINEST";
    case Level::FINER:
        return "FINER";
    case Level::FINE:
        return "FINE";
    case Level::CONFIG:
        return "CONFIG";
    case Level::INFO:
        return "INFO";
    case Level::WARNING:
        return "WARNING";
    case Level::SEVERE:
        return "SEVERE";
    case Level::OFF:
        return "OFF";
    }
    // Reached only by a value that is no enumerator, such as a cast 850.
    return "ALL";
}

} // namespace pelworth::lib::logging
