/*
 * Scores a root move by recursing over one board that is changed and restored in place. Nodes
 * above the nominal depth try every generated move, the last of these plies scores most quiet
 * moves without playing them, and below it only captures are followed until they run out or the
 * ply limit is passed. From the root down, depth plus ply equals the planned depth, so depth turns
 * negative inside the extension. The limits and buffers must be prepared before a root move is
 * searched.
 */
#include "zandrell/engines/zandrell/ZandrellPlainSearch.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/zandrell/SearchAbortedException.h"

namespace pelworth::zandrell::engines::zandrell {

using board::otherOwner;
using board::PIECE_KING;
using board::SearchMove;
using board::SearchUndo;
using board::ZandrellSearchBoard;

namespace {

constexpr int MAX = Engine::MAX_RANGE;
// A capture sequence removes a piece per ply: no position lies more than this many plies below
// the nominal depth.
constexpr int CAPTURE_PLIES = 64;

} // namespace

// The flag is held by reference and must outlive the worker.
ZandrellPlainSearch::ZandrellPlainSearch(const std::atomic<bool>& running, int maxQuiescenceDepth)
    : running_(running), maxQuiescenceDepth_(maxQuiescenceDepth) {}

void ZandrellPlainSearch::prepare(int plannedDepth, bool abortable) {
    plannedDepth_ = plannedDepth;
    abortable_ = abortable;
    // Summed in 64 bits so that a huge extension cannot overflow. With depth 6 and extension 4,
    // lastPly_ is 10 and plies 0 to 10 need 11 buffers; with extension 100, lastPly_ is 106 but
    // the capture limit keeps it to 71 buffers.
    const long long last = static_cast<long long>(plannedDepth) + maxQuiescenceDepth_;
    lastPly_ = static_cast<int>(std::clamp<long long>(last, INT_MIN / 2, INT_MAX / 2));
    const long long deepest = std::max<long long>(1, std::min<long long>(last, plannedDepth + CAPTURE_PLIES));
    const std::size_t size = static_cast<std::size_t>(deepest + 1) * kStride;
    if (moves_.size() < size) {
        moves_.resize(size);
    }
}

void ZandrellPlainSearch::abort() {
    // The throw skips the pending unmake calls, so board_ may stay in the middle of a line until
    // the next searchRootMove copies the root over it.
    throw SearchAbortedException("Abort search");
}

int ZandrellPlainSearch::searchRootMove(const ZandrellSearchBoard& root, SearchMove move, int colour) {
    board_ = root;
    SearchUndo undo;
    board_.make(move, colour, undo);
    return -alphaBeta(plannedDepth_ - 1, -MAX, MAX, otherOwner(colour), move.isCapture(), 1);
}

int ZandrellPlainSearch::alphaBeta(int depth, int alpha, int beta, int colour, bool capture, int ply) {
    if (abortable_ && !running_.load(std::memory_order_relaxed)) {
        abort();
    }
    // This test must come before buffer(ply) is used, since no buffer is set aside for plies
    // beyond lastPly_.
    if ((depth == 0 && !capture) || ply > lastPly_) {
        ++positions_;
        return board_.evaluate(colour);
    }
    if (depth <= 0) {
        return quiesce(depth, alpha, beta, colour, ply);
    }
    // Each ply writes to its own slice, so the children leave the list this loop is still reading
    // intact.
    SearchMove* moves = buffer(ply);
    const int n = board_.generate<false>(colour, moves);
    const bool inCheck = board_.inCheck(colour);
    const int other = otherOwner(colour);
    bool legal = false;
    if (depth == 1) {
        return frontier(alpha, beta, colour, ply, moves, n, inCheck);
    }
    for (int i = 0; i < n; ++i) {
        const SearchMove m = moves[i];
        SearchUndo undo;
        board_.make(m, colour, undo);
        if (board_.leftInCheck(m, colour, inCheck)) {
            board_.unmake(m, undo);
            continue;
        }
        legal = true;
        const int score = -alphaBeta(depth - 1, -beta, -alpha, other, m.isCapture(), ply + 1);
        board_.unmake(m, undo);
        if (score >= beta) {
            return beta;
        }
        if (score > alpha) {
            alpha = score;
        }
    }
    if (!legal) {
        ++positions_;
        // Adding ply makes a later mate less bad for the mated side: -MAX + 5 beats -MAX + 3, so
        // the winner prefers the shorter mate.
        return inCheck ? -MAX + ply : 0;
    }
    return alpha;
}

int ZandrellPlainSearch::frontier(int alpha, int beta, int colour, int ply, const SearchMove* moves, int n,
                                  bool inCheck) {
    // Depth 1: a quiet move leads to a position that is evaluated at its entry, so such a move is
    // scored from the evaluation here and its change, without playing it (unless the king moves or
    // the side is in check, when the move is played to test it); captures are searched.
    const int other = otherOwner(colour);
    const int here = board_.evaluate(colour);
    bool legal = false;
    for (int i = 0; i < n; ++i) {
        const SearchMove m = moves[i];
        int score;
        if (!m.isCapture() && !inCheck && (board_[m.from] & PIECE_KING) == 0) {
            if (board_.exposesKing(m, colour)) {
                continue;
            }
            legal = true;
            // These moves bypass the entry of alphaBeta, so the stop check and the position count
            // are done here.
            if (abortable_ && !running_.load(std::memory_order_relaxed)) {
                abort();
            }
            ++positions_;
            score = here + board_.quietGain(m, colour);
        } else {
            SearchUndo undo;
            board_.make(m, colour, undo);
            if (board_.leftInCheck(m, colour, inCheck)) {
                board_.unmake(m, undo);
                continue;
            }
            legal = true;
            if (m.isCapture()) {
                score = -alphaBeta(0, -beta, -alpha, other, true, ply + 1);
            } else {
                if (abortable_ && !running_.load(std::memory_order_relaxed)) {
                    abort();
                }
                ++positions_;
                score = -board_.evaluate(other);
            }
            board_.unmake(m, undo);
        }
        if (score >= beta) {
            return beta;
        }
        if (score > alpha) {
            alpha = score;
        }
    }
    if (!legal) {
        ++positions_;
        return inCheck ? -MAX + ply : 0;
    }
    return alpha;
}

int ZandrellPlainSearch::quiesce(int depth, int alpha, int beta, int colour, int ply) {
    assert(ply <= plannedDepth_ + CAPTURE_PLIES);
    SearchMove* moves = buffer(ply);
    const int n = board_.generate<true>(colour, moves);
    const bool inCheck = board_.inCheck(colour);
    const int other = otherOwner(colour);
    bool searched = false;
    for (int i = 0; i < n; ++i) {
        const SearchMove m = moves[i];
        SearchUndo undo;
        board_.make(m, colour, undo);
        if (board_.leftInCheck(m, colour, inCheck)) {
            board_.unmake(m, undo);
            continue;
        }
        searched = true;
        const int score = -alphaBeta(depth - 1, -beta, -alpha, other, true, ply + 1);
        board_.unmake(m, undo);
        if (score >= beta) {
            return beta;
        }
        if (score > alpha) {
            alpha = score;
        }
    }
    if (searched) {
        // Once a legal capture exists, the static evaluation is not an alternative: with alpha
        // -500, a position worth 50 whose only capture scores -300 returns -300.
        return alpha;
    }
    // no capture to follow: the position is scored here, statically when a move exists at all
    ++positions_;
    // The capture list is finished with, so its buffer can be passed on. A side without any legal
    // move gets 0 here even when in check, unlike the mate score above the nominal depth.
    return board_.hasLegalQuietMove(colour, inCheck, moves) ? board_.evaluate(colour) : 0;
}

} // namespace pelworth::zandrell::engines::zandrell
