// The date formatter: pattern letters written and read, strict reading, local time round trips,
// and the medium date and time of the log lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/ParseException.h"
#include "lib/util/DateFormat.h"

using namespace pelworth::lib;
using util::DateFormat;

namespace {

DateFormat::Fields fields(int year, int month, int day, int hour, int minute, int second, int millis = 0) {
    DateFormat::Fields f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    f.millis = millis;
    // The weekday is worked out by a round trip: the date is written, read back and the weekday of
    // the result taken. Without it the comparisons in PatternsRead would need a weekday given by
    // hand for each date, and the patterns with E would have no day to write. The pattern holds
    // numbers only, so the weekday not yet set in f plays no part.
    f.weekday = DateFormat("yyyy.MM.dd").parseFields(DateFormat("yyyy.MM.dd").format(f)).weekday;
    return f;
}

} // namespace

TEST(DateFormatTest, PatternsWrite) {
    // Single-digit seconds and milliseconds show the padding: 7 milliseconds come out as 007 under
    // SSS, and 5 seconds as 05 under ss.
    const DateFormat::Fields afternoon = fields(2026, 12, 21, 13, 59, 5, 7);
    const DateFormat::Fields midnight = fields(2009, 3, 1, 0, 4, 0);
    const DateFormat::Fields noon = fields(1999, 7, 9, 12, 0, 30);
    struct Case {
        const char* pattern;
        DateFormat::Fields when;
        const char* text;
    };
    // Midnight and noon are here for the twelve-hour letters: hour 0 is written as 12 AM by h, as
    // 24 by k and as 0 by K, while hour 12 is 12 PM. Two quotes in a row stand for one quote
    // character, and yy keeps the last two digits, so 2026 gives 26.
    for (const Case& c : std::vector<Case>{
             {"dd.MM.yyyy", afternoon, "21.12.2026"},
             {"yyyy.MM.dd", midnight, "2009.03.01"},
             {"dd.MM.yyyy HH:mm", afternoon, "21.12.2026 13:59"},
             {"HH:mm:ss", midnight, "00:04:00"},
             {"HH:mm:ss.SSS", afternoon, "13:59:05.007"},
             {"MMM d, yyyy h:mm:ss a", afternoon, "Dec 21, 2026 1:59:05 PM"},
             {"MMM d, yyyy h:mm:ss a", midnight, "Mar 1, 2009 12:04:00 AM"},
             {"MMM d, yyyy h:mm:ss a", noon, "Jul 9, 1999 12:00:30 PM"},
             {"EEEE, d MMMM yy", afternoon, "Monday, 21 December 26"},
             {"EEE k K", midnight, "Sun 24 0"},
             {"'Date:' yyyy''MM", noon, "Date: 1999'07"},
             {"y M d H m s", midnight, "2009 3 1 0 4 0"},
         }) {
        EXPECT_EQ(DateFormat(c.pattern).format(c.when), c.text) << c.pattern;
    }
}

TEST(DateFormatTest, PatternsRead) {
    struct Case {
        const char* pattern;
        const char* text;
        DateFormat::Fields when;
    };
    // Fields that the pattern does not name fall back to 1 January 1970, 00:00:00, which is why a
    // time alone is compared with that day. Month names and the AM or PM mark are read in any
    // case, and MMM takes the full name too. With no separators the letter counts cut the digits:
    // 202612211359 becomes 2026, 12, 21, 13 and 59.
    for (const Case& c : std::vector<Case>{
             {"dd.MM.yyyy", "21.12.2026", fields(2026, 12, 21, 0, 0, 0)},
             {"dd.MM.yyyy", "1.2.2026", fields(2026, 2, 1, 0, 0, 0)}, // fewer digits than letters
             {"yyyy.MM.dd", "2024.02.29", fields(2024, 2, 29, 0, 0, 0)},
             {"HH:mm:ss", "23:59:59", fields(1970, 1, 1, 23, 59, 59)},
             {"MMM d, yyyy h:mm:ss a", "Dec 21, 2026 1:59:05 PM", fields(2026, 12, 21, 13, 59, 5)},
             {"MMM d, yyyy h:mm:ss a", "dec 21, 2026 12:00:00 am", fields(2026, 12, 21, 0, 0, 0)},
             {"MMM d, yyyy", "December 21, 2026", fields(2026, 12, 21, 0, 0, 0)},
             {"yyyyMMddHHmm", "202612211359", fields(2026, 12, 21, 13, 59, 0)}, // adjacent numbers by width
             {"EEE dd.MM.yyyy", "Mon 21.12.2026", fields(2026, 12, 21, 0, 0, 0)},
             {"HH:mm:ss.SSS", "01:02:03.045", fields(1970, 1, 1, 1, 2, 3, 45)},
         }) {
        EXPECT_EQ(DateFormat(c.pattern).parseFields(c.text), c.when) << c.pattern << " / " << c.text;
    }
}

