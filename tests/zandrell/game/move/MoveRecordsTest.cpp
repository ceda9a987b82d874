// MoveInput and Move: what construction stores, what the setters change, and copies.

#include <gtest/gtest.h>

#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace {

using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::move::Move;
using pelworth::zandrell::game::move::MoveInput;

// Two square names are enough to build a MoveInput. Promotion then reads 0, while score and score
// depth both read -1. isScored() is what tells a missing score from the number -1 returned in its
// place.
TEST(MoveInputRecord, constructionSettersAndCopies) {
    MoveInput plain("e2", "e4");
    EXPECT_EQ(plain.getFrom(), "e2");
    EXPECT_EQ(plain.getTo(), "e4");
    EXPECT_EQ(plain.getPromotion(), 0);
    EXPECT_FALSE(plain.isPromotion());
    EXPECT_EQ(plain.getScore(), -1);
    EXPECT_EQ(plain.getScoreDepth(), -1);
    EXPECT_FALSE(plain.isScored());
    EXPECT_TRUE(plain.getScoreTree().empty());

    // Names are kept as given, never tested.
    MoveInput promotion("E7", "zz", Board::PIECE_QUEEN);
    EXPECT_EQ(promotion.getFrom(), "E7");
    EXPECT_EQ(promotion.getTo(), "zz");
    EXPECT_TRUE(promotion.isPromotion());
    // Code 0 stands for no promotion, so setting it turns isPromotion() off again.
    promotion.setPromotion(0);
    EXPECT_FALSE(promotion.isPromotion());

    MoveInput scored("g1", "f3");
    // A depth alone does not make the input scored. The setScore call below does, and a negative
    // value such as -35 counts too. With the two setters swapped, the EXPECT_FALSE would fail.
    scored.setScoreDepth(6);
    EXPECT_FALSE(scored.isScored());
    scored.setScore(-35);
    EXPECT_TRUE(scored.isScored());
    EXPECT_EQ(scored.getScore(), -35);
    EXPECT_EQ(scored.getScoreDepth(), 6);
    scored.setScoreTree({MoveInput("e7", "e5"), MoveInput("f3", "e5")});
    ASSERT_EQ(scored.getScoreTree().size(), 2u);
    EXPECT_EQ(scored.getScoreTree()[1].getFrom(), "f3");

    // The copy takes the two-entry tree along, yet its score is its own: setting 10 there leaves
    // -35 in the source.
    MoveInput copy = scored;
    copy.setScore(10);
    EXPECT_EQ(scored.getScore(), -35);
    EXPECT_EQ(copy.getScoreTree().size(), 2u);
}

// The five trailing flags are, in order, short castling, long castling, strike, check and mate.
// The bool after the promotion is the scored flag, passed separately from the score and depth that
// follow it.
TEST(MoveRecord, constructorKeepsEveryFieldInItsPlace) {
    // Every flag and number distinct, so a swapped argument shows.
    const Move move(
        "e7", "d8", Board::PIECE_PAWN, Board::PIECE_KNIGHT, true, 250, 7,
        {Move("a1", "a2", Board::PIECE_ROOK, 0, false, -1, -1, {}, false, false, false, false, false)}, false,
        true, true, false, true);
    EXPECT_EQ(move.getFrom(), "e7");
    EXPECT_EQ(move.getTo(), "d8");
    EXPECT_EQ(move.getStartingPiece(), Board::PIECE_PAWN);
    EXPECT_EQ(move.getPromotion(), Board::PIECE_KNIGHT);
    EXPECT_TRUE(move.isPromotion());
    EXPECT_TRUE(move.isScored());
    EXPECT_EQ(move.getScore(), 250);
    EXPECT_EQ(move.getScoreDepth(), 7);
    ASSERT_EQ(move.getScoreTree().size(), 1u);
    EXPECT_EQ(move.getScoreTree()[0].getTo(), "a2");
    EXPECT_FALSE(move.isCastlingShort());
    EXPECT_TRUE(move.isCastlingLong());
    EXPECT_TRUE(move.isStrikeMove());
    EXPECT_FALSE(move.checks());
    EXPECT_TRUE(move.mates());
    // The SAN text is no constructor argument; the optional stays empty until setSanDescription
    // fills it.
    EXPECT_FALSE(move.getSanDescription().has_value());

    // These flags are the exact opposite of the first move's, so between the two moves each flag
    // is seen both set and clear. A getter stuck on one value fails for one of them.
    const Move shortCastle("e1", "g1", Board::PIECE_KING, 0, false, -1, -1, {}, true, false, false, true,
                           false);
    EXPECT_TRUE(shortCastle.isCastlingShort());
    EXPECT_FALSE(shortCastle.isCastlingLong());
    EXPECT_FALSE(shortCastle.isStrikeMove());
    EXPECT_TRUE(shortCastle.checks());
    EXPECT_FALSE(shortCastle.mates());
    EXPECT_FALSE(shortCastle.isPromotion());
}

TEST(MoveRecord, settersAndCloneAreIndependent) {
    Move move("e2", "e4", Board::PIECE_PAWN, 0, false, -1, -1, {}, false, false, false, false, false);
    // The clone has to be taken before the setters run; taken later it would already hold the new
    // values and the checks on it would fail.
    Move clone = move.clone();
    move.setSanDescription("e4");
    move.setChecks(true);
    move.setMates(true);
    move.setScoreDepth(3);
    EXPECT_EQ(move.getSanDescription(), "e4");
    EXPECT_TRUE(move.checks());
    EXPECT_TRUE(move.mates());
    EXPECT_EQ(move.getScoreDepth(), 3);
    EXPECT_FALSE(clone.getSanDescription().has_value());
    EXPECT_FALSE(clone.checks());
    EXPECT_FALSE(clone.mates());
    EXPECT_EQ(clone.getScoreDepth(), -1);
}

} // namespace
