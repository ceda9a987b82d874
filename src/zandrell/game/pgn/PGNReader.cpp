#include "zandrell/game/pgn/PGNReader.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <istream>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "lib/exceptions/IOException.h"
#include "lib/logging/Logger.h"
#include "lib/util/FileDescriptor.h"
#include "lib/util/PelTools.h"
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

// Calls take(line, number) for every line of text, the first numbered first. A line ends in a
// line feed, a carriage return and line feed, or a carriage return alone (as older Mac files have
// it); the line end is not part of the line.
template <typename Take> void forEachLine(std::string_view text, std::size_t first, Take take) {
    std::size_t number = first;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        take(text.substr(start, end - start), number++);
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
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

// The lines of one game as the splitter found them: from its first tag line up to the next game's
// first tag line or the end of the input (a view into the whole input), and the number of its
// first line.
struct GameText {
    std::string_view text;
    std::size_t firstLine;
};

// One game read from its lines: its tags and its movetext lines, then played into its record; one
// game independent of the others. Made on the thread that plays it, so that the games of a text
// need no memory but their lines until they are played.
struct PendingGame {
    PGNTags tags;
    std::optional<std::string> fen;
    std::size_t fenLine = 0;
    std::vector<MoveLine> lines;
    std::optional<game::Game> record;

    // Reads the tag pairs and finds the movetext lines. Throws PGNException for a malformed tag
    // pair line. All tag lines of a game come before its movetext: a tag line after movetext, or
    // after the empty line that ends the tags, begins the next game.
    explicit PendingGame(const GameText& game) {
        forEachLine(game.text, game.firstLine, [&](std::string_view text, std::size_t number) {
            if (!text.empty() && text.front() == '[') {
                TagPair tag = readTagPair(text, number);
                if (tag.name == "FEN") {
                    fen = std::move(tag.value);
                    fenLine = number;
                } else {
                    tags.set(tag.name, std::move(tag.value));
                }
            } else if (!isBlankLine(text)) {
                lines.push_back({text, number});
            }
        });
    }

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

// The reader's state machine over the lines of a text: finds where each game begins and ends. A tag
// line begins a game when there is none yet, or when the current game's tags have ended (an empty
// line or movetext came after them); any other tag line belongs to the current game. Movetext ends
// the tag section even without an empty line before it, so the next tag line begins a new game
// instead of joining this one. Lines before the first tag line belong to no game.
//
// The text may come in parts (a file read block by block): split takes the text read so far and
// finds the games that are complete in it, reading only whole lines; a line without its line end,
// or ending in a carriage return that may be followed by a line feed in the next part, waits for
// it. Only the text from keepFrom() on is needed further: the caller drops what stands before it
// (once the games found are played) and tells the splitter with dropped.
class GameSplitter {
public:
    // Appends the games complete in text to games. Final: text is the whole rest of the input, so
    // its last line ends with it and its last game is complete.
    void split(std::string_view text, bool final, std::vector<GameText>& games) {
        while (scanned_ < text.size()) {
            std::size_t end = text.find_first_of("\r\n", std::max(scanned_, searched_));
            std::size_t next = 0;
            if (end == std::string_view::npos) {
                if (!final) {
                    searched_ = text.size(); // a long line is not searched again from its start
                    break;
                }
                end = text.size();
                next = end;
            } else if (text[end] == '\r' && end + 1 == text.size()) {
                if (!final) {
                    searched_ = end;
                    break;
                }
                next = end + 1;
            } else {
                next = end + (text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
            }
            line(text, scanned_, end, games);
            scanned_ = next;
        }
        if (final && inGame_) {
            games.push_back({text.substr(start_), firstLine_});
            inGame_ = false;
        }
    }

    // Where the text still needed begins: at the current game, or at the line not read yet.
    std::size_t keepFrom() const { return inGame_ ? start_ : scanned_; }

    // The first count bytes of the text are gone; the rest begins at 0 now.
    void dropped(std::size_t count) {
        scanned_ -= count;
        searched_ = searched_ > count ? searched_ - count : 0;
        if (inGame_) {
            start_ -= count;
        }
    }

private:
    void line(std::string_view text, std::size_t at, std::size_t end, std::vector<GameText>& games) {
        if (number_ == 1 && startsWith(text.substr(at, end - at), "\xEF\xBB\xBF")) {
            at += 3; // the UTF-8 byte order mark some editors put first
        }
        if (at < end && text[at] == '[') {
            if (!inGame_ || state_ == PGNReader::STATE_MOVES) {
                if (inGame_) {
                    games.push_back({text.substr(start_, at - start_), firstLine_});
                }
                inGame_ = true;
                start_ = at;
                firstLine_ = number_;
            }
            state_ = PGNReader::STATE_HEADER;
        } else {
            state_ = PGNReader::STATE_MOVES;
        }
        ++number_;
    }

    int state_ = PGNReader::STATE_HEADER;
    bool inGame_ = false;
    std::size_t start_ = 0;     // of the current game in the text
    std::size_t firstLine_ = 0; // the number of its first line
    std::size_t scanned_ = 0;   // where the next line to read begins
    std::size_t searched_ = 0;  // how far its line end was looked for
    std::size_t number_ = 1;    // that line's number
};

// Reads a game from its lines, plays it and hands its values to take. Running out of memory on the
// way (reading, playing the moves, or in take) is told as what it is, with the game's number, never
// as a fault of the text; the message is made beforehand, since making it then could fail too.
void playAndTake(const GameText& text, std::size_t index, const PGNReader::Take& take) {
    std::string outOfMemory = "Out of memory while reading game " + std::to_string(index + 1);
    try {
        PendingGame game(text);
        game.play(index + 1);
        take(index, PGNGame(std::move(game.tags), std::move(*game.record)));
    } catch (const std::bad_alloc&) {
        throw PGNException(std::move(outOfMemory), std::current_exception());
    }
}

// Games below this count are played on the calling thread alone.
constexpr std::size_t GAMES_PER_WORKER = 8;
constexpr unsigned MAX_WORKERS = 16;

// The cores this process may run on: those of its affinity mask (a process pinned to one core gets
// one), else those of the machine.
unsigned usableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// Plays every game and hands it to take, the first of them with the place first in the file. The
// games do not depend on each other and the rules keep no state, so many games are played on
// several threads; the outcome is that of playing them in order: the first failing game (in file
// order) gives the failure.
void playAll(const std::vector<GameText>& games, std::size_t first, const PGNReader::Take& take) {
    const std::size_t count = games.size();
    const auto workers = static_cast<unsigned>(std::min<std::size_t>(
        {static_cast<std::size_t>(usableCores()), MAX_WORKERS, count / GAMES_PER_WORKER}));
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            playAndTake(games[i], first + i, take);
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
                playAndTake(games[i], first + i, take);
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

[[noreturn]] void throwOutOfMemory() {
    throw PGNException("Out of memory while reading the games", std::current_exception());
}

} // namespace

void PGNReader::readText(std::string_view text, const Begin& begin, const Take& take) {
    std::vector<GameText> games;
    try {
        GameSplitter().split(text, true, games);
    } catch (const std::bad_alloc&) {
        throwOutOfMemory();
    }
    begin(games.size());
    playAll(games, 0, take);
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

std::size_t PGNReader::readFile(const std::filesystem::path& file, const Take& take, std::size_t blockSize) {
    blockSize = std::max<std::size_t>(blockSize, 1);
    int fd = -1;
    try {
        fd = lib::util::PelTools::openRegularFile(file, O_RDONLY);
    } catch (const IOException&) {
        throw PGNException("File not found: " + file.string(), std::current_exception());
    }
    const lib::util::FileDescriptor open(fd);
    // The text not yet played: the current game (complete or not), then what the last block added.
    std::string text;
    GameSplitter splitter;
    std::vector<GameText> games;
    std::size_t played = 0;
    for (bool final = false; !final;) {
        try {
            const std::size_t kept = text.size();
            text.resize(kept + blockSize);
            std::size_t got = 0;
            try {
                got = lib::util::PelTools::readSome(open.get(), file, text.data() + kept, blockSize);
            } catch (const IOException&) {
                throw PGNException("File not found: " + file.string(), std::current_exception());
            }
            text.resize(kept + got);
            final = got == 0;
            games.clear();
            splitter.split(text, final, games);
        } catch (const std::bad_alloc&) {
            throwOutOfMemory();
        }
        playAll(games, played, take);
        played += games.size();
        // The games are played: their text goes, the rest moves to the front.
        const std::size_t done = splitter.keepFrom();
        text.erase(0, done);
        splitter.dropped(done);
    }
    return played;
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
    std::string all;
    try {
        all = lib::util::PelTools::readRegularFile(file);
    } catch (const IOException&) {
        throw PGNException("File not found: " + file.string(), std::current_exception());
    }
    // As the lines of a stream: the last line ended as well.
    if (!all.empty() && all.back() != '\n') {
        all += '\n';
    }
    return all;
}

} // namespace pelworth::zandrell::game::pgn
