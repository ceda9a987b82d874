#include "zandrell/game/pgn/PGNReader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "lib/exceptions/IOException.h"
#include "lib/logging/Logger.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/pgn/PGNTags.h"
#include "zandrell/game/pgn/PGNWriter.h"

namespace pelworth::zandrell::game::pgn {

namespace {

using lib::exceptions::IOException;
using lib::logging::Logger;

Logger& log() {
    static Logger& logger = Logger::getLogger("pelworth.zandrell.game.pgn.PGN");
    return logger;
}

// The logger of the game controllers: a move entered into a game is followed by the game's PGN and
// FEN texts at fine level there, also for the moves of a game read from PGN text.
Logger& gameLog() {
    static Logger& logger = Logger::getLogger("pelworth.zandrell.game.GameController");
    return logger;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// One tag pair as read from its line.
struct TagPair {
    std::string name;
    std::string value;
};

[[noreturn]] void throwMalformedTag(std::string_view line, std::size_t lineNumber, const char* what) {
    throw PGNException("Malformed tag pair in line " + std::to_string(lineNumber) + " (" + what +
                       "): " + std::string(line));
}

// Reads [Name "value"] with \" and \\ inside the value. A double quote that is not followed by the
// closing bracket belongs to the value, so older text with bare quotes inside a value still reads.
// Whatever stands after the closing bracket is ignored.
TagPair readTagPair(std::string_view line, std::size_t lineNumber) {
    std::size_t pos = 1;
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    const std::size_t nameStart = pos;
    while (pos < line.size() && !isBlank(line[pos]) && line[pos] != '[' && line[pos] != ']' &&
           line[pos] != '"') {
        ++pos;
    }
    if (pos == nameStart) {
        throwMalformedTag(line, lineNumber, "no tag name");
    }
    TagPair tag{std::string(line.substr(nameStart, pos - nameStart)), {}};
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    if (pos >= line.size() || line[pos] != '"') {
        throwMalformedTag(line, lineNumber, "no value in double quotes");
    }
    ++pos;
    for (;;) {
        if (pos >= line.size()) {
            throwMalformedTag(line, lineNumber, "no closing quote and bracket");
        }
        const char c = line[pos];
        if (c == '\\' && pos + 1 < line.size() && (line[pos + 1] == '"' || line[pos + 1] == '\\')) {
            tag.value += line[pos + 1];
            pos += 2;
            continue;
        }
        if (c == '"') {
            std::size_t after = pos + 1;
            while (after < line.size() && isBlank(line[after])) {
                ++after;
            }
            if (after < line.size() && line[after] == ']') {
                return tag;
            }
        }
        tag.value += c;
        ++pos;
    }
}

// One movetext line of a game: the text (a view into the whole input) and its line number.
struct MoveLine {
    std::string_view text;
    std::size_t number;
};

// Splits a movetext line at blanks and hands each token to take.
template <typename Take> void forEachToken(std::string_view text, Take take) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isBlank(text[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !isBlank(text[pos])) {
            ++pos;
        }
        if (pos > start) {
            take(text.substr(start, pos - start));
        }
    }
}

// One game as the splitter found it: its tags and its movetext lines; played into its record
// afterwards, one game independent of the others.
struct PendingGame {
    PGNTags tags;
    std::optional<std::string> fen;
    std::size_t fenLine = 0;
    std::vector<MoveLine> lines;
    std::optional<game::Game> record;

