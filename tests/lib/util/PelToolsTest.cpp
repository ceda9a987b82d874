// The general tools: padding, numbers as text, dates, text files, listings and lookups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IndexOutOfBoundsException.h"
#include "lib/exceptions/NullPointerException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/exceptions/ParseException.h"
#include "lib/util/PelTools.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::tests::writeAll;
using util::DateFormat;
using util::PelTools;

namespace {

// Wraps a literal so that the calls below reach the overloads taking optionals, where std::nullopt
// can stand beside a present text. The pointer must not be null, because std::string cannot be
// built from one.
std::optional<std::string> some(const char* text) {
    return std::string(text);
}

} // namespace

// Runs each row through both directions, since they share the length rule and differ only in the
// side the fill goes to.
TEST(PelToolsTest, Padding) {
    struct Case {
        std::string text;
        int length;
        std::string fill;
        std::string right;
        std::string left;
    };
    // Padding goes on until the text is at least as long as asked. "ab" to 5 with "xy" grows from
    // 2 to 4 to 6 characters and stops there; it is not cut back to 5. Only a text that is too
    // long from the start is cut.
    const std::vector<Case> cases = {
        {"e2", 6, " ", "e2    ", "    e2"},
        {"abcdefgh", 6, " ", "abcdef", "abcdef"}, // both keep the left part
        {"abcdef", 6, " ", "abcdef", "abcdef"},
        {"ab", 5, "xy", "abxyxy", "xyxyab"}, // whole copies of the fill: longer than asked
        {"", 3, "-", "---", "---"},
        {"", 0, " ", "", ""},
        {"abc", 0, " ", "", ""},
        {"ab", 5, "", "ab", "ab"}, // an empty fill adds nothing and never loops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + "/" + std::to_string(c.length) + "/" + c.fill);
        EXPECT_EQ(PelTools::rPad(c.text, c.length, c.fill), c.right);
        EXPECT_EQ(PelTools::lPad(c.text, c.length, c.fill), c.left);
        // The overload with optionals must give the same result as the plain one when everything
        // is present.
        EXPECT_EQ(
            PelTools::rPad(std::optional<std::string>(c.text), c.length, std::optional<std::string>(c.fill)),
            c.right);
    }
    EXPECT_EQ(PelTools::rPad("e2", 6), "e2    ");
    EXPECT_EQ(PelTools::lPad("7", 3), "  7");
    // Absent text or fill gives absent, tested before the length.
    EXPECT_EQ(PelTools::rPad(std::nullopt, 6, some(" ")), std::nullopt);
    // The length of -1 would throw for a present text and fill, as the next test shows; the absent
    // fill has to win over it.
    EXPECT_EQ(PelTools::lPad(some("ab"), -1, std::nullopt), std::nullopt);
    EXPECT_EQ(PelTools::rPad(std::nullopt, -1, some(" ")), std::nullopt);
}

TEST(PelToolsTest, NegativePadLengthIsRejected) {
    // The loop variable is a std::string, so the plain overload is called rather than the one with
    // optionals. The empty text is included because the check must not depend on there being
    // characters to cut.
    for (const std::string text : {"", "ab"}) {
        EXPECT_THROW(PelTools::rPad(text, -1), exceptions::IndexOutOfBoundsException) << text;
        EXPECT_THROW(PelTools::lPad(text, -1), exceptions::IndexOutOfBoundsException) << text;
    }
}

