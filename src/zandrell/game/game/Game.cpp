/*
 * Keeps a chess game as a history of boards and a history of moves, with the side to move beside
 * them. The board history is one longer, since it begins with the starting position; saveMove
 * extends both and takeBackMove shortens both, and each turns the colour. Moves entered as SAN or
 * as squares are first matched against the legal moves of the current board and then recorded. Two
 * offsets taken from the start position let getFEN continue its counters.
 */
#include "zandrell/game/game/Game.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

#include "lib/logging/Level.h"
#include "lib/logging/Logger.h"
#include "lib/util/PelTools.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/game/GameTools.h"
#include "zandrell/game/move/MoveTools.h"
#include "zandrell/lib/ChessTools.h"

namespace pelworth::zandrell::game::game {

using board::Board;
using chess::Chess;
using chess::ChessPiece;
using lib::ChessTools;
using move::Move;
using move::MoveInput;
using move::MoveTools;
using pelworth::lib::logging::Level;
using pelworth::lib::util::PelTools;

namespace {

auto& log = pelworth::lib::logging::Logger::getLogger("pelworth.zandrell.game.game.Game");

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Runs of blanks count as one separator, and blanks at either end give no empty field, so " a  b "
// yields two fields.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            fields.push_back(text.substr(start, i - start));
        }
    }
    return fields;
}

[[noreturn]] void invalidFen(const std::string& reason) {
    throw GameException("Invalid FEN: " + reason);
}

