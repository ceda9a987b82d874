// The evaluation's piece-square tables, square by square.

#include <gtest/gtest.h>

#include <array>

#include "zandrell/engines/zandrell/ai/ZandrellAiTools.h"

namespace {

using pelworth::zandrell::engines::zandrell::ai::ZandrellAiTools;

// Rank 8 first, files a to h.
using Rows = std::array<std::array<int, 8>, 8>;

// Rank and file become an index into a 120-entry board by 10 * (rank + 1) + file, so a1 is 21, h1
// is 28 and h8 is 98. Row 0 of the expected values is rank 8, which begins at 91. The name goes
// into the failure text because several tables share this helper.
void expectTable(const ZandrellAiTools::Table& table, const Rows& rows, const char* name) {
    for (int row = 0; row < 8; ++row) {
        const int rank = 8 - row;
        for (int file = 1; file <= 8; ++file) {
            EXPECT_EQ(table[static_cast<std::size_t>(10 * (rank + 1) + file)],
                      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(file - 1)])
                << name << " rank " << rank << " file " << file;
        }
    }
    // The playable squares lie between 21 and 98 and end in the digits 1 to 8; the rest is a
    // border around them. Border entries have to be zero as well, so 29, just right of h1, and 30,
    // just left of a2, are checked here although the expected rows cannot express them.
    for (int square = 0; square < 120; ++square) {
        const int file = square % 10;
        if (square < 21 || square > 98 || file == 0 || file == 9) {
            EXPECT_EQ(table[static_cast<std::size_t>(square)], 0) << name << " off-board " << square;
        }
    }
}

TEST(ZandrellAiToolsTest, TablesTheEngineUses) {
    expectTable(ZandrellAiTools::COMMON_BOARD_VALUES,
                Rows{{{4, 0, 8, 12, 12, 8, 0, 4},
                      {4, 8, 12, 16, 16, 12, 8, 4},
                      {8, 12, 16, 20, 20, 16, 12, 8},
                      {12, 16, 20, 24, 24, 20, 16, 12},
                      {12, 16, 20, 24, 24, 20, 16, 12},
                      {8, 12, 16, 20, 20, 16, 12, 8},
                      {4, 8, 12, 16, 16, 12, 8, 4},
                      {4, 0, 8, 12, 12, 8, 0, 4}}},
                "common");
    expectTable(ZandrellAiTools::PAWN_WHITE_VALUES,
                Rows{{{0, 0, 0, 0, 0, 0, 0, 0},
                      {18, 18, 28, 32, 32, 20, 20, 20},
                      {12, 12, 22, 28, 28, 14, 14, 14},
                      {10, 10, 20, 26, 26, 10, 10, 10},
                      {8, 8, 16, 22, 22, 4, 4, 4},
                      {6, 6, 8, 8, 8, 4, 6, 6},
                      {4, 4, 0, 0, 0, 6, 6, 6},
                      {0, 0, 0, 0, 0, 0, 0, 0}}},
                "white pawns");
    // The black table is the white one with its ranks reversed and its files left alone: 18 on a7
    // for White is 18 on a2 for Black. The wings differ, 18 on a7 against 20 on h7, so turning the
    // board half round would give other values.
    expectTable(ZandrellAiTools::PAWN_BLACK_VALUES,
                Rows{{{0, 0, 0, 0, 0, 0, 0, 0},
                      {4, 4, 0, 0, 0, 6, 6, 6},
                      {6, 6, 8, 8, 8, 4, 6, 6},
                      {8, 8, 16, 22, 22, 4, 4, 4},
                      {10, 10, 20, 26, 26, 10, 10, 10},
                      {12, 12, 22, 28, 28, 14, 14, 14},
                      {18, 18, 28, 32, 32, 20, 20, 20},
                      {0, 0, 0, 0, 0, 0, 0, 0}}},
                "black pawns");
    // Whole arrays are compared, border included, so a change to a constant table needs the same
    // change in its builder function.
    EXPECT_EQ(ZandrellAiTools::initCommonBoardFine(), ZandrellAiTools::COMMON_BOARD_VALUES);
    EXPECT_EQ(ZandrellAiTools::initWhitePawnBoardsFine(), ZandrellAiTools::PAWN_WHITE_VALUES);
    EXPECT_EQ(ZandrellAiTools::initBlackPawnBoardsFine(), ZandrellAiTools::PAWN_BLACK_VALUES);
}

TEST(ZandrellAiToolsTest, CoarseTablesAreReturnedNotInstalled) {
    expectTable(ZandrellAiTools::initCommonBoard(),
                Rows{{{5, 0, 10, 15, 15, 10, 0, 5},
                      {5, 10, 15, 20, 20, 15, 10, 5},
                      {10, 15, 20, 25, 25, 20, 15, 10},
                      {15, 20, 25, 30, 25, 25, 20, 15},
                      {15, 20, 25, 30, 25, 25, 20, 15},
                      {10, 15, 20, 25, 25, 20, 15, 10},
                      {5, 10, 15, 20, 20, 15, 10, 5},
                      {5, 0, 10, 15, 15, 10, 0, 5}}},
                "coarse common");
    expectTable(ZandrellAiTools::initWhitePawnBoards(),
                Rows{{{0, 0, 0, 0, 0, 0, 0, 0},
                      {20, 20, 30, 35, 35, 20, 20, 20},
                      {15, 15, 25, 30, 30, 15, 15, 15},
                      {10, 10, 20, 30, 30, 10, 10, 10},
                      {10, 10, 20, 25, 25, 5, 5, 5},
                      {10, 10, 10, 10, 10, 5, 10, 10},
                      {5, 5, 0, 0, 0, 10, 10, 10},
                      {0, 0, 0, 0, 0, 0, 0, 0}}},
                "coarse white pawns");
    // Two squares sample the rank reversal: a7 takes the 5 that White has on a2, and d2 takes the
    // 35 that White has on d7.
    EXPECT_EQ(ZandrellAiTools::initBlackPawnBoards()[static_cast<std::size_t>(81)], 5);  // a7
    EXPECT_EQ(ZandrellAiTools::initBlackPawnBoards()[static_cast<std::size_t>(34)], 35); // d2
    // the live tables keep the finer values
    EXPECT_EQ(ZandrellAiTools::COMMON_BOARD_VALUES[55], 24);
    // The check above, that e4 is still 24 and not the coarse 25, covers the calls to the coarse
    // builders and not the effect of this call.
    ZandrellAiTools::initialize();
    EXPECT_TRUE(ZandrellAiTools::isInitialized());
}

} // namespace
