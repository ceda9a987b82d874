/*
 * Converts, pads and compares text, and reads, lists and replaces files, keeping no state between
 * calls. Letter case is folded for ASCII only, and the filters, argument tests and level names
 * rest on that folding. Reads by path go through openRegularFile, which refuses what is not a
 * regular file, then readOpenFile; the text variants also bring line ends to one line feed. Writes
 * fill a temporary file beside the target and rename it over the target, so a failed save leaves
 * the old content. Failed reads and saves throw IOException, while folder listings answer with an
 * empty optional.
 */
#include "lib/util/PelTools.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IndexOutOfBoundsException.h"
#include "lib/exceptions/NullPointerException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/util/FileDescriptor.h"

namespace pelworth::lib::util {

using exceptions::IndexOutOfBoundsException;
using exceptions::IOException;
using exceptions::NullPointerException;
using exceptions::NumberFormatException;

namespace {

// Independent of the process locale. Bytes above 127 pass through unchanged, so UTF-8 text keeps
// its length and stays valid.
char upperAscii(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char lowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Returns the exception instead of throwing it, so that the compiler sees the throw at the place
// of the failure.
NumberFormatException badNumber(std::string_view text) {
    return NumberFormatException("For input string: \"" + std::string(text) + "\"");
}

// The cut to the first length characters (length is the wanted length, text is longer).
std::string cutTo(const std::string& text, int length) {
    if (length < 0) {
        throw IndexOutOfBoundsException("begin 0, end " + std::to_string(length) + ", length " +
                                        std::to_string(text.size()));
    }
    return text.substr(0, static_cast<std::size_t>(length));
}

// The fill is added whole and not cut, so the result can be longer than length: "ab" padded right
// to 5 with "xy" becomes "abxyxy". A text longer than length is cut to its first length
// characters. Lengths count bytes.
std::string pad(const std::string& text, int length, const std::string& fill, bool right) {
    if (static_cast<long long>(text.size()) == length) {
        return text;
    }
    // The sign is tested before the cast, since a negative length would turn into a huge unsigned
    // one and start the padding loop. cutTo then raises the exception for it.
    if (length < 0 || text.size() > static_cast<std::size_t>(length)) {
        return cutTo(text, length);
    }
    if (fill.empty()) {
        return text; // nothing to add with; never loop
    }
    std::string work = text;
    // Left fill gathers here, apart from the text, so it is not inserted before the text again and
    // again. For right padding it stays empty.
    std::string front;
    while (work.size() + front.size() < static_cast<std::size_t>(length)) {
        if (right) {
            work += fill;
        } else {
            front += fill;
        }
    }
    return front + work;
}

std::string systemMessage(int error) {
    return std::generic_category().message(error);
}

} // namespace

// ---------------------------------------------------------------- filters

PelTools::PelFilePrefixFilter::PelFilePrefixFilter(std::string_view prefix) : pattern(toUpper(prefix)) {}

// The pattern was upper-cased once by the constructor, so just the name is folded here. An empty
// prefix accepts each name.
bool PelTools::PelFilePrefixFilter::accept(const std::filesystem::path&, std::string_view name) const {
    return toUpper(name).starts_with(pattern);
}

PelTools::FileExtensionFilter::FileExtensionFilter(std::string_view ending) : pattern(toUpper(ending)) {}

// The ending is compared as given, without adding a dot: "txt" also accepts a file named "mytxt".
bool PelTools::FileExtensionFilter::accept(const std::filesystem::path&, std::string_view name) const {
    return toUpper(name).ends_with(pattern);
}

// ---------------------------------------------------------------- text and numbers

std::optional<std::string> PelTools::rPad(const std::optional<std::string>& text, int length,
                                          const std::optional<std::string>& fill) {
    // A missing text or fill gives a missing result, even when no padding would have been needed.
    if (!text || !fill) {
        return std::nullopt;
    }
    return pad(*text, length, *fill, true);
}

std::string PelTools::rPad(const std::string& text, int length, const std::string& fill) {
    return pad(text, length, fill, true);
}

// This overload catches a null pointer before it reaches the std::string constructor, for which
// null is undefined behaviour.
std::string PelTools::rPad(const char* text, int length, const std::string& fill) {
    if (text == nullptr) {
        throw NullPointerException("text");
    }
    return pad(text, length, fill, true);
}

std::optional<std::string> PelTools::lPad(const std::optional<std::string>& text, int length,
                                          const std::optional<std::string>& fill) {
    if (!text || !fill) {
        return std::nullopt;
    }
    return pad(*text, length, *fill, false);
}

std::string PelTools::lPad(const std::string& text, int length, const std::string& fill) {
    return pad(text, length, fill, false);
}

std::string PelTools::lPad(const char* text, int length, const std::string& fill) {
    if (text == nullptr) {
        throw NullPointerException("text");
    }
    return pad(text, length, fill, false);
}

// One pass from left to right; the search goes on after each match in the source, so replaced text
// is not searched again. "aaa" with "aa" replaced by "a" gives "aa": one match at 0, then the
// remaining "a".
std::string PelTools::replaceAllSubString(std::string_view source, std::string_view search,
                                          std::string_view replacement) {
    // An empty search text matches everywhere and would leave from where it is, so the loop below
    // would not end.
    if (search.empty()) {
        return std::string(source);
    }
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = source.find(search); at != std::string_view::npos; at = source.find(search, from)) {
        result.append(source.substr(from, at - from));
        result.append(replacement);
        from = at + search.size();
    }
    result.append(source.substr(from));
    return result;
}

std::string PelTools::intToString(std::int32_t value) {
    return std::to_string(value);
}

// Empty text counts as 0. Otherwise the text is an optional minus and decimal digits; a plus sign,
// blanks or a lone "-" are refused.
std::int32_t PelTools::stringToInt(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    std::size_t digitsFrom = text.front() == '-' ? 1 : 0;
    if (digitsFrom == text.size()) {
        throw badNumber(text);
    }
    for (std::size_t i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            throw badNumber(text);
        }
    }
    std::int32_t value = 0;
    // The characters are known to be digits by now, so what is left to fail is the range:
    // "2147483648" is refused here, "-2147483648" is accepted.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw badNumber(text);
    }
    return value;
}

