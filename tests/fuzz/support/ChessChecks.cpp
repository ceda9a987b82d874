/*
 * Checks a chess position by writing it out as text and reading it back through the program's own
 * readers. checkPositionDeep runs the FEN and SAN checks on the position, then plays each legal
 * move on a copy and checks the FEN record of the result. A broken property goes to fail, which
 * throws or aborts depending on the build and does not return, so the first one ends the check.
 */
#include "fuzz/support/ChessChecks.h"

#include <cctype>

#include "fuzz/support/FuzzTarget.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/move/MoveTools.h"

namespace pelworth::tests::fuzz {

using zandrell::game::GameControllerException;
using zandrell::game::game::Game;
using zandrell::game::move::Move;
using zandrell::game::move::MoveInput;
using zandrell::game::move::MoveTools;

namespace {

std::string lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, and a plain char may be negative.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Reads a FEN record that the program itself wrote; failing to is a finding.
Game readOwnFen(const std::string& fen, const std::string& origin) {
    try {
        return Game(fen);
    } catch (const GameControllerException& e) {
        // No return follows because fail is declared noreturn.
        fail("the FEN record written for " + origin + " does not read back: \"" + fen +
             "\": " + e.toString());
    }
}

} // namespace

std::string movesText(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& move : moves) {
        text += move.getFrom() + move.getTo() + " " + std::to_string(move.getPromotion()) + ":" +
                move.getSanDescription().value_or("<none>") + "\n";
    }
    return text;
}

bool sameMove(const Move& a, const Move& b) {
    return lower(a.getFrom()) == lower(b.getFrom()) && lower(a.getTo()) == lower(b.getTo()) &&
           a.getPromotion() == b.getPromotion();
}

void checkFenRoundTrip(const Game& game) {
    const std::string fen = game.getFEN();
    const Game again = readOwnFen(fen, "a position");
    // Equal text alone could hide a difference between the two games, so the side to move, the
    // legal moves and the state are compared as well.
    PEL_FUZZ_CHECK(again.getFEN() == fen, "\"" + fen + "\" reads back as \"" + again.getFEN() + "\"");
    PEL_FUZZ_CHECK(again.getCurrentColorToMove() == game.getCurrentColorToMove(), fen);
    const std::string moves = movesText(game.getCurrentLegalMoves());
    const std::string movesAgain = movesText(again.getCurrentLegalMoves());
    PEL_FUZZ_CHECK(moves == movesAgain, "legal moves of \"" + fen + "\" differ after the read back:\n" +
                                            moves + "--- against ---\n" + movesAgain);
    // A FEN record carries no history: a draw by repetition is the one state it cannot give back.
    const int state = game.getCurrentGameState().getState();
    if (state != zandrell::game::game::GameState::STATE_REMIS_BY_THREE) {
        PEL_FUZZ_CHECK(again.getCurrentGameState().getState() == state, fen);
    }
    // The third game is compared with the second, not with the original: both were read from a FEN
    // record, so neither board carries anything from earlier play.
    const Game third = readOwnFen(again.getFEN(), "a position read back");
    PEL_FUZZ_CHECK(third.getCurrentBoard() == again.getCurrentBoard(),
                   "a second read of \"" + fen + "\" gives another board");
}

void checkSanRoundTrip(const Game& game) {
    const std::vector<Move> legal = game.getCurrentLegalMoves();
    for (const Move& move : legal) {
        const auto& san = move.getSanDescription();
        PEL_FUZZ_CHECK(san.has_value() && !san->empty(),
                       "a legal move without SAN text in \"" + game.getFEN() + "\"");
        // A FuzzFailure thrown by the check inside passes through this try, since it is no
        // GameControllerException; the catch only turns a refusal by the reader into a finding.
        try {
            // Reading against the whole legal list exposes ambiguous text: if two knights can
            // reach d2 and both moves are written Nd2, the move read back equals at most one of
            // them, and the check fails for the other.
            const Move read = MoveTools::alterCheckSanMove(*san, legal);
            PEL_FUZZ_CHECK(sameMove(read, move), "\"" + *san + "\" reads back as " + read.getFrom() +
                                                     read.getTo() + " in \"" + game.getFEN() + "\"");
        } catch (const GameControllerException& e) {
            fail("the SAN text \"" + *san + "\" written in \"" + game.getFEN() +
                 "\" does not read back: " + e.toString());
        }
    }
}

void checkPositionDeep(const Game& game) {
    checkFenRoundTrip(game);
    checkSanRoundTrip(game);
    for (const Move& move : game.getCurrentLegalMoves()) {
        // Each move starts from a fresh copy, so the moves do not build on one another.
        Game next = game.clone();
        next.enterNextMove(MoveInput(move.getFrom(), move.getTo(), move.getPromotion()));
        const std::string fen = next.getFEN();
        const Game read = readOwnFen(fen, "the position after " + move.getSanDescription().value_or("?"));
        // One ply down only the record text is compared, not the legal moves or the state.
        PEL_FUZZ_CHECK(read.getFEN() == fen, "\"" + fen + "\" reads back as \"" + read.getFEN() + "\"");
    }
}

} // namespace pelworth::tests::fuzz
