/*
 * Deepens one ply at a time over a single list of root moves, giving each root move the full
 * window so that its score does not depend on its siblings, and records names, scores and the
 * running count after each sort. run() copies the root board for each root move; below that,
 * alphaBeta() works in place on the copy and takes each move back before it returns. Quiet leaves
 * go to evaluate(), which also counts them. The current depth and the count are members shared by
 * these methods, and the count is never reset, so each search needs a new object.
 */
#pragma once
// A plain search for the tests: iterative deepening over the root list with the negamax search
// exactly as the engine defines it, move by move on the plain engine board (every pseudo-legal
// move made and tested, a fresh move list per node, a full evaluation scan per leaf). The real
// engine must give the same scores, order and position counts.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zandrell/engines/zandrell/ai/ZandrellAiTools.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace pelworth::tests::engines {

class ReferenceSearch {
public:
    using Array = zandrell::engines::zandrell::board::ZandrellBoard::Array;
    using Board = zandrell::engines::zandrell::board::ZandrellBoard;
    using Move = zandrell::engines::zandrell::board::ZandrellMove;

    struct Depth {
        std::vector<std::pair<std::string, int>> moves; // root moves after the sort: name, score
        int64_t positions;                              // positions evaluated so far
    };

    explicit ReferenceSearch(int maxQuiescenceDepth = 10) : maxQ_(maxQuiescenceDepth) {}

    // Depths 1 to maxDepth (fewer when a stop test holds) of the search of colour (4 or 8).
    std::vector<Depth> run(Array root, int colour, int maxDepth) {
        std::vector<Move> list = Board::generateLegalMovesList(root, colour);
        std::vector<Depth> depths;
        for (d_ = 1; d_ <= maxDepth; ++d_) {
            for (Move& m : list) {
                Array copy = root;
                Board::makeMove(copy, m, colour);
                // Passing hitmove lets a capture made at depth 1 go on into the capture search
                // instead of being evaluated at once.
                m.score = -alphaBeta(d_ - 1, -99999, 99999, copy, Board::invertColor(colour), m.hitmove);
                m.scoreDepth = d_;
            }
            // Moves with equal scores keep their order from the previous depth, so the order of
            // ties is also part of what the engine has to reproduce.
            std::stable_sort(list.begin(), list.end(),
                             [](const Move& a, const Move& b) { return a.score > b.score; });
            Depth depth{{}, positions_};
            for (const Move& m : list) {
                depth.moves.emplace_back(name(m), m.score);
            }
            depths.push_back(depth);
            // An empty list counts as mated, because none_of holds for no elements: the result is
            // then one depth without moves.
            const bool mate =
                std::any_of(list.begin(), list.end(), [](const Move& m) { return m.score >= 99000; });
            const bool mated =
                std::none_of(list.begin(), list.end(), [](const Move& m) { return m.score > -99000; });
            if (mate || mated) {
                break;
            }
        }
        return depths;
    }

    // Square 21 is a1 and 98 is h8: 98 % 10 = 8 gives 'h' and 98 / 10 - 1 = 8 gives '8'. A
    // promotion adds the code of the new piece as a number.
    static std::string name(const Move& m) {
        auto square = [](int s) {
            return std::string{static_cast<char>('a' + s % 10 - 1), static_cast<char>('0' + s / 10 - 1)};
        };
        return square(m.from) + square(m.to) +
               (m.endingPiece != m.startingPiece ? std::to_string(m.endingPiece) : "");
    }

private:
    int evaluate(const Array& b, int colour) {
        using zandrell::engines::zandrell::ai::ZandrellAiTools;
        ++positions_;
        int white = 0, black = 0;
        for (int sq = 21; sq <= 98; ++sq) {
            const int code = b[static_cast<std::size_t>(sq)];
            if (code & 4) {
                white += (code & 512) ? ZandrellAiTools::PAWN_WHITE_VALUES[static_cast<std::size_t>(sq)]
                                      : ZandrellAiTools::COMMON_BOARD_VALUES[static_cast<std::size_t>(sq)];
            }
            if (code & 8) {
                black += (code & 512) ? ZandrellAiTools::PAWN_BLACK_VALUES[static_cast<std::size_t>(sq)]
                                      : ZandrellAiTools::COMMON_BOARD_VALUES[static_cast<std::size_t>(sq)];
            }
        }
        return colour == 4 ? b[123] - b[124] + white - black : b[124] - b[123] + black - white;
    }

    // The capture flag tells whether the move just made took a piece. Depth falls below zero in
    // the capture search: with maxQ_ 0 one layer of captures is still played, since ply exceeds d_
    // only at depth -1.
    int alphaBeta(int depth, int alpha, int beta, Array& board, int colour, bool capture) {
        const int ply = d_ - depth;
        if ((depth == 0 && !capture) || ply > d_ + maxQ_) {
            return evaluate(board, colour);
        }
        std::vector<Move> moves = Board::generateMoveList(board, colour);
        bool legal = false, searched = false;
        for (Move& m : moves) {
            Board::makeMove(board, m, colour);
            if (Board::checkForCheck(board, colour)) {
                Board::takeBackMove(board, m);
                continue;
            }
            legal = true;
            // A quiet move is dropped here only after it has set legal, which keeps a position
            // without captures apart from one without moves.
            if (depth <= 0 && !m.hitmove) {
                Board::takeBackMove(board, m);
                continue;
            }
            searched = true;
            const int s = -alphaBeta(depth - 1, -beta, -alpha, board, Board::invertColor(colour), m.hitmove);
            if (s >= beta) {
                Board::takeBackMove(board, m);
                return beta;
            }
            if (s > alpha) {
                alpha = s;
            }
            Board::takeBackMove(board, m);
        }
        if (depth > 0 && !legal) {
            ++positions_;
            // Adding the ply makes a nearer mate count for more: mated at ply 1 gives -99998, at
            // ply 3 -99996.
            return Board::checkForCheck(board, colour) ? -99999 + ply : 0;
        }
        if (depth <= 0 && !searched) {
            if (legal) {
                return evaluate(board, colour);
            }
            ++positions_;
            return 0;
        }
        return alpha;
    }

    int maxQ_;
    int d_ = 0;
    int64_t positions_ = 0;
};

} // namespace pelworth::tests::engines