// Takes the shortest digits and their exponent from to_chars and places the decimal point itself.
// 1234.5 comes as "1.2345e+03", giving the digits "12345" and the exponent 3, so four digits stand
// before the point. Zero, infinities and NaN are answered first because they have no such form to
// take apart.
std::string PelTools::doubleToString(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0.0) {
        return std::signbit(value) ? "-0.0" : "0.0";
    }
    // The shortest digits that read back as the value, in the form d.ddde[+-]xx.
    std::array<char, 64> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // std::from_chars does not accept a leading plus, so "+03" would leave the exponent at 0.
    if (exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const double magnitude = std::fabs(value);
    // Plain notation covers 0.001 up to, but not including, 10000000; outside it the exponent form
    // is used, so 1e7 is written "1.0E7".
    if (magnitude >= 1e-3 && magnitude < 1e7) {
        std::string integral;
        std::string fraction;
        if (exponent >= 0) {
            const auto integralDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integralDigits) {
                // Fewer digits than places before the point: 100 has the single digit "1" and the
                // exponent 2, so two zeros are added.
                integral = digits + std::string(integralDigits - digits.size(), '0');
            } else {
                integral = digits.substr(0, integralDigits);
                fraction = digits.substr(integralDigits);
            }
        } else {
            integral = "0";
            // For 0.00123 the digits are "123" and the exponent is -3, so two zeros go between the
            // point and the digits.
            fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        if (fraction.empty()) {
            fraction.push_back('0'); // not = "0": g++ 12 -O3 warns falsely (-Wrestrict) on that assignment
        }
        return sign + integral + "." + fraction;
    }
    std::string fraction = digits.size() > 1 ? digits.substr(1) : "0";
    return sign + digits.substr(0, 1) + "." + fraction + "E" + std::to_string(exponent);
}

