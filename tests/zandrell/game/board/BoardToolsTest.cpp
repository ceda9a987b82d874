// BoardTools: square names and indexes both ways, piece letters, and the square-name queries.

#include <gtest/gtest.h>

#include <string>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/board/BoardTools.h"

namespace {

using pelworth::lib::exceptions::BaseException;
using pelworth::lib::exceptions::IllegalArgumentException;
using pelworth::lib::exceptions::NumberFormatException;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::BoardException;
using pelworth::zandrell::game::board::BoardTools;

// Only BaseException and its subclasses are turned into text; anything else escapes and fails the
// calling test. toString puts the kind before the message, so one string comparison pins both, and
// a call that wrongly succeeds yields "no exception", which matches no expected failure.
template <typename Fn> std::string failureOf(Fn fn) {
    try {
        fn();
    } catch (const BaseException& e) {
        return e.toString();
    }
    return "no exception";
}

TEST(BoardToolsSquares, everyPlayingSquareRoundTrips) {
    int count = 0;
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) {
            // Ten indexes per rank, with the file in the last digit: e2 is 10 * (2 + 1) + 5 = 35,
            // a1 is 21 and h8 is 98.
            const int index = 10 * (rank + 1) + file;
            const std::string name = std::string(1, static_cast<char>('a' + file - 1)) + std::to_string(rank);
            EXPECT_EQ(BoardTools::fieldToCoord(index), name);
            EXPECT_EQ(BoardTools::coordToField(name), index);
            // getRowDescription gives the file letter and getCollumnDescription the rank digit, so
            // 35 yields "e" and "2".
            EXPECT_EQ(BoardTools::getRowDescription(index), name.substr(0, 1));
            EXPECT_EQ(BoardTools::getCollumnDescription(index), name.substr(1, 1));
            ++count;
        }
    }
    // Guards the loop bounds, since the checks inside would stay silent for squares the loops
    // never reached.
    EXPECT_EQ(count, 64);
}

TEST(BoardToolsSquares, namesInEitherCaseAndWithTrailingText) {
    struct Case {
        const char* name;
        int index;
    };
    // Only the first two characters decide: "e2e4" gives 35 like "e2", and "c3 " gives 10 * (3 +
    // 1) + 3 = 43.
    const Case cases[] = {{"a1", 21}, {"h1", 28}, {"a8", 91}, {"h8", 98},   {"e2", 35},
                          {"e4", 55}, {"E2", 35}, {"H8", 98}, {"e2e4", 35}, {"c3 ", 43}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoardTools::coordToField(c.name), c.index) << c.name;
    }
}