TEST(DateFormatTest, TextThatDoesNotMatchIsAParseError) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Reading is strict: text left over after the pattern is an error, and values out of range are
    // refused, not carried over. So 29.02.2025 does not become 1 March, 24:00 does not become the
    // next day, and h refuses 13 even with PM.
    for (const Case& c : std::vector<Case>{{"dd.MM.yyyy", ""},
                                           {"dd.MM.yyyy", "21-12-2026"},
                                           {"dd.MM.yyyy", "21.12."},
                                           {"dd.MM.yyyy", "21.12.2026 extra"},
                                           {"dd.MM.yyyy", "32.01.2026"},
                                           {"dd.MM.yyyy", "29.02.2025"},
                                           {"dd.MM.yyyy", "00.01.2026"},
                                           {"dd.MM.yyyy", "01.13.2026"},
                                           {"HH:mm", "24:00"},
                                           {"HH:mm", "12:60"},
                                           {"h:mm a", "13:00 PM"},
                                           {"h:mm a", "1:00 XM"},
                                           {"MMM yyyy", "Foo 2026"},
                                           {"yyyy.MM.dd", "????.??.??"},
                                           {"yyyy", "99999999999999"}}) {
        EXPECT_THROW(DateFormat(c.pattern).parseFields(c.text), exceptions::ParseException)
            << c.pattern << " / " << c.text;
    }
    try {
        DateFormat("dd.MM.yyyy").parse("x");
    } catch (const exceptions::ParseException& e) {
        EXPECT_EQ(e.toString(), "ParseException: Unparseable date: \"x\"");
    }
}

TEST(DateFormatTest, BadPatternsAreRejected) {
    for (const char* bad : {"dd.MM.yyyy Q", "'open", "hh:mm z"}) {
        // The braces matter: with round brackets the statement would declare a new variable called
        // bad and the text would never reach the constructor. The pattern is checked on
        // construction, before anything is formatted or parsed.
        EXPECT_THROW(DateFormat{bad}, exceptions::IllegalArgumentException) << bad;
    }
}

TEST(DateFormatTest, TwoDigitYearsFallNearToday) {
    const int thisYear = DateFormat::toLocalFields(std::chrono::system_clock::now()).year;
    // Adding 100 and dropping the first character keeps a leading zero: 2026 gives 27, then 127,
    // then "27", while 2008 gives 9, then 109, then "09".
    const int parsedNext =
        DateFormat("yy").parseFields(std::to_string((thisYear + 1) % 100 + 100).substr(1)).year;
    EXPECT_EQ(parsedNext, thisYear + 1);
    // Fifty years back must stay in the past: in 2026 the text is "76" and has to be read as 1976,
    // not 2076.
    const int parsedLong =
        DateFormat("yy").parseFields(std::to_string((thisYear - 50) % 100 + 100).substr(1)).year;
    EXPECT_EQ(parsedLong, thisYear - 50);
    EXPECT_EQ(DateFormat("yy").parseFields("2026").year, 2026); // more digits: taken as they stand
}