std::string PelTools::doubleToStringC(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\u221E" : "-\u221E";
    }
    // Fixed notation with two digits, correctly rounded on the exact binary value (ties to even).
    std::array<char, 400> buffer{};
    // The longest output is that of the largest double: 309 integer digits, a sign, the point and
    // two decimals, which fits the 400 characters. The result is therefore used without an error
    // check.
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    std::string text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    // "#.00" forces no integer digit: 0.50 is written .50.
    if (text.starts_with("0.")) {
        text.erase(0, 1);
    } else if (text.starts_with("-0.")) {
        text.erase(1, 1);
    }
    return text;
}

// Checks the whole grammar by hand before std::from_chars does the conversion, because from_chars
// stops quietly at the first character it cannot use and knows other spellings of infinity and
// NaN. Empty text is 0, but text of blanks alone has no digits and is refused.
double PelTools::stringToDouble(std::string_view text) {
    if (text.empty()) {
        return 0.0;
    }
    // Kept for the failure message, which shows the text with its blanks and sign; text itself is
    // shortened below.
    const std::string original(text);
    // Surrounding blanks (and other control characters up to the blank) are ignored.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    bool negative = false;
    // The sign is taken off here, as from_chars refuses a plus, and is put back at the very end. A
    // second sign as in "--5" finds no digit and is refused.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "Infinity") {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    // digits [. digits] | . digits, then [eE [+-] digits]
    std::size_t i = 0;
    std::size_t integralDigits = 0;
    std::size_t fractionDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++integralDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++fractionDigits;
        }
    }
    if (integralDigits + fractionDigits == 0) {
        throw badNumber(original);
    }
    // Marks where the digits end, so that the range decision below does not take exponent digits
    // for digits of the number.
    const std::size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Stops growing before it can overflow: the last step accepted starts below 100000, so
            // the result stays below 1000000. Further digits are still consumed, to keep the check
            // for trailing text right.
            if (exponent < 100000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            throw badNumber(original);
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (i != text.size()) {
        throw badNumber(original);
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: the decimal position of the first non-zero digit
        // decides between infinity and zero.
        const std::string_view mantissa = text.substr(0, mantissaEnd);
        // The power of ten of the first non-zero digit, exponent included. In "0.001e400" that
        // digit stands at place -3, so the position is 397 and the result infinity; "1e-400" gives
        // -400 and so zero.
        long long position = 0;
        bool found = false;
        long long place = static_cast<long long>(integralDigits);
        for (char c : mantissa) {
            if (c == '.') {
                continue;
            }
            --place;
            if (c != '0') {
                position = place + exponent;
                found = true;
                break;
            }
        }
        value = (found && position > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        throw badNumber(original);
    }
    return negative ? -value : value;
}

// Without a time the pattern is not looked at, so a wrong pattern raises its exception just when
// there is a time to format.
std::string PelTools::dateToString(const std::optional<TimePoint>& time, std::string_view pattern) {
    if (!time) {
        return "";
    }
    return DateFormat(pattern).format(*time);
}

std::optional<PelTools::TimePoint> PelTools::stringToDate(const std::optional<std::string>& text,
                                                          std::string_view pattern) {
    // Missing and empty text both mean no date, the counterpart of dateToString, which writes a
    // missing time as empty text. Other text must match the pattern or parse raises its exception.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return DateFormat(pattern).parse(*text);
}

// A positive maximum is exclusive: 10 gives 0 to 9. Zero or a negative maximum gives any 32-bit
// value. The generator is local and seeded from the clock at each call, so threads share nothing
// here.
std::int32_t PelTools::getRandomInt(std::int32_t maximum) {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(now));
    if (maximum > 0) {
        return std::uniform_int_distribution<std::int32_t>(0, maximum - 1)(generator);
    }
    return std::uniform_int_distribution<std::int32_t>(std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max())(generator);
}

