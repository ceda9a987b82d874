// The engine board: move order, make and take back, the attack test, the move record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/exceptions/IllegalArgumentException.h"
#include "zandrell/engines/EngineTestPositions.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardTools.h"

namespace {

using pelworth::tests::engines::readFen;
using pelworth::zandrell::engines::zandrell::board::ZandrellBoard;
using pelworth::zandrell::engines::zandrell::board::ZandrellMove;
using pelworth::zandrell::engines::zandrell::board::pieces::ZandrellPiece;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::BoardTools;

// A promotion is recognised by an ending piece that differs from the starting piece, and then the
// piece letter is appended: 81 to 91 turning 512 into 32 gives "a7a8Q". Without the letter the
// four promotions on one square would share a name and the lookups by text could not tell them
// apart.
std::string name(const ZandrellMove& m) {
    std::string text = BoardTools::fieldToCoord(m.from) + BoardTools::fieldToCoord(m.to);
    if (m.endingPiece != m.startingPiece) {
        text += BoardTools::getPieceDescriptionByPiceCode(m.endingPiece);
    }
    return text;
}

std::vector<std::string> names(const std::vector<ZandrellMove>& moves) {
    std::vector<std::string> out;
    for (const ZandrellMove& m : moves) {
        out.push_back(name(m));
    }
    return out;
}

// The result points into the given vector, so the vector has to outlive it and must not be
// reassigned or resized meanwhile. A move that is not in the list gives nullptr; the callers that
// dereference at once rely on the position offering the move.
const ZandrellMove* find(const std::vector<ZandrellMove>& moves, const std::string& text) {
    for (const ZandrellMove& m : moves) {
        if (name(m) == text) {
            return &m;
        }
    }
    return nullptr;
}

// Squares are walked in ascending index for both colours. White's knights on 22 and 27 therefore
// come before the pawns from 31 up, while Black's pawns from 81 up come before the knights on 92
// and 97. The colour is an argument, so both lists come from the same array without a move in
// between.
TEST(ZandrellBoardTest, StartPositionHoldsKingsMaterialAndTwentyMovesInOrder) {
    ZandrellBoard board{Board()};
    const ZandrellBoard::Array& a = board.getBoard();
    EXPECT_EQ(a[ZandrellBoard::IDX_ENPASSANT_FIELD], -1);
    EXPECT_EQ(a[ZandrellBoard::IDX_WHITE_KING], 25);
    EXPECT_EQ(a[ZandrellBoard::IDX_BLACK_KING], 95);
    // Kings add nothing to the material sums. With 100 for a pawn, 500 for a rook and 900 for a
    // queen, as the material test further down shows, the four minor pieces make up the remaining
    // 1200.
    EXPECT_EQ(a[ZandrellBoard::IDX_WHITE_MATERIAL], 3900);
    EXPECT_EQ(a[ZandrellBoard::IDX_BLACK_MATERIAL], 3900);
    const std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3",
                                               "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                                               "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    EXPECT_EQ(names(ZandrellBoard::generateMoveList(a, 4)), expected);
    const std::vector<std::string> black = {"a7a6", "a7a5", "b7b6", "b7b5", "c7c6", "c7c5", "d7d6",
                                            "d7d5", "e7e6", "e7e5", "f7f6", "f7f5", "g7g6", "g7g5",
                                            "h7h6", "h7h5", "b8c6", "b8a6", "g8h6", "g8f6"};
    EXPECT_EQ(names(ZandrellBoard::generateMoveList(a, 8)), black);
}

TEST(ZandrellBoardTest, PieceDirectionOrder) {
    // knight, bishop, rook, queen, king on an open board: the fixed order of each generator
    struct Case {
        const char* fen;
        int square;
        std::vector<std::string> moves;
    };
    // The offsets behind the lists are +9, -9, +11, -11 for the bishop and +1 before +10 for the
    // rook. The queen runs the bishop's rays first, then +1, -1, +10, -10. The king uses +1, -1,
    // +10, -10, +11, -11, -9, +9, so its diagonals come in another order than the bishop's. An own
    // piece ends a ray before its square, an enemy piece on it: a1 has no move with a white pawn
    // on b2 and one with a black pawn there.
    const std::vector<Case> cases = {
        {"k7/8/8/8/3N4/8/8/7K w - - 0 1",
         54,
         {"d4c6", "d4e6", "d4f5", "d4f3", "d4e2", "d4c2", "d4b3", "d4b5"}},
        {"k7/8/8/8/8/8/1P6/B6K w - - 0 1", 21, {}},
        {"k7/8/8/8/8/8/1p6/B6K w - - 0 1", 21, {"a1b2"}},
        {"k7/8/8/8/3B4/8/8/7K w - - 0 1",
         54,
         {"d4c5", "d4b6", "d4a7", "d4e3", "d4f2", "d4g1", "d4e5", "d4f6", "d4g7", "d4h8", "d4c3", "d4b2",
          "d4a1"}},
        {"7k/8/8/8/8/8/8/R1n4K w - - 0 1",
         21,
         {"a1b1", "a1c1", "a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1a7", "a1a8"}},
        {"8/7k/8/8/3Q4/8/7K/8 w - - 0 1", 54, {"d4c5", "d4b6", "d4a7", "d4e3", "d4f2", "d4g1", "d4e5",
                                               "d4f6", "d4g7", "d4h8", "d4c3", "d4b2", "d4a1", "d4e4",
                                               "d4f4", "d4g4", "d4h4", "d4c4", "d4b4", "d4a4", "d4d5",
                                               "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1"}},
        {"k7/8/8/8/4K3/8/8/8 w - - 0 1",
         55,
         {"e4f4", "e4d4", "e4e5", "e4e3", "e4f5", "e4d3", "e4f3", "e4d5"}},
    };
    for (const Case& c : cases) {
        const auto position = readFen(c.fen);
        std::vector<std::string> got;
        for (const ZandrellMove& m : ZandrellBoard::generateMoveList(position.engineArray(), 4)) {
            // Filtering by origin keeps the generator's order within one piece, and the vectors
            // are compared element by element. The perft tests require the search board to produce
            // the same order, so a reordering here has to be made in both generators.
            if (m.from == c.square) {
                got.push_back(name(m));
            }
        }
        EXPECT_EQ(got, c.moves) << c.fen;
    }
}

// The push to a8 comes before the capture on b8, and each of the two yields a full set of four
// moves.
TEST(ZandrellBoardTest, PromotionsComeAsKnightQueenRookBishop) {
    const auto position = readFen("1n5k/P7/8/8/8/8/8/7K w - - 0 1");
    std::vector<ZandrellMove> moves;
    for (const ZandrellMove& m : ZandrellBoard::generateMoveList(position.engineArray(), 4)) {
        if (m.from == 81) {
            moves.push_back(m);
        }
    }
    EXPECT_EQ(names(moves), (std::vector<std::string>{"a7a8N", "a7a8Q", "a7a8R", "a7a8B", "a7b8N", "a7b8Q",
                                                      "a7b8R", "a7b8B"}));
    // These are the codes of N, Q, R and B in generation order. They carry no colour, just as the
    // pawn's starting piece is plain 512, whereas the board entries add 4 or 8 for the owner.
    const std::vector<int> codes = {128, 32, 256, 64};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(moves[i].convertToMoveInput().getPromotion(), codes[i]);
        EXPECT_EQ(moves[i].startingPiece, 512);
    }
}

