// Every legal move of the reference positions, and of the positions one and two plies below them,
// writes as SAN and reads back to the same move; no two moves of a position share a SAN text.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/PerftTable.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameTools.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/move/MoveTools.h"

using namespace pelworth::zandrell::game;
using board::Board;
using game::Game;
using move::Move;
using move::MoveTools;

namespace {

struct Reference {
    std::string name;
    std::string fen;
};

void PrintTo(const Reference& r, std::ostream* os) {
    *os << r.name;
}

std::vector<Reference> referencePositions() {
    std::vector<Reference> positions;
    for (const pelworth::tests::PerftCase& c : pelworth::tests::perftCases()) {
        positions.push_back({c.name, c.fen});
    }
    return positions;
}

struct Counts {
    long positions = 0;
    long moves = 0;
};

// Checks every legal move of the position, then walks depth plies further down.
void roundTrip(const Board& board, int color, int depth, const std::string& where, Counts& counts) {
    const std::vector<Move> moves =
        MoveTools::alterMoves(chess::Chess::getLegalMoves(board, color), board, color);
    ++counts.positions;
    std::set<std::string> texts;
    for (const Move& move : moves) {
        ++counts.moves;
        ASSERT_TRUE(move.getSanDescription().has_value());
        const std::string& san = *move.getSanDescription();
        EXPECT_TRUE(texts.insert(san).second) << "two moves write " << san << " at " << where;
        const Move read = MoveTools::alterCheckSanMove(san, moves);
        ASSERT_EQ(read.getFrom() + read.getTo() + std::to_string(read.getPromotion()),
                  move.getFrom() + move.getTo() + std::to_string(move.getPromotion()))
            << san << " at " << where;
        if (depth == 0) {
            continue;
        }
        // On the way down, "+" and "#" are checked against the rules queries after the move.
        Board after = board;
        after.applyMove(move);
        const int other = game::GameTools::switchColor(color);
        const bool check = chess::Chess::isInCheck(after, other);
        const bool mate = check && chess::Chess::isMate(after, other);
        EXPECT_EQ(san.back() == '#', mate) << san << " at " << where;
        EXPECT_EQ(san.back() == '+', check && !mate) << san << " at " << where;
        roundTrip(after, other, depth - 1, where + " " + san, counts);
    }
}

} // namespace

class SanRoundTrip : public ::testing::TestWithParam<Reference> {};

TEST_P(SanRoundTrip, EveryMoveTwoPliesBelowTheReferencePosition) {
    const Reference& r = GetParam();
    const Game game(r.fen);
    Counts counts;
    roundTrip(game.getCurrentBoard(), game.getCurrentColorToMove(), 2, r.name, counts);
    EXPECT_GT(counts.positions, 100);
    EXPECT_GT(counts.moves, 2000);
}

INSTANTIATE_TEST_SUITE_P(ReferencePositions, SanRoundTrip, ::testing::ValuesIn(referencePositions()),
                         [](const ::testing::TestParamInfo<Reference>& info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });
