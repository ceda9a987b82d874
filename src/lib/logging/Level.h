#pragma once
// Logging levels, from ALL (everything) to OFF (nothing), with their standard English names.
// A record is published when its level is at least the logger's effective level.

#include <climits>
#include <string_view>

namespace pelworth::lib::logging {

enum class Level : int {
    ALL = INT_MIN,
    FINEST = 300,
    FINER = 400,
    FINE = 500,
    CONFIG = 700,
    INFO = 800,
    WARNING = 900,
    SEVERE = 1000,
    OFF = INT_MAX,
};

// The standard English name of a level ("SEVERE", "INFO", ...; "ALL" and "OFF" for the two ends).
std::string_view levelName(Level level) noexcept;

} // namespace pelworth::lib::logging
