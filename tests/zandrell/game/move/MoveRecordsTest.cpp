// MoveInput and Move as their users take them: played on a board, written as SAN and as the move
// line, and copied.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/exceptions/IllegalArgumentException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/ChessTypes.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/move/MoveTools.h"

namespace {

using pelworth::lib::exceptions::IllegalArgumentException;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::COLOR_BLACK;
using pelworth::zandrell::game::board::COLOR_WHITE;
using pelworth::zandrell::game::move::Move;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::move::MoveTools;

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// The placement after the move is played on a board of the placement.
template <typename Record> std::string placementAfter(const std::string& placement, const Record& move) {
    Board board(placement);
    board.applyMove(move);
    return board.getFENPosition();
}

// The move line of an engine's move as the engine window shows it: converted in the start position
// (White to move), with its SAN text.
std::string moveLineOf(const MoveInput& input) {
    const Board board;
    const Move move = MoveTools::alterMove(input, board, COLOR_WHITE);
    return MoveTools::getMoveDump(move) + "|" + MoveTools::getMoveTreeDump(move);
}

TEST(MoveInputRecord, IsPlayedWithItsPromotionPiece) {
    const std::string before = "k7/4P3/8/8/8/8/8/4K3";
    struct Case {
        int32_t promotion;
        const char* after;
    };
    const Case cases[] = {
        {Board::PIECE_QUEEN, "k3Q3/8/8/8/8/8/8/4K3"},
        {Board::PIECE_KNIGHT, "k3N3/8/8/8/8/8/8/4K3"},
        {Board::PIECE_ROOK, "k3R3/8/8/8/8/8/8/4K3"},
        // No promotion piece: the pawn itself arrives.
        {0, "k3P3/8/8/8/8/8/8/4K3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.promotion);
        EXPECT_EQ(placementAfter(before, MoveInput("e7", "e8", c.promotion)), c.after);
        // A promotion changed afterwards is the one played.
        MoveInput changed("e7", "e8", Board::PIECE_BISHOP);
        changed.setPromotion(c.promotion);
        EXPECT_EQ(placementAfter(before, changed), c.after);
    }
    // Square names in capitals name the same squares.
    EXPECT_EQ(placementAfter(before, MoveInput("E7", "E8", Board::PIECE_QUEEN)), "k3Q3/8/8/8/8/8/8/4K3");
}

TEST(MoveInputRecord, NamesAreOnlyCheckedByTheBoardThatPlaysThem) {
    // Made without a complaint, as a front-end passes on what it read; the board refuses it and
    // stays as it was.
    for (const MoveInput& move : {MoveInput("e2", "zz"), MoveInput("", "e4"), MoveInput("e9", "e4")}) {
        SCOPED_TRACE(move.getFrom() + move.getTo());
        Board board;
        EXPECT_THROW(board.applyMove(move), IllegalArgumentException);
        EXPECT_EQ(board, Board());
    }
}

TEST(MoveInputRecord, ScoreDataReachTheMoveLineAndCopiesGoTheirOwnWay) {
    MoveInput move("g1", "f3");
    EXPECT_EQ(moveLineOf(move), "Nf3   |");
    // A depth alone is no score.
    move.setScoreDepth(3);
    EXPECT_EQ(moveLineOf(move), "Nf3   |");
    move.setScore(-35);
    EXPECT_EQ(moveLineOf(move), "Nf3   Score: -35|");
    // The continuation is shown up to the score depth.
    MoveInput reply("e7", "e5");
    reply.setScore(20);
    move.setScoreTree({MoveInput("g1", "f3"), reply, MoveInput("f3", "e5"), MoveInput("b8", "c6")});
    EXPECT_EQ(moveLineOf(move), "Nf3   Score: -35|Nf3    e5    Score: 20 Nxe5  ");

    // What an engine does with the legal moves: copies them and scores the copies.
    MoveInput copy = move;
    copy.setScore(10);
    copy.setScoreTree({});
    EXPECT_EQ(moveLineOf(copy), "Nf3   Score: 10|");
    EXPECT_EQ(moveLineOf(move), "Nf3   Score: -35|Nf3    e5    Score: 20 Nxe5  ");
    // A score of zero is a score too.
    copy.setScore(0);
    EXPECT_EQ(moveLineOf(copy), "Nf3   Score: 0|");
}

TEST(MoveRecord, EveryFieldShowsWhereTheMoveIsUsed) {
    // Each record built by hand, its flags distinct from what the position would give, so that a
    // field taken for another shows in the SAN text, in the position after it, or in its line.
    Move threat("h8", "g7", Board::PIECE_KING, 0, true, 30, 1, {}, false, false, false, false, false);
    threat.setSanDescription("Kg7");
    struct Case {
        const char* name;
        const char* before;
        int color;
        Move move;
        const char* san;
        const char* after;
        const char* enPassant;
        const char* line;
    };
    const Case cases[] = {
        {"promotion capture with mate", "3r3k/4P3/8/8/8/8/8/4K3", COLOR_WHITE,
         Move("e7", "d8", Board::PIECE_PAWN, Board::PIECE_KNIGHT, true, 250, 7, {threat}, false, false, true,
              false, true),
         "exd8=N#", "3N3k/8/8/8/8/8/8/4K3", "-", "exd8=NScore: 250|Kg7   Score: 30"},
        {"knight move with check", START.c_str(), COLOR_WHITE,
         Move("g1", "f3", Board::PIECE_KNIGHT, 0, false, -1, -1, {}, false, false, false, true, false),
         "Nf3+", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R", "-", "Nf3+  |"},
        {"pawn double step", START.c_str(), COLOR_WHITE,
         Move("e2", "e4", Board::PIECE_PAWN, 0, false, -1, -1, {}, false, false, false, false, false), "e4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "e3", "e4    |"},
        {"long castling", "r3k3/8/8/8/8/8/8/4K3", COLOR_BLACK,
         Move("e8", "c8", Board::PIECE_KING, 0, false, -1, -1, {}, false, true, false, false, false), "O-O-O",
         "2kr4/8/8/8/8/8/8/4K3", "-", "O-O-O |"},
        {"short castling with check", "5k2/8/8/8/8/8/8/4K2R", COLOR_WHITE,
         Move("e1", "g1", Board::PIECE_KING, 0, false, -1, -1, {}, true, false, false, true, false), "O-O+",
         "5k2/8/8/8/8/8/8/5RK1", "-", "O-O+  |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(c.before);
        Move move = c.move;
        const std::string san = MoveTools::getSanDescription(move, board, c.color);
        EXPECT_EQ(san, c.san);
        move.setSanDescription(san);
        EXPECT_EQ(MoveTools::getMoveDump(move) + "|" + MoveTools::getMoveTreeDump(move), c.line);
        // The depth has no text; the listeners of a search result read it.
        EXPECT_EQ(move.getScoreDepth(), c.move.isScored() ? 7 : -1);
        board.applyMove(move);
        EXPECT_EQ(board.getFENPosition(), c.after);
        EXPECT_EQ(board.getFENEnPassant(), c.enPassant);
    }
}

TEST(MoveRecord, LaterAnnotationsShowInTheTextAndLeaveAnEarlierCloneAlone) {
    const Board board;
    Move move("e2", "e4", Board::PIECE_PAWN, 0, false, -1, -1, {}, false, false, false, false, false);
    const Move clone = move.clone();
    // No SAN text yet: the move line has none.
    EXPECT_EQ(MoveTools::getMoveDump(move), "      ");
    move.setSanDescription("e4");
    EXPECT_EQ(MoveTools::getMoveDump(move), "e4    ");
    move.setChecks(true);
    EXPECT_EQ(MoveTools::getSanDescription(move, board, COLOR_WHITE), "e4+");
    move.setMates(true);
    EXPECT_EQ(MoveTools::getSanDescription(move, board, COLOR_WHITE), "e4#");
    move.setScoreDepth(3);

    EXPECT_EQ(MoveTools::getMoveDump(clone), "      ");
    EXPECT_EQ(MoveTools::getSanDescription(clone, board, COLOR_WHITE), "e4");
    EXPECT_EQ(clone.getScoreDepth(), -1);
    // The annotations do not change the play.
    EXPECT_EQ(placementAfter(START, move), placementAfter(START, clone));
}

} // namespace
