/*
 * Classifies protocol lines and parses their arguments, and maps a finished game's state to its
 * log and result texts. recognise picks the command from the start of the line; the parse
 * functions then split the same line into words and convert them. Bad numbers and missing words
 * are reported as NumberFormatException, which leaves it to the caller to drop the line. The
 * functions keep no state between calls.
 */
#include "zandrell/clients/xboard/xbif/XBoardProtocol.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

#include "lib/exceptions/NumberFormatException.h"
#include "zandrell/game/game/GameState.h"

namespace pelworth::zandrell::clients::xboard::xbif {

using lib::exceptions::NumberFormatException;

namespace {

// One row of the command table: a line that begins with text is taken as command, whatever follows
// it.
struct Prefix {
    std::string_view text;
    XBoardProtocol::Command command;
};

// The order of this table is the order in which a line is tested.
constexpr Prefix prefixes[] = {
    {"quit", XBoardProtocol::Command::Quit},
    {"xboard", XBoardProtocol::Command::Ignored},
    {"protover", XBoardProtocol::Command::Ignored},
    {"accepted", XBoardProtocol::Command::Ignored},
    {"new", XBoardProtocol::Command::New},
    {"random", XBoardProtocol::Command::Ignored},
    {"level", XBoardProtocol::Command::Level},
    {"sd", XBoardProtocol::Command::Sd},
    {"st", XBoardProtocol::Command::St},
    {"time", XBoardProtocol::Command::Ignored},
    {"otim", XBoardProtocol::Command::Ignored},
    {"hard", XBoardProtocol::Command::Ignored},
    {"white", XBoardProtocol::Command::Ignored},
    {"black", XBoardProtocol::Command::Ignored},
    {"force", XBoardProtocol::Command::Ignored},
    {"result", XBoardProtocol::Command::Ignored},
    {"post", XBoardProtocol::Command::Ignored},
    {"nopost", XBoardProtocol::Command::Ignored},
    {"easy", XBoardProtocol::Command::Ignored},
    {"edit", XBoardProtocol::Command::Ignored},
    {"#", XBoardProtocol::Command::Ignored},
    {"computer", XBoardProtocol::Command::Ignored},
    {"go", XBoardProtocol::Command::Go},
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The words of a line split at white space.
std::vector<std::string_view> words(std::string_view line) {
    // The words are views into the caller's line, so they are valid only as long as that text is.
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && !isSpace(line[i])) {
            ++i;
        }
        // Trailing white space leaves start at the end of the line; the test keeps an empty word
        // from being added.
        if (i > start) {
            result.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

// The word at index (0 is the command word), or NumberFormatException naming what is missing.
std::string_view wordAt(const std::vector<std::string_view>& all, size_t index, std::string_view what) {
    if (index >= all.size()) {
        throw NumberFormatException("Missing " + std::string(what));
    }
    return all[index];
}

// Returns the exception instead of throwing it, so callers write the throw themselves and the
// compiler sees that the path ends there.
NumberFormatException badInput(std::string_view text) {
    return NumberFormatException("For input string: \"" + std::string(text) + "\"");
}

} // namespace

// The comparison is case-sensitive, and the first matching row wins. "level 0 5 0" gives Level;
// "e2e4" matches no row and gives Move, as does an empty line, which the move conversion then
// rejects as too short.
XBoardProtocol::Command XBoardProtocol::recognise(std::string_view line) {
    for (const auto& prefix : prefixes) {
        if (line.starts_with(prefix.text)) {
            return prefix.command;
        }
    }
    return Command::Move;
}

// Accepts an optional sign followed by decimal digits and nothing else; an empty text or a lone
// sign is rejected.
int XBoardProtocol::parseInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        throw badInput(text);
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            throw badInput(text);
        }
        value = value * 10 + (c - '0');
        // The limit is one above the largest int, 2147483648 with a 32-bit int, because
        // "-2147483648" is valid and its digits are read before the sign is applied. Checking
        // after every digit also keeps the 64-bit value from overflowing on long input.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1) {
            throw badInput(text);
        }
    }
    if (negative) {
        value = -value;
    }
    // Catches the one value let through above without a minus sign: "2147483648" is refused here.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        throw badInput(text);
    }
    return static_cast<int>(value);
}