TEST(DateFormatTest, LocalTimeRoundTrips) {
    const DateFormat format("yyyy.MM.dd HH:mm:ss.SSS");
    for (const char* text : {"2026.12.21 13:59:05.123", "1970.01.01 00:00:00.000", "2000.02.29 23:59:59.999",
                             "1969.07.20 20:17:40.000"}) {
        // The instant behind each text depends on the time zone of the machine, so text is
        // compared with text. The samples include an instant before 1970 and the leap day of a
        // century year.
        EXPECT_EQ(format.format(format.parse(text)), text);
    }
    // The pattern carries nothing finer than milliseconds, so the clock value is cut to them
    // first. Otherwise the digits lost in the text would make the comparison below fail.
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    EXPECT_EQ(format.parse(format.format(now)), now);
}

// Every date from 1 January 1 to 31 December 9999 is held as it is: the clock's own nanosecond
// time point would turn those outside about 1678 to 2262 into other dates.
TEST(DateFormatTest, DatesFromTheYear1To9999RoundTrip) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"yyyy-MM-dd", "0001-01-01"},
                                           {"yyyy-MM-dd", "9999-12-31"},
                                           {"dd.MM.yyyy", "01.01.9999"},
                                           {"dd.MM.yyyy", "31.12.1677"},
                                           {"dd.MM.yyyy", "01.01.2263"},
                                           {"dd.MM.yyyy", "29.02.2400"},
                                           {"yyyy.MM.dd HH:mm:ss.SSS", "0001.01.01 00:00:00.000"},
                                           {"yyyy.MM.dd HH:mm:ss.SSS", "9999.12.31 23:59:59.999"},
                                           {"EEEE d MMMM y", "Monday 1 January 1"},
                                           {"EEEE d MMMM y", "Friday 31 December 9999"}}) {
        const DateFormat format(c.pattern);
        EXPECT_EQ(format.format(format.parse(c.text)), c.text) << c.pattern;
    }
    // Held in order across the ends of the nanosecond range.
    const DateFormat day("dd.MM.yyyy");
    const std::vector<DateFormat::TimePoint> days = {day.parse("01.01.0001"), day.parse("31.12.1677"),
                                                     day.parse("01.01.1970"), day.parse("01.01.2263"),
                                                     day.parse("31.12.9999")};
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    EXPECT_EQ(std::adjacent_find(days.begin(), days.end()), days.end());
    EXPECT_EQ(DateFormat::toLocalFields(day.parse("01.01.9999")).year, 9999);
}

TEST(DateFormatTest, YearsOutside1To9999AreRefused) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"dd.MM.yyyy", "31.12.0000"},
                                           {"dd.MM.yyyy", "01.01.10000"},
                                           {"yyyy-MM-dd", "0000-01-01"},
                                           {"yyyy-MM-dd", "10000-01-01"},
                                           {"yyyy", "999999999"},
                                           {"y", "0"}}) {
        EXPECT_THROW(DateFormat(c.pattern).parse(c.text), exceptions::ParseException) << c.text;
        EXPECT_THROW(DateFormat(c.pattern).parseFields(c.text), exceptions::ParseException) << c.text;
    }
    try {
        DateFormat("dd.MM.yyyy").parse("01.01.10000");
        FAIL() << "no exception";
    } catch (const exceptions::ParseException& e) {
        EXPECT_EQ(e.toString(), "ParseException: Unparseable date: \"01.01.10000\"");
    }
}

TEST(DateFormatTest, MediumDateTimeOfTheLogLines) {
    const auto time = DateFormat("yyyy.MM.dd HH:mm:ss").parse("2026.12.21 13:59:05");
    EXPECT_EQ(DateFormat::formatMediumDateTime(time), "Dec 21, 2026 1:59:05 PM");
    const auto morning = DateFormat("yyyy.MM.dd HH:mm:ss").parse("2027.01.02 09:03:00");
    EXPECT_EQ(DateFormat::formatMediumDateTime(morning), "Jan 2, 2027 9:03:00 AM");
    // The log records carry the clock's own time: taken to the millisecond.
    const std::chrono::system_clock::time_point clock = morning + std::chrono::microseconds(999);
    EXPECT_EQ(DateFormat::formatMediumDateTime(clock), "Jan 2, 2027 9:03:00 AM");
    EXPECT_EQ(DateFormat("HH:mm:ss.SSS").format(clock), "09:03:00.000");
}