TEST(PelToolsTest, MaskAndReplace) {
    // The result is whether the two numbers share a set bit: 6 is 110 in binary and meets 100, but
    // not 001.
    EXPECT_TRUE(PelTools::checkMask(6, 4));
    EXPECT_FALSE(PelTools::checkMask(6, 1));
    // No bits in common means false even for an empty mask; a comparison of the masked value with
    // the mask would give true here.
    EXPECT_FALSE(PelTools::checkMask(0, 0));
    // The shared bit is the sign bit, so the masked value is negative. A test for "greater than
    // zero" instead of "not zero" would miss it.
    EXPECT_TRUE(PelTools::checkMask(std::numeric_limits<std::int32_t>::min(), -1));

    struct Case {
        const char* source;
        const char* search;
        const char* replacement;
        const char* result;
    };
    // The search goes on behind each match: in "aaa" the first two characters become "b" and the
    // remaining "a" is too short to match, giving "ba". An empty search text returns the source
    // unchanged; it would otherwise match at every position.
    for (const Case& c :
         std::vector<Case>{{"a-b-c", "-", "--", "a--b--c"}, // the replacement is not searched again
                           {"aaa", "aa", "b", "ba"},        // occurrences never overlap
                           {"abc", "x", "y", "abc"},
                           {"abab", "ab", "", ""},
                           {"", "a", "b", ""},
                           {"abc", "", "x", "abc"}}) {
        EXPECT_EQ(PelTools::replaceAllSubString(c.source, c.search, c.replacement), c.result) << c.source;
    }
}

TEST(PelToolsTest, IntegersAsText) {
    EXPECT_EQ(PelTools::intToString(0), "0");
    EXPECT_EQ(PelTools::intToString(-42), "-42");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that negates
    // first and then writes the digits would overflow.
    EXPECT_EQ(PelTools::intToString(std::numeric_limits<std::int32_t>::min()), "-2147483648");

    // Empty text counts as 0 and is not an error, unlike a lone "-" below.
    EXPECT_EQ(PelTools::stringToInt(""), 0);
    EXPECT_EQ(PelTools::stringToInt("-17"), -17);
    EXPECT_EQ(PelTools::stringToInt("007"), 7);
    EXPECT_EQ(PelTools::stringToInt("2147483647"), 2147483647);
    EXPECT_EQ(PelTools::stringToInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // Only an optional minus and decimal digits are accepted: no plus, no blanks, no other base.
    // 2147483648 and -2147483649 are one step beyond either end of the range and must throw, not
    // wrap round.
    for (const char* bad :
         {"12a", "-", "+1", " 1", "1 ", "2147483648", "-2147483649", "1.0", "0x10", "--1"}) {
        EXPECT_THROW(PelTools::stringToInt(bad), exceptions::NumberFormatException) << bad;
    }
    // The loop above already requires this text to throw; here the wording is pinned, with the
    // refused text in quotes.
    try {
        PelTools::stringToInt("12a");
    } catch (const exceptions::NumberFormatException& e) {
        EXPECT_EQ(e.toString(), "NumberFormatException: For input string: \"12a\"");
    }
}

// Checks the text and the way back together: the text must be as short as possible and still read
// back to the same double.
TEST(PelToolsTest, DoublesAsShortestText) {
    struct Case {
        double value;
        const char* text;
    };
    // The plain form covers magnitudes from 0.001 up to, but not including, 10000000; outside it
    // one digit stands before the point and an exponent follows, so 12345678.9 becomes
    // 1.23456789E7. At least one digit follows the point in both forms. 0.1 + 0.2 needs all 17
    // digits, because 0.3 would read back as a different double.
    const std::vector<Case> cases = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {0.5, "0.5"},
        {2.25, "2.25"},
        {-3.0, "-3.0"},
        {100.0, "100.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.001, "0.001"},    // the lower end of the plain form
        {0.00099, "9.9E-4"}, // below it
        {1.0e-4, "1.0E-4"},
        {1.5e-4, "1.5E-4"},
        {9999999.0, "9999999.0"}, // the upper end of the plain form
        {9999999.5, "9999999.5"},
        {1.0e7, "1.0E7"}, // from 10000000 on
        {1.2e7, "1.2E7"},
        {12345678.9, "1.23456789E7"},
        {-1.0e7, "-1.0E7"},
        {1.0e100, "1.0E100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {std::numeric_limits<double>::denorm_min(), "5.0E-324"}, // the shortest text that reads back
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelTools::doubleToString(c.value), c.text);
        const double back = PelTools::stringToDouble(c.text);
        // NaN is unequal to itself and may have many bit patterns, so only its being NaN is
        // compared.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            // Compared as bytes because == treats 0.0 and -0.0 as equal and would hide a lost
            // sign.
            EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0)
                << c.text; // the same bits, sign of zero too
        }
    }
}