// The text is minutes, or minutes and seconds around a colon, and an empty part counts as 0: "5"
// gives 300, "1:30" gives 90 and ":30" gives 30.
int XBoardProtocol::getSeconds(std::string_view text) {
    std::string_view minutesText = text;
    std::string_view secondsText;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        minutesText = text.substr(0, colon);
        secondsText = text.substr(colon + 1);
    }
    // Held in 64 bits so that multiplying a large minute count by 60 cannot overflow before the
    // range check.
    const int64_t minutes = minutesText.empty() ? 0 : parseInt(minutesText);
    const int64_t seconds = secondsText.empty() ? 0 : parseInt(secondsText);
    const int64_t total = minutes * 60 + seconds;
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min()) {
        throw badInput(text);
    }
    return static_cast<int>(total);
}

namespace {

// A number of seconds of zero or more in decimal notation ("12", "0.5"); 0 for any other text.
double incrementSeconds(std::string_view text) {
    // Allowing digits and dots alone rules out signs, exponents and words such as "inf", some of
    // which from_chars would accept.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
    if (!plain) {
        return 0;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: for "1.2.3" it stops at the second dot, so the result is
    // 0.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

} // namespace

// "level 40 5:30 0" gives 40 moves, 330 seconds and increment 0. A missing increment throws, while
// one that cannot be read counts as 0. Negative move counts and base times are refused here
// because parseInt and getSeconds let them through.
XBoardProtocol::Level XBoardProtocol::parseLevel(std::string_view line) {
    const auto all = words(line);
    const int moves = parseInt(wordAt(all, 1, "move count"));
    const int seconds = getSeconds(wordAt(all, 2, "base time"));
    const double increment = incrementSeconds(wordAt(all, 3, "increment"));
    if (moves < 0) {
        throw NumberFormatException("Negative move count: " + std::to_string(moves));
    }
    if (seconds < 0) {
        throw NumberFormatException("Negative base time: " + std::to_string(seconds));
    }
    return Level{moves, seconds, increment};
}

// A depth below 1 and a time of zero or less are left to the engine's own limits (depth 1, and a
// stop after the first depth), so "sd 0", "st 0" and "st -1" still replace the settings before them.
int XBoardProtocol::parseSd(std::string_view line) {
    // The temporary word list lasts until the end of this expression, and the word itself points
    // into line, so parseInt reads valid text.
    return parseInt(wordAt(words(line), 1, "depth"));
}

int XBoardProtocol::parseSt(std::string_view line) {
    return parseInt(wordAt(words(line), 1, "seconds"));
}

// Each end state yields a text for the log and a result line for the interface. An open game, or
// any state that none of the tests matches, yields nothing, and finishGame then writes nothing.
std::optional<XBoardProtocol::GameEnd> XBoardProtocol::gameEnd(int state) {
    const game::game::GameState gameState(state);
    if (gameState.whiteMates()) {
        return GameEnd{"Game finished. White mates!", "1-0 {White mates}"};
    }
    if (gameState.blackMates()) {
        return GameEnd{"Game finished. Black mates!", "0-1 {Black mates}"};
    }
    if (gameState.remisByMaterial()) {
        return GameEnd{"Game finished. Remis by material!", "1/2-1/2 {Draw by material}"};
    }
    if (gameState.remisByFifty()) {
        return GameEnd{"Game finished. Remis by 50 moves rule!", "1/2-1/2 {Draw by repetition 50}"};
    }
    if (gameState.remisByThree()) {
        return GameEnd{"Game finished. Remis by 3 times board repetition!",
                       "1/2-1/2 {Draw by position repetition 3}"};
    }
    if (gameState.remisByStaleMate()) {
        return GameEnd{"Game finished. Remis by stale mate!", "1/2-1/2 {Draw by Stale Mate}"};
    }
    return std::nullopt;
}

} // namespace pelworth::zandrell::clients::xboard::xbif
