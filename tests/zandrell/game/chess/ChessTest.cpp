// The rules queries: legal move lists in their fixed order, check, mate and stalemate, and the
// errors for boards the rules cannot judge.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/board/ChessTypes.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/chess/ChessException.h"
#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/TestPositions.h"

namespace {

using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::BoardException;
using pelworth::zandrell::game::board::COLOR_BLACK;
using pelworth::zandrell::game::board::COLOR_WHITE;
using pelworth::zandrell::game::chess::Chess;
using pelworth::zandrell::game::chess::ChessException;
using pelworth::zandrell::game::chess::ChessPiece;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::testing::moveTexts;
using pelworth::zandrell::testing::positionFromFen;
using pelworth::zandrell::testing::words;

// One row of the order test. The name appears only in the failure message, the FEN also fixes the
// side whose moves are listed, and the expected text is split at blanks into single moves.
struct OrderCase {
    const char* name;
    const char* fen;
    const char* expected; // the legal moves in list order
};

// Whole legal move lists: from-square a1..h8, then each piece's own direction order.
const OrderCase ORDER_CASES[] = {
    {"startWhite", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
     "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4"},
    {"startBlack", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -",
     "a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5 b8c6 b8a6 g8h6 g8f6"},
    {"promotionPushThenCaptureTowardHThenA", "3r1n1k/4P3/8/8/8/8/8/K7 w - -",
     "a1b1 a1a2 a1b2 e7e8n e7e8q e7e8r e7e8b e7f8n e7f8q e7f8r e7f8b e7d8n e7d8q e7d8r e7d8b"},
    {"blackPromotionPushThenCapture", "k7/8/8/8/8/8/3p4/K3R3 b - -",
     "d2d1n d2d1q d2d1r d2d1b d2e1n d2e1q d2e1r d2e1b a8b8 a8a7 a8b7"},
    {"castlingEndsTheKingList", "4k3/8/8/8/8/8/8/R3K2R w KQ -",
     "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 "
     "e1f1 e1d1 e1e2 e1f2 e1d2 e1c1 e1g1 "
     "h1g1 h1f1 h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 h1h8"},
    {"blackCastlingBothWays", "r3k2r/8/8/8/8/8/8/4K3 b kq -",
     "a8b8 a8c8 a8d8 a8a7 a8a6 a8a5 a8a4 a8a3 a8a2 a8a1 "
     "e8f8 e8d8 e8e7 e8d7 e8f7 e8c8 e8g8 "
     "h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 h8h1"},
    {"pushCaptureThenEnPassantTowardA", "4k3/8/5n2/3pP3/8/8/8/4K3 w - d6",
     "e1f1 e1d1 e1e2 e1f2 e1d2 e5e6 e5f6 e5d6"},
    {"blackEnPassantTowardH", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", "d4d3 d4e3 e8f8 e8d8 e8e7 e8d7 e8f7"},
    {"knightJumpOrder", "4k3/8/8/8/3N4/8/8/4K3 w - -",
     "e1f1 e1d1 e1e2 e1f2 e1d2 d4c6 d4e6 d4f5 d4f3 d4e2 d4c2 d4b3 d4b5"},
    {"queenBishopRaysBeforeRookRays", "4k3/8/8/8/8/8/8/Q3K3 w - -",
     "a1b2 a1c3 a1d4 a1e5 a1f6 a1g7 a1h8 a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 "
     "e1f1 e1d1 e1e2 e1f2 e1d2"},
    {"bishopStopsAtOwnPieceAndTakesTheFirstEnemy", "4k3/8/8/2p1P3/3B4/8/8/4K3 w - -",
     "e1f1 e1d1 e1e2 e1f2 e1d2 d4c5 d4e3 d4f2 d4g1 d4c3 d4b2 d4a1 e5e6"},
    {"rookOrder", "4k3/8/8/8/8/8/1R6/4K3 w - -",
     "e1f1 e1d1 e1e2 e1f2 e1d2 b2c2 b2d2 b2e2 b2f2 b2g2 b2h2 b2a2 b2b3 b2b4 b2b5 b2b6 b2b7 b2b8 b2b1"},
    {"pinnedPiecesAndKingStepsIntoCheckAreDropped", "4r2k/8/8/8/8/1n6/4B3/4K3 w - -", "e1f1 e1d1 e1f2"},
};

TEST(ChessMoveOrder, legalMovesComeInTheFixedOrder) {
    for (const OrderCase& c : ORDER_CASES) {
        const auto position = positionFromFen(c.fen);
        // Comparing vectors makes the order count as well as the contents. In the pinned row the
        // rook on e8 holds the bishop on e2 in place and the knight on b3 covers d2, so the king's
        // usual order f1, d1, e2, f2, d2 shrinks to f1, d1, f2 without being rearranged.
        EXPECT_EQ(moveTexts(Chess::getLegalMoves(position.board, position.color)), words(c.expected))
            << c.name;
    }
}

// The castling moves found in the white king's list, in list order.
std::string castlingsOf(const Board& board) {
    std::string found;
    // Works only with the white king on e1: a king step from there cannot reach c1 or g1, so such
    // a target must be castling. Another piece on e1 would have its ordinary moves to those
    // squares counted too.
    for (const MoveInput& move : Chess::getLegalMoves(board, COLOR_WHITE, "e1")) {
        if (move.getTo() == "c1" || move.getTo() == "g1") {
            // The blank goes in front of the second entry only, so two castlings read "e1c1 e1g1"
            // with nothing trailing, which is what the expected texts compare against.
            found += (found.empty() ? "" : " ") + move.getFrom() + move.getTo();
        }
    }
    return found;
}

TEST(ChessCastling, attackedAndBlockedSquaresDecide) {
    struct Case {
        const char* name;
        const char* fen;
        const char* castlings;
    };
    // The king may not start on, cross or land on an attacked square. With a rook on b8 only b1 is
    // hit, which the king never touches, so long castling stays. The same rook on c8 or d8 hits
    // its landing or crossing square and leaves e1g1 alone. A piece standing on b1 still blocks,
    // since the rook has to pass it. The pawn on c2 attacks b1 and d1, and only d1 matters.
    const Case cases[] = {
        {"bothFree", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1c1 e1g1"},
        {"attackedB1StillAllowsLong", "1r2k3/8/8/8/8/8/8/R3K2R w KQ -", "e1c1 e1g1"},
        {"attackedC1", "2r1k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"},
        {"attackedD1", "3rk3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"},
        {"kingInCheck", "k3r3/8/8/8/8/8/8/R3K2R w KQ -", ""},
        {"attackedF1", "k4r2/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"},
        {"attackedG1", "k5r1/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"},
        {"attackedRookSquaresDoNotMatter", "k7/8/8/8/8/8/8/R3K2R w KQ -", "e1c1 e1g1"},
        {"knightOnB1Blocks", "4k3/8/8/8/8/8/8/RN2K2R w KQ -", "e1g1"},
        {"bishopOnF1Blocks", "4k3/8/8/8/8/8/8/R3KB1R w KQ -", "e1c1"},
        {"noRights", "4k3/8/8/8/8/8/8/R3K2R w - -", ""},
        {"queenSideRightOnly", "4k3/8/8/8/8/8/8/R3K2R w Q -", "e1c1"},
        {"kingSideRightOnly", "4k3/8/8/8/8/8/8/R3K2R w K -", "e1g1"},
        {"pawnAttackOnD1", "4k3/8/8/8/8/8/2p5/R3K2R w KQ -", "e1g1"},
        {"knightAttackOnG1", "4k3/8/8/8/8/7n/8/R3K2R w KQ -", "e1c1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(castlingsOf(positionFromFen(c.fen).board), c.castlings) << c.name;
    }
}

TEST(ChessCastling, aRookOrKingThatMovedAndCameBackMayNotCastle) {
    Board rookBack = positionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ -").board;
    // Both moves are White's, applied with no black reply between them. Afterwards the pieces
    // stand as at the start, so the lost right can only come from what the board remembers, not
    // from the placement. The a1 rook never moved, so e1c1 remains.
    rookBack.applyMove(MoveInput("h1", "h2"));
    rookBack.applyMove(MoveInput("h2", "h1"));
    EXPECT_EQ(castlingsOf(rookBack), "e1c1");

    Board kingBack = positionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ -").board;
    // A king move costs both rights at once, even though neither rook has left its corner.
    kingBack.applyMove(MoveInput("e1", "e2"));
    kingBack.applyMove(MoveInput("e2", "e1"));
    EXPECT_EQ(castlingsOf(kingBack), "");
}

TEST(ChessCastling, castlingMovesTheRookOnApply) {
    const auto position = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    Board board = position.board;
    // Only the king's squares are given, and the board has to bring the rook along itself: a1 to
    // d1 here, and h8 to f8 for Black's e8g8 below.
    board.applyMove(MoveInput("e1", "c1"));
    EXPECT_EQ(board.getFENPosition(), "r3k2r/8/8/8/8/8/8/2KR3R");
    board.applyMove(MoveInput("e8", "g8"));
    EXPECT_EQ(board.getFENPosition(), "r4rk1/8/8/8/8/8/8/2KR3R");
    // Each castling uses up both rights of its side, so after one by White and one by Black none
    // of the four is left.
    EXPECT_EQ(board.getFENCastling(), "-");
}

TEST(ChessGameEnd, checkMateAndStalemateAreRecognised) {
    struct Case {
        const char* name;
        const char* fen;
        bool check;
        bool mate;
        bool staleMate;
    };
    // Mate and stalemate both mean no legal move, and check tells them apart, so no row sets both.
    // The last three king-and-b-file rows show the edge: a pawn on b2 guarded by its king gives
    // check but leaves b1 free, while a queen on b2 covers b1 as well and mates. In the pinned
    // bishop row the h8 rook ties the bishop to the h-file and the g8 rook covers g1 and g2, which
    // leaves White nothing to play.
    const Case cases[] = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", false, false, false},
        {"foolsMate", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", true, true, false},
        {"rookCheckWithEscape", "4k3/8/8/8/8/8/8/4R2K b - -", true, false, false},
        {"backRankMate", "R5k1/5ppp/8/8/8/8/8/6K1 b - -", true, true, false},
        {"smotheredMate", "6rk/5Npp/8/8/8/8/8/6K1 b - -", true, true, false},
        {"queenNearButNoCheck", "6rk/5Qpp/8/8/8/8/8/6K1 b - -", false, false, false},
        {"queenStalemate", "7k/5Q2/6K1/8/8/8/8/8 b - -", false, false, true},
        {"rookStalemateInTheCorner", "k7/1R6/1K6/8/8/8/8/8 b - -", false, false, true},
        {"stalemateWithAPinnedBishop", "k5rr/8/8/8/8/8/7B/7K w - -", false, false, true},
        {"pawnAndKingStalemate", "8/8/8/8/8/1k6/p7/K7 w - -", false, false, true},
        {"pawnCheckWithEscape", "8/8/8/8/8/8/1p6/K1k5 w - -", true, false, false},
        {"pawnCheckDefendedByKing", "8/8/8/8/8/1k6/1p6/K7 w - -", true, false, false},
        {"queenMateProtectedByKing", "8/8/8/8/8/1k6/1q6/K7 w - -", true, true, false},
        {"checkByDoubleSteppedPawn", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3", true, false, false},
    };
    for (const Case& c : cases) {
        const auto position = positionFromFen(c.fen);
        EXPECT_EQ(Chess::isInCheck(position.board, position.color), c.check) << c.name;
        EXPECT_EQ(Chess::isMate(position.board, position.color), c.mate) << c.name;
        EXPECT_EQ(Chess::isStaleMate(position.board, position.color), c.staleMate) << c.name;
        // Every board in the table keeps at least a pawn, a rook or a queen, so none may be
        // reported as a draw for lack of material.
        EXPECT_FALSE(Chess::isMaterialRemis(position.board)) << c.name;
    }
}

TEST(ChessLegalMoves, movesOfOneSquareIgnoreLetterCase) {
    const Board start;
    EXPECT_EQ(moveTexts(Chess::getLegalMoves(start, COLOR_WHITE, "E2")), words("e2e3 e2e4"));
    EXPECT_EQ(moveTexts(Chess::getLegalMoves(start, COLOR_WHITE, "g1")), words("g1f3 g1h3"));
    // An empty square, and below it a square held by the other colour, give an empty list and not
    // an exception.
    EXPECT_TRUE(Chess::getLegalMoves(start, COLOR_WHITE, "e4").empty());
    EXPECT_TRUE(Chess::getLegalMoves(start, COLOR_WHITE, "e7").empty());
    EXPECT_TRUE(Chess::getLegalMoves(start, COLOR_WHITE, "").empty());
}

TEST(ChessLegalMoves, generatedMovesAreFreshAndUnscored) {
    for (const MoveInput& move : Chess::getLegalMoves(Board(), COLOR_BLACK)) {
        EXPECT_FALSE(move.isScored());
        // A score and depth of -1 go with an unscored move, so a caller can tell it from one
        // scored 0.
        EXPECT_EQ(move.getScore(), -1);
        EXPECT_EQ(move.getScoreDepth(), -1);
        EXPECT_TRUE(move.getScoreTree().empty());
        EXPECT_FALSE(move.isPromotion());
    }
}

TEST(ChessLegalMoves, anyColourOtherThanWhiteIsBlack) {
    EXPECT_EQ(Chess::convertColor(-1), Board::OWNER_WHITE);
    EXPECT_EQ(Chess::convertColor(1), Board::OWNER_BLACK);
    EXPECT_EQ(Chess::convertColor(0), Board::OWNER_BLACK);
    // A colour of 7 is not refused but answered as Black, so a wrong colour value goes unnoticed
    // by the caller.
    EXPECT_EQ(moveTexts(Chess::getLegalMoves(Board(), 7)),
              moveTexts(Chess::getLegalMoves(Board(), COLOR_BLACK)));
}

TEST(ChessLegalMoves, boardsWithoutExactlyOneKingAreRejected) {
    struct Case {
        const char* name;
        const char* placement;
        int color;
    };
    const Case cases[] = {
        {"noBlackKing", "8/8/8/8/8/8/8/4K3", COLOR_BLACK},
        {"noWhiteKing", "4k3/8/8/8/8/8/8/8", COLOR_WHITE},
        {"twoWhiteKings", "4k3/8/8/8/8/8/8/3KK3", COLOR_WHITE},
        {"emptyBoard", "8/8/8/8/8/8/8/8", COLOR_WHITE},
    };
    for (const Case& c : cases) {
        const Board board(c.placement);
        // The error concerns the side asked about, and two kings are refused just like none. All
        // the queries must agree on this, down to perft at depth 1.
        EXPECT_THROW(Chess::getLegalMoves(board, c.color), ChessException) << c.name;
        EXPECT_THROW(Chess::isInCheck(board, c.color), ChessException) << c.name;
        EXPECT_THROW(Chess::isMate(board, c.color), ChessException) << c.name;
        EXPECT_THROW(Chess::isStaleMate(board, c.color), ChessException) << c.name;
        EXPECT_THROW(Chess::perft(board, c.color, 1), ChessException) << c.name;
        // This call takes an owner and not a colour, hence the conversion. Given no square, it has
        // to find the king itself and so meets the same error.
        EXPECT_THROW(ChessPiece::isKingAttacked(board, Chess::convertColor(c.color)), ChessException)
            << c.name;
    }
    // The side not asked about may lack its king: its moves are still generated.
    EXPECT_EQ(Chess::getLegalMoves(Board("8/8/8/8/8/8/8/K7"), COLOR_WHITE).size(), 3u);
    // Pseudo-legal generation does not ask for a king, so an empty board gives no moves instead of
    // an error.
    EXPECT_EQ(Chess::generatePseudoMoveList(Board("8/8/8/8/8/8/8/8"), Board::OWNER_WHITE).size(), 0u);
}

TEST(ChessLegalMoves, unknownOwnerFails) {
    try {
        // The king's square is passed in here, so no search for a king can fail first and the
        // unknown owner itself has to be reported.
        ChessPiece::isKingAttacked(Board(), 25, 0);
        FAIL() << "no exception";
    } catch (const BoardException& e) {
        EXPECT_EQ(e.toString(), "BoardException: Unknown owner: 0");
    }
    EXPECT_THROW(ChessPiece::isKingAttacked(Board(), 12), BoardException);
}

// The legal list against the plain rule: every pseudo-legal move, tried on a copy through the
// square-name form of applyMove, whose own king is then not attacked. Walks seeded random games
// from several positions, so pins, checks, en passant and promotions all come up.
TEST(ChessLegalMoves, agreesWithTryingEveryMoveOnACopy) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
    };
    // The fixed seed, together with the plain remainder used to pick a move, repeats the same
    // games on every run, so a failure can be reproduced. The generator runs on from game to game,
    // which lets the twelve games from one start differ.
    std::mt19937 random(20240611);
    int positions = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 12; ++game) {
            auto position = positionFromFen(fen);
            for (int ply = 0; ply < 80; ++ply, ++positions) {
                const int32_t owner = Chess::convertColor(position.color);
                std::vector<std::string> expected;
                for (const MoveInput& move : Chess::generatePseudoMoveList(position.board, owner)) {
                    Board trial = position.board.clone();
                    trial.applyMove(move);
                    // The king's square is read from the board after the move, because the move
                    // may have been the king's own. Filtering in generation order also means that
                    // the comparison below checks the order of the legal list.
                    if (!ChessPiece::isKingAttacked(trial, trial.getKingField(owner), owner)) {
                        expected.push_back(pelworth::zandrell::testing::moveText(move));
                    }
                }
                const auto legal = Chess::getLegalMoves(position.board, position.color);
                // A fatal check, since the next move is drawn from this list and a game continued
                // from a wrong one would say nothing useful.
                ASSERT_EQ(moveTexts(legal), expected) << position.board.getFENPosition();
                ASSERT_EQ(Chess::isMate(position.board, position.color),
                          legal.empty() && Chess::isInCheck(position.board, position.color));
                if (legal.empty()) {
                    // Leaving here ends a mated or stalemated game and also keeps the remainder
                    // below from dividing by zero.
                    break;
                }
                position.board.applyMove(legal[random() % legal.size()]);
                position.color = -position.color;
            }
        }
    }
    // Up to 5 x 12 x 80 = 4800 positions are possible. The lower bound catches a run whose games
    // all end early and so compare very little.
    EXPECT_GT(positions, 1000);
}

TEST(ChessLegalMoves, perftAgreesWithTheLegalListWalkedByHand) {
    // Depth 3 counted through getLegalMoves and applyMove(MoveInput) alone.
    struct Walk {
        static uint64_t count(const Board& board, int color, int depth) {
            // Only the ends of full-length lines count. A side without moves before that depth
            // runs through an empty loop and adds 0, so a mate after two plies contributes nothing
            // to a count at depth 3.
            if (depth == 0) {
                return 1;
            }
            uint64_t nodes = 0;
            for (const MoveInput& move : Chess::getLegalMoves(board, color)) {
                // Each move gets its own copy, so that its siblings still start from the unchanged
                // board.
                Board next = board.clone();
                next.applyMove(move);
                nodes += count(next, -color, depth - 1);
            }
            return nodes;
        }
    };
    // In the second position e4d3 en passant would take both the d4 and e4 pawns off the fourth
    // rank and open it from the queen on h4 to the king on a4, so that capture must not be
    // counted.
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                            "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3"}) {
        const auto position = positionFromFen(fen);
        EXPECT_EQ(Walk::count(position.board, position.color, 3),
                  Chess::perft(position.board, position.color, 3))
            << fen;
    }
}

} // namespace
