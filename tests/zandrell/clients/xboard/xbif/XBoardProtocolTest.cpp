/*
 * Checks the stateless functions of XBoardProtocol that turn a line from xboard into a command and
 * its numbers, and a game state into closing texts. Recognition and parsing are separate steps:
 * recognise looks only at how a line begins and refuses nothing, while the parse functions raise
 * NumberFormatException for arguments they can't read. A line can therefore be recognised as a
 * command and still fail to parse, as "stop" does.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "lib/exceptions/NumberFormatException.h"
#include "zandrell/clients/xboard/xbif/XBoardProtocol.h"

using pelworth::lib::exceptions::NumberFormatException;
using pelworth::zandrell::clients::xboard::xbif::XBoardProtocol;
using Command = XBoardProtocol::Command;

namespace {

struct LineCase {
    const char* line;
    Command command;
};

// Every beginning of the command table, and lines whose beginning would mislead a test made in
// another order or by whole words.
const LineCase lineCases[] = {
    {"quit", Command::Quit},
    {"quit now, please", Command::Quit},
    {"xboard", Command::Ignored},
    {"protover 2", Command::Ignored},
    {"accepted done", Command::Ignored},
    {"new", Command::New},
    {"newgame", Command::New},
    {"random", Command::Ignored},
    {"level 40 5 0", Command::Level},
    {"sd 6", Command::Sd},
    {"sdx", Command::Sd},
    {"st 10", Command::St},
    {"stop", Command::St},
    {"time 30000", Command::Ignored},
    {"otim 30000", Command::Ignored},
    {"hard", Command::Ignored},
    {"white", Command::Ignored},
    {"black", Command::Ignored},
    {"force", Command::Ignored},
    {"result 1-0 {White mates}", Command::Ignored},
    {"post", Command::Ignored},
    {"nopost", Command::Ignored},
    {"easy", Command::Ignored},
    {"edit", Command::Ignored},
    {"#", Command::Ignored},
    {"# a comment", Command::Ignored},
    {"computer", Command::Ignored},
    {"go", Command::Go},
    {"goodbye", Command::Go},
    {"e2e4", Command::Move},
    {"e7e8q", Command::Move},
    {"b7b8q", Command::Move},
    {"h2h4", Command::Move},
    {"zz99", Command::Move},
    {"", Command::Move},
    {" quit", Command::Move},
    {"Quit", Command::Move},
    {"ping 1", Command::Move},
    {"\xff\xfe\x01", Command::Move},
};

} // namespace

// A line that matches no table entry becomes Command::Move, even when it is empty or an unknown
// command such as "ping 1". Matching is case-sensitive and starts at the first character, so
// "Quit" and " quit" count as moves too.
TEST(XBoardProtocolTest, LinesAreRecognisedByTheirBeginningInTableOrder) {
    for (const auto& c : lineCases) {
        EXPECT_EQ(XBoardProtocol::recognise(c.line), c.command) << "line: \"" << c.line << "\"";
    }
}

TEST(XBoardProtocolTest, GetSecondsReadsMinutesAndOptionalSeconds) {
    // The part before the colon is minutes, the part after it seconds, and an empty part counts as
    // 0. So "10:30" is 10 * 60 + 30 = 630, and ":30" is 30.
    const std::pair<const char*, int> cases[] = {
        {"5", 300}, {"0:30", 30}, {"10:30", 630}, {":30", 30},    {"5:", 300},
        {"", 0},    {":", 0},     {"0", 0},       {"+2:05", 125},
    };
    for (const auto& [text, seconds] : cases) {
        EXPECT_EQ(XBoardProtocol::getSeconds(text), seconds) << "text: \"" << text << "\"";
    }
}

TEST(XBoardProtocolTest, GetSecondsRejectsWhatIsNoNumber) {
    // A second colon, a fraction and a trailing blank are all refused. "40000000" fits an int as
    // minutes, but times 60 it is 2400000000, above the int limit of 2147483647, and must be
    // refused rather than wrap around.
    for (const char* text : {"x", "1:2:3", "1.5", "5 ", "0:x", "-", "99999999999", "40000000"}) {
        EXPECT_THROW(XBoardProtocol::getSeconds(text), NumberFormatException) << "text: \"" << text << "\"";
    }
}

TEST(XBoardProtocolTest, ParseIntFollowsTheDecimalIntegerRules) {
    EXPECT_EQ(XBoardProtocol::parseInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 on its own does not fit an int literal.
    EXPECT_EQ(XBoardProtocol::parseInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(XBoardProtocol::parseInt("007"), 7);
    // The range ends exactly at the int limits, a sign needs digits after it, blanks are not
    // trimmed, and digits outside ASCII do not count.
    for (const char* text : {"", "+", "2147483648", "-2147483649", "1e3", "0x10", " 1", "١"}) {
        EXPECT_THROW(XBoardProtocol::parseInt(text), NumberFormatException) << "text: \"" << text << "\"";
    }
}

TEST(XBoardProtocolTest, LevelGivesMovesBaseSecondsAndIncrement) {
    struct Case {
        const char* line;
        int moves;
        int seconds;
        double increment;
    };
    // The second field goes by the minutes and seconds rule: "10:30" gives 630. Tabs, repeated
    // blanks and a trailing carriage return only separate fields. A move count of 0 is valid.
    const Case cases[] = {
        {"level 40 5 0", 40, 300, 0},
        {"level 40 0:30 0", 40, 30, 0},
        {"level 40 10:30 0", 40, 630, 0},
        {"level 0 2 12", 0, 120, 12},
        {"level\t40  5\t0 \r", 40, 300, 0},
        {"level 0 1 0.5", 0, 60, 0.5},
        // An increment that is no number of zero or more reads as none; the line still sets the level.
        {"level 40 5 x", 40, 300, 0},
        {"level 0 1 -3", 0, 60, 0},
        {"level 0 1 1e3", 0, 60, 0},
        {"level 0 1 .", 0, 60, 0},
        {"level 0 1 1.2.3", 0, 60, 0},
    };
    for (const auto& c : cases) {
        const auto level = XBoardProtocol::parseLevel(c.line);
        EXPECT_EQ(level.moves, c.moves) << c.line;
        EXPECT_EQ(level.seconds, c.seconds) << c.line;
        EXPECT_DOUBLE_EQ(level.increment, c.increment) << c.line;
    }
}

TEST(XBoardProtocolTest, MalformedTimeCommandsAreRejected) {
    // Unlike the increment, the move count and the base time are strict: missing, non-numeric or
    // negative values raise. "99999999" minutes would be 5999999940 seconds, which is more than an
    // int holds.
    for (const char* line : {"level", "level 40", "level 40 5", "level x 5 0", "level 40 y 0", "level -1 5 0",
                             "level 40 -5 0", "level 99999999999 5 0", "level 40 99999999 0"}) {
        EXPECT_THROW(XBoardProtocol::parseLevel(line), NumberFormatException) << line;
    }
    // recognise takes "sd6" for an Sd command, but the parser needs a separator before the number.
    for (const char* line : {"sd", "sd ", "sd x", "sd 6.5", "sd6", "sd 99999999999"}) {
        EXPECT_THROW(XBoardProtocol::parseSd(line), NumberFormatException) << line;
    }
    // The time per move is in whole seconds only, so the minutes form "1:00" that a level line
    // accepts is refused here.
    for (const char* line : {"st", "st x", "st 1:00", "stop", "st -"}) {
        EXPECT_THROW(XBoardProtocol::parseSt(line), NumberFormatException) << line;
    }
}

// A depth below 1 and a time of zero or less are read as given; the engine's own limits apply them.
TEST(XBoardProtocolTest, DepthAndTimePerMoveAreRead) {
    // Only the first argument counts; words after it are ignored, so "sd +4 extra" gives 4.
    const std::pair<const char*, int> depths[] = {
        {"sd 6", 6}, {"sd +4 extra", 4}, {"sd 0", 0}, {"sd -3", -3}};
    for (const auto& [line, depth] : depths) {
        EXPECT_EQ(XBoardProtocol::parseSd(line), depth) << line;
    }
    const std::pair<const char*, int> times[] = {{"st 10", 10}, {"st 0", 0}, {"st -1", -1}, {"st\t-5 x", -5}};
    for (const auto& [line, seconds] : times) {
        EXPECT_EQ(XBoardProtocol::parseSt(line), seconds) << line;
    }
}

TEST(XBoardProtocolTest, GameEndTableGivesLogAndResultTexts) {
    struct Case {
        int state;
        const char* logText;
        const char* resultText;
    };
    const Case cases[] = {
        {10, "Game finished. White mates!", "1-0 {White mates}"},
        {11, "Game finished. Black mates!", "0-1 {Black mates}"},
        {21, "Game finished. Remis by material!", "1/2-1/2 {Draw by material}"},
        {23, "Game finished. Remis by 50 moves rule!", "1/2-1/2 {Draw by repetition 50}"},
        {22, "Game finished. Remis by 3 times board repetition!", "1/2-1/2 {Draw by position repetition 3}"},
        {20, "Game finished. Remis by stale mate!", "1/2-1/2 {Draw by Stale Mate}"},
    };
    for (const auto& c : cases) {
        const auto end = XBoardProtocol::gameEnd(c.state);
        // Ends the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(end.has_value()) << c.state;
        EXPECT_EQ(end->logText, c.logText);
        EXPECT_EQ(end->resultText, c.resultText);
    }
    // States are matched one by one, not by range: 12 follows directly on 11, yet it gives no end
    // of game.
    for (int open : {0, 1, 2, 12, -1}) {
        EXPECT_FALSE(XBoardProtocol::gameEnd(open).has_value()) << open;
    }
}