// The white pawn goes from 65 to 76 while its victim stands on 66, one rank below the target. The
// move therefore records the victim's square separately from its destination.
TEST(ZandrellBoardTest, EnPassantCaptureEmptiesTheVictimAndTakeBackRestoresIt) {
    auto position = readFen("4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1");
    ZandrellBoard::Array a = position.engineArray();
    ASSERT_EQ(a[ZandrellBoard::IDX_ENPASSANT_FIELD], 76);
    // This copy includes the king squares, the material sums and the en passant field, so the
    // final comparison proves that taking back restores those as well as the squares.
    const ZandrellBoard::Array before = a;
    auto moves = ZandrellBoard::generateMoveList(a, 4);
    ZandrellMove* ep = nullptr;
    for (ZandrellMove& m : moves) {
        if (m.enPassantMove) {
            ep = &m;
        }
    }
    ASSERT_NE(ep, nullptr);
    EXPECT_EQ(ep->to, 76);
    EXPECT_EQ(ep->enPassantOpponentTake, 66);
    ZandrellBoard::makeMove(a, *ep, 4);
    // The capture flag is read after the move has been played because makeMove sets it on the move
    // object. That is why the move is reached through a non-const pointer.
    EXPECT_TRUE(ep->hitmove);
    // An emptied square holds 1026. A piece that has made an ordinary move holds colour plus piece
    // plus 2050, here 4 + 512 + 2050 = 2566.
    EXPECT_EQ(a[66], 1026);
    EXPECT_EQ(a[76], 4 + 512 + 2050);
    EXPECT_EQ(a[ZandrellBoard::IDX_BLACK_MATERIAL], before[ZandrellBoard::IDX_BLACK_MATERIAL] - 100);
    EXPECT_EQ(a[ZandrellBoard::IDX_ENPASSANT_FIELD], -1);
    ZandrellBoard::takeBackMove(a, *ep);
    EXPECT_EQ(a, before);
}

