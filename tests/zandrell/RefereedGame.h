#pragma once
// One game between the program under test and an opponent, judged move by move by the referee: the
// moves so far, the current position, and whether a result line the program wrote fits that
// position (mate, stalemate, the fifty-move rule, repetition).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zandrell/ChessReferee.h"

namespace pelworth::tests {

class RefereedGame {
public:
    explicit RefereedGame(ChessReferee& referee);

    // The result lines the program may write.
    static bool isResultLine(const std::string& line);

    // Plays a move in coordinate text ("O-O" and "O-O-O" are taken as the king's move of the side
    // to move). Fails the test and returns false when the move is not legal.
    bool play(const std::string& moveText);

    const ChessReferee::Position& position() const { return position_; }
    const std::vector<std::string>& moves() const { return moves_; }
    bool whiteToMove() const { return position_.whiteToMove; }

    // True when the side to move has no legal move: the program must announce the end.
    bool mustEnd() const { return position_.legalMoves.empty(); }
    // True when the program's draw rules may have ended the game (fifty quiet moves, or a position
    // standing for the third time by placement and side; the program's own rule is stricter).
    bool mayEnd() const;
    // Whether the line is a result that fits the current position.
    ::testing::AssertionResult resultFits(const std::string& line) const;

private:
    ChessReferee& referee_;
    std::vector<std::string> moves_;
    ChessReferee::Position position_;
    std::map<std::string, int> seen_;
};

} // namespace pelworth::tests
