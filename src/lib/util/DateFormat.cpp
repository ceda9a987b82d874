/*
 * Compiles a date pattern into a list of tokens once, then uses that list both to print times and
 * to parse text. Formatting splits a time point into local calendar fields and appends the text of
 * each token. Parsing walks the text in step with the tokens, gathers fields, checks them as a
 * whole and converts them back to a time point. Both directions use the system's local time zone,
 * while month and weekday names stay English whatever the locale.
 */
#include "lib/util/DateFormat.h"

#include <array>
#include <ctime>
#include <string_view>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/ParseException.h"

namespace pelworth::lib::util {

using exceptions::IllegalArgumentException;
using exceptions::ParseException;

namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
// Sunday comes first to match tm_wday and weekdayOf, whose values index this table.
constexpr std::array<std::string_view, 7> WEEKDAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::string_view LETTERS = "yMdEaHkKhmsS";

bool isAsciiLetter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}
// Tells parseFields whether the next token starts with digits. Three or more M stand for a month
// name, so only M and MM count as numbers.
bool isNumericToken(char letter, int count) noexcept {
    switch (letter) {
    case 'y':
    case 'd':
    case 'H':
    case 'k':
    case 'K':
    case 'h':
    case 'm':
    case 's':
    case 'S':
        return true;
    case 'M':
        return count <= 2;
    default:
        return false;
    }
}

