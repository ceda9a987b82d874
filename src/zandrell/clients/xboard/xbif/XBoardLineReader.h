#pragma once
// XBoardLineReader: reads the interface's input one line at a time. A line ends at a line feed, a
// carriage return, or a carriage return followed by a line feed; the line end is not part of the
// line. Bytes are passed on as they are (no decoding), so any input gives some line.

#include <istream>
#include <optional>
#include <string>

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardLineReader {
public:
    // Reads from in (not owned; must outlive this object).
    explicit XBoardLineReader(std::istream& in);

    // The next line; absent at the end of the input (a last line without line end is still
    // returned). A line feed right after a carriage return is taken as part of the same line end,
    // without waiting for it when the carriage return arrives. Throws IOException when the stream
    // reports a read error. Main thread only.
    std::optional<std::string> readLine();

private:
    std::istream& in_;
    bool skipLineFeed_ = false;
};

} // namespace pelworth::zandrell::clients::xboard::xbif