    // Sets the record up from the FEN tag (or the standard start), then plays every move token as
    // SAN. Throws the first failure: a bad FEN tag as PGNException, a move the record refuses with
    // the record's own error and the place of the move: (game <number>, line <line>: "<token>").
    // number counts the games of the text from 1.
    void play(std::size_t number) {
        if (fen) {
            try {
                record.emplace(*fen);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                throw PGNException("Unreadable FEN tag in line " + std::to_string(fenLine) + ": " + *fen,
                                   std::current_exception());
            }
        } else {
            record.emplace(board::Board(), game::Game::COLOR_WHITE);
        }
        for (const MoveLine& line : lines) {
            forEachToken(line.text, [&](std::string_view token) { enter(token, number, line.number); });
        }
    }

private:
    void enter(std::string_view token, std::size_t gameNumber, std::size_t lineNumber) {
        if (startsWith(token, "*") || startsWith(token, "1-0") || startsWith(token, "0-1") ||
            startsWith(token, "1/2-1/2")) {
            return;
        }
        const std::size_t period = token.find('.');
        if (period != std::string_view::npos) {
            std::size_t rest = period + 1;
            while (rest < token.size() && token[rest] == '.') {
                ++rest;
            }
            token.remove_prefix(rest);
        }
        if (token.empty()) {
            return;
        }
        try {
            record->enterNextMove(std::string(token));
            logPosition();
        } catch (GameControllerException& e) {
            log().info([&] {
                return "PGN move \"" + std::string(token) + "\" in line " + std::to_string(lineNumber) +
                       " not readable: " + e.toString();
            });
            e.appendToMessage(place(token, gameNumber, lineNumber));
            throw;
        } catch (const std::bad_alloc&) {
            throw; // no fault of the move: the reader tells it with the game's number
        } catch (...) {
            throw PGNException("Unreadable move " + place(token, gameNumber, lineNumber),
                               std::current_exception());
        }
    }

    // Where a move stands in the text: (game 3, line 172: "Qxf").
    static std::string place(std::string_view token, std::size_t gameNumber, std::size_t lineNumber) {
        return "(game " + std::to_string(gameNumber) + ", line " + std::to_string(lineNumber) + ": \"" +
               std::string(token) + "\")";
    }

    // The game's PGN and FEN texts at fine level, as after every move entered into a game.
    void logPosition() const {
        if (!gameLog().isLoggable(lib::logging::Level::FINE)) {
            return;
        }
        try {
            gameLog().fine("PGN: \n" + PGNWriter::write(tags, *record));
        } catch (...) {
            gameLog().fine("PGN: not available", std::current_exception());
        }
        gameLog().fine("FEN: " + record->getFEN());
    }
};

// The reader's state machine over the lines of the whole text: finds the games, their tags and
// their movetext lines. A failure (a malformed tag pair) ends the splitting; it is kept, so that
// a failure of an earlier game can still be reported first, as a reading from the top would.
class Splitter {
public:
    void line(std::string_view text) {
        if (failure_) {
            return;
        }
        ++lineNumber_;
        if (lineNumber_ == 1 && startsWith(text, "\xEF\xBB\xBF")) {
            text.remove_prefix(3); // the UTF-8 byte order mark some editors put first
        }
        if (!text.empty() && text.front() == '[') {
            try {
                tagLine(text);
            } catch (...) {
                failure_ = std::current_exception();
                current_.reset();
            }
        } else if (isBlankLine(text)) {
            if (state_ == PGNReader::STATE_HEADER) {
                state_ = PGNReader::STATE_MOVES;
            }
        } else {
            // Movetext ends the tag section even without an empty line before it, so the next tag
            // line begins a new game instead of joining this one. Moves before the first tag line
            // belong to no game and are skipped.
            state_ = PGNReader::STATE_MOVES;
            if (current_) {
                current_->lines.push_back({text, lineNumber_});
            }
        }
    }

    // The games found, in order; a game still open at the end of the input is kept, also when no
    // empty line followed its tags.
    std::vector<std::unique_ptr<PendingGame>> finish() {
        completeCurrent();
        return std::move(games_);
    }

    // The failure that ended the splitting, or null.
    std::exception_ptr failure() const { return failure_; }

private:
    void tagLine(std::string_view text) {
        if (current_ && state_ == PGNReader::STATE_MOVES) {
            completeCurrent();
        }
        if (!current_) {
            current_ = std::make_unique<PendingGame>();
        }
        TagPair tag = readTagPair(text, lineNumber_);
        PendingGame& game = *current_;
        if (tag.name == "FEN") {
            game.fen = std::move(tag.value);
            game.fenLine = lineNumber_;
        } else {
            game.tags.set(tag.name, std::move(tag.value));
        }
        state_ = PGNReader::STATE_HEADER;
    }

    void completeCurrent() {
        if (current_) {
            games_.push_back(std::move(current_));
        }
    }