// Pads with zeros but never shortens: 7 with two digits gives "07", 2026 with one stays "2026".
// The sign goes before the padding, so -5 with three digits gives "-005".
std::string number(int value, int minimumDigits) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < minimumDigits) {
        digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

bool isLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) noexcept {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, because it indexes the table; parseFields checks this first.
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// 0 Sunday ... 6 Saturday, for the proleptic Gregorian calendar.
int weekdayOf(int year, int month, int day) noexcept {
    // Days from 1970-01-01 (H. Hinnant's days_from_civil).
    const int y = month <= 2 ? year - 1 : year;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, where
    // plain division would give 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Counts months from March (0) to February (11), so that a leap day is the last day of the
    // year. The next line then gives the days before the month: April is 1, and (153 + 2) / 5 =
    // 31, the length of March.
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, 719468 the number from 0000-03-01 to 1970-01-01.
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    // The added 7 lifts a negative remainder: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    const long long weekday = (days % 7 + 7 + 4) % 7; // 1970-01-01 was a Thursday
    return static_cast<int>(weekday);
}

// Folds ASCII letters by hand, so the result does not depend on the locale.
bool startsWithIgnoreCase(std::string_view text, std::string_view word) noexcept {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        char a = text[i];
        char b = word[i];
        if (a >= 'a' && a <= 'z') {
            a = static_cast<char>(a - 'a' + 'A');
        }
        if (b >= 'a' && b <= 'z') {
            b = static_cast<char>(b - 'a' + 'A');
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

// Matches one of the names (full name first, then its first three letters); returns its index.
template <std::size_t N>
int matchName(std::string_view text, std::size_t& pos, const std::array<std::string_view, N>& names) {
    // All full names are tried before any short one; otherwise "March" would match as "Mar" and
    // leave "ch" unread. When nothing matches, pos is unchanged.
    for (std::size_t i = 0; i < N; ++i) {
        if (startsWithIgnoreCase(text.substr(pos), names[i])) {
            pos += names[i].size();
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (startsWithIgnoreCase(text.substr(pos), names[i].substr(0, 3))) {
            pos += 3;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int currentLocalYear() {
    return DateFormat::toLocalFields(std::chrono::system_clock::now()).year;
}

} // namespace

DateFormat::DateFormat(std::string_view pattern) {
    std::string literal;
    // Quoted and plain text side by side collect in one literal token, marked by letter 0. The
    // pattern "h 'o''clock' a" becomes h, the literal " o'clock " and a.
    auto flushLiteral = [&] {
        if (!literal.empty()) {
            tokens_.push_back(Token{0, 0, literal});
            literal.clear();
        }
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal += '\'';
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; '' inside is one quote.
            ++i;
            bool closed = false;
            while (i < pattern.size()) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        literal += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                literal += pattern[i++];
            }
            if (!closed) {
                throw IllegalArgumentException("Unterminated quote");
            }
            continue;
        }
        if (isAsciiLetter(c)) {
            // Only unquoted ASCII letters are checked against the known ones; digits, spaces and
            // punctuation stand for themselves.
            if (LETTERS.find(c) == std::string_view::npos) {
                throw IllegalArgumentException(std::string("Illegal pattern character '") + c + "'");
            }
            flushLiteral();
            int count = 0;
            // A run of one letter is one token, and its length selects the form: "yyyyMMdd" gives
            // y4, M2 and d2.
            while (i < pattern.size() && pattern[i] == c) {
                ++count;
                ++i;
            }
            tokens_.push_back(Token{c, count, {}});
            continue;
        }
        literal += c;
        ++i;
    }
    flushLiteral();
}

std::string DateFormat::format(TimePoint time) const {
    return format(toLocalFields(time));
}

std::string DateFormat::format(std::chrono::system_clock::time_point time) const {
    // Rounds down rather than towards zero, so half a millisecond before 1970 becomes -1 ms, not
    // 0.
    return format(std::chrono::floor<std::chrono::milliseconds>(time));
}

std::string DateFormat::format(const Fields& f) const {
    std::string text;
    for (const Token& token : tokens_) {
        const int n = token.count;
        switch (token.letter) {
        case 0:
            text += token.literal;
            break;
        case 'y':
            // Exactly two letters print the last two digits (2026 gives "26"); other counts print
            // the whole year. Adding 100 keeps the result non-negative for years below zero.
            text += n == 2 ? number(((f.year % 100) + 100) % 100, 2) : number(f.year, n);
            break;
        case 'M':
            if (n >= 4) {
                // The modulo keeps the index inside the table, as the fields are not range-checked
                // here.
                text += MONTHS[static_cast<std::size_t>(f.month - 1) % 12];
            } else if (n == 3) {
                text += MONTHS[static_cast<std::size_t>(f.month - 1) % 12].substr(0, 3);
            } else {
                text += number(f.month, n);
            }
            break;
        case 'd':
            text += number(f.day, n);
            break;
        case 'E': {
            const std::string_view name = WEEKDAYS[static_cast<std::size_t>(f.weekday) % 7];
            text += n >= 4 ? name : name.substr(0, 3);
            break;
        }
        case 'a':
            text += f.hour < 12 ? "AM" : "PM";
            break;
        case 'H':
            text += number(f.hour, n);
            break;
        case 'k':
            // k counts hours from 1 to 24, so midnight prints as 24.
            text += number(f.hour == 0 ? 24 : f.hour, n);
            break;
        case 'K':
            text += number(f.hour % 12, n);
            break;
        case 'h':
            // Hours 0 and 12 both print as 12, and 13 prints as 1.
            text += number(f.hour % 12 == 0 ? 12 : f.hour % 12, n);
            break;
        case 'm':
            text += number(f.minute, n);
            break;
        case 's':
            text += number(f.second, n);
            break;
        case 'S':
            text += number(f.millis, n);
            break;
        default:
            break;
        }
    }
    return text;
}

DateFormat::TimePoint DateFormat::parse(std::string_view text) const {
    return fromLocalFields(parseFields(text));
}

DateFormat::Fields DateFormat::parseFields(std::string_view text) const {
    const auto fail = [&]() { return ParseException("Unparseable date: \"" + std::string(text) + "\""); };
    Fields f;
    std::size_t pos = 0;
    // The hour is kept apart until all tokens are read, because the AM/PM marker may stand before
    // or after it in the pattern.
    int hour24 = -1; // from H or k
    int hour12 = -1; // from h or K (0-11)
    int amPm = -1;   // 0 AM, 1 PM
    bool twoDigitYear = false;
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
        const Token& token = tokens_[t];
        if (token.letter == 0) {
            // At the end of the text substr returns a shorter piece, so a missing literal fails as
            // a mismatch. A match also guarantees that pos stays within the text.
            if (text.substr(pos, token.literal.size()) != token.literal) {
                throw fail();
            }
            pos += token.literal.size();
            continue;
        }
        if (token.letter == 'a') {
            if (startsWithIgnoreCase(text.substr(pos), "AM")) {
                amPm = 0;
            } else if (startsWithIgnoreCase(text.substr(pos), "PM")) {
                amPm = 1;
            } else {
                throw fail();
            }
            pos += 2;
            continue;
        }
        if (token.letter == 'E') {
            // The name only has to be a weekday; it is not compared with the date, from which
            // f.weekday is computed at the end.
            if (matchName(text, pos, WEEKDAYS) < 0) {
                throw fail();
            }
            continue;
        }
        if (token.letter == 'M' && token.count >= 3) {
            const int month = matchName(text, pos, MONTHS);
            if (month < 0) {
                throw fail();
            }
            f.month = month + 1;
            continue;
        }
        // A number: exactly count digits when the next token is a number too, else all digits.
        const bool abutting = t + 1 < tokens_.size() && tokens_[t + 1].letter != 0 &&
                              isNumericToken(tokens_[t + 1].letter, tokens_[t + 1].count);
        std::size_t end = pos;
        // With "yyyyMMdd" and "20261221" the year must stop after four digits and the month after
        // two, or the year would swallow all eight. Before a literal or the end no limit is
        // needed, so "d/M" accepts both "7/3" and "07/03".
        const std::size_t limit = abutting ? pos + static_cast<std::size_t>(token.count) : text.size();
        while (end < text.size() && end < limit && isDigit(text[end])) {
            ++end;
        }
        // Fails on no digits, on too few before an adjoining number, and on more than nine, since
        // nine digits are sure to fit a 32-bit int.
        if (end == pos || (abutting && end != limit) || end - pos > 9) {
            throw fail();
        }
        int value = 0;
        for (std::size_t i = pos; i < end; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        const std::size_t digits = end - pos;
        pos = end;
        switch (token.letter) {
        case 'y':
            f.year = value;
            // Only two digits read by y or yy are placed in a century; "26" read by yyyy is the
            // year 26.
            twoDigitYear = token.count <= 2 && digits == 2;
            break;
        case 'M':
            f.month = value;
            break;
        case 'd':
            f.day = value;
            break;
        case 'H':
            if (value > 23) {
                throw fail();
            }
            hour24 = value;
            break;
        case 'k':
            if (value < 1 || value > 24) {
                throw fail();
            }
            // 24 is midnight in this count and becomes 0, the reverse of what format prints.
            hour24 = value == 24 ? 0 : value;
            break;
        case 'K':
            if (value > 11) {
                throw fail();
            }
            hour12 = value;
            break;
        case 'h':
            if (value < 1 || value > 12) {
                throw fail();
            }
            // 12 becomes 0, so adding 12 for PM later turns 12 PM into 12 and leaves 12 AM at 0.
            hour12 = value == 12 ? 0 : value;
            break;
        case 'm':
            if (value > 59) {
                throw fail();
            }
            f.minute = value;
            break;
        case 's':
            if (value > 59) {
                throw fail();
            }
            f.second = value;
            break;
        case 'S':
            if (value > 999) {
                throw fail();
            }
            // The digits are a number of milliseconds, not a decimal fraction: "5" means 5 ms, not
            // 500.
            f.millis = value;
            break;
        default:
            break;
        }
    }
    // Text left over after the last token makes the whole input invalid.
    if (pos != text.size()) {
        throw fail();
    }
    if (twoDigitYear) {
        // A two-digit year falls within the 80 years before and the 20 years after this year.
        const int start = currentLocalYear() - 80;
        // Puts the year in the century of the window's start, then moves it up if it falls before
        // the window. In 2026 the start is 1946: "46" gives 1946, while "45" gives 1945, which is
        // too early and becomes 2045.
        int year = (start / 100) * 100 + f.year;
        if (year < start) {
            year += 100;
        }
        f.year = year;
    }
    if (f.year < MIN_YEAR || f.year > MAX_YEAR) {
        throw fail();
    }
    // The month test must come first, because daysInMonth uses the month as an index. The year is
    // final by now, so 29 February is judged against the right one.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month)) {
        throw fail();
    }
    // A 12-hour value wins over a 24-hour one if the pattern has both. Without a marker it counts
    // as AM; 3 with PM gives 15.
    if (hour12 >= 0) {
        f.hour = hour12 + (amPm == 1 ? 12 : 0);
    } else if (hour24 >= 0) {
        f.hour = hour24;
    }
    f.weekday = weekdayOf(f.year, f.month, f.day);
    return f;
}

DateFormat::Fields DateFormat::toLocalFields(TimePoint time) {
    const auto sinceEpoch = time.time_since_epoch();
    // Rounding down keeps the milliseconds between 0 and 999 before 1970 too: -1 ms splits into
    // second -1 and 999 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    // localtime_r fills the caller's struct, whereas localtime returns shared storage that another
    // thread could overwrite.
    if (localtime_r(&whole, &local) == nullptr) {
        throw IllegalArgumentException("Time outside the calendar: " + std::to_string(sinceEpoch.count()) +
                                       " ms since 1970");
    }
    Fields f;
    // tm counts years from 1900 and months from 0; Fields holds the calendar year and months from
    // 1. fromLocalFields reverses both shifts.
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec;
    f.millis = static_cast<int>(millis);
    f.weekday = local.tm_wday;
    return f;
}

DateFormat::Fields DateFormat::toLocalFields(std::chrono::system_clock::time_point time) {
    return toLocalFields(std::chrono::floor<std::chrono::milliseconds>(time));
}

DateFormat::TimePoint DateFormat::fromLocalFields(const Fields& f) {
    std::tm local{};
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    // A negative value makes mktime work out whether daylight saving time applies; 0 would claim
    // standard time and shift summer times by the saving.
    local.tm_isdst = -1;
    const std::time_t whole = std::mktime(&local);
    // time_t is used in whole seconds here, so the milliseconds are added afterwards.
    return TimePoint(std::chrono::seconds(whole)) + std::chrono::milliseconds(f.millis);
}

std::string DateFormat::formatMediumDateTime(TimePoint time) {
    // The pattern is compiled on the first call only. The language makes this initialisation
    // thread-safe, and later calls only use the const format.
    static const DateFormat medium(MEDIUM_DATE_TIME);
    return medium.format(time);
}

std::string DateFormat::formatMediumDateTime(std::chrono::system_clock::time_point time) {
    return formatMediumDateTime(std::chrono::floor<std::chrono::milliseconds>(time));
}

} // namespace pelworth::lib::util