TEST(ZandrellBoardTest, CastlingMovesKingAndRookAndClearsEnPassant) {
    struct Case {
        const char* fen;
        const char* move;
        int rookFrom, rookTo, king;
    };
    const std::vector<Case> cases = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 28, 26, 27},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", 21, 24, 23},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", 98, 96, 97},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 91, 94, 93},
    };
    for (const Case& c : cases) {
        auto position = readFen(c.fen);
        ZandrellBoard::Array a = position.engineArray();
        // The value is planted so that clearing it can be seen, and so that taking back has
        // something other than -1 to restore. No pawns stand on these boards, so it cannot add an
        // en passant capture to the list.
        a[ZandrellBoard::IDX_ENPASSANT_FIELD] = 45; // as if a double step had just been made
        const ZandrellBoard::Array before = a;
        const int owner = position.owner();
        auto moves = ZandrellBoard::generateMoveList(a, owner);
        ZandrellMove* castle = nullptr;
        for (ZandrellMove& m : moves) {
            if (name(m) == c.move) {
                castle = &m;
            }
        }
        ASSERT_NE(castle, nullptr) << c.move;
        EXPECT_NE(castle->castling, ZandrellMove::CASTLING_NO);
        // The rook's code is saved before the move because castling carries it over unchanged. The
        // king is treated differently: its new entry is the owner plus 16 plus 2050, the usual
        // form after a move.
        const int rookCode = a[c.rookFrom];
        ZandrellBoard::makeMove(a, *castle, owner);
        EXPECT_EQ(a[ZandrellBoard::IDX_ENPASSANT_FIELD], -1) << c.move;
        EXPECT_EQ(a[owner == 4 ? ZandrellBoard::IDX_WHITE_KING : ZandrellBoard::IDX_BLACK_KING], c.king);
        EXPECT_EQ(a[c.king], owner + 2066);
        EXPECT_EQ(a[c.rookTo], rookCode) << "the rook keeps its code";
        EXPECT_EQ(a[c.rookFrom], 1026);
        EXPECT_FALSE(castle->hitmove);
        ZandrellBoard::takeBackMove(a, *castle);
        EXPECT_EQ(a, before) << c.move;
    }
}

