/*
 * Drives a stockfish child process over UCI text: a query sends its commands, then reads output up
 * to the line that closes the answer. The queries pass the whole move list from the start
 * position, so no game state is kept here between calls. Replies carry nothing that ties them to a
 * command, so an answer must be read to its closing line before the next command goes out, or its
 * rest would be taken for the next reply.
 */
#include "zandrell/ChessReferee.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace pelworth::tests {

const std::filesystem::path& ChessReferee::stockfishPath() {
    static const std::filesystem::path path("/usr/games/stockfish");
    return path;
}

bool ChessReferee::available() {
    return std::filesystem::exists(stockfishPath());
}

// Options may be set only after uciok, and readyok shows they have been taken in before the first
// query.
ChessReferee::ChessReferee() : process_(stockfishPath(), {stockfishPath().string()}) {
    send("uci");
    readUntil("uciok");
    send("setoption name Threads value 1");
    send("setoption name Hash value 16");
    send("isready");
    readUntil("readyok");
}

void ChessReferee::send(const std::string& line) {
    if (!process_.writeLine(line)) {
        throw std::runtime_error("referee input closed");
    }
}

// Lines before the match are dropped for good, so callers must ask for prefixes in the order
// stockfish prints them. Throws when the output ends or a line stays out past the default limit of
// readLine.
std::string ChessReferee::readUntil(const std::string& prefix) {
    while (auto line = process_.readLine()) {
        if (line->rfind(prefix, 0) == 0) {
            return *line;
        }
    }
    throw std::runtime_error("referee gave no \"" + prefix + "\" line");
}

std::string ChessReferee::positionCommand(const std::vector<std::string>& moves) const {
    std::string command = "position startpos";
    if (!moves.empty()) {
        command += " moves";
        for (const auto& m : moves) {
            command += " " + m;
        }
    }
    return command;
}

ChessReferee::Position ChessReferee::position(const std::vector<std::string>& moves) {
    Position result;
    send(positionCommand(moves));
    send("go perft 1");
    while (auto line = process_.readLine()) {
        if (line->rfind("Nodes searched:", 0) == 0) {
            break;
        }
        // Perft prints one line per legal move, such as "e2e4: 1" (colon at 4) or, for a
        // promotion, "e7e8q: 1" (colon at 5).
        const auto colon = line->find(": ");
        if (colon != std::string::npos && colon >= 4 && colon <= 5) {
            result.legalMoves.insert(line->substr(0, colon));
        }
    }
    send("d");
    const std::string fenLine = readUntil("Fen: ");
    result.fen = fenLine.substr(5);
    const std::string checkers = readUntil("Checkers:");
    // Index 9 is just past "Checkers:"; a square name after it means check, blanks alone mean
    // none.
    result.inCheck = checkers.find_first_not_of(' ', 9) != std::string::npos;
    std::istringstream fields(result.fen);
    std::string placement;
    std::string side;
    fields >> placement >> side;
    result.whiteToMove = side == "w";
    return result;
}

std::string ChessReferee::Position::placementAndSide() const {
    std::istringstream fields(fen);
    std::string placement;
    std::string side;
    fields >> placement >> side;
    return placement + " " + side;
}

int ChessReferee::Position::halfMoveClock() const {
    std::istringstream fields(fen);
    std::string field;
    // Stops with the fifth field in hand: "12" for a FEN ending in "w KQkq - 12 30".
    for (int i = 0; i < 5 && fields >> field; ++i) {
    }
    return std::stoi(field);
}

std::string ChessReferee::bestMove(const std::vector<std::string>& moves, int depth) {
    send("setoption name MultiPV value 1");
    send(positionCommand(moves));
    send("go depth " + std::to_string(depth));
    const std::string line = readUntil("bestmove ");
    // Only the first word after "bestmove " is the move; a "ponder" move may follow it.
    std::istringstream words(line.substr(9));
    std::string move;
    words >> move;
    return move;
}

std::string ChessReferee::worstMove(const std::vector<std::string>& moves) {
    // No chess position has more than 218 legal moves, so 256 lines rate them all.
    send("setoption name MultiPV value 256");
    send(positionCommand(moves));
    send("go depth 2");
    // The last report of each line; the line with the highest number is rated worst.
    std::map<int, std::string> lines;
    while (auto line = process_.readLine()) {
        if (line->rfind("bestmove", 0) == 0) {
            break;
        }
        const auto mpv = line->find(" multipv ");
        const auto pv = line->find(" pv ");
        if (line->rfind("info depth", 0) != 0 || mpv == std::string::npos || pv == std::string::npos) {
            continue;
        }
        // From "info depth 2 ... multipv 20 ... pv a2a3 a7a6" this stores a2a3 under 20, replacing
        // the entry from depth 1.
        const int index = std::stoi(line->substr(mpv + 9));
        std::istringstream words(line->substr(pv + 4));
        std::string move;
        words >> move;
        lines[index] = move;
    }
    send("setoption name MultiPV value 1");
    if (lines.empty()) {
        throw std::runtime_error("referee rated no move");
    }
    return lines.rbegin()->second;
}

std::string ChessReferee::toCoordinate(const std::string& moveText, bool whiteToMove) {
    if (moveText == "O-O") {
        return whiteToMove ? "e1g1" : "e8g8";
    }
    if (moveText == "O-O-O") {
        return whiteToMove ? "e1c1" : "e8c8";
    }
    return moveText;
}

} // namespace pelworth::tests
