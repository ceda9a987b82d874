#include "zandrell/game/pgn/PGNWriter.h"

#include <ctime>
#include <optional>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/game/GameTools.h"
#include "zandrell/game/move/Move.h"

namespace pelworth::zandrell::game::pgn {

namespace {

// True when the record begins in the standard starting position: White to move, both move
// counters at their start, the starting array. Otherwise firstFen is set to the FEN record of the
// first position.
bool beginsAtStandardStart(const game::Game& game, std::string& firstFen) {
    const auto& moves = game.getHistoryMoves();
    const bool countersAtStart =
        game.getHistoryHitMoveOffset() == 0 && game.getMoveCount() == static_cast<int>(moves.size());
    if (countersAtStart && game.getInitialColorToMove() == game::Game::COLOR_WHITE &&
        game.getHistoryBoards().front() == board::Board()) {
        return true;
    }
    // The one FEN writer of the system, on a copy taken back to its first position.
    game::Game first = game.clone();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        first.takeBackMove();
    }
    firstFen = first.getFEN();
    return firstFen == PGNWriter::STANDARD_START_FEN;
}

void appendTag(std::string& out, const std::string& name, const std::string& value) {
    out += PGNWriter::tagLine(name, value);
    out += '\n';
}

// The text after the tags: the empty line, the moves and the result token.
void appendMovetext(std::string& out, const game::Game& game, const std::string& result) {
    // Move numbers count on from the first position's full-move number; a first move by Black gets
    // its number with "..." ("2... Qg5 3.Nxg5"), as the PGN standard writes it.
    int mover = game.getInitialColorToMove();
    // (the record counts its plies from move 1 with White to move, those before its first position
    // included)
    int number = (game.getMoveCount() - static_cast<int>(game.getHistoryMoves().size())) / 2 + 1;
    bool first = true;
    std::string line;
    std::string token;
    for (const move::Move& move : game.getHistoryMoves()) {
        const std::optional<std::string>& san = move.getSanDescription();
        if (!san) {
            throw game::GameException("Move without SAN text in the game record");
        }
        token.clear();
        if (mover == game::Game::COLOR_WHITE) {
            token += std::to_string(number++);
            token += '.';
        } else if (mover != game::Game::COLOR_BLACK) {
            throw game::GameException("Unknown play color");
        } else if (first) {
            token += std::to_string(number++);
            token += "... ";
        }
        first = false;
        token += *san;
        token += ' ';
        if (line.size() + token.size() > PGNWriter::MAX_LINE_LENGTH) {
            out += line;
            out += '\n';
            line = token;
        } else {
            line += token;
        }
        mover = game::GameTools::switchColor(mover);
    }
    // The result token is a token as the moves are: it goes on a line of its own when it would
    // pass the width.
    if (line.size() + result.size() > PGNWriter::MAX_LINE_LENGTH) {
        out += line;
        out += '\n';
        line.clear();
    }
    out += line;
    out += result;
}

std::string writeText(const PGNTags& tags, const game::Game& game, const std::string* undatedDate) {
    const std::string result = PGNWriter::resultToken(game.getCurrentGameState());

    std::string out;
    out.reserve(256 + game.getHistoryMoves().size() * 6);
    appendTag(out, "Site", "?");
    if (tags.date && !tags.date->empty()) {
        appendTag(out, "Date", *tags.date);
    } else {
        appendTag(out, "Date", undatedDate != nullptr ? *undatedDate : PGNWriter::today());
    }
    appendTag(out, "Round", "-");
    appendTag(out, "White", tags.white);
    appendTag(out, "Black", tags.black);
    appendTag(out, "Result", result);
    std::string firstFen;
    if (!beginsAtStandardStart(game, firstFen)) {
        appendTag(out, "SetUp", "1");
        appendTag(out, "FEN", firstFen);
    }
    out += '\n';
    appendMovetext(out, game, result);
    return out;
}

} // namespace

std::string PGNWriter::write(const PGNTags& tags, const game::Game& record) {
    return writeText(tags, record, nullptr);
}

std::string PGNWriter::write(const PGNTags& tags, const game::Game& record, const std::string& undatedDate) {
    return writeText(tags, record, &undatedDate);
}

std::string PGNWriter::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return text;
}

std::string PGNWriter::resultToken(const game::GameState& state) {
    if (state.gameOpen()) {
        return "*";
    }
    switch (state.getState()) {
    case game::GameState::STATE_BLACK_MATES:
        return "0-1";
    case game::GameState::STATE_WHITE_MATES:
        return "1-0";
    default:
        return "1/2-1/2";
    }
}

std::string PGNWriter::tagLine(const std::string& name, const std::string& value) {
    std::string line;
    line.reserve(name.size() + value.size() + 6);
    line += '[';
    line += name;
    line += " \"";
    for (char c : value) {
        if (c == '"' || c == '\\') {
            line += '\\';
        }
        line += c;
    }
    line += "\"]";
    return line;
}

} // namespace pelworth::zandrell::game::pgn
