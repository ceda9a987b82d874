// xboard protocol loop fed a whole conversation: the input is the interface's standard input, line
// by line, with the built-in engine playing at a fixed depth of 1 or 2. The first byte chooses the
// pace: odd, each line waits (up to two seconds) until the engine has answered the line before, as
// an interface does that waits for the engine's move; even, the lines come at once, so searches are
// overtaken by new moves and "new" (the end of the input waits for the last search in both). Time commands
// that would make a search last ("sd 9", "st 5", "level 40 5 0") are first read here with the protocol's own
// number readers and then replaced by their quickest form, so every conversation ends quickly. The loop must
// end at "quit" or at the end of the input without escaping exception; everything it writes is a whole known
// line: the feature line first, then only "move " lines, each naming (as read here) the move just entered
// into the game that reports it, legal in the position before it, and result lines of the game-end table.

#include <chrono>
#include <mutex>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "fuzz/support/ChessChecks.h"
#include "fuzz/support/FuzzTarget.h"
#include "lib/exceptions/NumberFormatException.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"
#include "zandrell/clients/xboard/xbif/XBoardInterface.h"
#include "zandrell/clients/xboard/xbif/XBoardProtocol.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"

namespace {

using pelworth::lib::exceptions::NumberFormatException;
using pelworth::tests::fuzz::printable;
using pelworth::zandrell::clients::xboard::controller::XBoardSettings;
using pelworth::zandrell::clients::xboard::xbif::XBoardInterface;
using pelworth::zandrell::clients::xboard::xbif::XBoardProtocol;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::game::Game;

constexpr std::size_t MAX_LINES = 160;
constexpr const char* ENGINE_SETTINGS_FILE = "fuzz-engine-settings.xml";

const XBoardSettings& settings() {
    static const XBoardSettings prepared = [] {
        EngineSettings engine;
        engine.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
        engine.FIXED_DEPTH = 1;
        engine.writeSettingsToXml(EngineSettings::settingsPath(ENGINE_SETTINGS_FILE));
        XBoardSettings xboard;
        xboard.ENGINE_SETTINGS = ENGINE_SETTINGS_FILE;
        return xboard;
    }();
    return prepared;
}

// One line of the conversation with the line end it had ("" for a last line without one).
struct Line {
    std::string text;
    std::string end;
};

// The lines as the interface's line reader cuts them (line feed, carriage return, or both).
std::vector<Line> splitLines(const std::string& input) {
    std::vector<Line> lines;
    std::string current;
    for (std::size_t i = 0; i < input.size() && lines.size() < MAX_LINES; ++i) {
        const char c = input[i];
        if (c == '\n' || c == '\r') {
            std::string end(1, c);
            if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') {
                end += '\n';
                ++i;
            }
            lines.push_back({current, end});
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() && lines.size() < MAX_LINES) {
        lines.push_back({current, ""});
    }
    return lines;
}

// The line, or its quickest form when it sets a search that would take long.
std::string quickForm(const std::string& line) {
    try {
        switch (XBoardProtocol::recognise(line)) {
        case XBoardProtocol::Command::Sd:
            return XBoardProtocol::parseSd(line) > 2 ? "sd 2" : line;
        case XBoardProtocol::Command::St:
            return XBoardProtocol::parseSt(line) > 0 ? "st 0" : line;
        case XBoardProtocol::Command::Level: {
            const auto level = XBoardProtocol::parseLevel(line);
            if (level.moves == 0) {
                // the whole game: a fortieth of what is left, which the increments add to
                return level.seconds >= 4 || level.increment > 0 ? "level 0 0 0" : line;
            }
            return level.seconds / level.moves >= 1 ? "level 0 0 0" : line;
        }
        default:
            return line;
        }
    } catch (const NumberFormatException&) {
        return line; // refused by the loop in the same way
    }
}

// True when a move text of the protocol, read here on its own, names the move: "O-O" and "O-O-O"
// for the castlings, else from-square, to-square and the promotion letter in lower case.
bool fitsText(const std::string& text, const pelworth::zandrell::game::move::Move& move) {
    using pelworth::zandrell::game::board::Board;
    if (text == "O-O" || text == "O-O-O") {
        return text == "O-O" ? move.isCastlingShort() : move.isCastlingLong();
    }
    if (move.isCastlingShort() || move.isCastlingLong() || (text.size() != 4 && text.size() != 5) ||
        text.substr(0, 2) != move.getFrom() || text.substr(2, 2) != move.getTo()) {
        return false;
    }
    static constexpr std::pair<char, int32_t> letters[] = {{'q', Board::PIECE_QUEEN},
                                                           {'r', Board::PIECE_ROOK},
                                                           {'b', Board::PIECE_BISHOP},
                                                           {'n', Board::PIECE_KNIGHT}};
    if (text.size() == 4) {
        return move.getPromotion() == 0;
    }
    for (const auto& [letter, piece] : letters) {
        if (text[4] == letter) {
            return move.getPromotion() == piece;
        }
    }
    return false;
}

// The interface's standard input: one line at a time; in the waiting pace the next line only once
// the search of the current game has ended, and in both paces the end of the input only then (main
// thread, where the loop reads).
class PacedInput : public std::streambuf {
public:
    PacedInput(std::vector<Line> lines, bool waiting) : lines_(std::move(lines)), waiting_(waiting) {}

