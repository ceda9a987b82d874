// Perft: the leaf counts of the legal move tree from the published reference positions and from
// positions counted by an independent engine (en-passant pins, promotions, castling through check).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/PerftTable.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/chess/TestPositions.h"

namespace {

using pelworth::tests::PerftCase;
using pelworth::tests::perftCases;
using pelworth::zandrell::game::chess::Chess;
using pelworth::zandrell::testing::positionFromFen;

// Depths whose count stays at or below this run in the test suite; deeper ones are benchmarks.
constexpr uint64_t TEST_LIMIT = 5'000'000;

// Counted with stockfish ("go perft N").
const std::vector<PerftCase> ORACLE_POSITIONS = {
    {"epCaptureExposesKing", "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", {6, 136, 863, 20471, 117741}},
    {"promotionsBothSides", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", {24, 496, 9483, 182838, 3605103}},
    {"castlingRooksOnly", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {26, 568, 13744, 314346}},
    {"epCaptureOutOfCheck", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", {15, 126, 1928, 13931, 206379}},
    {"pinnedPawnOnRank", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", {18, 92, 1670, 10138, 185429}},
    {"castlingThroughAttacks", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", {26, 1141, 27826, 1274206}},
    {"promotionNearKing", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", {6, 27, 273, 1329, 18135}},
    {"stalemateSoon", "K1k5/8/P7/8/8/8/8/8 w - - 0 1", {2, 6, 13, 63, 382}},
    {"underpromotion", "8/k1P5/8/1K6/8/8/8/8 w - - 0 1", {10, 25, 268, 926, 10857}},
    {"queenAndKnight", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", {37, 183, 6559, 23527, 811573}},
};

// Runs each perft case as a test of its own: the FEN becomes a board, and Chess::perft must return
// the stored node counts. Entry i of the counts belongs to depth i + 1. The class adds no state;
// it exists to bind the case type, and the two instantiations below supply the reference and the
// oracle positions.
class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, countsMatchAtEveryDepthUpToTheLimit) {
    const PerftCase& c = GetParam();
    const auto position = positionFromFen(c.fen);
    // With no counts the loop below would not run and the test would pass without checking
    // anything.
    ASSERT_FALSE(c.nodes.empty());
    // The size is tested before the entry is read. The loop ends at the first count above the
    // limit: 3605103 still runs, while anything over 5000000 stops this case.
    for (std::size_t depth = 1; depth <= c.nodes.size() && c.nodes[depth - 1] <= TEST_LIMIT; ++depth) {
        EXPECT_EQ(Chess::perft(position.board, position.color, static_cast<int>(depth)), c.nodes[depth - 1])
            << c.name << " depth " << depth;
    }
}

// Ties perft's table to getLegalMoves, and fixes depth 0 as one leaf, the position itself.
TEST_P(PerftTest, depthOneIsTheLegalMoveCount) {
    const PerftCase& c = GetParam();
    const auto position = positionFromFen(c.fen);
    EXPECT_EQ(Chess::getLegalMoves(position.board, position.color).size(), c.nodes[0]);
    EXPECT_EQ(Chess::perft(position.board, position.color, 0), 1u);
}

// GoogleTest accepts only letters, digits and underscores here and wants unique names, so two
// cases must not differ in replaced characters alone.
std::string caseName(const ::testing::TestParamInfo<PerftCase>& info) {
    std::string name;
    for (char ch : info.param.name) {
        // std::isalnum is undefined for negative values, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Reference, PerftTest, ::testing::ValuesIn(perftCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Oracle, PerftTest, ::testing::ValuesIn(ORACLE_POSITIONS), caseName);

// A shorter table would merely create fewer tests above, so its size is checked separately.
TEST(PerftReferenceFile, holdsTheSevenPositions) {
    EXPECT_EQ(perftCases().size(), 7u);
}

} // namespace
