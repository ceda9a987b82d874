#pragma once
// XBoardOutput: the one writer of protocol lines. The main thread and the engine threads both reply
// to the interface; every line is logged, written whole with its line end and flushed under one
// lock, so lines never interleave and the log shows them in the order they were sent.

#include <mutex>
#include <ostream>
#include <string_view>

#include "lib/logging/Logger.h"

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardOutput {
public:
    // Writes to out (not owned; must outlive this object) and logs each line on log.
    XBoardOutput(std::ostream& out, lib::logging::Logger& log);

    // Logs "Sending to xboard -> " and the line at information level, then writes the line and "\n"
    // and flushes, all under this writer's lock. Any thread. A failed stream loses the line silently
    // (the interface has gone away); this never throws for it.
    void writeLine(std::string_view line);

    XBoardOutput(const XBoardOutput&) = delete;
    XBoardOutput& operator=(const XBoardOutput&) = delete;

private:
    std::mutex mutex_;
    std::ostream& out_;
    lib::logging::Logger& log_;
};

} // namespace pelworth::zandrell::clients::xboard::xbif