bool PelTools::isArgSet(const std::vector<std::string>& arguments, std::string_view argument) {
    for (const std::string& element : arguments) {
        if (equalsIgnoreCase(element, argument)) {
            return true;
        }
    }
    return false;
}

// Compares from index 0 on, so the program name takes part too. A null array counts as no
// arguments, while a null entry throws if it is reached before a match.
bool PelTools::isArgSet(int argc, const char* const* argv, std::string_view argument) {
    if (argv == nullptr) {
        return false;
    }
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr) {
            throw NullPointerException("argument " + std::to_string(i));
        }
        if (equalsIgnoreCase(argv[i], argument)) {
            return true;
        }
    }
    return false;
}

// An unknown name falls back to ALL, the same answer as for the name of ALL itself, so a caller
// cannot tell the two apart.
logging::Level PelTools::getLevelByString(std::string_view name) {
    using logging::Level;
    static constexpr std::array<Level, 9> levels = {Level::ALL,     Level::FINEST, Level::FINER,
                                                    Level::FINE,    Level::CONFIG, Level::INFO,
                                                    Level::WARNING, Level::SEVERE, Level::OFF};
    for (Level level : levels) {
        if (equalsIgnoreCase(name, logging::levelName(level))) {
            return level;
        }
    }
    return Level::ALL;
}

// A non-empty HOME wins over the user database. Empty text means that neither source names a
// folder.
std::string PelTools::getUserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        // The entry's strings lie in the local buffer, so the conversion to std::string on return
        // is what lets the path outlive this call.
        return found->pw_dir;
    }
    return "";
}

// ---------------------------------------------------------------- files and folders

namespace {

// Each line of the bytes (ended by LF, CR or CR LF, or by the end) followed by one "\n".
std::string asLines(std::string_view raw) {
    // "a\r\nb\rc" becomes "a\nb\nc\n". Empty input stays empty and gains no line end; the one
    // extra character reserved is for a last line without one.
    std::string text;
    text.reserve(raw.size() + 1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += c;
        }
    }
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// Why a file of this kind is refused where a regular file is wanted.
std::string notRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) {
        return systemMessage(EISDIR);
    }
    const char* kind = S_ISFIFO(mode)   ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "of an unknown kind";
    return std::string("Not a regular file: ") + kind;
}

// The framework's file failure: the path and the reason in brackets.
IOException fileFailure(const std::filesystem::path& file, std::string_view reason) {
    return IOException(file.string() + " (" + std::string(reason) + ")");
}

} // namespace

std::string PelTools::readFile(std::istream& input) {
    std::string raw;
    std::array<char, 8192> chunk{};
    // The last read usually comes up short and sets the fail state, so the byte count is tested as
    // well; without it the tail of the stream would be lost.
    while (input.read(chunk.data(), chunk.size()) || input.gcount() > 0) {
        raw.append(chunk.data(), static_cast<std::size_t>(input.gcount()));
        if (input.eof()) {
            break;
        }
    }
    // Only a broken stream is a failure here; reaching the end also sets the fail state but not
    // this one.
    if (input.bad()) {
        throw IOException("Stream read failed");
    }
    return asLines(raw);
}

