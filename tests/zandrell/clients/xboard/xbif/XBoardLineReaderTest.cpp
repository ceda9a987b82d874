/*
 * Feeds byte strings through XBoardLineReader over an in-memory stream and compares the lines that
 * come out. Both tests go through readAll, which calls readLine until it yields no value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zandrell/clients/xboard/xbif/XBoardLineReader.h"

using pelworth::zandrell::clients::xboard::xbif::XBoardLineReader;

namespace {

std::vector<std::string> readAll(const std::string& input) {
    std::istringstream in(input);
    XBoardLineReader reader(in);
    std::vector<std::string> lines;
    // An empty line is still a value, holding "", so only the end of the input stops the loop.
    while (auto line = reader.readLine()) {
        lines.push_back(*line);
    }
    // Past the end the reader stays at the end.
    EXPECT_FALSE(reader.readLine().has_value());
    return lines;
}

} // namespace

TEST(XBoardLineReaderTest, LineEndsAreLineFeedCarriageReturnOrBoth) {
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    // Only a carriage return directly followed by a line feed counts as one end: "\r\n" gives one
    // empty line, "\n\r" gives two.
    const Case cases[] = {
        {"new\ne2e4\n", {"new", "e2e4"}},
        {"new\r\ne2e4\r\n", {"new", "e2e4"}},
        {"new\re2e4\r", {"new", "e2e4"}},
        {"a\r\rb\n\nc", {"a", "", "b", "", "c"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"quit", {"quit"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(c.input), c.lines);
    }
}

TEST(XBoardLineReaderTest, BytesThatAreNoTextAndLongLinesPassUnchanged) {
    // The explicit length keeps the zero byte inside the string; without it the literal would end
    // there.
    const std::string binary("\xff\xfe\x00\x01 e2\x80", 7);
    const std::string longLine(100000, 'x');
    EXPECT_EQ(readAll(binary + "\n" + longLine + "\nquit\n"),
              (std::vector<std::string>{binary, longLine, "quit"}));
}