// Castling is judged while the list is generated, although generateMoveList otherwise also returns
// moves that leave the king in check. No ordinary king move from e1 reaches g1 or c1, so finding
// those names proves that castling was offered. An attack on b1 is harmless since the king does
// not cross it, but a piece there blocks the rook.
TEST(ZandrellBoardTest, CastlingNeedsSafeSquaresOnItsOwnSide) {
    struct Case {
        const char* fen;
        bool shortCastle, longCastle;
    };
    const std::vector<Case> cases = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},   // d1 attacked
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},   // b1 attacked does not matter
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},   // f1 attacked
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false}, // in check
        {"4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true},   // g1 occupied
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", false, true},     // h1 rook marked moved
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},   // b1 occupied
    };
    for (const Case& c : cases) {
        const auto moves = ZandrellBoard::generateMoveList(readFen(c.fen).engineArray(), 4);
        EXPECT_EQ(find(moves, "e1g1") != nullptr, c.shortCastle) << c.fen;
        EXPECT_EQ(find(moves, "e1c1") != nullptr, c.longCastle) << c.fen;
    }
}

TEST(ZandrellBoardTest, DoubleStepLeavesEnPassantSquareForOneMove) {
    ZandrellBoard::Array a = ZandrellBoard(Board()).getBoard();
    auto white = ZandrellBoard::generateMoveList(a, 4);
    // The move is copied out of the list because makeMove needs an object it can write to, and
    // because the list itself is reassigned later in this test.
    ZandrellMove e4 = *find(white, "e2e4");
    ZandrellBoard::makeMove(a, e4, 4);
    // The field names the square that was jumped over: 35 to 55 leaves 45, which is e3. The
    // knight's reply then resets it to -1, so the chance to capture lasts for one move.
    EXPECT_EQ(a[ZandrellBoard::IDX_ENPASSANT_FIELD], 45);
    EXPECT_EQ(a[55], 4 + 512 + 2050);
    auto black = ZandrellBoard::generateMoveList(a, 8);
    ZandrellMove nf6 = *find(black, "g8f6");
    ZandrellBoard::makeMove(a, nf6, 8);
    EXPECT_EQ(a[ZandrellBoard::IDX_ENPASSANT_FIELD], -1);
    // a pawn that has moved has no double step any more
    white = ZandrellBoard::generateMoveList(a, 4);
    EXPECT_EQ(find(white, "e4e6"), nullptr);
    EXPECT_NE(find(white, "e4e5"), nullptr);
}

TEST(ZandrellBoardTest, MakeThenTakeBackRestoresAllEntriesForEveryKindOfMove) {
    struct Case {
        const char* fen;
        const char* move;
        bool capture;
    };
    // The cases differ in what has to be undone: a plain step, a capture, a promotion with and
    // without a capture, a victim beside the target square, a rook moved along with the king, the
    // en passant field after a double step, and the stored king square.
    const std::vector<Case> cases = {
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3", false},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", true},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8Q", false},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8N", true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", false},
        {"4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1d2", true},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1f2", false},
    };
    for (const Case& c : cases) {
        auto position = readFen(c.fen);
        ZandrellBoard::Array a = position.engineArray();
        const ZandrellBoard::Array before = a;
        auto moves = ZandrellBoard::generateMoveList(a, 4);
        ZandrellMove* m = nullptr;
        for (ZandrellMove& candidate : moves) {
            if (name(candidate) == c.move) {
                m = &candidate;
            }
        }
        ASSERT_NE(m, nullptr) << c.move;
        ZandrellBoard::makeMove(a, *m, 4);
        EXPECT_EQ(m->hitmove, c.capture) << c.move;
        // Without this check a makeMove that did nothing would pass the comparison after taking
        // back.
        EXPECT_NE(a, before);
        ZandrellBoard::takeBackMove(a, *m);
        EXPECT_EQ(a, before) << c.move;
    }
}

TEST(ZandrellBoardTest, MaterialFollowsCapturesAndPromotions) {
    auto position = readFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    ZandrellBoard::Array a = position.engineArray();
    EXPECT_EQ(a[ZandrellBoard::IDX_WHITE_MATERIAL], 100);
    EXPECT_EQ(a[ZandrellBoard::IDX_BLACK_MATERIAL], 500);
    auto moves = ZandrellBoard::generateMoveList(a, 4);
    ZandrellMove m = *find(moves, "a7b8Q");
    ZandrellBoard::makeMove(a, m, 4);
    // The pawn's 100 goes and the queen's 900 comes, so White has 900; Black loses the rook's 500
    // and is left with 0. The promoted piece is stored on 92 with the queen's code 32 in place of
    // 512.
    EXPECT_EQ(a[ZandrellBoard::IDX_WHITE_MATERIAL], 900);
    EXPECT_EQ(a[ZandrellBoard::IDX_BLACK_MATERIAL], 0);
    EXPECT_EQ(a[92], 4 + 32 + 2050);
}

