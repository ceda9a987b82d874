/*
 * Keeps a game's move list, its current position and a count of how often each position has stood,
 * with the referee as the source of legality and check. Each accepted move updates all three
 * together, so the current position is always in seen_ and the at() lookups cannot throw.
 */
#include "zandrell/RefereedGame.h"

namespace pelworth::tests {

// The start position counts as its own first occurrence.
RefereedGame::RefereedGame(ChessReferee& referee) : referee_(referee), position_(referee.position({})) {
    ++seen_[position_.placementAndSide()];
}

bool RefereedGame::isResultLine(const std::string& line) {
    return line == "1-0 {White mates}" || line == "0-1 {Black mates}" ||
           line == "1/2-1/2 {Draw by material}" || line == "1/2-1/2 {Draw by repetition 50}" ||
           line == "1/2-1/2 {Draw by position repetition 3}" || line == "1/2-1/2 {Draw by Stale Mate}";
}

bool RefereedGame::play(const std::string& moveText) {
    const std::string move = ChessReferee::toCoordinate(moveText, position_.whiteToMove);
    // An illegal move leaves the game unchanged, so the failure text shows the position before it.
    if (position_.legalMoves.count(move) == 0) {
        std::string all;
        for (const auto& m : moves_) {
            all += m + " ";
        }
        ADD_FAILURE() << "illegal move \"" << moveText << "\" after: " << all << "(" << position_.fen << ")";
        return false;
    }
    moves_.push_back(move);
    position_ = referee_.position(moves_);
    ++seen_[position_.placementAndSide()];
    return true;
}

bool RefereedGame::mayEnd() const {
    // The clock counts moves of either side, so 100 means fifty by each.
    return mustEnd() || position_.halfMoveClock() >= 100 || seen_.at(position_.placementAndSide()) >= 3;
}

::testing::AssertionResult RefereedGame::resultFits(const std::string& line) const {
    const bool noMove = position_.legalMoves.empty();
    const bool fifty = position_.halfMoveClock() >= 100;
    const bool repeated = seen_.at(position_.placementAndSide()) >= 3;
    // The side to move is the one mated, so "White mates" needs Black to move. When several
    // endings hold at once, mate outranks the draws and the fifty-move draw outranks repetition
    // and stalemate: at clock 100 on a third occurrence, only the "repetition 50" line fits.
    const bool mate = noMove && position_.inCheck;
    bool fits = false;
    if (line == "1-0 {White mates}") {
        fits = mate && !position_.whiteToMove;
    } else if (line == "0-1 {Black mates}") {
        fits = mate && position_.whiteToMove;
    } else if (line == "1/2-1/2 {Draw by repetition 50}") {
        fits = !mate && fifty;
    } else if (line == "1/2-1/2 {Draw by position repetition 3}") {
        fits = !mate && !fifty && repeated;
    } else if (line == "1/2-1/2 {Draw by Stale Mate}") {
        fits = noMove && !position_.inCheck && !fifty;
    }
    if (fits) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << line << "\" does not fit " << position_.fen << " (legal moves "
           << position_.legalMoves.size() << ", in check " << position_.inCheck << ", seen "
           << seen_.at(position_.placementAndSide()) << " times)";
}

} // namespace pelworth::tests