    int state_ = PGNReader::STATE_HEADER;
    std::size_t lineNumber_ = 0;
    std::unique_ptr<PendingGame> current_;
    std::vector<std::unique_ptr<PendingGame>> games_;
    std::exception_ptr failure_;
};

// Plays a game and hands its values to take. What is left of the pending game is freed with the
// others after the read: freed as each game ends, it let the workers' heaps shrink between the
// games, and the next games faulted far more pages in again.
// Running out of memory on the way (playing the moves, or in take) is told as what it is, with the
// game's number, never as a fault of the text.
// The message is made beforehand: when memory has run out, making it could fail too.
void playAndTake(std::unique_ptr<PendingGame>& game, std::size_t index, const PGNReader::Take& take) {
    std::string outOfMemory = "Out of memory while reading game " + std::to_string(index + 1);
    try {
        game->play(index + 1);
        PGNGame values(std::move(game->tags), std::move(*game->record));
        take(index, std::move(values));
    } catch (const std::bad_alloc&) {
        game->record.reset();
        throw PGNException(std::move(outOfMemory), std::current_exception());
    }
}

// Games below this count are played on the calling thread alone.
constexpr std::size_t GAMES_PER_WORKER = 8;
constexpr unsigned MAX_WORKERS = 16;

// Plays every game and hands it to take. The games do not depend on each other and the rules keep
// no state, so a file of many games is played on several threads; the outcome is that of playing
// them in order: the first failing game (in file order) gives the failure.
void playAll(std::vector<std::unique_ptr<PendingGame>>& games, const PGNReader::Take& take) {
    const std::size_t count = games.size();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto workers = static_cast<unsigned>(
        std::min<std::size_t>({static_cast<std::size_t>(cores), MAX_WORKERS, count / GAMES_PER_WORKER}));
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            playAndTake(games[i], i, take);
        }
        return;
    }
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{count};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            if (i > firstFailure.load()) {
                continue; // a game before it failed: its outcome no longer matters
            }
            try {
                playAndTake(games[i], i, take);
            } catch (...) {
                failures[i] = std::current_exception();
                std::size_t seen = firstFailure.load();
                while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
                }
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    try {
        for (unsigned w = 1; w < workers; ++w) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are share the games.
    } catch (const std::bad_alloc&) {
        // The same, when there was no memory for the thread's start.
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (firstFailure.load() < count) {
        std::rethrow_exception(failures[firstFailure.load()]);
    }
}

} // namespace

void PGNReader::readText(std::string_view text, const Begin& begin, const Take& take) {
    Splitter splitter;
    // A line ends in a line feed, a carriage return and line feed, or a carriage return alone (as
    // older Mac files have it).
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        splitter.line(text.substr(start, end - start));
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    std::vector<std::unique_ptr<PendingGame>> pending = splitter.finish();
    begin(pending.size());
    playAll(pending, take);
    if (splitter.failure()) {
        std::rethrow_exception(splitter.failure());
    }
}

std::vector<PGNGame> PGNReader::readText(std::string_view text) {
    std::vector<std::optional<PGNGame>> read;
    readText(
        text, [&](std::size_t games) { read.resize(games); },
        [&](std::size_t index, PGNGame game) { read[index].emplace(std::move(game)); });
    std::vector<PGNGame> games;
    games.reserve(read.size());
    for (std::optional<PGNGame>& game : read) {
        games.push_back(std::move(*game));
    }
    return games;
}

std::string PGNReader::readAll(std::istream& lines) {
    // The whole text first: the games are then read from memory, several at a time.
    std::string all;
    std::string text;
    try {
        while (std::getline(lines, text)) {
            all += text;
            all += '\n';
        }
    } catch (const std::ios_base::failure&) {
        // A stream set to throw on failure.
        throw PGNException("IO Error", std::current_exception());
    }
    if (lines.bad()) {
        throw PGNException("IO Error", std::make_exception_ptr(IOException("Reading the PGN text failed")));
    }
    return all;
}

std::string PGNReader::readAll(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw PGNException("File not found: " + file.string(),
                           std::make_exception_ptr(IOException(file.string() + " (Is a directory)")));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        throw PGNException("File not found: " + file.string(),
                           std::make_exception_ptr(IOException(file.string() + " (Cannot open)")));
    }
    return readAll(in);
}

} // namespace pelworth::zandrell::game::pgn
