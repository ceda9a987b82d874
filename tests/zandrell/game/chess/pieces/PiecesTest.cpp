// The per-piece generators: pseudo-legal moves (the own king's safety is not looked at), the ray
// walk and the attack test, and which owner codes they refuse.

#include <gtest/gtest.h>

#include <string>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/TestPositions.h"
#include "zandrell/game/chess/pieces/Bishop.h"
#include "zandrell/game/chess/pieces/King.h"
#include "zandrell/game/chess/pieces/Knight.h"
#include "zandrell/game/chess/pieces/Pawn.h"
#include "zandrell/game/chess/pieces/Queen.h"
#include "zandrell/game/chess/pieces/Rook.h"

namespace {

using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::BoardException;
using pelworth::zandrell::game::chess::ChessPiece;
using pelworth::zandrell::game::chess::pieces::Bishop;
using pelworth::zandrell::game::chess::pieces::King;
using pelworth::zandrell::game::chess::pieces::Knight;
using pelworth::zandrell::game::chess::pieces::Pawn;
using pelworth::zandrell::game::chess::pieces::Queen;
using pelworth::zandrell::game::chess::pieces::Rook;
using pelworth::zandrell::testing::moveTexts;
using pelworth::zandrell::testing::positionFromFen;
using pelworth::zandrell::testing::words;

// Calls the generators of the single pieces directly, with a square number and an owner code, and
// compares their lists, ray lengths and attack answers with fixed values. Squares are numbered 10
// * (rank + 1) + file with a = 1, so e1 is 25, d4 is 54 and h8 is 98; a step toward h adds 1 and a
// step up the board adds 10. Square and owner are passed separately from the board, and several
// tests use that to ask about squares and sides the placement does not suggest.
constexpr int32_t W = Board::OWNER_WHITE;
constexpr int32_t B = Board::OWNER_BLACK;

TEST(PieceGenerators, pseudoLegalListsInDirectionOrder) {
    // The generators ignore pins and checks altogether.
    const Board board = positionFromFen("4r2k/8/8/8/3N4/8/4B3/4K3 w - -").board;
    // The bishop's directions run +9, -9, +11, -11: from 35 that is d3 (44), f1 (26), f3 (46) and
    // d1 (24), each followed to the edge or to a piece.
    EXPECT_EQ(moveTexts(Bishop::getMoveList(board, 35, W)),
              words("e2d3 e2c4 e2b5 e2a6 e2f1 e2f3 e2g4 e2h5 e2d1")); // pinned, still listed
    // Seven of eight jumps: e2 is missing because the own bishop stands there.
    EXPECT_EQ(moveTexts(Knight::getMoveList(board, 54, W)), words("d4c6 d4e6 d4f5 d4f3 d4c2 d4b3 d4b5"));
    EXPECT_EQ(moveTexts(King::getMoveList(board, 25, W)), words("e1f1 e1d1 e1f2 e1d2"));
    EXPECT_EQ(moveTexts(Rook::getMoveList(board, 95, B)),
              words("e8f8 e8g8 e8d8 e8c8 e8b8 e8a8 e8e7 e8e6 e8e5 e8e4 e8e3 e8e2"));
    // h8 holds the king, yet the queen generator lists queen moves from it: the piece on the start
    // square is not looked at, only the square and owner passed in. The rays stop on d4, where a
    // knight can be taken, and before the own rook on e8.
    EXPECT_EQ(moveTexts(Queen::getMoveList(board, 98, B)),
              words("h8g7 h8f6 h8e5 h8d4 h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 h8h1"));
    // King steps into attacked squares are listed too.
    EXPECT_EQ(moveTexts(King::getMoveList(board, 98, B)), words("h8g8 h8h7 h8g7"));
}

TEST(PieceGenerators, pawnStepsCapturesAndEnPassant) {
    struct Case {
        const char* name;
        const char* fen;
        int square;
        int32_t owner;
        const char* moves;
    };
    // White's captures are tried at +11, then +9, and Black's at the same offsets negated. That is
    // why White takes toward h first and Black toward a: from d4 (54) Black reaches c3 (43) before
    // e3 (45). An en passant capture takes the place of the ordinary one in its direction. Each
    // promoting move appears four times, as knight, queen, rook and bishop.
    const Case cases[] = {
        {"homePawn", "4k3/8/8/8/8/8/4P3/4K3 w - -", 35, W, "e2e3 e2e4"},
        {"blockedDoubleStep", "4k3/8/8/8/4n3/8/4P3/4K3 w - -", 35, W, "e2e3"},
        {"blockedPush", "4k3/8/8/8/8/4n3/4P3/4K3 w - -", 35, W, ""},
        {"movedPawn", "4k3/8/8/8/4P3/8/8/4K3 w - -", 55, W, "e4e5"},
        {"capturesTowardHFirst", "4k3/8/8/3r1r2/4P3/8/8/4K3 w - -", 55, W, "e4e5 e4f5 e4d5"},
        {"ownPiecesAreNoCaptures", "4k3/8/8/3R1R2/4P3/8/8/4K3 w - -", 55, W, "e4e5"},
        {"blackCapturesTowardAFirst", "4k3/8/8/8/3p4/2N1N3/8/4K3 b - -", 54, B, "d4d3 d4c3 d4e3"},
        {"blackHomePawn", "4k3/3p4/8/8/8/8/8/4K3 b - -", 84, B, "d7d6 d7d5"},
        {"enPassantTowardH", "4k3/8/8/4Pp2/8/8/8/4K3 w - f6", 65, W, "e5e6 e5f6"},
        {"enPassantTowardA", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", 65, W, "e5e6 e5d6"},
        {"promotionPushAndCapture", "3rk3/2P5/8/8/8/8/8/4K3 w - -", 83, W,
         "c7c8n c7c8q c7c8r c7c8b c7d8n c7d8q c7d8r c7d8b"},
        {"blackPromotion", "4k3/8/8/8/8/8/p7/1N2K3 b - -", 31, B,
         "a2a1n a2a1q a2a1r a2a1b a2b1n a2b1q a2b1r a2b1b"},
    };
    for (const Case& c : cases) {
        const Board board = positionFromFen(c.fen).board;
        EXPECT_EQ(moveTexts(Pawn::getMoveList(board, c.square, c.owner)), words(c.moves)) << c.name;
    }
    // A pawn without MOVED double-steps from any rank: only the flag decides.
    Board board("4k3/8/8/8/8/8/8/4K3");
    // Placed by hand because a pawn read from a FEN away from its home rank counts as moved, as
    // the movedPawn row shows.
    board.placePiece("c4", W, Board::PIECE_PAWN);
    EXPECT_EQ(moveTexts(Pawn::getMoveList(board, 53, W)), words("c4c5 c4c6"));
    board.placePiece("c6", B, Board::PIECE_PAWN); // the far square taken
    EXPECT_EQ(moveTexts(Pawn::getMoveList(board, 53, W)), words("c4c5"));
}

TEST(PieceGenerators, rayWalkCountsUpToAndIncludingACapture) {
    const Board board = positionFromFen("4k3/8/8/1p6/8/3B4/4P3/4K3 w - -").board;
    // 10 * (3 + 1) + 4 for the fourth file.
    const int d3 = 44;
    EXPECT_EQ(ChessPiece::checkDirection(board, d3, W, 9), 2);   // c4, b5 (capture)
    EXPECT_EQ(ChessPiece::checkDirection(board, d3, W, 11), 4);  // e4 f5 g6 h7
    EXPECT_EQ(ChessPiece::checkDirection(board, d3, W, -9), 0);  // e2 own pawn
    EXPECT_EQ(ChessPiece::checkDirection(board, d3, W, -11), 2); // c2 b1
    EXPECT_EQ(ChessPiece::checkDirection(board, d3, W, 10), 5);  // d4 ... d8
    // The owner argument decides what blocks and what can be taken, not the white bishop on d3: c4
    // is counted, and b5 now ends the ray without being counted.
    EXPECT_EQ(ChessPiece::checkDirection(board, d3, B, 9), 1);   // as Black: b5 is its own
    EXPECT_THROW(ChessPiece::checkDirection(board, d3, 0, 9), BoardException);
}

TEST(PieceGenerators, attackTestCoversEveryKindOfAttacker) {
    struct Case {
        const char* name;
        const char* placement;
        int square;
        bool attacked;
    };
    // White is the owner under test on e4 (55).
    const Case cases[] = {
        {"nothing", "4k3/8/8/8/4K3/8/8/8", 55, false},
        {"knight", "4k3/8/5n2/8/4K3/8/8/8", 55, true},
        {"bishopFar", "b3k3/8/8/8/4K3/8/8/8", 55, true},
        {"bishopBlocked", "b3k3/8/2P5/8/4K3/8/8/8", 55, false},
        {"queenDiagonal", "4k3/8/8/8/4K3/8/8/1q6", 55, true},
        {"rookOnFile", "4r2k/8/8/8/4K3/8/8/8", 55, true},
        {"rookBehindOwnPiece", "4r2k/8/8/4N3/4K3/8/8/8", 55, false},
        {"queenOnRank", "7k/8/8/8/4K2q/8/8/8", 55, true},
        {"rookOnDiagonalDoesNotAttack", "7k/8/8/7r/4K3/8/8/8", 55, false},
        {"bishopOnLineDoesNotAttack", "7k/8/8/8/4K2b/8/8/8", 55, false},
        {"blackPawnAbove", "7k/8/8/3p4/4K3/8/8/8", 55, true},
        {"blackPawnBelowDoesNotAttack", "7k/8/8/8/4K3/3p4/8/8", 55, false},
        {"whitePawnAboveIsOwn", "7k/8/8/3P4/4K3/8/8/8", 55, false},
        {"adjacentKing", "8/8/8/4k3/4K3/8/8/8", 55, true},
        {"kingTwoAway", "8/8/4k3/8/4K3/8/8/8", 55, false},
        {"emptySquareAttacked", "4r2k/8/8/8/8/8/8/K7", 55, true},
    };
    // These boards come from a placement alone. The square need not hold a king: the last row asks
    // about an empty e4 and still gets true from the rook on e8.
    for (const Case& c : cases) {
        const Board board(c.placement);
        EXPECT_EQ(ChessPiece::isKingAttacked(board, c.square, W), c.attacked) << c.name;
    }
    // For Black the pawn direction turns: a white pawn below-left attacks.
    EXPECT_TRUE(ChessPiece::isKingAttacked(Board("8/8/8/4k3/3P4/8/8/4K3"), 65, B));
    // White pawns attack up the board, so the one on d6 does not reach back down to e5.
    EXPECT_FALSE(ChessPiece::isKingAttacked(Board("8/8/3P4/4k3/8/8/8/4K3"), 65, B));
    // En passant plays no part.
    const auto ep = positionFromFen("8/8/8/3pP3/8/8/8/4K2k w - d6");
    // Square 64 is d5, the black pawn that e5 could take en passant. The capturing pawn would land
    // on d6, so d5 itself does not count as attacked.
    EXPECT_FALSE(ChessPiece::isKingAttacked(ep.board, 64, B));
}

TEST(PieceGenerators, unknownOwnersFailWhereTheyAreFirstNeeded) {
    const Board empty("8/8/8/8/8/8/8/8");
    // Steps test the owner only on an occupied target.
    EXPECT_EQ(Knight::getMoveList(empty, 54, 0).size(), 8u);
    // From b1 (22) one jump goes to d2 (34), where a pawn stands, so the owner has to be compared
    // and the unknown code comes to light. On the empty board above, all eight targets are free
    // and the code goes unnoticed.
    EXPECT_THROW(Knight::getMoveList(Board(), 22, 0), BoardException);
    // Rays, pawn captures and the attack test fail at once.
    EXPECT_THROW(Rook::getMoveList(empty, 54, 0), BoardException);
    // Codes other than zero are refused as well, here 3 and below 12.
    EXPECT_THROW(Bishop::getMoveList(empty, 54, 3), BoardException);
    EXPECT_THROW(Queen::getMoveList(empty, 54, 12), BoardException);
    EXPECT_THROW(Pawn::getMoveList(empty, 54, 0), BoardException);
    EXPECT_THROW(ChessPiece::isKingAttacked(empty, 54, 0), BoardException);
}

} // namespace
