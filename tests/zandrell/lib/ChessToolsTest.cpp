// ChessTools: the board diagram and its cell texts.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/IllegalArgumentException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/lib/ChessTools.h"

namespace {

using pelworth::lib::exceptions::IllegalArgumentException;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::lib::ChessTools;

// Fixes the exact text of the board diagram and of its parts, from the whole board through single
// rows and cells to piece letters. The field numbers follow from the expected rows: 21 to 28 is
// row 1 and 51 to 58 is row 4, so a step of 10 moves up one row. Field codes are sums of bits, and
// the helpers pick the piece bit out of such a sum.
TEST(ChessToolsDump, startingPositionDiagram) {
    const std::string expected = "\n"
                                 "8 BR BN BB BQ BK BB BN BR \n"
                                 "7 BP BP BP BP BP BP BP BP \n"
                                 "6 [] [] [] [] [] [] [] [] \n"
                                 "5 [] [] [] [] [] [] [] [] \n"
                                 "4 [] [] [] [] [] [] [] [] \n"
                                 "3 [] [] [] [] [] [] [] [] \n"
                                 "2 WP WP WP WP WP WP WP WP \n"
                                 "1 WR WN WB WQ WK WB WN WR \n"
                                 "  A  B  C  D  E  F  G  H \n";
    const Board board;
    EXPECT_EQ(ChessTools::dumpBoard(board), expected);
    // The overload that takes the bare field array must give the same text as the one that takes
    // the Board.
    EXPECT_EQ(ChessTools::dumpBoard(board.getBoardArray()), expected);
    std::vector<std::string> lines;
    std::istringstream in(expected);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The leading line break counts as an empty first line: 1 + 8 rows + 1 line of column letters
    // = 10. The final break adds no further line.
    EXPECT_EQ(lines.size(), 10u);
}

TEST(ChessToolsDump, rowsAndCells) {
    Board board("4k3/8/8/8/4P3/8/8/4K3");
    // Field 25 is E1 and 26 is F1, so the king shows up in the sixth cell of row 1 below.
    board.applyMove(25, 26, 0); // a moved king looks the same
    EXPECT_EQ(ChessTools::dumpRow(board.getBoardArray(), 51, 58), "4 [] [] [] [] WP [] [] [] ");
    EXPECT_EQ(ChessTools::dumpRow(board.getBoardArray(), 21, 28), "1 [] [] [] [] [] WK [] [] ");
    // Start and end may be the same field, which gives the row number and a single cell.
    EXPECT_EQ(ChessTools::dumpRow(board.getBoardArray(), 95, 95), "8 BK ");
    // Field 20 lies just before A1 (21), so a range that starts there is refused.
    EXPECT_THROW(ChessTools::dumpRow(board.getBoardArray(), 20, 28), IllegalArgumentException);

    struct Case {
        int32_t code;
        const char* cell;
    };
    // 22 is 16 + 4 + 2, and 2070 is the same with 2048 added, which must not change the cell. 1026
    // and 3074 differ by 2048 too and both read as empty. Code 1 has no piece bit, so only the
    // colour letter is left.
    const Case cells[] = {{1026, "[] "}, {22, "WK "},  {2070, "WK "}, {42, "BQ "},   {74, "BB "},
                          {138, "BN "},  {262, "WR "}, {522, "BP "},  {3074, "[] "}, {1, "B "}};
    for (const Case& c : cells) {
        EXPECT_EQ(ChessTools::getFieldValueDescription(c.code), c.cell) << c.code;
    }
}

TEST(ChessToolsDump, pieceLettersAndCodes) {
    // The last piece bit present wins.
    EXPECT_EQ(ChessTools::getPieceDescription(4 + 16 + 512), "P");
    EXPECT_EQ(ChessTools::getPieceDescription(4 + 16 + 32), "Q");
    EXPECT_EQ(ChessTools::getPieceDescription(1026), "");
    // getPieceCode follows the same rule but returns the bit itself: 4 + 16 + 512 holds both 16
    // and 512, and 512 is returned. Without a piece bit it returns 0.
    EXPECT_EQ(ChessTools::getPieceCode(4 + 16 + 512), 512);
    EXPECT_EQ(ChessTools::getPieceCode(8 + 64 + 2), 64);
    EXPECT_EQ(ChessTools::getPieceCode(1026), 0);
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(16), "k");
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(32), "q");
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(64), "b");
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(128), "n");
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(256), "r");
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(512), "p");
    // The lookup by code wants the bare piece bit. 22 contains 16 but is not equal to it, so the
    // result is empty.
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(22), "");
    EXPECT_EQ(ChessTools::getPieceDescriptionByCode(0), "");
}

} // namespace