// The caller owns the returned descriptor. The kind of file is checked on the open descriptor and
// not on the path, so the answer holds for the very file that will be read, even if the path
// changes meanwhile.
int PelTools::openRegularFile(const std::filesystem::path& file, int flags) {
    int fd = -1;
    do {
        // Without O_NONBLOCK, opening a named pipe for reading would wait for a writer. O_NOCTTY
        // keeps a terminal from becoming the controlling one. The mode counts just when flags
        // contain O_CREAT, and the umask narrows it.
        fd = ::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first, because the stat call below may overwrite errno.
        const int error = errno;
        // A named pipe that nobody reads turns away a writer that does not wait: say what it is.
        struct stat info {};
        if (error == ENXIO && ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            throw fileFailure(file, notRegularReason(info.st_mode));
        }
        throw fileFailure(file, systemMessage(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw fileFailure(file, systemMessage(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw fileFailure(file, notRegularReason(info.st_mode));
    }
    // A regular file never makes anyone wait; without the flag the descriptor behaves as usual.
    if (const int status = ::fcntl(fd, F_GETFL); status != -1) {
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    return fd;
}

// Returns after one successful read, which may bring fewer bytes than size; 0 means the end of the
// file. A read interrupted by a signal is repeated and does not count as a failure.
std::size_t PelTools::readSome(int fd, const std::filesystem::path& file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw fileFailure(file, "read failed: " + systemMessage(errno));
        }
    }
}

std::string PelTools::readOpenFile(int fd, const std::filesystem::path& file) {
    std::string bytes;
    struct stat info {};
    // The size is just a hint for the reservation. Reading goes on until a read returns nothing,
    // so a file that grows, or one that reports size 0 although it has content, is still read to
    // its end.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    std::array<char, 65536> chunk{};
    while (const std::size_t got = readSome(fd, file, chunk.data(), chunk.size())) {
        bytes.append(chunk.data(), got);
    }
    return bytes;
}

std::string PelTools::readRegularFile(const std::filesystem::path& file) {
    const FileDescriptor open(openRegularFile(file, O_RDONLY));
    return readOpenFile(open.get(), file);
}

std::string PelTools::readTextFile(const std::filesystem::path& file) {
    return asLines(readRegularFile(file));
}

// Fetches nothing: scheme, host, query and fragment are cut off and the rest is opened as a local
// path. "file:/dir/a.txt?x" reads "/dir/a.txt".
std::string PelTools::readTextFileFromUrl(std::string_view url) {
    std::string_view rest = url;
    // A colon after the first slash belongs to the path, as in "dir/a:b", and is not taken for the
    // end of a scheme.
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos && rest.find('/') > colon) {
        rest.remove_prefix(colon + 1); // the scheme
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash); // the host
    }
    if (const std::size_t end = rest.find_first_of("?#"); end != std::string_view::npos) {
        rest = rest.substr(0, end);
    }
    return readTextFile(std::filesystem::path(std::string(rest)));
}

void PelTools::writeTextFile(const std::filesystem::path& file, std::string_view text) {
    replaceFileContent(file, text);
}

namespace {

// The temporary file of one replaceFileContent: closed and removed unless the rename has made it
// the file.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Runs on every way out of a save, exceptions included. With an empty path, before creation or
    // after committed, nothing is removed.
    ~TemporaryFile() {
        closeQuietly();
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    void closeQuietly() noexcept {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // Made the file: nothing left to remove.
    void committed() noexcept { path.clear(); }

    std::string path;
    int fd = -1;
};

// The longest part of a file's name that its temporary files carry (so that the temporary name
// stays within the folder's limits).
constexpr std::size_t TEMPORARY_STEM = 200;
// The names tried for one save.
constexpr int TEMPORARY_NAMES = 100;

// The cut counts bytes. With the dot, the marker, a process number of up to 10 digits, the dash
// and two digits the name has at most 200 + 1 + 5 + 10 + 1 + 2 = 219 bytes, below the usual limit
// of 255.
std::string temporaryStem(const std::filesystem::path& target) {
    return target.filename().string().substr(0, TEMPORARY_STEM);
}

// The process that made the temporary file of that name ("." stem ".tmp-" pid "-" number), when
// the name is one, and of the stem given.
std::optional<pid_t> temporaryOwner(std::string_view name, std::optional<std::string_view> stem) {
    // Searched from the end, as the stem may contain ".tmp-" itself. In ".a.tmp-12-0" the marker
    // is at 2, the stem is "a" and the owner 12; a marker below 2 would leave no stem.
    const std::size_t marker = name.rfind(".tmp-");
    if (name.size() < 2 || name.front() != '.' || marker == std::string_view::npos || marker < 2) {
        return std::nullopt;
    }
    if (stem && name.substr(1, marker - 1) != *stem) {
        return std::nullopt;
    }
    const std::string_view rest = name.substr(marker + 5);
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view text) {
        // Ten digits at most, so that the number fits a long long and the conversion below cannot
        // overflow.
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) {
        return std::nullopt;
    }
    long long pid = 0;
    std::from_chars(rest.data(), rest.data() + dash, pid);
    // Zero must not get through: the caller passes the number to kill, where 0 stands for the
    // caller's whole process group and not for one process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

// A new, exclusive file beside the target, named after it and this process. Returns false with
// errno set on failure; tried is the last name tried.
bool createBeside(const std::filesystem::path& target, TemporaryFile& temporary, std::string& tried) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string prefix = "." + temporaryStem(target) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int number = 0; number < TEMPORARY_NAMES; ++number) {
        // A name taken by another save of this process, or left by an ended process of the same
        // number, is passed over.
        tried = (folder / (prefix + std::to_string(number))).string();
        // O_EXCL makes the open fail if the name exists in any form, a link included, so an
        // existing file is not opened or overwritten.
        const int fd = ::open(tried.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary.path = tried;
            temporary.fd = fd;
            return true;
        }
        // Only a taken name is worth another number; a missing folder or a lack of rights would
        // fail the same way each time.
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

// The file that a write to the path reaches: the links at its end followed one by one, as open
// follows them, also when the last names nothing (a dangling link: the file it names is the one
// to create, as an editor does). Returns false with errno set when the path cannot be looked at,
// ELOOP after too many links (a loop).
bool followLinks(const std::filesystem::path& file, std::filesystem::path& target) {
    constexpr int MOST_LINKS = 40; // as the system's own limit for one path
    target = file;
    for (int hop = 0; hop <= MOST_LINKS; ++hop) {
        struct stat info {};
        // lstat looks at the link itself, where stat would already follow it to its end.
        if (::lstat(target.c_str(), &info) != 0) {
            return errno == ENOENT; // nothing there yet: a new file, or a missing folder found later
        }
        if (!S_ISLNK(info.st_mode)) {
            return true;
        }
        std::array<char, PATH_MAX + 1> link{};
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            return false;
        }
        // readlink cuts a long target without an error, so a completely filled buffer is treated
        // as a target that did not fit.
        if (static_cast<std::size_t>(length) >= link.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::filesystem::path next(std::string(link.data(), static_cast<std::size_t>(length)));
        // A relative target counts from the folder of the link, not from the working folder:
        // "/a/l" pointing to "../b/f" becomes "/a/../b/f". The ".." is left in place for the
        // system to resolve.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    errno = ELOOP;
    return false;
}

} // namespace

// Removes the temporary files of processes that have ended, either those made for one file name
// or, without a name, those made for any. Failures are kept quiet, so a save can call it without
// being stopped by it.
void PelTools::removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                         std::optional<std::string_view> name) noexcept {
    try {
        // Cut exactly as temporaryStem cuts it; otherwise the leftovers of a file with a longer
        // name would not be recognised.
        const std::optional<std::string> stem =
            name ? std::optional<std::string>(std::string(name->substr(0, TEMPORARY_STEM))) : std::nullopt;
        const int folderFd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) {
            return;
        }
        // On success the listing takes over the descriptor, and closedir closes it; on failure it
        // still has to be closed here.
        DIR* listing = ::fdopendir(folderFd);
        if (listing == nullptr) {
            ::close(folderFd);
            return;
        }
        const pid_t self = ::getpid();
        // Names are gathered first and removed after the walk, so that the folder does not change
        // while it is being listed.
        std::vector<std::string> stale;
        while (const dirent* entry = ::readdir(listing)) {
            const std::optional<pid_t> owner = temporaryOwner(entry->d_name, stem);
            // Files of this very process are left alone, as another thread may be in the middle of
            // a save.
            if (!owner || *owner == self) {
                continue;
            }
            // A process that still exists, also one of another user, may still be saving.
            if (::kill(*owner, 0) == 0 || errno != ESRCH) {
                continue;
            }
            struct stat info {};
            // Looked up relative to the open folder, so the entry checked is in the folder that
            // was listed, even if its path now leads elsewhere. A link with a matching name is not
            // followed and stays.
            if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode)) {
                stale.emplace_back(entry->d_name);
            }
        }
        for (const std::string& entry : stale) {
            ::unlinkat(folderFd, entry.c_str(), 0);
        }
        ::closedir(listing); // closes folderFd
    } catch (...) {
        // Tidying up is no part of any save: whatever fails here is left for the next time.
    }
}