TEST(BoardToolsSquares, badNamesAreRejected) {
    struct Case {
        const char* name;
        const char* failure;
    };
    // The letter is judged before the digit, so "" fails on the collumn and "e" on the row. A
    // digit outside 1 to 8 and a character that is no digit share the message text but differ in
    // exception kind.
    const Case cases[] = {
        {"", "IllegalArgumentException: Unknown collumn!"},
        {"e", "IllegalArgumentException: Unknown row!"},
        {"i1", "IllegalArgumentException: Unknown collumn!"},
        {"11", "IllegalArgumentException: Unknown collumn!"},
        {"@1", "IllegalArgumentException: Unknown collumn!"},
        {"a9", "IllegalArgumentException: Unknown row!"},
        {"a0", "IllegalArgumentException: Unknown row!"},
        {"ex", "BoardException: Unknown row!"},
        {"e-", "BoardException: Unknown row!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { BoardTools::coordToField(c.name); }), c.failure) << '"' << c.name << '"';
    }
    // failureOf keeps only the text, so the exception is caught here to reach its cause. The "ex"
    // row above already demands that this call throws.
    try {
        BoardTools::coordToField("ex");
    } catch (const BoardException& e) {
        // A fatal assertion, because rethrowing a null exception pointer is undefined behaviour.
        ASSERT_TRUE(e.getCause());
        EXPECT_THROW(std::rethrow_exception(e.getCause()), NumberFormatException);
    }
}

TEST(BoardToolsSquares, indexesThatAreNoSquareAreRejected) {
    struct Case {
        int index;
        const char* failure;
    };
    // 20 and 29 end in a digit that is no file; 11 and 101 have file 1 but would lie on ranks 0
    // and 9. 0 and 120 are wrong in both ways and report the row, which shows the file is tested
    // first.
    const Case cases[] = {
        {20, "IllegalArgumentException: Unknown row!"},
        {29, "IllegalArgumentException: Unknown row!"},
        {101, "IllegalArgumentException: Unknown collumn!"},
        {11, "IllegalArgumentException: Unknown collumn!"},
        {-21, "IllegalArgumentException: Unknown row!"},
        {0, "IllegalArgumentException: Unknown row!"},
        {120, "IllegalArgumentException: Unknown row!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { BoardTools::fieldToCoord(c.index); }), c.failure) << c.index;
    }
    // The file letter alone does not look at the rank; the rank digit does look at the file.
    EXPECT_EQ(BoardTools::getRowDescription(11), "a");
    // 30 and 39 lie in the tens of rank 2, yet their last digits 0 and 9 are no file.
    EXPECT_THROW(BoardTools::getCollumnDescription(30), IllegalArgumentException);
    EXPECT_THROW(BoardTools::getCollumnDescription(39), IllegalArgumentException);
}

TEST(BoardToolsPieces, lettersAndCodes) {
    EXPECT_EQ(BoardTools::getPieceDescriptionByPiceCode(Board::PIECE_KING), "K");
    EXPECT_EQ(BoardTools::getPieceDescriptionByPiceCode(Board::PIECE_QUEEN), "Q");
    EXPECT_EQ(BoardTools::getPieceDescriptionByPiceCode(Board::PIECE_KNIGHT), "N");
    EXPECT_EQ(BoardTools::getPieceDescriptionByPiceCode(Board::PIECE_BISHOP), "B");
    EXPECT_EQ(BoardTools::getPieceDescriptionByPiceCode(Board::PIECE_ROOK), "R");
    EXPECT_EQ(BoardTools::getPieceDescriptionByPiceCode(Board::PIECE_PAWN), "p");
    // A code must be exactly one piece value: 48 is king plus queen (16 + 32), and 22 is the whole
    // square entry of an unmoved white king, owner bit included.
    for (int32_t bad : {0, -1, 1, 48, 1024, 22}) {
        EXPECT_EQ(failureOf([&] { BoardTools::getPieceDescriptionByPiceCode(bad); }),
                  "IllegalArgumentException: Unknown piece code")
            << bad;
    }
    struct Case {
        const char* letter;
        int32_t code;
    };
    const Case cases[] = {{"K", 16}, {"q", 32},  {"Q", 32},  {"n", 128},
                          {"B", 64}, {"r", 256}, {"P", 512}, {"p", 512}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoardTools::getPieceCodeByDescription(c.letter), c.code) << c.letter;
    }
    // Unlike square names, the whole text must match, so extra letters and blanks are refused.
    for (const char* bad : {"", "x", "QQ", "queen", " q"}) {
        EXPECT_EQ(failureOf([&] { BoardTools::getPieceCodeByDescription(bad); }),
                  "IllegalArgumentException: Unknown piece description")
            << bad;
    }
}

TEST(BoardToolsQueries, pieceEmptinessAndColourByName) {
    const Board board;
    EXPECT_EQ(BoardTools::getPiece(board, "d1"), Board::PIECE_QUEEN);
    EXPECT_EQ(BoardTools::getPiece(board, "G8"), Board::PIECE_KNIGHT);
    EXPECT_EQ(BoardTools::getPiece(board, "e4"), -1);
    EXPECT_TRUE(BoardTools::isEmptyField(board, "e4"));
    EXPECT_FALSE(BoardTools::isEmptyField(board, "e2"));
    // The colour is a sign, 1 for black and -1 for white, not the owner bits stored on the board.
    EXPECT_EQ(BoardTools::getPieceColor(board, "e7"), 1);
    EXPECT_EQ(BoardTools::getPieceColor(board, "e2"), -1);
    // An empty square has no colour and throws, whereas getPiece answers -1 for it. The message
    // carries the index of e4, 10 * (4 + 1) + 5 = 55, not its name.
    EXPECT_EQ(failureOf([&] { BoardTools::getPieceColor(board, "e4"); }),
              "IllegalArgumentException: Unknown Owner: 55");
    EXPECT_THROW(BoardTools::getPiece(board, "k9"), IllegalArgumentException);
}

} // namespace