TEST(PelToolsTest, RandomDoublesSurviveTheRoundTrip) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 generator(20261221);
    for (int i = 0; i < 5000; ++i) {
        // Random bits, not a random number from a range, so that the values spread over all
        // exponents, very small and very large ones included.
        std::uint64_t bits = generator();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // An exponent field of all ones means infinity or NaN, which the table above covers. About
        // one pattern in 2048 is skipped, so two or three of the 5000.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = PelTools::doubleToString(value);
        // ASSERT stops at the first bad value; EXPECT could print thousands of messages.
        ASSERT_EQ(PelTools::stringToDouble(text), value) << text;
        // The point must be there in the exponent form too, as in 1.0E7.
        ASSERT_NE(text.find('.'), std::string::npos) << text;
    }
}

// Reading accepts more than doubleToString writes: a plus sign, a missing digit group on one side
// of the point, a small "e" and blanks around the number.
TEST(PelToolsTest, ReadingDoubles) {
    struct Case {
        const char* text;
        double value;
    };
    // Numbers out of range are not errors. 1e400 is above the largest double, about 1.8E308, and
    // becomes infinity; 1e-400 is below the smallest, about 4.9E-324, and becomes zero.
    for (const Case& c : std::vector<Case>{{"", 0.0},
                                           {"1", 1.0},
                                           {"-2.5", -2.5},
                                           {"+2.5", 2.5},
                                           {".5", 0.5},
                                           {"5.", 5.0},
                                           {"1e3", 1000.0},
                                           {"1.5E-4", 1.5e-4},
                                           {"2E+2", 200.0},
                                           {" 7.25 ", 7.25},
                                           {"1e400", std::numeric_limits<double>::infinity()},
                                           {"-1e400", -std::numeric_limits<double>::infinity()},
                                           {"1e-400", 0.0},
                                           {"-Infinity", -std::numeric_limits<double>::infinity()}}) {
        EXPECT_EQ(PelTools::stringToDouble(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isnan(PelTools::stringToDouble("NaN")));
    // "inf", "nan" and "0x1p3" are forms the C function strtod accepts, so handing the text to it
    // unchecked would let them through. A comma is never a decimal point, and an exponent needs
    // digits both before and after its "e".
    for (const char* bad :
         {"abc", ".", "-", "1e", "1e+", "0,5", "1.2.3", "1 2", "inf", "nan", "0x1p3", "e5"}) {
        EXPECT_THROW(PelTools::stringToDouble(bad), exceptions::NumberFormatException) << bad;
    }
}

TEST(PelToolsTest, DoublesWithTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    // There is no zero before the point and no grouping of thousands. Rounding looks at the stored
    // binary value: 0.125 is exactly half and goes to the even digit 2, while 2.675 is stored as
    // 2.67499... and so gives 2.67.
    for (const Case& c : std::vector<Case>{{0.5, ".50"},
                                           {0.0, ".00"},
                                           {-0.5, "-.50"},
                                           {12.3456, "12.35"},
                                           {1234567.0, "1234567.00"},
                                           {0.125, ".12"},  // exactly half: to even
                                           {0.375, ".38"},  // exactly half: to even
                                           {2.675, "2.67"}, // just below half in binary
                                           {1.005, "1.00"}}) {
        EXPECT_EQ(PelTools::doubleToStringC(c.value), c.text) << c.value;
    }
}

TEST(PelToolsTest, DatesByPattern) {
    // Absent date and empty text stand for each other: one is written as "", and "" is read back
    // as absent instead of throwing.
    EXPECT_EQ(PelTools::dateToString(std::nullopt, "dd.MM.yyyy"), "");
    EXPECT_EQ(PelTools::stringToDate(std::string(), "dd.MM.yyyy"), std::nullopt);
    EXPECT_EQ(PelTools::stringToDate(std::nullopt, "dd.MM.yyyy"), std::nullopt);

    const auto date =
        PelTools::stringToDate(std::string("21.12.2026 13:59"), PelTools::DATE_FORMAT_EU_DATE_SHORTTIME);
    // Stops here if nothing was read, since an absent date would turn each of the following texts
    // into "".
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(PelTools::dateToString(date, "yyyy.MM.dd"), "2026.12.21");
    // The pattern read above has no seconds, so they are zero.
    EXPECT_EQ(PelTools::dateToString(date, PelTools::TIME_FORMAT), "13:59:00");
    EXPECT_EQ(PelTools::dateToString(date, PelTools::TIME_FORMAT_SHORT), "13:59");
    EXPECT_EQ(PelTools::dateToString(date, PelTools::DATE_FORMAT_EU_DATE), "21.12.2026");
    // The PGN form of an unknown date is not empty, so it is a parse error and not an absent date;
    // a caller has to deal with it.
    EXPECT_THROW(PelTools::stringToDate(std::string("????.??.??"), "yyyy.MM.dd"), exceptions::ParseException);

    // The calendar's whole span, and nothing beyond it.
    for (const char* text : {"01.01.0001", "01.01.9999", "31.12.9999"}) {
        EXPECT_EQ(
            PelTools::dateToString(PelTools::stringToDate(std::string(text), "dd.MM.yyyy"), "dd.MM.yyyy"),
            text);
    }
    // The last day before 01.01.0001 and, below, the first day after 31.12.9999, so both bounds
    // are tested at their nearest neighbour.
    EXPECT_THROW(PelTools::stringToDate(std::string("31.12.0000"), "dd.MM.yyyy"), exceptions::ParseException);
    EXPECT_THROW(PelTools::stringToDate(std::string("01.01.10000"), "dd.MM.yyyy"),
                 exceptions::ParseException);
}

TEST(PelToolsTest, RandomIntegers) {
    std::set<std::int32_t> seen;
    // With even odds the chance that one of the three values is missing after 200 draws is about 3
    // * (2/3)^200, far below anything that could make this test fail by accident.
    for (int i = 0; i < 200; ++i) {
        const std::int32_t value = PelTools::getRandomInt(3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(PelTools::getRandomInt(1), 0);
    // A bound of zero or less leaves no valid range; a bare modulo would divide by zero here.
    PelTools::getRandomInt(0); // any value, no failure
    PelTools::getRandomInt(-5);
}

TEST(PelToolsTest, ArgumentsIgnoringCase) {
    EXPECT_TRUE(PelTools::isArgSet({"-x", "XBoard"}, "xboard"));
    EXPECT_TRUE(PelTools::isArgSet({"XBOARD"}, "xboard"));
    EXPECT_FALSE(PelTools::isArgSet({}, "xboard"));
    // The whole argument has to match; neither a longer nor a shorter one counts.
    EXPECT_FALSE(PelTools::isArgSet({"xboard2", "xboar"}, "xboard"));
    const char* argv[] = {"zandrell", "xBoArD"};
    EXPECT_TRUE(PelTools::isArgSet(2, argv, "xboard"));
    // Only the first argc entries are looked at, so the match in the second one is out of reach.
    EXPECT_FALSE(PelTools::isArgSet(1, argv, "xboard"));
    // With a count of zero the array must not be touched, as it may be null.
    EXPECT_FALSE(PelTools::isArgSet(0, nullptr, "xboard"));
    const char* withNull[] = {"a", nullptr};
    // "a" does not match, so the search goes on to the null entry and has to report it by an
    // exception.
    EXPECT_THROW(PelTools::isArgSet(2, withNull, "xboard"), exceptions::NullPointerException);
}

TEST(PelToolsTest, LevelsByName) {
    using logging::Level;
    struct Case {
        const char* name;
        Level level;
    };
    // Case is ignored but blanks are not trimmed. A name that matches nothing gives ALL and not an
    // error, so a misspelt level cannot be told from "all" by the result.
    for (const Case& c : std::vector<Case>{{"warning", Level::WARNING},
                                           {"SEVERE", Level::SEVERE},
                                           {"Info", Level::INFO},
                                           {"config", Level::CONFIG},
                                           {"fine", Level::FINE},
                                           {"FINER", Level::FINER},
                                           {"finest", Level::FINEST},
                                           {"off", Level::OFF},
                                           {"all", Level::ALL},
                                           {"INFO ", Level::ALL}, // a trailing blank: no match
                                           {"", Level::ALL},
                                           {"DEBUG", Level::ALL}}) {
        EXPECT_EQ(PelTools::getLevelByString(c.name), c.level) << c.name;
    }
}

TEST(PelToolsTest, ReadingTextEndsEveryLineWithOneLineFeed) {
    struct Case {
        std::string input;
        std::string text;
    };
    // A carriage return directly followed by a line feed is one line end. In "\r\r\n" the first
    // "\r" therefore ends a line alone and the other two characters end the next, which makes two.
    // A feed is added only after an unfinished last line, so "" stays empty. The zero byte needs
    // the explicit lengths, or the literal would end at it.
    for (const Case& c : std::vector<Case>{{"a\r\nb\rc", "a\nb\nc\n"},
                                           {"a\n", "a\n"},
                                           {"", ""},
                                           {"\n\n", "\n\n"},
                                           {"\r\r\n", "\n\n"},
                                           {"x\ty", "x\ty\n"},
                                           {std::string("a\0b", 3), std::string("a\0b\n", 4)}}) {
        std::istringstream in(c.input);
        EXPECT_EQ(PelTools::readFile(in), c.text);
    }
    // Lines longer than any buffer.
    std::istringstream big(std::string(100000, 'x') + "\r\n" + std::string(20000, 'y'));
    // The "\r\n" after 100000 characters must still count as one line end, and the unfinished last
    // line still gets its feed.
    EXPECT_EQ(PelTools::readFile(big), std::string(100000, 'x') + "\n" + std::string(20000, 'y') + "\n");
}

// Writing keeps the bytes as given while reading evens out the line ends, so a text written and
// read back need not be the same.
TEST(PelToolsTest, TextFiles) {
    const auto folder = TempHome::makeFolder("tools-files");
    const auto file = folder / "a.txt";
    writeAll(file, "old content that is longer");
    PelTools::writeTextFile(file, "one\r\ntwo"); // truncates; written exactly as given
    EXPECT_EQ(readAll(file), "one\r\ntwo");
    EXPECT_EQ(PelTools::readTextFile(file), "one\ntwo\n");
    // Both spellings of a file URL must lead to the same file.
    EXPECT_EQ(PelTools::readTextFileFromUrl("file:" + file.string()), "one\ntwo\n");
    EXPECT_EQ(PelTools::readTextFileFromUrl("file://" + file.string()), "one\ntwo\n");
    EXPECT_THROW(PelTools::readTextFile(folder / "missing.txt"), exceptions::IOException);
    EXPECT_THROW(PelTools::readTextFile(folder), exceptions::IOException);
    // Missing parent folders are not created by a write.
    EXPECT_THROW(PelTools::writeTextFile(folder / "no" / "such" / "x.txt", "x"), exceptions::IOException);
}

// A save that fails part-way must not cost the file it replaces, nor leave its temporary file.
TEST(PelToolsTest, WriteThatFailsPartWayLeavesTheFileAsItWas) {
    const auto folder = TempHome::makeFolder("tools-write-fails");
    const auto file = folder / "notes.txt";
    std::string old;
    // The old content is longer than the 64 bytes allowed below, so a file truncated and partly
    // rewritten could not pass for it.
    for (int i = 0; old.size() < 2000; ++i) {
        old += "line " + std::to_string(i) + "\n";
    }
    writeAll(file, old);
    // The 5000 bytes cannot fit under the limit of 64, so the write itself fails after the file
    // could be opened. The helper hands back the thrown exception as text.
    const std::string thrown = pelworth::tests::writeWithFileSizeLimit(
        64, [&] { PelTools::writeTextFile(file, std::string(5000, 'n')); });
    // The message names the file the caller asked for, not the temporary one the bytes were going
    // to.
    EXPECT_EQ(thrown, "IOException: " + file.string() + " (write failed: File too large)\n");
    EXPECT_EQ(readAll(file), old);
    EXPECT_EQ(pelworth::tests::namesIn(folder), std::set<std::string>{"notes.txt"});

    // A missing folder: nothing is created anywhere.
    try {
        PelTools::writeTextFile(folder / "no" / "x.txt", "x");
        FAIL() << "no exception";
    } catch (const exceptions::IOException& e) {
        EXPECT_EQ(e.toString(),
                  "IOException: " + (folder / "no" / "x.txt").string() + " (No such file or directory)");
    }
    EXPECT_EQ(pelworth::tests::namesIn(folder), std::set<std::string>{"notes.txt"});
}

// The replaced file keeps what others rely on: its permissions, and a link stays a link to it.
TEST(PelToolsTest, ReplacedFileKeepsItsPermissionsAndLinks) {
    const auto folder = TempHome::makeFolder("tools-replace");
    const auto file = folder / "settings.xml";
    writeAll(file, "old");
    // Mode 0640 differs from the 0644 a new file commonly gets, so a replacement that did not take
    // over the old permissions would show.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const auto link = folder / "link.xml";
    std::filesystem::create_symlink(file, link);

    // The save goes to the target of the link. Renaming a new file onto the link's own path would
    // turn the link into a regular file and leave settings.xml with the old text.
    PelTools::replaceFileContent(link, "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readAll(file), "through the link");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    PelTools::replaceFileContent(file, ""); // empty content is a content too
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(readAll(file), "");
    EXPECT_THROW(PelTools::replaceFileContent(folder, "x"), exceptions::IOException); // a folder
    EXPECT_EQ(pelworth::tests::namesIn(folder), (std::set<std::string>{"link.xml", "settings.xml"}));
}

TEST(PelToolsTest, Extensions) {
    // The extension keeps its case and comes without the dot; only the part after the last dot
    // counts.
    EXPECT_EQ(PelTools::getExtension(std::filesystem::path("/games/Game.PGN")), "PGN");
    EXPECT_EQ(PelTools::getExtension(std::filesystem::path("a.tar.gz")), "gz");
    // A dot at the start or the end of the name makes no extension, and dots in folder names are
    // ignored.
    for (const char* none : {"README", ".profile", "file.", "/x.y/README"}) {
        EXPECT_EQ(PelTools::getExtension(std::filesystem::path(none)), std::nullopt) << none;
    }
    EXPECT_EQ(PelTools::getExtension(std::nullopt), std::nullopt);

    // The ending is compared without regard to case and, if missing, appended rather than
    // exchanged: x.txt becomes x.txt.pgn.
    EXPECT_EQ(PelTools::patchFileExtension("/tmp/x.PGN", ".pgn"), std::filesystem::path("/tmp/x.PGN"));
    EXPECT_EQ(PelTools::patchFileExtension("/tmp/x", ".pgn"), std::filesystem::path("/tmp/x.pgn"));
    EXPECT_EQ(PelTools::patchFileExtension("/tmp/x.txt", ".pgn"), std::filesystem::path("/tmp/x.txt.pgn"));
    // A relative name comes back absolute, so its folder part depends on where the test runs and
    // only the file name is compared.
    const auto relative = PelTools::patchFileExtension("game", ".pgn");
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_EQ(relative.filename(), "game.pgn");
}

TEST(PelToolsTest, FiltersIgnoreCase) {
    const PelTools::PelFilePrefixFilter prefix("game");
    // The filter keeps its pattern in capitals, so names have to be brought to capitals too before
    // they are compared.
    EXPECT_EQ(prefix.pattern, "GAME");
    EXPECT_TRUE(prefix.accept({}, "GAME1.PGN"));
    EXPECT_TRUE(prefix.accept({}, "game2.pgn"));
    EXPECT_FALSE(prefix.accept({}, "mygame.pgn"));
    const PelTools::FileExtensionFilter extension(".pgn");
    EXPECT_TRUE(extension.accept({}, "a.PGN"));
    EXPECT_FALSE(extension.accept({}, "a.pgn.bak"));
    EXPECT_TRUE(PelTools::FileExtensionFilter("pgn").accept({}, "xpgn")); // a plain ending, no dot added
}

TEST(PelToolsTest, FolderListings) {
    const auto folder = TempHome::makeFolder("tools-listing");
    for (const char* name : {"GAME1.PGN", "game2.pgn", "mygame.pgn", "notes.txt"}) {
        writeAll(folder / name, "x");
    }
    std::filesystem::create_directory(folder / "games.pgn"); // a folder whose name matches

    // A folder's entries come in no particular order, so the lists are sorted before comparing;
    // the parameter is a copy and the result itself stays untouched.
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto byPrefix = PelTools::getFileNamesInDirByPrefix(folder.string(), "game");
    ASSERT_TRUE(byPrefix.has_value());
    // Only the name decides, not the kind of entry, so the folder games.pgn is listed; a caller
    // that opens the results must expect this.
    EXPECT_EQ(sorted(*byPrefix), (std::vector<std::string>{"GAME1.PGN", "game2.pgn", "games.pgn"}));
    const auto byExtension = PelTools::getFileNamesInDirByExtension(folder.string(), ".PGN");
    ASSERT_TRUE(byExtension.has_value());
    EXPECT_EQ(sorted(*byExtension),
              (std::vector<std::string>{"GAME1.PGN", "game2.pgn", "games.pgn", "mygame.pgn"}));
    const auto files = PelTools::getFilesInDirByExtension(folder.string(), ".txt");
    ASSERT_TRUE(files.has_value());
    // This variant gives the path with the folder in front, where the calls above give bare names.
    EXPECT_EQ(*files, (std::vector<std::filesystem::path>{folder / "notes.txt"}));
    // No match in a readable folder is an empty list, which differs from the absent result below
    // for something that cannot be listed.
    const auto prefixFiles = PelTools::getFilesInDirByPrefix(folder.string(), "zzz");
    ASSERT_TRUE(prefixFiles.has_value());
    EXPECT_TRUE(prefixFiles->empty());

    // A missing folder, a regular file and an empty path all give an absent result and no
    // exception, so callers have to test before using the list.
    EXPECT_EQ(PelTools::getFileNamesInDirByPrefix((folder / "missing").string(), "g"), std::nullopt);
    EXPECT_EQ(PelTools::getFilesInDirByExtension((folder / "notes.txt").string(), ".txt"), std::nullopt);
    EXPECT_EQ(PelTools::getFileNamesInDirByExtension("", ".txt"), std::nullopt);
}

TEST(PelToolsTest, HomeFolderIsTheTestHome) {
    // If the two differed, code that looks up the home folder would work outside the folder set up
    // for the tests.
    EXPECT_EQ(PelTools::getUserHomeFolder(), TempHome::path().string());
}