// A move counter: decimal digits only, at most nine of them, so that it fits with room to spare.
int readCounter(const std::string& text, const char* name) {
    // Nine digits keep the sum below from overflowing a 32-bit int, and also the doubling of the
    // full-move number in the constructor.
    if (text.empty() || text.size() > 9) {
        invalidFen(std::string(name) + " '" + text + "' is not a number from 0 to 999999999");
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            invalidFen(std::string(name) + " '" + text + "' is not a number from 0 to 999999999");
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isCastlingField(const std::string& text) {
    if (text == "-") {
        return true;
    }
    for (const char c : text) {
        if (c != 'K' && c != 'Q' && c != 'k' && c != 'q') {
            return false;
        }
    }
    // An empty text passes the loop without a test, so it is turned down here.
    return !text.empty();
}

} // namespace

// A game that starts with Black to move counts one half-move as already made, so the full-move
// number is 1 before Black's move and 2 after it.
Game::Game(Board board, int colorToMove)
    : colorToMove_(colorToMove), initialColorToMove_(colorToMove),
      historyMoveCountOffset_(colorToMove == COLOR_WHITE ? 0 : 1), historyHitMoveOffset_(0) {
    if (colorToMove != COLOR_WHITE && colorToMove != COLOR_BLACK) {
        throw GameException("Unknown play color");
    }
    historyBoards_.push_back(std::move(board));
    log.fine([&] { return "Initial chessboard:" + ChessTools::dumpBoard(historyBoards_.front()); });
}

Game::Game(const std::string& fen) : historyHitMoveOffset_(0) {
    const std::vector<std::string> fields = splitFields(fen);
    // Five fields are refused because one counter would be missing; fields after the sixth are
    // ignored.
    if (fields.size() != 4 && fields.size() < 6) {
        invalidFen("six fields needed (or four without the move counters), found " +
                   std::to_string(fields.size()) + " in '" + fen + "'");
    }

    const std::string& side = fields[1];
    int color = 0;
    if (side == "w" || side == "W") {
        color = COLOR_WHITE;
    } else if (side == "b" || side == "B") {
        color = COLOR_BLACK;
    } else {
        invalidFen("side to move '" + side + "' is neither w nor b");
    }
    if (!isCastlingField(fields[2])) {
        invalidFen("castling field '" + fields[2] + "' is neither - nor letters of KQkq");
    }
    int clock = 0;
    int fullMove = 1;
    if (fields.size() >= 6) {
        clock = readCounter(fields[4], "half-move clock");
        fullMove = readCounter(fields[5], "full-move number");
        // A full-move number of 0 is read as 1; otherwise the half-move offset below would become
        // negative.
        if (fullMove == 0) {
            fullMove = 1;
        }
    }

    // Names the part being worked on and is updated before the calls that may throw, so that the
    // handler below can say which part of the FEN failed.
    std::string step = "piece placement '" + fields[0] + "'";
    try {
        Board board(fields[0]);
        step = "castling field '" + fields[2] + "'";
        board.setFenCastlings(fields[2]);
        step = "en-passant field '" + fields[3] + "'";
        board.setFenEpField(fields[3], color);
        step = "position '" + fields[0] + "'";
        for (const int kingColor : {COLOR_WHITE, COLOR_BLACK}) {
            // Called for its ChessException when a side has no king or several; the square is not
            // used.
            ChessPiece::getSingleKingField(board, Chess::convertColor(kingColor));
        }
        // Colours are -1 and 1, so -color is the side that has just moved. Its king may not stand
        // attacked, as it could then be captured at once.
        if (ChessPiece::isKingAttacked(board, Chess::convertColor(-color))) {
            invalidFen("the side not to move is in check in '" + fields[0] + "'");
        }
        historyBoards_.push_back(std::move(board));
    } catch (const GameException&) {
        // A GameException from invalidFen already has its full text and must not get a second
        // "Invalid FEN: " prefix.
        throw;
    } catch (const std::exception& e) {
        throw GameException("Invalid FEN: " + step + ": " + e.what(), std::current_exception());
    }

    colorToMove_ = color;
    initialColorToMove_ = color;
    historyHitMoveOffset_ = clock;
    // Half-moves made before the start position: Black to move at full move 12 gives 2 * 11 + 1 =
    // 23, from which getFEN gets back 23 / 2 + 1 = 12.
    historyMoveCountOffset_ = 2 * (fullMove - 1) + (color == COLOR_WHITE ? 0 : 1);
    log.fine([&] { return "Initial chessboard:" + ChessTools::dumpBoard(historyBoards_.front()); });
}

void Game::takeBackMove() {
    // With no move to take back the call does nothing, so the starting board stays in the history.
    if (historyMoves_.empty()) {
        return;
    }
    historyMoves_.pop_back();
    historyBoards_.pop_back();
    switchCurrentColorToMove();
}

// The promotion piece of the given move is not compared, so a caller can ask before one has been
// chosen. A step that is not legal gives false.
bool Game::isPromotionMove(const MoveInput& move) const {
    for (const MoveInput& legal : Chess::getLegalMoves(getCurrentBoard(), colorToMove_)) {
        if (legal.isPromotion() && PelTools::equalsIgnoreCase(legal.getFrom(), move.getFrom()) &&
            PelTools::equalsIgnoreCase(legal.getTo(), move.getTo())) {
            return true;
        }
    }
    return false;
}

int Game::getMoveCount() const {
    return static_cast<int>(historyMoves_.size()) + historyMoveCountOffset_;
}

const Move& Game::getLastMove() const {
    if (historyMoves_.empty()) {
        throw GameException("No move in the game record");
    }
    return historyMoves_.back();
}

std::string Game::getFEN() const {
    const Board& board = getCurrentBoard();
    int clock = GameTools::countQuietPlies(historyBoards_);
    // When the count spans the whole record, the clock of the start position is still running and
    // is added: start clock 7 and three counted moves give 10. With a count of 1 after three moves
    // the result stays 1.
    if (static_cast<std::size_t>(clock) == historyMoves_.size()) {
        clock += historyHitMoveOffset_;
    }
    const int fullMove = getMoveCount() / 2 + 1;
    return board.getFENPosition() + (colorToMove_ == COLOR_WHITE ? " w " : " b ") + board.getFENCastling() +
           " " + board.getFENEnPassant() + " " + std::to_string(clock) + " " + std::to_string(fullMove);
}

std::vector<Move> Game::getCurrentLegalMoves() const {
    const Board& board = getCurrentBoard();
    std::vector<Move> moves =
        MoveTools::alterMoves(Chess::getLegalMoves(board, colorToMove_), board, colorToMove_);
    log.fine([&] { return "Legal moves found for current position: " + MoveTools::getMovesDump(moves); });
    return moves;
}

GameState Game::getCurrentGameState() const {
    return GameTools::getCurrentGameState(historyBoards_, getCurrentBoard(), colorToMove_);
}

void Game::enterNextMove(const std::string& san) {
    const Board& board = getCurrentBoard();
    if (log.isLoggable(Level::FINE)) {
        // The log shows every legal move, so all of them are annotated anyway.
        const std::vector<Move> legal = getCurrentLegalMoves();
        saveMove(MoveTools::alterCheckSanMove(san, legal));
        return;
    }
    saveMove(MoveTools::findSanMove(san, board, colorToMove_));
}

void Game::enterNextMove(const MoveInput& move) {
    std::optional<Move> found;
    if (log.isLoggable(Level::FINE)) {
        // The log shows every legal move, so all of them are annotated anyway.
        for (const Move& candidate : getCurrentLegalMoves()) {
            // The promotion piece has to match as well, because a pawn's step to the last rank is
            // in the list four times.
            if (PelTools::equalsIgnoreCase(candidate.getFrom(), move.getFrom()) &&
                PelTools::equalsIgnoreCase(candidate.getTo(), move.getTo()) &&
                candidate.getPromotion() == move.getPromotion()) {
                // A copy, since the list being walked is a temporary that ends with the loop.
                found = candidate;
                break;
            }
        }
    } else {
        found = MoveTools::findLegalMove(move, getCurrentBoard(), colorToMove_);
    }
    // Thrown before saveMove, so a refused move leaves the record as it was.
    if (!found) {
        throw GameIllegalMoveException("Illegal move!");
    }
    saveMove(*found);
}

void Game::switchCurrentColorToMove() {
    colorToMove_ = GameTools::switchColor(colorToMove_);
}

void Game::saveMove(const Move& move) {
    // The move is played on a copy, so the earlier position stays in the history for takeBackMove,
    // and an exception from applyMove changes nothing.
    Board next = getCurrentBoard();
    next.applyMove(move);
    historyBoards_.push_back(std::move(next));
    try {
        historyMoves_.push_back(move);
    } catch (...) {
        // Without its move the new board would break the pairing of the two histories, so it is
        // removed before the exception goes on.
        historyBoards_.pop_back();
        throw;
    }
    // The colour turns after both histories have grown, so a failure above leaves the side to move
    // unchanged; getFEN in the log below needs the new colour.
    switchCurrentColorToMove();

    log.fine([&] { return "Added move to game: " + MoveTools::getMoveDump(move); });
    log.fine([&] { return "Current chess board:" + ChessTools::dumpBoard(getCurrentBoard()); });
    log.fine([&] { return "Current chess board (fen):" + getFEN(); });
}

} // namespace pelworth::zandrell::game::game