    void setInterface(const XBoardInterface* interface) { interface_ = interface; }

protected:
    int_type underflow() override {
        if (next_ >= lines_.size() || (waiting_ && next_ > 0)) {
            waitForEngine();
        }
        if (next_ >= lines_.size()) {
            return traits_type::eof();
        }
        current_ = lines_[next_].text + lines_[next_].end;
        ++next_;
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return current_.empty() ? underflow() : traits_type::to_int_type(current_[0]);
    }

private:
    void waitForEngine() const {
        if (interface_ == nullptr) {
            return;
        }
        if (const GameController* game = interface_->getGameController()) {
            if (const auto engine = game->getCalculatingEngine()) {
                engine->waitForEnd(std::chrono::milliseconds(2000));
            }
        }
    }

    const std::vector<Line> lines_;
    const bool waiting_;
    const XBoardInterface* interface_ = nullptr;
    std::size_t next_ = 0;
    std::string current_;
};

// The interface's standard output: checks every line as it is written (on the main thread or an
// engine thread, always whole under the interface's writer lock) and keeps the first problem.
class CheckingOutput : public std::streambuf {
public:
    explicit CheckingOutput(std::string features) : features_(std::move(features)) {}

    std::optional<std::string> problem() const {
        std::lock_guard lock(mutex_);
        if (!problem_ && lines_ == 0) {
            return "nothing written, not even the feature line";
        }
        if (!problem_ && !partial_.empty()) {
            return "a line without its line end: " + printable(partial_);
        }
        return problem_;
    }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            put(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i) {
            put(text[i]);
        }
        return count;
    }

private:
    void put(char c) {
        std::lock_guard lock(mutex_);
        if (c != '\n') {
            partial_ += c;
            return;
        }
        check(partial_);
        partial_.clear();
        ++lines_;
    }

    void report(const std::string& text) {
        if (!problem_) {
            problem_ = text;
        }
    }

    void check(const std::string& line) {
        if (lines_ == 0) {
            if (line != features_) {
                report("the first line is not the feature line: " + printable(line));
            }
            return;
        }
        if (line.starts_with("move ")) {
            checkMove(line.substr(5));
            return;
        }
        for (const int state : {10, 11, 20, 21, 22, 23}) {
            if (const auto end = XBoardProtocol::gameEnd(state); end && line == end->resultText) {
                return;
            }
        }
        report("an unknown line: " + printable(line));
    }

    // A move line is written by the engine thread while the game that searched notifies.
    void checkMove(const std::string& text) {
        const GameController* source = GameController::getNotifyingController();
        if (source == nullptr) {
            report("\"move " + printable(text) + "\" written outside the notification of a game");
            return;
        }
        std::lock_guard gameLock(source->getLock());
        const Game& game = source->getGame();
        const auto& boards = game.getHistoryBoards();
        if (game.getHistoryMoves().empty() || boards.size() < 2) {
            report("\"move " + printable(text) + "\" written, but the game has no move");
            return;
        }
        const auto& last = game.getLastMove();
        if (!fitsText(text, last)) {
            report("\"move " + printable(text) + "\" written, but the game's last move is " + last.getFrom() +
                   last.getTo() + " (promotion " + std::to_string(last.getPromotion()) + ")");
            return;
        }
        const Game before(boards[boards.size() - 2], -game.getCurrentColorToMove());
        bool legal = false;
        for (const auto& move : before.getCurrentLegalMoves()) {
            legal = legal || pelworth::tests::fuzz::sameMove(move, last);
        }
        if (!legal) {
            report("\"move " + printable(text) + "\" is not legal in " + before.getFEN());
        }
    }

    mutable std::mutex mutex_;
    const std::string features_;
    std::string partial_;
    std::size_t lines_ = 0;
    std::optional<std::string> problem_;
};

} // namespace

PEL_FUZZ_TARGET(xboard) {
    if (size == 0) {
        return;
    }
    const bool waiting = (data[0] & 1) != 0;
    std::vector<Line> lines = splitLines(pelworth::tests::fuzz::asText(data + 1, size - 1));
    std::string conversation;
    for (Line& line : lines) {
        line.text = quickForm(line.text);
        conversation += line.text + line.end;
    }
    PacedInput input(std::move(lines), waiting);
    std::istream in(&input);
    CheckingOutput checker(settings().XBOARD_FEATURES);
    std::ostream out(&checker);
    {
        XBoardInterface interface(settings(), in, out);
        input.setInterface(&interface);
        interface.playGame();
    }
    if (const auto problem = checker.problem()) {
        pelworth::tests::fuzz::fail(*problem + "\n--- conversation ---\n" + printable(conversation, 2000));
    }
}
