/*
 * Checks both directions of XBoardMove: xBoard2Zand cuts a text into two squares and a promotion
 * piece, and zand2XBoard writes a Move as text. The directions are not mirror images, since
 * castling is written as words and promotion letters are written in lower case only. The last test
 * joins the two for the texts that survive the round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "zandrell/clients/xboard/xbif/XBoardMove.h"
#include "zandrell/clients/xboard/xbif/XBoardMoveParsingException.h"
#include "zandrell/game/board/Board.h"

using pelworth::zandrell::clients::xboard::xbif::XBoardMove;
using pelworth::zandrell::clients::xboard::xbif::XBoardMoveParsingException;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::move::Move;

namespace {

// Sets only the fields these tests vary; the other constructor arguments stay fixed, so
// differences in the written text come from squares, pieces, promotion and castling flags.
Move makeMove(const std::string& from, const std::string& to, int32_t piece, int32_t promotion,
              bool shortCastling = false, bool longCastling = false) {
    return Move(from, to, piece, promotion, false, -1, -1, {}, shortCastling, longCastling, false, false,
                false);
}

} // namespace

TEST(XBoardMoveTest, MoveTextIsReadIntoSquaresAndPromotion) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        int32_t promotion;
    };
    // Characters 1-2 are the from square, 3-4 the to square, and an optional fifth is the
    // promotion letter in either case. "e7e8Q" gives e7, e8 and a queen; "e2e4" has no fifth
    // character and gives 0.
    const Case cases[] = {
        {"e2e4", "e2", "e4", 0},
        {"e1g1", "e1", "g1", 0},
        {"e7e8q", "e7", "e8", Board::PIECE_QUEEN},
        {"e7e8Q", "e7", "e8", Board::PIECE_QUEEN},
        {"a2a1n", "a2", "a1", Board::PIECE_KNIGHT},
        {"b7b8R", "b7", "b8", Board::PIECE_ROOK},
        {"h7h8b", "h7", "h8", Board::PIECE_BISHOP},
        {"d7d8K", "d7", "d8", Board::PIECE_KING},
        {"d7d8p", "d7", "d8", Board::PIECE_PAWN},
        // The squares are taken as they stand; the game model matches them.
        {"E2E4", "E2", "E4", 0},
        {"zz99", "zz", "99", 0},
    };
    for (const auto& c : cases) {
        const auto input = XBoardMove::xBoard2Zand(c.text);
        EXPECT_EQ(input.getFrom(), c.from) << c.text;
        EXPECT_EQ(input.getTo(), c.to) << c.text;
        EXPECT_EQ(input.getPromotion(), c.promotion) << c.text;
    }
}

TEST(XBoardMoveTest, TextThatIsNoMoveRaisesParsingException) {
    // Lengths 0 to 3 and 6 are refused, and so is a fifth character that names no piece, a
    // trailing blank included.
    for (const char* text : {"", "e", "e2", "e2e", "e7e8x", "e7e8qq", "e7e8 "}) {
        EXPECT_THROW(XBoardMove::xBoard2Zand(text), XBoardMoveParsingException) << "\"" << text << "\"";
    }
    // EXPECT_THROW checks only the type, so the exception is caught by hand here to read its
    // texts.
    try {
        XBoardMove::xBoard2Zand("e7e8x");
        FAIL() << "no exception";
    } catch (const XBoardMoveParsingException& e) {
        ASSERT_TRUE(e.getMessage().has_value());
        EXPECT_TRUE(e.getMessage()->ends_with("Unknown piece description")) << *e.getMessage();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(e.toString().rfind("XBoardMoveParsingException: ", 0), 0u) << e.toString();
    }
}

TEST(XBoardMoveTest, MovesAreWrittenWithCastlingWordsAndLowerCasePromotion) {
    struct Case {
        Move move;
        const char* text;
    };
    // A castling flag replaces the squares by a word: e1 to g1 with the short flag gives "O-O",
    // not "e1g1".
    const Case cases[] = {
        {makeMove("g1", "f3", Board::PIECE_KNIGHT, 0), "g1f3"},
        {makeMove("e1", "g1", Board::PIECE_KING, 0, true, false), "O-O"},
        {makeMove("e8", "c8", Board::PIECE_KING, 0, false, true), "O-O-O"},
        {makeMove("e7", "e8", Board::PIECE_PAWN, Board::PIECE_QUEEN), "e7e8q"},
        {makeMove("a2", "a1", Board::PIECE_PAWN, Board::PIECE_KNIGHT), "a2a1n"},
        {makeMove("b7", "a8", Board::PIECE_PAWN, Board::PIECE_ROOK), "b7a8r"},
        {makeMove("h2", "h1", Board::PIECE_PAWN, Board::PIECE_BISHOP), "h2h1b"},
        {makeMove("c7", "c8", Board::PIECE_PAWN, Board::PIECE_KING), "c7c8k"},
        {makeMove("c7", "c8", Board::PIECE_PAWN, Board::PIECE_PAWN), "c7c8p"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XBoardMove::zand2XBoard(c.move), c.text);
    }
}

TEST(XBoardMoveTest, WrittenMovesReadBack) {
    // Castling and upper-case promotions are left out because they are not written back as they
    // were read: "e7e8Q" would return as "e7e8q".
    for (const char* text : {"e2e4", "e7e8q", "a2a1n", "b7a8r", "h2h1b"}) {
        const auto input = XBoardMove::xBoard2Zand(text);
        const Move move = makeMove(input.getFrom(), input.getTo(), Board::PIECE_PAWN, input.getPromotion());
        EXPECT_EQ(XBoardMove::zand2XBoard(move), text);
    }
}
