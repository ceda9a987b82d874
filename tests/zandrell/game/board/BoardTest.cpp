// Board: the starting array, the FEN placement, castling and en-passant fields (and their
// rejection of bad text), how a move changes the array, and copying.

#include <gtest/gtest.h>

#include <string>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/IndexOutOfBoundsException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace {

using pelworth::lib::exceptions::IllegalArgumentException;
using pelworth::lib::exceptions::IndexOutOfBoundsException;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::BoardException;
using pelworth::zandrell::game::move::Move;
using pelworth::zandrell::game::move::MoveInput;

constexpr int32_t EMPTY = 1026;
constexpr int32_t W = Board::OWNER_WHITE;
constexpr int32_t B = Board::OWNER_BLACK;

bool isPlaying(int i) {
    return i >= 21 && i <= 98 && i % 10 >= 1 && i % 10 <= 8;
}

// The message of the exception fn throws, as kind and text; fails when it throws none.
template <typename Fn> std::string failureOf(Fn fn) {
    try {
        fn();
    } catch (const pelworth::lib::exceptions::BaseException& e) {
        return e.toString();
    }
    return "no exception";
}

TEST(BoardStart, holdsTheStandardStartingArray) {
    const Board board;
    const auto& a = board.getBoardArray();
    const int32_t backRank[] = {262, 134, 70, 38, 22, 70, 134, 262};
    for (int i = 0; i < 120; ++i) {
        const int file = i % 10;
        int32_t expected = isPlaying(i) ? EMPTY : 1;
        if (i >= 21 && i <= 28) {
            expected = backRank[file - 1];
        } else if (i >= 31 && i <= 38) {
            expected = 518;
        } else if (i >= 81 && i <= 88) {
            expected = 522;
        } else if (i >= 91 && i <= 98) {
            expected = backRank[file - 1] + 4; // the black owner bit instead of the white one
        }
        EXPECT_EQ(a[static_cast<std::size_t>(i)], expected) << "index " << i;
    }
    EXPECT_EQ(a[Board::IDX_ENPASSANT_FIELD], -1);
    EXPECT_EQ(board.getFENPosition(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(board.getFENCastling(), "KQkq");
    EXPECT_EQ(board.getFENEnPassant(), "-");
    EXPECT_EQ(board.getMaterialCount(W), 16);
    EXPECT_EQ(board.getMaterialCount(B), 16);
    EXPECT_EQ(board.getTotalMaterialCount(), 32);
    EXPECT_EQ(board.getKingField(W), 25);
    EXPECT_EQ(board.getKingField(B), 95);
    EXPECT_EQ(Board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"), board);
}

TEST(BoardPlacement, readsAndWritesTheSamePlacement) {
    const char* placements[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
        "8/8/8/8/8/8/8/8",
        "7k/8/8/8/8/8/8/K7",
        "1n1n1n1n/P1P1P1P1/8/8/8/8/p1p1p1p1/N1N1N1N1",
    };
    for (const char* placement : placements) {
        EXPECT_EQ(Board(placement).getFENPosition(), placement);
    }
    Board flushed;
    flushed.flushBoard();
    EXPECT_EQ(Board("8/8/8/8/8/8/8/8"), flushed);
    // Runs of separators give no empty ranks.
    EXPECT_EQ(Board("8//8/8/8/8/8/8/8/").getFENPosition(), "8/8/8/8/8/8/8/8");
    // Digits add up: "44" is an empty rank.
    EXPECT_EQ(Board("4k3/8/44/8/8/8/8/3K4").getFENPosition(), "4k3/8/8/8/8/8/8/3K4");
}

TEST(BoardPlacement, pawnsOffTheirHomeRankCountAsMoved) {
    const Board board("8/4p3/8/4p3/4P3/8/4P3/8");
    const auto& a = board.getBoardArray();
    EXPECT_EQ(a[35], 518);  // e2, white, home rank
    EXPECT_EQ(a[55], 2566); // e4, white, moved
    EXPECT_EQ(a[85], 522);  // e7, black, home rank
    EXPECT_EQ(a[65], 2570); // e5, black, moved
    const Board kings("r3k2r/8/8/8/8/8/8/R3K2R");
    EXPECT_EQ(kings.getBoardArray()[25], 22);
    EXPECT_EQ(kings.getBoardArray()[21], 262);
    EXPECT_EQ(kings.getBoardArray()[Board::IDX_ENPASSANT_FIELD], -1);
}

TEST(BoardPlacement, rejectsTextsThatAreNoPlacement) {
    const char* bad[] = {
        "",                                             // no rank at all
        "/",                                            // separators only
        "8/8/8/8/8/8/8",                                // seven ranks
        "8/8/8/8/8/8/8/8/8",                            // nine ranks
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP",           // rank 1 missing
        "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", // nine pieces on rank 8
        "rnbqkbnr/pppppppp/9/8/8/8/8/RNBQKBNR",         // digit 9
        "8/8/8/8/8/8/8/7",                              // seven squares on rank 1
        "8/8/8/8/8/8/8/K",                              // one square on rank 1
        "8/8/8/8/8/8/8/8K",                             // a king past h1
        "8/8/8/8/8/8/8/K8",                             // empty squares past h1
        "8/8/8/8/8/8/8/0K7",                            // digit 0
        "8/8/8/8/8/8/8/X7",                             // unknown letter
        "8/8/8/8/8/8/8/ 7",                             // blank
        "rnbqkbnr pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "8/8/8/8/8/8/8/8 w", // a whole FEN line is no placement
    };
    for (const char* text : bad) {
        EXPECT_THROW(Board{text}, BoardException) << '"' << text << '"';
    }
    EXPECT_EQ(failureOf([] { Board("8/8/8/8/8/8/8/X7"); }),
              "BoardException: FEN placement has an unknown letter 'X': 8/8/8/8/8/8/8/X7");
}

TEST(BoardCastlingField, marksHomeRooksWhoseLetterIsMissing) {
    struct Case {
        const char* text;
        const char* placement;
        const char* castling; // getFENCastling afterwards
        bool a1, h1, a8, h8;  // MOVED on the home rooks
    };
    const Case cases[] = {
        {"KQkq", "r3k2r/8/8/8/8/8/8/R3K2R", "KQkq", false, false, false, false},
        {"-", "r3k2r/8/8/8/8/8/8/R3K2R", "-", true, true, true, true},
        {"Kq", "r3k2r/8/8/8/8/8/8/R3K2R", "Kq", true, false, false, true},
        {"Qk", "r3k2r/8/8/8/8/8/8/R3K2R", "Qk", false, true, true, false},
        {"whatever", "r3k2r/8/8/8/8/8/8/R3K2R", "-", true, true, true, true},
        {"KQkq", "r3k3/8/8/8/8/8/8/R3K3", "Qq", false, false, false, false},
    };
    for (const Case& c : cases) {
        Board board(c.placement);
        board.setFenCastlings(c.text);
        EXPECT_EQ(board.getFENCastling(), c.castling) << c.text;
        EXPECT_EQ(board.isMovedField(21), c.a1) << c.text;
        EXPECT_EQ(board.isMovedField(28), c.h1) << c.text;
        EXPECT_EQ(board.isMovedField(91), c.a8) << c.text;
        EXPECT_EQ(board.isMovedField(98), c.h8) << c.text;
        EXPECT_FALSE(board.isMovedField(25));
        EXPECT_FALSE(board.isMovedField(95));
    }
    // A missing rook stays missing: no MOVED bit is put on an empty square.
    Board noRook("r3k3/8/8/8/8/8/8/R3K3");
    noRook.setFenCastlings("-");
    EXPECT_EQ(noRook.getBoardArray()[28], EMPTY);
    EXPECT_EQ(noRook.getBoardArray()[98], EMPTY);
    // A home rook of the other side is not marked.
    Board swapped("R3k3/8/8/8/8/8/8/r3K3");
    swapped.setFenCastlings("-");
    EXPECT_FALSE(swapped.isMovedField(21));
    EXPECT_FALSE(swapped.isMovedField(91));
}

TEST(BoardCastlingField, aKingThatMovedAndCameBackHasNoRights) {
    Board board("r3k2r/8/8/8/8/8/8/R3K2R");
    board.applyMove(MoveInput("e1", "d1"));
    board.applyMove(MoveInput("d1", "e1"));
    EXPECT_EQ(board.getFENCastling(), "kq");
}

TEST(BoardEnPassantField, acceptsOnlyASquareJustPassedByAnEnemyPawn) {
    struct Case {
        const char* placement;
        const char* text;
        int color;    // side to move; 0 for the form without it
        int expected; // the slot afterwards; 0 when rejected
    };
    const Case cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3", "e3", 1, 45},
        {"4k3/8/8/8/4P3/8/8/4K3", "E3", 1, 45},
        {"4k3/8/8/8/4P3/8/8/4K3", "e3", 0, 45},
        {"4k3/8/8/3p4/8/8/8/4K3", "d6", -1, 74},
        {"4k3/8/8/3p4/8/8/8/4K3", "d6", 0, 74},
        {"4k3/8/8/8/4P3/8/8/4K3", "-", 1, -1},
        // rejected
        {"4k3/8/8/8/4P3/8/8/4K3", "e3", -1, 0},  // White to move, but White just double-stepped
        {"4k3/8/8/3p4/8/8/8/4K3", "d6", 1, 0},   // Black to move
        {"4k3/8/8/8/4P3/8/8/4K3", "d3", 1, 0},   // no pawn beside
        {"4k3/8/8/8/4p3/8/8/4K3", "e3", 1, 0},   // a pawn of the wrong side
        {"4k3/8/8/8/4N3/8/8/4K3", "e3", 1, 0},   // no pawn
        {"4k3/8/8/8/4P3/8/8/4K3", "e4", 1, 0},   // rank 4
        {"4k3/8/8/8/4P3/4n3/8/4K3", "e3", 1, 0}, // the square is occupied
        {"4k3/8/8/8/8/8/8/4K3", "a1", 0, 0},
        {"4k3/8/8/8/8/8/8/4K3", "h8", 0, 0},
    };
    for (const Case& c : cases) {
        Board board(c.placement);
        auto apply = [&] {
            if (c.color == 0) {
                board.setFenEpField(c.text);
            } else {
                board.setFenEpField(c.text, c.color);
            }
        };
        if (c.expected == 0) {
            EXPECT_THROW(apply(), BoardException) << c.placement << " " << c.text;
            EXPECT_EQ(board.getBoardArray()[Board::IDX_ENPASSANT_FIELD], -1) << c.text;
        } else {
            apply();
            EXPECT_EQ(board.getBoardArray()[Board::IDX_ENPASSANT_FIELD], c.expected) << c.text;
        }
    }
    EXPECT_EQ(failureOf([] { Board("4k3/8/8/8/8/8/8/4K3").setFenEpField("e3"); }),
              "BoardException: Invalid en passant field: e3");
    // Names that are no square fail as square names do.
    Board board;
    EXPECT_THROW(board.setFenEpField(""), IllegalArgumentException);
    EXPECT_THROW(board.setFenEpField("e"), IllegalArgumentException);
    EXPECT_THROW(board.setFenEpField("e9"), IllegalArgumentException);
    EXPECT_THROW(board.setFenEpField("z3"), IllegalArgumentException);
    EXPECT_THROW(board.setFenEpField("ex"), BoardException);
    // "-" keeps the slot as it is.
    Board passed("4k3/8/8/8/4P3/8/8/4K3");
    passed.setFenEpField("e3");
    passed.setFenEpField("-");
    EXPECT_EQ(passed.getFENEnPassant(), "e3");
}

TEST(BoardApplyMove, doubleStepSetsThePassedSquareAndEnPassantTakesThePawn) {
    Board board("4k3/8/8/8/3p4/8/4P3/4K3");
    board.applyMove(MoveInput("e2", "e4"));
    EXPECT_EQ(board.getBoardArray()[Board::IDX_ENPASSANT_FIELD], 45);
    EXPECT_EQ(board.getFENEnPassant(), "e3");
    board.applyMove(MoveInput("d4", "e3"));
    EXPECT_EQ(board.getBoardArray()[55], EMPTY); // the white pawn on e4 is gone
    EXPECT_EQ(board.getBoardArray()[54], EMPTY);
    EXPECT_EQ(board.getBoardArray()[45], B + Board::PIECE_PAWN + Board::MOVED + 2);
    EXPECT_EQ(board.getBoardArray()[Board::IDX_ENPASSANT_FIELD], -1);

    Board black("4k3/3p4/8/8/8/8/8/4K3");
    black.applyMove(MoveInput("d7", "d5"));
    EXPECT_EQ(black.getFENEnPassant(), "d6");
    black.applyMove(MoveInput("e1", "e2"));
    EXPECT_EQ(black.getFENEnPassant(), "-");
    // A single pawn step clears the slot too.
    Board single;
    single.applyMove(MoveInput("e2", "e4"));
    single.applyMove(MoveInput("e7", "e6"));
    EXPECT_EQ(single.getBoardArray()[Board::IDX_ENPASSANT_FIELD], -1);
}

TEST(BoardApplyMove, anUntestedMoveOntoTheSlotNeverWritesOffTheBoard) {
    // applyMove does not test legality: a white pawn "moving" onto a rank-1 slot must not empty
    // the square behind it, which is off the board.
    Board::BoardArray squares = Board("4k3/8/8/8/8/8/P7/4K3").getBoardArray();
    squares[Board::IDX_ENPASSANT_FIELD] = 22;
    Board board(squares);
    board.applyMove(MoveInput("a2", "b1"));
    EXPECT_EQ(board.getBoardArray()[12], 1);
    EXPECT_EQ(board.getBoardArray()[22], W + Board::PIECE_PAWN + Board::MOVED + 2);
}

TEST(BoardApplyMove, castlingMovesKingAndRookAndClearsTheSlot) {
    struct Case {
        const char* from;
        const char* to;
        int kingTo, rookFrom, rookTo;
        int32_t owner;
    };
    const Case cases[] = {
        {"e1", "g1", 27, 28, 26, W},
        {"e1", "c1", 23, 21, 24, W},
        {"e8", "g8", 97, 98, 96, B},
        {"E8", "C8", 93, 91, 94, B},
    };
    for (const Case& c : cases) {
        Board board("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R");
        board.applyMove(MoveInput("a2", "a4")); // sets the slot; castling must clear it
        board.applyMove(MoveInput(c.from, c.to));
        const auto& a = board.getBoardArray();
        const int kingFrom = c.owner == W ? 25 : 95;
        EXPECT_EQ(a[static_cast<std::size_t>(kingFrom)], EMPTY) << c.to;
        EXPECT_EQ(a[static_cast<std::size_t>(c.rookFrom)], EMPTY) << c.to;
        EXPECT_EQ(a[static_cast<std::size_t>(c.kingTo)], c.owner + Board::PIECE_KING + Board::MOVED + 2)
            << c.to;
        EXPECT_EQ(a[static_cast<std::size_t>(c.rookTo)], c.owner + Board::PIECE_ROOK + Board::MOVED + 2)
            << c.to;
        EXPECT_EQ(a[Board::IDX_ENPASSANT_FIELD], -1) << c.to;
    }
    // White's short castling in the exact codes: 1026 on e1 and h1, 2070 on g1, 2310 on f1.
    Board board("4k3/8/8/8/8/8/8/4K2R");
    board.applyMove(25, 27, 0);
    EXPECT_EQ(board.getBoardArray()[27], 2070);
    EXPECT_EQ(board.getBoardArray()[26], 2310);
}

TEST(BoardApplyMove, promotionCaptureAndMovedFlags) {
    Board board("3r4/4P3/8/8/8/8/8/K6k");
    Board capture = board;
    board.applyMove(MoveInput("e7", "e8", Board::PIECE_QUEEN));
    EXPECT_EQ(board.getBoardArray()[95], 2086);
    EXPECT_EQ(board.getBoardArray()[85], EMPTY);
    EXPECT_EQ(board.getBoardArray()[Board::IDX_ENPASSANT_FIELD], -1);
    capture.applyMove(MoveInput("e7", "d8", Board::PIECE_KNIGHT));
    EXPECT_EQ(capture.getFENPosition(), "3N4/8/8/8/8/8/8/K6k");
    EXPECT_EQ(capture.getMaterialCount(B), 1);
    // Every piece that moves carries MOVED.
    Board start;
    start.applyMove(MoveInput("g1", "f3"));
    EXPECT_EQ(start.getBoardArray()[46], W + Board::PIECE_KNIGHT + Board::MOVED + 2);
}

TEST(BoardApplyMove, aMoveRecordTakesPieceAndCastlingFromTheRecord) {
    // The record says long castling: the rook goes from a1 to d1 whatever the board would derive.
    Board board("4k3/8/8/8/8/8/8/R3K2R");
    board.applyMove(
        Move("e1", "c1", Board::PIECE_KING, 0, false, -1, -1, {}, false, true, false, false, false));
    EXPECT_EQ(board.getFENPosition(), "4k3/8/8/8/8/8/8/2KR3R");
    // A plain record of a king step is no castling.
    Board step("4k3/8/8/8/8/8/8/R3K2R");
    step.applyMove(
        Move("e1", "f1", Board::PIECE_KING, 0, false, -1, -1, {}, false, false, false, false, false));
    EXPECT_EQ(step.getFENPosition(), "4k3/8/8/8/8/8/8/R4K1R");
    // A pawn record double-stepping sets the slot.
    Board pawn;
    pawn.applyMove(
        Move("d2", "d4", Board::PIECE_PAWN, 0, false, -1, -1, {}, false, false, false, false, false));
    EXPECT_EQ(pawn.getFENEnPassant(), "d3");
}

TEST(BoardApplyMove, failuresLeaveTheBoardAsItWas) {
    const Board start;
    struct Case {
        const char* name;
        MoveInput move;
        const char* failure;
    };
    const Case cases[] = {
        {"emptyFrom", MoveInput("e4", "e5"), "IllegalArgumentException: Unknown Owner: 55"},
        {"offBoardTo", MoveInput("e2", "e9"), "IllegalArgumentException: Unknown row!"},
        {"badFile", MoveInput("x2", "e4"), "IllegalArgumentException: Unknown collumn!"},
        {"shortName", MoveInput("e", "e4"), "IllegalArgumentException: Unknown row!"},
        {"emptyName", MoveInput("e2", ""), "IllegalArgumentException: Unknown collumn!"},
        {"badPromotion", MoveInput("e2", "e4", 3), "IllegalArgumentException: Unknown piece code"},
    };
    for (const Case& c : cases) {
        Board board;
        EXPECT_EQ(failureOf([&] { board.applyMove(c.move); }), c.failure) << c.name;
        EXPECT_EQ(board, start) << c.name;
    }
    Board board;
    EXPECT_THROW(board.applyMove(19, 35, 0), IndexOutOfBoundsException);
    EXPECT_THROW(board.applyMove(35, 120, 0), IndexOutOfBoundsException);
    EXPECT_EQ(board, start);
}

TEST(BoardSquares, queriesAndTheirFailures) {
    Board board("4k3/8/8/8/8/8/4P3/4K3");
    EXPECT_TRUE(board.isVoidField(0));
    EXPECT_TRUE(board.isVoidField(29));
    EXPECT_FALSE(board.isVoidField(21));
    EXPECT_TRUE(board.isEmptyField(21));
    EXPECT_FALSE(board.isEmptyField(35));
    EXPECT_TRUE(board.isValidMoveToField(21, W));
    EXPECT_TRUE(board.isValidMoveToField(95, W));  // the other side's piece
    EXPECT_FALSE(board.isValidMoveToField(35, W)); // an own piece
    EXPECT_FALSE(board.isValidMoveToField(19, W)); // off the board
    EXPECT_TRUE(board.isOwnerOfField(35, W));
    EXPECT_TRUE(board.isOpponentField(95, W));
    EXPECT_FALSE(board.isOpponentField(35, W));
    EXPECT_EQ(board.getPieceCode(35), Board::PIECE_PAWN);
    EXPECT_EQ(board.getPieceCode(95), Board::PIECE_KING);
    EXPECT_EQ(board.getPieceCode(45), -1);
    EXPECT_EQ(board.getPieceCode(0), -1);
    EXPECT_EQ(board.getPieceOwner(95), B);
    EXPECT_EQ(board.getKingField(W), 25);
    EXPECT_EQ(Board("8/8/8/8/8/8/8/8").getKingField(W), -1);

    EXPECT_EQ(failureOf([&] { board.getPieceOwner(45); }), "IllegalArgumentException: Unknown Owner: 45");
    EXPECT_EQ(failureOf([&] { board.getPieceOwner(0); }), "IllegalArgumentException: Unknown Owner: 0");
    EXPECT_EQ(failureOf([&] { board.isOpponentField(35, 0); }), "BoardException: Unknown owner: 0");
    EXPECT_EQ(failureOf([&] { board.isValidMoveToField(95, 12); }), "BoardException: Unknown owner: 12");
    EXPECT_TRUE(board.isValidMoveToField(45, 12)); // an empty square needs no owner test
    EXPECT_EQ(Board::invertOwner(W), B);
    EXPECT_EQ(Board::invertOwner(B), W);
    EXPECT_EQ(failureOf([] { Board::invertOwner(5); }), "BoardException: Unknown owner: 5");
    for (int index : {-1, 121, 1000}) {
        EXPECT_THROW(board.isVoidField(index), IndexOutOfBoundsException) << index;
        EXPECT_THROW(board.getPieceCode(index), IndexOutOfBoundsException) << index;
        EXPECT_THROW(board.isEmptyField(index), IndexOutOfBoundsException) << index;
    }
}

TEST(BoardSquares, placeClearAndMarkSquares) {
    Board board("8/8/8/8/8/8/8/8");
    board.placePiece("e1", W, Board::PIECE_KING);
    board.placePiece(95, B + Board::MOVED, Board::PIECE_KING);
    board.placePiece("A8", B, Board::PIECE_ROOK);
    EXPECT_EQ(board.getBoardArray()[25], 22);
    EXPECT_EQ(board.getBoardArray()[95], 2074);
    EXPECT_EQ(board.getFENPosition(), "r3k3/8/8/8/8/8/8/4K3");
    board.setMoveField(91);
    board.setMoveField(91); // once only
    EXPECT_EQ(board.getBoardArray()[91], 266 + Board::MOVED);
    board.setMoveField(45); // an empty square stays exactly empty
    EXPECT_EQ(board.getBoardArray()[45], EMPTY);
    board.clearField("a8");
    EXPECT_EQ(board.getBoardArray()[91], EMPTY);
    EXPECT_EQ(board.getTotalMaterialCount(), 2);

    const Board before = board;
    EXPECT_THROW(board.placePiece(20, W, Board::PIECE_QUEEN), IndexOutOfBoundsException);
    EXPECT_THROW(board.placePiece(120, W, Board::PIECE_QUEEN), IndexOutOfBoundsException);
    EXPECT_THROW(board.placePiece("a9", W, Board::PIECE_QUEEN), IllegalArgumentException);
    EXPECT_THROW(board.placePiece("a0", W, Board::PIECE_QUEEN), IllegalArgumentException);
    EXPECT_THROW(board.clearField("i1"), IllegalArgumentException);
    EXPECT_THROW(board.setMoveField(10), IndexOutOfBoundsException);
    EXPECT_EQ(board, before);
}

TEST(BoardFen, placementWritesEveryPieceAndRejectsMalformedSquares) {
    Board board("8/8/8/8/8/8/8/8");
    board.placePiece("a1", W, Board::PIECE_PAWN);
    board.placePiece("b1", B, Board::PIECE_PAWN);
    board.placePiece("h8", B, Board::PIECE_QUEEN);
    EXPECT_EQ(board.getFENPosition(), "7q/8/8/8/8/8/8/Pp6");
    // An occupied square without a piece bit cannot be written.
    Board::BoardArray squares = board.getBoardArray();
    squares[55] = W + 2;
    EXPECT_EQ(failureOf([&] { Board(squares).getFENPosition(); }),
              "IllegalArgumentException: Unknown piece code");
    // An en-passant slot that names no square.
    Board live;
    live.getBoardArray()[Board::IDX_ENPASSANT_FIELD] = 20;
    EXPECT_EQ(failureOf([&] { live.getFENEnPassant(); }), "IllegalArgumentException: Unknown row!");
    live.getBoardArray()[Board::IDX_ENPASSANT_FIELD] = 0;
    EXPECT_EQ(live.getFENEnPassant(), "-");
}

TEST(BoardCopies, cloneAndArrayConstructorGiveIndependentBoards) {
    Board original;
    Board copy = original.clone();
    copy.applyMove(MoveInput("e2", "e4"));
    EXPECT_EQ(original, Board());
    EXPECT_NE(copy, original);
    original.applyMove(MoveInput("d2", "d4"));
    EXPECT_EQ(copy.getFENPosition(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");

    Board::BoardArray squares = Board().getBoardArray();
    Board onArray(squares);
    squares[35] = EMPTY; // the board keeps its own entries
    EXPECT_EQ(onArray, Board());
    // An array whose off-board frame is broken, or whose en-passant slot names no square, is refused.
    Board::BoardArray broken = Board().getBoardArray();
    broken[10] = EMPTY;
    EXPECT_THROW(Board{broken}, BoardException);
    broken = Board().getBoardArray();
    broken[39] = 22;
    EXPECT_THROW(Board{broken}, BoardException);
    broken = Board().getBoardArray();
    broken[Board::IDX_ENPASSANT_FIELD] = 130;
    EXPECT_THROW(Board{broken}, BoardException);
    broken[Board::IDX_ENPASSANT_FIELD] = 45;
    EXPECT_NO_THROW(Board{broken});
    // getBoardArray hands out the live array.
    onArray.getBoardArray()[35] = EMPTY;
    EXPECT_TRUE(onArray.isEmptyField(35));
}

} // namespace