// The order matters: resolve the links, check the old file, write and sync the new one, then
// rename it. Until the rename, a failure leaves the old content under its name, and another reader
// sees either the old or the new file whole. The old file's inode is replaced, so other hard links
// to it keep the old content.
void PelTools::replaceFileContent(const std::filesystem::path& file, std::string_view content) {
    const auto failed = [&](std::string_view step, int error) {
        return fileFailure(file, std::string(step) + systemMessage(error));
    };
    // Through a link to the file it names, so that the link stays a link.
    std::filesystem::path target;
    if (!followLinks(file, target)) {
        throw failed("", errno);
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A missing file is no failure here, since it will be created. Other errors mean that its
    // state is unknown, so nothing is written.
    if (!exists && errno != ENOENT) {
        throw failed("", errno);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A folder, a device or a named pipe is no file to replace by a regular one.
        throw fileFailure(file, notRegularReason(existing.st_mode));
    }
    // The rename needs rights on the folder and not on the file, so without this check a read-only
    // file could be replaced.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        throw failed("", errno); // a file the user may not write stays as it is, as in place
    }

    // What saves of this file that were ended part-way left behind.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    removeStaleTemporaryFiles(folder, target.filename().string());

    // Declared before the first step that can leave a file behind, so each throw below closes and
    // removes it.
    TemporaryFile temporary;
    std::string tried;
    if (!createBeside(target, temporary, tried)) {
        const int error = errno;
        if (error == EEXIST) {
            throw failed("cannot create the temporary file " + tried + ": ", error);
        }
        throw failed("", error);
    }
    // The temporary file was created with default rights less the umask; without this step a save
    // could open a private file to others or take away its execute bits.
    if (exists) {
        // The permissions and, where allowed, the owner of the file it replaces.
        if (::fchmod(temporary.fd, existing.st_mode & 07777) != 0) {
            throw failed("cannot keep the permissions: ", errno);
        }
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            if (::fchown(temporary.fd, existing.st_uid, existing.st_gid) != 0) {
                // Only the superuser may give a file away; the new file is then the writer's own.
            }
        }
    }
    const char* data = content.data();
    std::size_t left = content.size();
    // One write may take fewer bytes than asked for, so the loop moves on by what was written. An
    // interrupted write is simply repeated.
    while (left > 0) {
        const ssize_t written = ::write(temporary.fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw failed("write failed: ", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Must come before the rename: otherwise a crash could leave the file's name on content that
    // had not reached the disk.
    if (::fsync(temporary.fd) != 0) {
        throw failed("write failed: ", errno);
    }
    const int fd = temporary.fd;
    // Given up before closing, since the number may be reused as soon as close returns, and the
    // destructor would then close a descriptor that belongs to someone else.
    temporary.fd = -1;
    // Some file systems report a failed write as late as here, so the result is checked before the
    // old file is given up.
    if (::close(fd) != 0) {
        throw failed("write failed: ", errno);
    }
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
        throw failed("cannot replace: ", errno);
    }
    // After the rename the temporary name is gone; clearing it keeps the destructor from removing
    // a file that another save may since have created under that name.
    temporary.committed();
    // The folder's new entry to the disk as well; the content is safe whether or not this works.
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

// Looks at the last component of the path alone. "a.tar.gz" gives "gz", without the dot;
// ".profile", "a." and "a" give nothing.
std::optional<std::string> PelTools::getExtension(const std::optional<std::filesystem::path>& file) {
    if (!file) {
        return std::nullopt;
    }
    const std::string name = file->filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        return std::nullopt;
    }
    return name.substr(dot + 1);
}

std::filesystem::path PelTools::patchFileExtension(const std::filesystem::path& file,
                                                   std::string_view ending) {
    const std::string absolute = std::filesystem::absolute(file).string();
    // A path that already has the ending, in any letter case, comes back as it was given, relative
    // or not. Otherwise the absolute path is extended, so "/tmp/a" with ".txt" becomes
    // "/tmp/a.txt"; the caller supplies the dot.
    if (toUpper(absolute).ends_with(toUpper(ending))) {
        return file;
    }
    return std::filesystem::path(absolute + std::string(ending));
}

namespace {

// An empty optional means that the folder could not be listed; a folder without matches gives an
// empty list. Names come in the order the system delivers them, and subfolders are included, as
// the filter sees nothing but the name.
template <class Filter>
std::optional<std::vector<std::string>> listNames(const std::string& folder, const Filter& filter) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        return std::nullopt;
    }
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    const std::filesystem::path folderPath(folder);
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            return std::nullopt;
        }
        std::string name = it->path().filename().string();
        if (filter.accept(folderPath, name)) {
            names.push_back(std::move(name));
        }
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops without
    // reaching its own check. Without this test a listing cut short would pass for a complete one.
    if (ec) {
        return std::nullopt;
    }
    return names;
}

