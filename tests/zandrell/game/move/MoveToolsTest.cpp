// SAN writing and reading, the move conversion and the move line.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveException.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/move/MoveTools.h"

using namespace pelworth::zandrell::game;
using board::Board;
using game::Game;
using game::GameException;
using game::GameIllegalMoveException;
using move::Move;
using move::MoveException;
using move::MoveInput;
using move::MoveTools;

namespace {

// The annotated legal move from -> to (promotion code) of a FEN position; fails the test if absent.
Move legalMove(const Game& game, const std::string& from, const std::string& to, int promotion = 0) {
    // The promotion code is part of the match because a pawn reaching the last rank has four legal
    // moves with the same two squares. For e7 to e8, PIECE_KNIGHT picks one of them, while the
    // default 0 would match none.
    for (const Move& move : game.getCurrentLegalMoves()) {
        if (move.getFrom() == from && move.getTo() == to && move.getPromotion() == promotion) {
            return move;
        }
    }
    // ADD_FAILURE records the failure but does not leave the function, so a Move must still be
    // returned. The placeholder carries no SAN text, which makes SanTable stop at its ASSERT_TRUE.
    ADD_FAILURE() << "no legal move " << from << to << " in " << game.getFEN();
    return Move(from, to, 0, 0, false, -1, -1, {}, false, false, false, false, false);
}

// Builds a text key by which two moves can be compared. The promotion is appended as its numeric
// code, so a queen promotion on a1 gives "a2a1=32", while code 0 adds nothing and leaves "e2e4".
std::string coordinates(const Move& move) {
    return move.getFrom() + move.getTo() +
           (move.getPromotion() != 0 ? "=" + std::to_string(move.getPromotion()) : "");
}

// The name ends up in the test's name, so it must stay unique even after its spaces and
// punctuation have become underscores. A promotion of 0 marks a move that promotes nothing.
struct SanCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int promotion;
    const char* san;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter, so it
// has to stay in the same namespace as SanCase. Without it a failing case would show up as raw
// bytes.
void PrintTo(const SanCase& c, std::ostream* os) {
    *os << c.fen << " " << c.from << c.to;
}

// Every case was checked against chess.js as well.
const SanCase sanCases[] = {
    {"knight rival on another file and rank: file letter", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1", "d2", 0,
     "Nbd2"},
    {"the other knight of the same pair", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3", "d2", 0, "Nfd2"},
    {"knight rival on the same rank: file letter", "k7/8/8/8/8/8/8/N1N1K3 w - - 0 1", "a1", "b3", 0, "Nab3"},
    {"knight rival on the same file: rank digit", "k7/8/8/N7/8/8/8/N3K3 w - - 0 1", "a1", "b3", 0, "N1b3"},
    {"rook rival on the same file: rank digit", "4R3/8/7k/8/8/8/8/K3R3 w - - 0 1", "e1", "e4", 0, "R1e4"},
    {"the upper rook of the same file", "4R3/8/7k/8/8/8/8/K3R3 w - - 0 1", "e8", "e4", 0, "R8e4"},
    {"queen with rivals on its file and rank: whole square", "8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "h4", "e1", 0,
     "Qh4e1"},
    {"queen with a rival on its file", "8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "h1", "e1", 0, "Q1e1"},
    {"queen with a rival on its rank", "8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "e4", "e1", 0, "Qee1"},
    {"a pinned rival needs no disambiguation", "4r1k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1", "c3", 0, "Nc3"},
    {"pawn capture carries its file", "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "e4", "d5", 0, "exd5"},
    {"the other pawn capturing on the same square", "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "c4", "d5", 0,
     "cxd5"},
    {"pawn push", "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "e4", "e5", 0, "e5"},
    {"en passant by White", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", 0, "exd6"},
    {"en passant by Black", "4k3/8/8/8/1pP5/8/8/4K3 b - c3 0 1", "b4", "c3", 0, "bxc3"},
    {"promotion with capture and check", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "f8", Board::PIECE_QUEEN,
     "exf8=Q+"},
    {"promotion to a knight", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "e8", Board::PIECE_KNIGHT, "e8=N"},
    {"black promotion with capture and check", "4k3/8/8/8/8/8/4p3/3NK3 b - - 0 1", "e2", "d1",
     Board::PIECE_QUEEN, "exd1=Q+"},
    {"short castling with check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", 0, "O-O+"},
    {"short castling with mate", "4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", 0, "O-O#"},
    {"long castling with check", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1", "c1", 0, "O-O-O+"},
    {"long castling with mate", "2rkr3/2p1p3/8/8/8/8/8/R3K3 w Q - 0 1", "e1", "c1", 0, "O-O-O#"},
    {"black short castling", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8", "g8", 0, "O-O"},
    {"black long castling", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8", "c8", 0, "O-O-O"},
    {"mate is marked by the hash sign alone", "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2",
     "d8", "h4", 0, "Qh4#"},
};

// Adds no state of its own; it gives the TEST_P body access to GetParam().
class SanTable : public ::testing::TestWithParam<SanCase> {};

} // namespace

// Takes each case through both directions: the text stored in the legal move, the text computed
// afresh from move, board and colour, and the move found again from that text.
TEST_P(SanTable, WritesTheTextAndReadsItBackToTheSameMove) {
    const SanCase& c = GetParam();
    const Game game{std::string(c.fen)};
    const Move move = legalMove(game, c.from, c.to, c.promotion);
    // Must be an ASSERT, because the next line dereferences the optional and an empty one would be
    // undefined behaviour.
    ASSERT_TRUE(move.getSanDescription().has_value());
    EXPECT_EQ(*move.getSanDescription(), c.san);
    EXPECT_EQ(MoveTools::getSanDescription(move, game.getCurrentBoard(), game.getCurrentColorToMove()),
              c.san);
    // SAN rarely names the from-square, so the reader needs the legal moves to find it: "Nbd2"
    // becomes b1 to d2 because the knight on the b-file is the one that fits.
    EXPECT_EQ(coordinates(MoveTools::alterCheckSanMove(c.san, game.getCurrentLegalMoves())),
              coordinates(move));
}

INSTANTIATE_TEST_SUITE_P(Cases, SanTable, ::testing::ValuesIn(sanCases),
                         [](const ::testing::TestParamInfo<SanCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "same file: rank digit" becomes "same_file__rank_digit".
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(MoveToolsReading, AcceptsTheForgivingForms) {
    // The expected field uses the format of coordinates(), including the numeric promotion code.
    struct Case {
        const char* fen;
        const char* san;
        const char* expected;
    };
    // Check marks are not compared with the position: "O-O#" is read although the castling only
    // gives check, and "a1=N+" although the new knight does not attack e1. A pawn move may also
    // carry the letter P or its whole from-square.
    const Case cases[] = {
        // The capture mark is dropped, so "ed6" finds the en-passant capture as well.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "ed6", "e5d6"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
        // Any check mark, or none, after the castling letters.
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "O-O", "e1g1"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "O-O#", "e1g1"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "O-O+", "e1g1"},
        // The promotion letter in either case.
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a1=q", "a2a1=32"},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a1=N+", "a2a1=128"},
        // The whole from-square as the hint; the target in any letter case.
        {"8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "Qh4e1", "h4e1"},
        {"8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "Qh4E1", "h4e1"},
        {"8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "Q1e1", "h1e1"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Pe4", "e2e4"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e2e4"},
    };
    for (const Case& c : cases) {
        const Game game{std::string(c.fen)};
        EXPECT_EQ(coordinates(MoveTools::alterCheckSanMove(c.san, game.getCurrentLegalMoves())), c.expected)
            << c.san;
    }
}

// The exception here is GameIllegalMoveException: the text can be taken apart, but the legal moves
// do not hold exactly one match for it.
TEST(MoveToolsReading, TextsThatDenoteNoSingleMoveAreIllegalMoves) {
    struct Case {
        const char* fen;
        const char* san;
        const char* message;
    };
    // The number closing the message is the count of matching moves. Knights on d2 and g1 both
    // reach f3, so "Nf3" gives 2, and neither reaches f5, so "Nf5" gives 0. Castling letters take
    // a separate path whose message has no count.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/3N4/4K1N1 w - - 0 1", "Nf3", "No unique move found. 2"},
        {"4k3/8/8/8/8/8/3N4/4K1N1 w - - 0 1", "Nf5", "No unique move found. 0"},
        // Without "=" a pawn move to the last rank matches all four promotions.
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8", "No unique move found. 4"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8Q", "No unique move found. 0"},
        // Zeros are not castling.
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "0-0", "No unique move found. 0"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "O-O", "Castling move not found"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "O-O-O+", "Castling move not found"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5", "No unique move found. 0"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "{e4}", "No unique move found. 0"},
    };
    for (const Case& c : cases) {
        const Game game{std::string(c.fen)};
        const std::vector<Move> legal = game.getCurrentLegalMoves();
        try {
            // The result is dropped because only the exception matters. ADD_FAILURE is reached
            // just when nothing was thrown; an exception of another type leaves the try block and
            // fails the test as well.
            MoveTools::alterCheckSanMove(c.san, legal);
            ADD_FAILURE() << c.san << " was read";
        } catch (const GameIllegalMoveException& e) {
            EXPECT_EQ(e.getMessage().value_or(""), c.message) << c.san;
        }
        // A failed read must leave the game's list of legal moves at its former length.
        EXPECT_EQ(legal.size(), game.getCurrentLegalMoves().size());
    }
}

TEST(MoveToolsReading, TextsThatAreNotSanFailWithMoveException) {
    const Game game{std::string("4k3/P7/8/8/8/8/8/4K3 w - - 0 1")};
    const std::vector<Move> legal = game.getCurrentLegalMoves();
    // Spaces and line breaks are not trimmed, so "e4 " is refused rather than read as "e4". The
    // literal with the two hex escapes is split before the 4 because a hex escape takes in all hex
    // digits that follow it, and the 4 would become part of the second one.
    const char* cases[] = {"",
                           "e",
                           "+",
                           "#",
                           "=Q",
                           "x",
                           "xa8",
                           "e4 ",
                           " e4",
                           "e4\n",
                           "\xc3\xa9"
                           "4",
                           "Ka7a7a7a7a7a7",
                           "Xa8",
                           "a8=X",
                           "a8=",
                           "Ea7"};
    // The loop asks only that a MoveException has some message; its wording is checked for one
    // text further down.
    for (const char* san : cases) {
        try {
            MoveTools::alterCheckSanMove(san, legal);
            ADD_FAILURE() << "'" << san << "' was read";
        } catch (const MoveException& e) {
            EXPECT_TRUE(e.getMessage().has_value());
        } catch (const GameIllegalMoveException&) {
            // "a8=" has no promotion part, so it is an ordinary text matching nothing.
            EXPECT_STREQ(san, "a8=");
        }
    }
    try {
        MoveTools::alterCheckSanMove("Xa8", legal);
        ADD_FAILURE();
    } catch (const MoveException& e) {
        EXPECT_EQ(e.getMessage().value_or(""), "Unknown piece description");
    }
}

TEST(MoveToolsConversion, FillsEveryFlagFromThePosition) {
    // White: en passant available on d6, castling both ways, a check by the knight.
    const Game game{std::string("r3k2r/8/8/3pP3/8/8/8/R3K1NR w KQkq d6 0 1")};
    const Board& board = game.getCurrentBoard();

    // The input holds just the squares, so piece and flags come from the board. Square d6 is empty
    // here, which means the strike flag cannot be read off the target square: the captured pawn
    // stands on d5.
    const Move ep = MoveTools::alterMove(MoveInput("e5", "d6"), board, Game::COLOR_WHITE);
    EXPECT_EQ(ep.getStartingPiece(), Board::PIECE_PAWN);
    EXPECT_TRUE(ep.isStrikeMove());
    EXPECT_FALSE(ep.checks());

    // The king's step from e1 to c1 is enough to mark long castling; the input has no castling
    // field to set.
    const Move longCastling = MoveTools::alterMove(MoveInput("e1", "c1"), board, Game::COLOR_WHITE);
    EXPECT_TRUE(longCastling.isCastlingLong());
    EXPECT_FALSE(longCastling.isCastlingShort());
    EXPECT_EQ(longCastling.getSanDescription().value_or(""), "O-O-O");

    // The a-file is empty between the rooks, so this captures on a8 and then attacks e8 along the
    // last rank. The king can still step to the seventh rank, hence check without mate and the
    // text "Rxa8+".
    const Move rook = MoveTools::alterMove(MoveInput("a1", "a8"), board, Game::COLOR_WHITE);
    EXPECT_TRUE(rook.isStrikeMove());
    EXPECT_TRUE(rook.checks());
    EXPECT_FALSE(rook.mates());
    EXPECT_EQ(rook.getSanDescription().value_or(""), "Rxa8+");

    // A king move that is not a castling carries no castling flag.
    const Move king = MoveTools::alterMove(MoveInput("e1", "d1"), board, Game::COLOR_WHITE);
    EXPECT_FALSE(king.isCastlingLong());
    EXPECT_EQ(king.getSanDescription().value_or(""), "Kd1");
}

// The continuation starts with the move itself, followed by the reply. Sides alternate along it:
// the input is converted for White, yet its second entry is written as Black's "Nf6".
TEST(MoveToolsConversion, CopiesTheScoreAndConvertsTheContinuationUpToItsDepth) {
    const Board board;
    MoveInput input("e2", "e4");
    input.setScore(25);
    // Depth 2 is what cuts the three-entry tree below down to two converted moves, so b1 to c3 is
    // dropped.
    input.setScoreDepth(2);
    MoveInput reply("g8", "f6");
    reply.setScore(-10);
    input.setScoreTree({MoveInput("e2", "e4"), reply, MoveInput("b1", "c3")});

    const Move move = MoveTools::alterMove(input, board, Game::COLOR_WHITE);
    EXPECT_TRUE(move.isScored());
    EXPECT_EQ(move.getScore(), 25);
    EXPECT_EQ(move.getScoreDepth(), 2);
    ASSERT_EQ(move.getScoreTree().size(), 2u);
    EXPECT_EQ(move.getScoreTree()[0].getSanDescription().value_or(""), "e4");
    EXPECT_EQ(move.getScoreTree()[1].getSanDescription().value_or(""), "Nf6");
    // The SAN text fills six columns before the score, which puts four spaces after "e4".
    EXPECT_EQ(MoveTools::getMoveDump(move), "e4    Score: 25");
    // Entries are joined by one more space, so "e4" is followed by five. The first entry was given
    // no score and shows only its text; the reply carries its own -10, not the 25 of the whole
    // move.
    EXPECT_EQ(MoveTools::getMoveTreeDump(move), "e4     Nf6   Score: -10");
    // With no continuation the tree line is empty. Colour -1 is accepted here, unlike the values
    // in the next test.
    EXPECT_EQ(MoveTools::getMoveTreeDump(MoveTools::alterMove(MoveInput("e2", "e4"), board, -1)), "");
}

TEST(MoveToolsConversion, RejectsAnUnknownColour) {
    const Board board;
    for (const int color : {0, 2, -2}) {
        try {
            MoveTools::alterMove(MoveInput("e2", "e4"), board, color);
            ADD_FAILURE() << color;
        } catch (const GameException& e) {
            EXPECT_EQ(e.getMessage().value_or(""), "Unknown play color");
        }
        // The list conversion must refuse the same colours as the single one.
        EXPECT_THROW(MoveTools::alterMoves({MoveInput("e2", "e4")}, board, color), GameException);
    }
}

TEST(MoveToolsLines, MoveLineTable) {
    struct Case {
        const char* san;
        bool scored;
        int score;
        const char* line;
    };
    // A score is shown as mate once its absolute value reaches 99000, and the distance is 99999
    // minus that value: 99996 gives 3 and 99000 gives 999, while 98999 is still a plain score.
    // Distances 1 and 0 both read "Mates". The sign is lost for mates but kept for scores. Text
    // beyond six columns is cut, so "exd8=Q+" loses its plus sign and runs straight into "Score:
    // 900".
    const Case cases[] = {
        {"e4", true, 25, "e4    Score: 25"},
        {"e4", true, -340, "e4    Score: -340"},
        {"Nf3", true, 98999, "Nf3   Score: 98999"},
        {"Nf3", true, -98999, "Nf3   Score: -98999"},
        {"Qh5", true, 99999 - 3, "Qh5   Mate in 3"},
        {"Qh5", true, 99999 - 2, "Qh5   Mate in 2"},
        {"Qh5", true, -(99999 - 2), "Qh5   Mate in 2"},
        {"Qh5", true, 99000, "Qh5   Mate in 999"},
        {"Qxf7#", true, 99999 - 1, "Qxf7# Mates"},
        {"Qxf7#", true, -(99999 - 1), "Qxf7# Mates"},
        {"Qxf7#", true, 99999, "Qxf7# Mates"},
        {"O-O-O", false, -1, "O-O-O "},
        {"exd8=Q+", true, 900, "exd8=QScore: 900"},
        {"Nbxd7+", false, -1, "Nbxd7+"},
    };
    for (const Case& c : cases) {
        MoveInput input("a1", "a2");
        // The mate flag is false in every row, so "Mates" in the expected lines does not come from
        // it.
        Move move("a1", "a2", Board::PIECE_ROOK, 0, c.scored, c.score, 3, {}, false, false, false, false,
                  false);
        // The line prints the stored text as it stands, so "O-O-O" works even on this rook move
        // from a1 to a2.
        move.setSanDescription(c.san);
        EXPECT_EQ(MoveTools::getMoveDump(move), c.line) << c.san << " " << c.score;
    }
}

// The leading line break is there even for an empty list. The expected text is built with
// getMoveDump, so this test covers how lines are joined and leaves their content to the table
// above.
TEST(MoveToolsLines, MovesDumpIsALineBreakThenOneLinePerMove) {
    EXPECT_EQ(MoveTools::getMovesDump({}), "\n");
    const Game game{std::string("4k3/8/8/8/8/8/8/4K2R w K - 0 1")};
    const std::vector<Move> moves = game.getCurrentLegalMoves();
    std::string expected = "\n";
    for (const Move& move : moves) {
        expected += MoveTools::getMoveDump(move) + "\n";
    }
    EXPECT_EQ(MoveTools::getMovesDump(moves), expected);
    // Looks for one literal line, including the padding to six columns and no score. It also
    // proves that the list was not empty, in which case the comparison above would say little.
    EXPECT_NE(expected.find("\nO-O   \n"), std::string::npos);
}
