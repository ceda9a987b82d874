#include "zandrell/clients/xboard/xbif/XBoardOutput.h"

#include <string>

namespace pelworth::zandrell::clients::xboard::xbif {

XBoardOutput::XBoardOutput(std::ostream& out, lib::logging::Logger& log) : out_(out), log_(log) {}

void XBoardOutput::writeLine(std::string_view line) {
    std::lock_guard lock(mutex_);
    log_.info([&] { return "Sending to xboard -> " + std::string(line); });
    // One write call for the whole line, so even an unbuffered stream gets it in one piece.
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line);
    whole.push_back('\n');
    out_.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    out_.flush();
}

} // namespace pelworth::zandrell::clients::xboard::xbif
