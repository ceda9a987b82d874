/*
 * Splits a byte stream into lines, remembering between calls only whether the last line ended in a
 * carriage return.
 */
#include "zandrell/clients/xboard/xbif/XBoardLineReader.h"

#include "lib/exceptions/IOException.h"

namespace pelworth::zandrell::clients::xboard::xbif {

XBoardLineReader::XBoardLineReader(std::istream& in) : in_(in) {}

std::optional<std::string> XBoardLineReader::readLine() {
    std::string line;
    bool any = false;
    char c = 0;
    while (in_.get(c)) {
        // With "a\r\nb" the first call returns "a" at the carriage return; the next drops the line
        // feed here, so no empty line appears, and returns "b".
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (c == '\n') {
                continue;
            }
        }
        if (c == '\n') {
            return line;
        }
        if (c == '\r') {
            skipLineFeed_ = true;
            return line;
        }
        line.push_back(c);
        any = true;
    }
    if (in_.bad()) {
        throw lib::exceptions::IOException("Read error on standard input");
    }
    if (any) {
        return line;
    }
    return std::nullopt;
}

} // namespace pelworth::zandrell::clients::xboard::xbif
