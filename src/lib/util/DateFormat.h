#pragma once
// Formats and parses date-times by a pattern of the common date-format letters ("dd.MM.yyyy",
// "yyyy.MM.dd", "HH:mm:ss", "MMM d, yyyy h:mm:ss a"), in English and the local time zone.
//
// Pattern letters: y year (yy: two digits), M month (M/MM number, MMM "Dec", MMMM "December"),
// d day of month, E day of week (EEE "Mon", EEEE "Monday"), a "AM"/"PM", H hour 0-23, k hour 1-24,
// K hour 0-11, h hour 1-12, m minute, s second, S millisecond. A number is written with at least as
// many digits as letters. Text between single quotes is literal ('' is one quote); any character
// that is not an ASCII letter is literal. Any other ASCII letter is rejected.
//
// Dates run from 1 January of the year 1 to 31 December 9999 (proleptic Gregorian calendar); a
// text outside these years is refused.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace pelworth::lib::util {

class DateFormat {
public:
    // Milliseconds since 1970-01-01 00:00 UTC: far wider than the years 1 to 9999 (the clock's
    // own time point, in nanoseconds, ends in 2262).
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    static constexpr int MIN_YEAR = 1;
    static constexpr int MAX_YEAR = 9999;

    // A date-time broken into its fields, as shown on a local clock.
    struct Fields {
        int year = 1970;
        int month = 1;   // 1-12
        int day = 1;     // 1-31
        int hour = 0;    // 0-23
        int minute = 0;  // 0-59
        int second = 0;  // 0-60
        int millis = 0;  // 0-999
        int weekday = 4; // 0 Sunday ... 6 Saturday (1 Jan 1970 was a Thursday)
        bool operator==(const Fields&) const = default;
    };

    // The pattern of the log lines' medium date and time: "Dec 21, 2026 1:59:05 PM".
    static constexpr std::string_view MEDIUM_DATE_TIME = "MMM d, yyyy h:mm:ss a";

    // Compiles the pattern. Raises IllegalArgumentException for an unknown pattern letter or an
    // unterminated quote.
    explicit DateFormat(std::string_view pattern);

    // The time formatted in the local time zone. Raises IllegalArgumentException for a time the
    // system cannot place on its local calendar.
    std::string format(TimePoint time) const;
    // The clock's time, to the millisecond, formatted in the local time zone.
    std::string format(std::chrono::system_clock::time_point time) const;
    // The fields formatted as they are (the weekday is taken from the fields).
    std::string format(const Fields& fields) const;

    // The text read by the pattern as a local time. Raises ParseException when the text does not
    // match the pattern (also trailing text, a missing field, a field out of range such as day 32
    // or 31 February, or a year outside 1 to 9999); the exception's message names the text.
    TimePoint parse(std::string_view text) const;
    // The fields read by the pattern; fields the pattern lacks keep Fields' defaults (1 Jan 1970,
    // 00:00:00.000), the weekday is computed from the date. Raises ParseException as parse does.
    Fields parseFields(std::string_view text) const;

    // The fields of a time point in the local time zone, and back (an hour skipped by a clock
    // change is taken as the system's mktime takes it). toLocalFields raises
    // IllegalArgumentException for a time the system cannot place on its local calendar.
    static Fields toLocalFields(TimePoint time);
    static Fields toLocalFields(std::chrono::system_clock::time_point time);
    static TimePoint fromLocalFields(const Fields& fields);

    // The medium date and time of the log lines, e.g. "Dec 21, 2026 1:59:05 PM", local time.
    static std::string formatMediumDateTime(TimePoint time);
    static std::string formatMediumDateTime(std::chrono::system_clock::time_point time);

private:
    struct Token {
        char letter = 0;     // 0 for literal text
        int count = 0;       // number of letters
        std::string literal; // the text of a literal token
    };
    std::vector<Token> tokens_;
};

} // namespace pelworth::lib::util