// The owner is the side being attacked, so 4 looks for black attackers and 8 for white ones. Pawns
// attack by their own colour's direction: a black pawn on 34 reaches 25 by -9, a white one on 84
// reaches 95 by +11. An adjacent king counts as an attacker, which is what keeps the kings apart
// in the legal move list.
TEST(ZandrellBoardTest, KingAttackTest) {
    struct Case {
        const char* fen;
        int square;
        int owner;
        bool attacked;
    };
    const std::vector<Case> cases = {
        {"4q2k/8/8/8/8/8/8/4K3 w - - 0 1", 25, 4, true},    // queen down the open file
        {"4q2k/8/8/8/4P3/8/8/4K3 w - - 0 1", 25, 4, false}, // own piece between
        {"4q2k/8/8/8/4p3/8/8/4K3 w - - 0 1", 25, 4, false}, // enemy pawn between
        {"7k/8/8/8/8/8/8/r3K3 w - - 0 1", 25, 4, true},     // rook along the rank
        {"7k/8/8/8/8/8/8/b3K3 w - - 0 1", 25, 4, false},    // bishop does not move straight
        {"7k/8/8/b7/8/8/8/4K3 w - - 0 1", 25, 4, true},     // bishop on the diagonal
        {"7k/8/8/8/8/8/3n4/4K3 w - - 0 1", 25, 4, false},   // knight one step away
        {"7k/8/8/8/8/3n4/8/4K3 w - - 0 1", 25, 4, true},    // knight jump
        {"7k/8/8/8/8/8/3p4/4K3 w - - 0 1", 25, 4, true},    // black pawn takes towards e1
        {"7k/8/8/8/8/8/8/3pK3 w - - 0 1", 25, 4, false},    // not sideways
        {"7k/8/8/8/8/8/8/2k1K3 w - - 0 1", 25, 4, false},   // a king two steps away
        {"7k/8/8/8/8/8/8/3kK3 w - - 0 1", 25, 4, true},     // a king one step away
        {"4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", 95, 8, true},   // white pawn takes towards e8
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 20, 4, false},    // off the board
    };
    for (const Case& c : cases) {
        const auto a = readFen(c.fen).engineArray();
        EXPECT_EQ(ZandrellPiece::isKingAttacked(a, c.square, c.owner), c.attacked) << c.fen;
    }
}

TEST(ZandrellBoardTest, DirectionCounts) {
    const auto a = readFen("4k3/8/8/8/1p1R2P1/8/8/4K3 w - - 0 1").engineArray();
    // checkDirection counts the squares a slider may enter along one offset. A capture is included
    // in the count and an own piece is not, so both sides of the rook give 2 although the blockers
    // stand at different distances.
    EXPECT_EQ(ZandrellPiece::checkDirection(a, 54, 4, 1), 2);   // e4, f4, then own pawn g4
    EXPECT_EQ(ZandrellPiece::checkDirection(a, 54, 4, -1), 2);  // c4, capture b4
    EXPECT_EQ(ZandrellPiece::checkDirection(a, 54, 4, 10), 4);  // to d8
    EXPECT_EQ(ZandrellPiece::checkDirection(a, 54, 4, -10), 3); // to d1
    EXPECT_EQ(ZandrellPiece::checkEnemiesInDirection(a, 54, 8, -1), 2);
    // This result is not a distance: the ray from d4 towards h4 has four squares and the white
    // pawn stands on the third. Callers must not read the return value as a number of steps in
    // such a case.
    EXPECT_EQ(ZandrellPiece::checkEnemiesInDirection(a, 54, 8, 1), 8);
    EXPECT_EQ(ZandrellPiece::checkEnemiesInDirection(a, 54, 8, 10), 4);
}

