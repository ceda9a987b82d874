// Perft on the engine board: the search's generator against the reference table, the plain
// generator against the same table at smaller depths, and the two generators against each other
// move by move (same moves, same order, same boards) through whole trees. This file is compiled
// with optimisation so that the large counts stay quick in sanitizer builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "zandrell/engines/EngineTestPositions.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"
#include "zandrell/game/board/ChessTypes.h"

namespace {

using pelworth::tests::engines::perftCases;
using pelworth::tests::engines::readFen;
using pelworth::zandrell::engines::zandrell::board::SearchMove;
using pelworth::zandrell::engines::zandrell::board::SearchUndo;
using pelworth::zandrell::engines::zandrell::board::ZandrellBoard;
using pelworth::zandrell::engines::zandrell::board::ZandrellMove;
using pelworth::zandrell::engines::zandrell::board::ZandrellSearchBoard;
using pelworth::zandrell::game::board::otherOwner;
using pelworth::zandrell::game::board::PIECE_KING;

// The search board's perft, built here from its inline parts so that it runs at this file's
// optimisation level.
uint64_t fastPerft(ZandrellSearchBoard& board, int depth, int colour) {
    SearchMove moves[ZandrellSearchBoard::MAX_MOVES];
    const int n = board.generate<false>(colour, moves);
    const bool check = board.inCheck(colour);
    uint64_t count = 0;
    for (int i = 0; i < n; ++i) {
        SearchUndo u;
        board.make(moves[i], colour, u);
        if (!board.leftInCheck(moves[i], colour, check)) {
            count += depth <= 1 ? 1 : fastPerft(board, depth - 1, otherOwner(colour));
        }
        board.unmake(moves[i], u);
    }
    return count;
}

uint64_t plainPerft(ZandrellBoard::Array& board, int depth, int colour) {
    uint64_t count = 0;
    for (ZandrellMove& m : ZandrellBoard::generateLegalMovesList(board, colour)) {
        if (depth <= 1) {
            ++count;
            continue;
        }
        ZandrellBoard::makeMove(board, m, colour);
        count += plainPerft(board, depth - 1, ZandrellBoard::invertColor(colour));
        ZandrellBoard::takeBackMove(board, m);
    }
    return count;
}

// The deepest depth of a case whose count stays within limit.
int depthWithin(const pelworth::tests::engines::PerftCase& c, uint64_t limit) {
    int depth = 0;
    for (std::size_t d = 0; d < c.nodes.size(); ++d) {
        if (c.nodes[d] <= limit) {
            depth = static_cast<int>(d) + 1;
        }
    }
    return depth;
}

TEST(ZandrellPerftTest, SearchBoardMatchesReferenceCounts) {
    const auto cases = perftCases();
    ASSERT_GE(cases.size(), 6u);
    for (const auto& c : cases) {
        const auto position = readFen(c.fen);
        ZandrellSearchBoard board(position.engineArray(), position.owner());
        const int depth = depthWithin(c, 5'000'000);
        ASSERT_GE(depth, 3) << c.name;
        for (int d = 1; d <= depth; ++d) {
            EXPECT_EQ(fastPerft(board, d, position.owner()), c.nodes[static_cast<std::size_t>(d - 1)])
                << c.name << " depth " << d;
        }
        EXPECT_EQ(board.toArray(), ZandrellSearchBoard(position.engineArray(), position.owner()).toArray());
        // the board's own perft counts the last ply without playing it
        const int small = std::min(depth, 3);
        EXPECT_EQ(board.perft(small, position.owner()), c.nodes[static_cast<std::size_t>(small - 1)])
            << c.name;
    }
}

TEST(ZandrellPerftTest, PlainGeneratorMatchesReferenceCounts) {
    for (const auto& c : perftCases()) {
        const auto position = readFen(c.fen);
        ZandrellBoard::Array board = position.engineArray();
        const int depth = depthWithin(c, 100'000);
        ASSERT_GE(depth, 2) << c.name;
        EXPECT_EQ(plainPerft(board, depth, position.owner()), c.nodes[static_cast<std::size_t>(depth - 1)])
            << c.name << " depth " << depth;
    }
}

// Walks both generators in lockstep: at every node the same pseudo-legal moves in the same order
// (with the capture flags makeMove finds), the same legality verdicts and the same 125 entries
// after each move; the search board's kept sums match a fresh count.
void lockstep(ZandrellBoard::Array& plain, ZandrellSearchBoard& fast, int depth, int colour,
              uint64_t& nodes) {
    std::vector<ZandrellMove> moves = ZandrellBoard::generateMoveList(plain, colour);
    SearchMove fastMoves[ZandrellSearchBoard::MAX_MOVES];
    const int n = fast.generate<false>(colour, fastMoves);
    ASSERT_EQ(static_cast<std::size_t>(n), moves.size());
    SearchMove captures[ZandrellSearchBoard::MAX_MOVES];
    const int nc = fast.generate<true>(colour, captures);
    int nextCapture = 0;
    const bool check = fast.inCheck(colour);
    ASSERT_EQ(check, ZandrellBoard::checkForCheck(plain, colour));
    // the shortcuts of the search against playing the moves
    bool quietLegal = false;
    const int before = fast.evaluate(colour);
    for (int i = 0; i < n; ++i) {
        const SearchMove f = fastMoves[i];
        SearchUndo u;
        fast.make(f, colour, u);
        const bool illegal = fast.leftInCheck(f, colour, check);
        const int after = fast.evaluate(colour);
        fast.unmake(f, u);
        quietLegal = quietLegal || (!illegal && !f.isCapture());
        const bool kingMove = (fast[f.from] & PIECE_KING) != 0;
        if (!check && !kingMove && (f.flags & SearchMove::EN_PASSANT) == 0) {
            ASSERT_EQ(fast.exposesKing(f, colour), illegal) << int(f.from) << "-" << int(f.to);
        }
        if (!f.isCapture() && !kingMove) {
            ASSERT_EQ(fast.quietGain(f, colour), after - before) << int(f.from) << "-" << int(f.to);
        }
    }
    SearchMove scratch[ZandrellSearchBoard::MAX_MOVES];
    ASSERT_EQ(fast.hasLegalQuietMove(colour, check, scratch), quietLegal);
    for (int i = 0; i < n; ++i) {
        ZandrellMove& m = moves[static_cast<std::size_t>(i)];
        const SearchMove f = fastMoves[i];
        ASSERT_EQ(f.from, m.from);
        ASSERT_EQ(f.to, m.to);
        ASSERT_EQ(f.promotion != 0 ? f.promotionPiece() : 0,
                  m.endingPiece != m.startingPiece ? m.endingPiece : 0);
        ZandrellBoard::makeMove(plain, m, colour);
        ASSERT_EQ(f.isCapture(), m.hitmove) << m.from << "-" << m.to;
        if (f.isCapture()) {
            ASSERT_LT(nextCapture, nc);
            ASSERT_EQ(captures[nextCapture], f);
            ++nextCapture;
        }
        ASSERT_EQ(ZandrellSearchBoard::fromZandrellMove(m, m.hitmove), f);
        SearchUndo u;
        fast.make(f, colour, u);
        ASSERT_EQ(fast.toArray(), plain);
        ASSERT_TRUE(fast.isConsistent());
        const bool illegal = ZandrellBoard::checkForCheck(plain, colour);
        ASSERT_EQ(fast.leftInCheck(f, colour, check), illegal);
        if (!illegal) {
            ++nodes;
            if (depth > 1) {
                lockstep(plain, fast, depth - 1, ZandrellBoard::invertColor(colour), nodes);
            }
        }
        fast.unmake(f, u);
        ZandrellBoard::takeBackMove(plain, m);
        ASSERT_EQ(fast.toArray(), plain);
    }
    ASSERT_EQ(nextCapture, nc);
}

TEST(ZandrellPerftTest, SearchBoardAgreesWithPlainBoardMoveByMove) {
    for (const auto& c : perftCases()) {
        const auto position = readFen(c.fen);
        ZandrellBoard::Array plain = position.engineArray();
        ZandrellSearchBoard fast(plain, position.owner());
        const int depth = depthWithin(c, 20'000);
        uint64_t nodes = 0;
        lockstep(plain, fast, depth, position.owner(), nodes);
        uint64_t expected = 0;
        for (int d = 0; d < depth; ++d) {
            expected += c.nodes[static_cast<std::size_t>(d)];
        }
        EXPECT_EQ(nodes, expected) << c.name;
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