std::optional<std::vector<std::filesystem::path>>
toFiles(const std::string& folder, const std::optional<std::vector<std::string>>& names) {
    // Passes the failure on, so that callers can still tell an unreadable folder from one without
    // matches.
    if (!names) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> files;
    files.reserve(names->size());
    for (const std::string& name : *names) {
        files.push_back(std::filesystem::path(folder) / name);
    }
    return files;
}

} // namespace

std::optional<std::vector<std::string>> PelTools::getFileNamesInDirByPrefix(const std::string& folder,
                                                                            std::string_view prefix) {
    return listNames(folder, PelFilePrefixFilter(prefix));
}

std::optional<std::vector<std::filesystem::path>> PelTools::getFilesInDirByPrefix(const std::string& folder,
                                                                                  std::string_view prefix) {
    return toFiles(folder, getFileNamesInDirByPrefix(folder, prefix));
}

std::optional<std::vector<std::string>> PelTools::getFileNamesInDirByExtension(const std::string& folder,
                                                                               std::string_view ending) {
    return listNames(folder, FileExtensionFilter(ending));
}

std::optional<std::vector<std::filesystem::path>>
PelTools::getFilesInDirByExtension(const std::string& folder, std::string_view ending) {
    return toFiles(folder, getFileNamesInDirByExtension(folder, ending));
}

// ---------------------------------------------------------------- case

std::string PelTools::toUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = upperAscii(c);
    }
    return result;
}

std::string PelTools::toLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = lowerAscii(c);
    }
    return result;
}

// Folds character by character without building strings, so nothing here can throw. Non-ASCII
// letters are equal only if their bytes are the same.
bool PelTools::equalsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace pelworth::lib::util