TEST(ZandrellBoardTest, LegalMovesLeaveOutMovesIntoCheck) {
    // the pinned rook may only move along the pin; the king may not step next to the other king
    const auto position = readFen("4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1");
    ZandrellBoard::Array a = position.engineArray();
    const ZandrellBoard::Array before = a;
    const auto legal = names(ZandrellBoard::generateLegalMovesList(a, 4));
    // The call has to hand the board back exactly as it found it. The plain perft depends on that,
    // since it goes on to play the listed moves on the same array.
    EXPECT_EQ(a, before);
    EXPECT_EQ(legal, (std::vector<std::string>{"e1f1", "e1d1", "e1f2", "e1d2", "e2e3", "e2e4", "e2e5", "e2e6",
                                               "e2e7", "e2e8"}));
}

TEST(ZandrellMoveTest, ConvertsToScoredAndUnscoredMoveInput) {
    // Starting and ending piece are equal, so the promotion comes out as 0. The last argument is
    // the jumped square e3 of this double step.
    ZandrellMove m(35, 55, 512, 512, 45);
    m.score = 42;
    m.scoreDepth = 3;
    const auto scored = m.convertToMoveInput();
    EXPECT_EQ(scored.getFrom(), "e2");
    EXPECT_EQ(scored.getTo(), "e4");
    EXPECT_EQ(scored.getPromotion(), 0);
    EXPECT_TRUE(scored.isScored());
    EXPECT_EQ(scored.getScore(), 42);
    EXPECT_EQ(scored.getScoreDepth(), 3);
    EXPECT_TRUE(scored.getScoreTree().empty());
    // The short conversion drops the score even though the move has one, and reports -1 for both
    // score and depth.
    const auto plain = ZandrellMove::smallConv(m);
    EXPECT_FALSE(plain.isScored());
    EXPECT_EQ(plain.getScore(), -1);
    EXPECT_EQ(plain.getScoreDepth(), -1);

    ZandrellMove withTree(81, 91, 512, 32);
    // The move in the tree comes out as a move input of its own, without a score, while the outer
    // move keeps its promotion code 32.
    withTree.scoredMoveTree.emplace_back(95, 94, 16);
    const auto converted = withTree.convertToMoveInput();
    EXPECT_EQ(converted.getPromotion(), 32);
    ASSERT_EQ(converted.getScoreTree().size(), 1u);
    EXPECT_EQ(converted.getScoreTree()[0].getFrom(), "e8");
    EXPECT_FALSE(converted.getScoreTree()[0].isScored());
}

// Square 20 is on the first rank but left of the a file, and 101 is on the a file but above the
// eighth rank; each gives its own message. The texts are compared exactly, spelling included, so
// they cannot be reworded without changing this test.
TEST(ZandrellMoveTest, OffBoardSquaresAreRejected) {
    using pelworth::lib::exceptions::IllegalArgumentException;
    try {
        ZandrellMove(20, 35, 16).convertToMoveInput();
        FAIL();
    } catch (const IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(), std::optional<std::string>("Unknown row!"));
    }
    try {
        ZandrellMove(35, 101, 16).convertToMoveInput();
        FAIL();
    } catch (const IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(), std::optional<std::string>("Unknown collumn!"));
    }
}

// A result of -1 puts the higher score first, so an ascending sort by this comparison lists the
// best move at the front. Comparing with a null pointer is allowed and gives 1.
TEST(ZandrellMoveTest, CompareToOrdersByDescendingScore) {
    ZandrellMove a(35, 45, 512), b(36, 46, 512);
    a.score = 10;
    b.score = 5;
    EXPECT_EQ(a.compareTo(b), -1);
    EXPECT_EQ(b.compareTo(a), 1);
    EXPECT_EQ(a.compareTo(a), 0);
    EXPECT_EQ(a.compareTo(nullptr), 1);
}

} // namespace
