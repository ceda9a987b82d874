#include "zandrell/engines/zandrell/ZandrellSearch.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "zandrell/engines/Engine.h"

namespace pelworth::zandrell::engines::zandrell {

using board::otherOwner;
using board::PIECE_KING;
using board::PositionKey;
using board::SearchMove;
using board::SearchUndo;
using board::sideIndex;
using board::ZandrellSearchBoard;
using Probe = ZandrellHashTable::Probe;

namespace {

constexpr int MAX = Engine::MAX_RANGE;
constexpr int MATE = Engine::MAX_MATE_RANGE;
// A capture sequence removes a piece per ply: no position lies more than this many plies below
// the nominal depth.
constexpr int CAPTURE_PLIES = 64;
// Only the comparisons of the remaining depth with the capture extension's length matter, and the
// remaining depth never leaves -CAPTURE_PLIES..the planned depth: a longer extension is the same tree.
constexpr int LONGEST_EXTENSION = 1 << 20;
// Ordering scores: the remembered move, captures, killers, then quiet moves by their history.
constexpr int ORDER_HASH = 1 << 30;
constexpr int ORDER_CAPTURE = 1 << 26;
constexpr int ORDER_KILLER = 1 << 25;
constexpr int HISTORY_LIMIT = 1 << 24;
// A move put off to the second pass (in the order buffer, below every ordering score).
constexpr int ORDER_DEFERRED = INT_MIN;
// The first window of a root move: its previous score plus or minus this; widened fourfold on
// each failure.
constexpr int ASPIRATION = 40;
// A helper sharing a root move scatters its quiet moves by a multiplicative hash of their list
// positions (Knuth's multiplier, 2^32 divided by the golden ratio, spreads them evenly); the
// shift keeps the scatter small enough that half a history score plus it stays below the killers.
constexpr unsigned SCATTER_MULTIPLIER = 2654435761u;
constexpr int SCATTER_SHIFT = 9;
static_assert((HISTORY_LIMIT >> 1) + (UINT_MAX >> SCATTER_SHIFT) < ORDER_KILLER);
// The seed of the salt that sets apart the table entries of searches with different capture
// extension lengths (the tables outlive a search). Any fixed value does: this one is "MAXQDEP_"
// in ASCII.
constexpr uint64_t SALT_SEED = 0x4D4158514445505FULL;

// Marks a position as being searched by this worker for as long as it lives (slot null: nothing).
class BusyMark {
public:
    BusyMark(std::atomic<uint64_t>* slot, uint64_t check) : slot_(slot), check_(check) {
        if (slot_ != nullptr) {
            slot_->store(check_, std::memory_order_relaxed);
        }
    }
    ~BusyMark() {
        if (slot_ != nullptr) {
            uint64_t expected = check_;
            slot_->compare_exchange_strong(expected, 0, std::memory_order_relaxed);
        }
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    std::atomic<uint64_t>* slot_;
    uint64_t check_;
};
// Mate scores count plies from the root; in the table they count from the node, so that an entry
// serves every depth at which its position is reached.
int toTable(int score, int ply) {
    return score >= MATE ? score + ply : score <= -MATE ? score - ply : score;
}
int fromTable(int score, int ply) {
    return score >= MATE ? score - ply : score <= -MATE ? score + ply : score;
}

// True when the bound found settles the position's value for the window: score is then the value
// to return (exact, or a bound beyond the window).
bool settles(const Probe& probe, int ply, int alpha, int beta, int& score) {
    if (probe.bound == ZandrellHashTable::NONE) {
        return false;
    }
    score = fromTable(probe.score, ply);
    return probe.bound == ZandrellHashTable::EXACT ||
           (probe.bound == ZandrellHashTable::LOWER && score >= beta) ||
           (probe.bound == ZandrellHashTable::UPPER && score <= alpha);
}

// Takes the score s of move m into the best score and move so far and the window's lower end;
// true when it reaches the upper end (a cut-off).
bool takeScore(int s, SearchMove m, int& best, SearchMove& bestMove, int& alpha, int beta) {
    if (s > best) {
        best = s;
        bestMove = m;
        alpha = std::max(alpha, s);
    }
    return s >= beta;
}

bool sameMove(SearchMove a, SearchMove b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// The bound a search result gives with the window it was searched with.
ZandrellHashTable::Bound boundOf(int best, int alpha, int beta) {
    return best >= beta   ? ZandrellHashTable::LOWER
           : best > alpha ? ZandrellHashTable::EXACT
                          : ZandrellHashTable::UPPER;
}

int attackerValue(int32_t code) {
    return (code & PIECE_KING) != 0 ? 1000 : ZandrellSearchBoard::valueOf(code);
}

// Picks the move of highest ordering score among moves[i..n) and swaps it to i.
void pickNext(SearchMove* moves, int* order, int i, int n) {
    int best = i;
    for (int j = i + 1; j < n; ++j) {
        if (order[j] > order[best]) {
            best = j;
        }
    }
    if (best != i) {
        std::swap(moves[i], moves[best]);
        std::swap(order[i], order[best]);
    }
}

// The window and the best score and move so far of one node's move loop.
struct NodeScores {
    int alpha;
    int beta;
    int best = -MAX - 1;
    SearchMove bestMove{};
    bool legal = false; // a legal move has been scored

    // Takes the score s of move m; true on a cut-off (m is then bestMove).
    bool take(SearchMove m, int s) {
        legal = true;
        return takeScore(s, m, best, bestMove, alpha, beta);
    }
};

// What trying one move came to; a loop ends at a cut-off or a stop.
enum class Tried { ILLEGAL, PUT_OFF, SCORED, CUT_OFF, STOPPED };

bool ends(Tried tried) {
    return tried == Tried::CUT_OFF || tried == Tried::STOPPED;
}

// What a child search answers instead of a score to put its move off (below every score).
constexpr int PUT_OFF = INT_MIN;

// One move of a node's loop: makes m for colour (inCheck: colour is in check before it); unless
// that leaves colour's king attacked, scores it with child(m) on the position after it (or puts it
// off when child answers PUT_OFF), takes it back and, unless the search has stopped, takes the
// score into node.
template <class Child>
inline Tried tryMove(ZandrellSearchBoard& board, const bool& stopped, SearchMove m, int colour, bool inCheck,
                     NodeScores& node, Child&& child) {
    SearchUndo undo;
    board.make(m, colour, undo);
    if (board.leftInCheck(m, colour, inCheck)) {
        board.unmake(m, undo);
        return Tried::ILLEGAL;
    }
    const int s = child(m);
    board.unmake(m, undo);
    if (s == PUT_OFF) {
        return Tried::PUT_OFF;
    }
    if (stopped) {
        return Tried::STOPPED;
    }
    return node.take(m, s) ? Tried::CUT_OFF : Tried::SCORED;
}

// The move loop of a node: tries moves[0..n), highest ordering score first, until a cut-off or a
// stop (which it answers), else SCORED; a move put off gets ORDER_DEFERRED as its order.
template <class Child>
inline Tried searchMoves(ZandrellSearchBoard& board, const bool& stopped, SearchMove* moves, int* order,
                         int n, int colour, bool inCheck, NodeScores& node, Child&& child) {
    for (int i = 0; i < n; ++i) {
        pickNext(moves, order, i, n);
        const Tried tried = tryMove(board, stopped, moves[i], colour, inCheck, node, child);
        if (tried == Tried::PUT_OFF) {
            order[i] = ORDER_DEFERRED;
        } else if (ends(tried)) {
            return tried;
        }
    }
    return Tried::SCORED;
}

} // namespace

ZandrellSearch::ZandrellSearch(const std::atomic<bool>& running, ZandrellHashTable& table,
                               ZandrellHashTable& captureTable, int maxQuiescenceDepth)
    : running_(running), table_(table), captureTable_(captureTable),
      maxQuiescenceDepth_(std::clamp(maxQuiescenceDepth, -LONGEST_EXTENSION, LONGEST_EXTENSION)),
      history_(2 * 64 * 64, 0) {
    uint64_t state = static_cast<uint64_t>(static_cast<int64_t>(maxQuiescenceDepth_)) ^ SALT_SEED;
    salt_.index = board::detail::splitMix(state);
    salt_.check = board::detail::splitMix(state);
}

void ZandrellSearch::prepare(int plannedDepth, bool abortable) {
    plannedDepth_ = plannedDepth;
    abortable_ = abortable;
    const long long last =
        static_cast<long long>(plannedDepth) + std::min(maxQuiescenceDepth_, CAPTURE_PLIES);
    const std::size_t plies = static_cast<std::size_t>(std::max<long long>(1, last) + 2);
    if (moves_.size() < plies * kStride) {
        moves_.resize(plies * kStride);
        order_.resize(plies * kStride);
    }
    if (killers_.size() < 2 * plies) {
        killers_.resize(2 * plies);
    }
    std::fill(killers_.begin(), killers_.end(), SearchMove{});
    for (int& h : history_) {
        h /= 8; // the history of the depth before still orders, with less weight
    }
}

bool ZandrellSearch::stopNow() noexcept {
    if (!stopped_ && ((abortable_ && !running_.load(std::memory_order_relaxed)) ||
                      (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)))) {
        stopped_ = true;
    }
    return stopped_;
}

bool ZandrellSearch::isBusy(const PositionKey& key) const noexcept {
    return busy_[key.index & busyMask_].load(std::memory_order_relaxed) == key.check;
}

PositionKey ZandrellSearch::nodeKey(int colour) const noexcept {
    PositionKey key = board_.key();
    key ^= ZandrellSearchBoard::sideKey(colour);
    key ^= salt_;
    return key;
}

bool ZandrellSearch::searchRootMove(const ZandrellSearchBoard& root, SearchMove move, int colour,
                                    bool hasGuess, int guess, const std::atomic<bool>* cancel, int& score) {
    board_ = root;
    cancel_ = cancel;
    stopped_ = false;
    SearchUndo undo;
    board_.make(move, colour, undo);
    int alpha = -MAX;
    int beta = MAX;
    if (hasGuess && guess > -MATE && guess < MATE) {
        alpha = std::max(-MAX, guess - ASPIRATION);
        beta = std::min(MAX, guess + ASPIRATION);
    }
    int widen = ASPIRATION;
    for (;;) {
        const int s = -search(plannedDepth_ - 1, -beta, -alpha, otherOwner(colour), move.isCapture());
        if (stopped_) {
            return false;
        }
        if (s <= alpha && alpha > -MAX) {
            widen *= 4;
            alpha = std::max(-MAX, s - widen);
        } else if (s >= beta && beta < MAX) {
            widen *= 4;
            beta = std::min(MAX, s + widen);
        } else {
            score = s; // strictly inside the window (every value lies strictly inside +-MAX)
            return true;
        }
    }
}

int ZandrellSearch::search(int depth, int alpha, int beta, int colour, bool capture) {
    if (stopNow()) {
        return 0;
    }
    if ((depth == 0 && !capture) || depth < -maxQuiescenceDepth_) {
        ++positions_;
        return board_.evaluate(colour);
    }
    if (depth <= 0) {
        return captures(depth, alpha, beta, colour, capture);
    }
    // Above the nominal depth the capture flag shapes nothing: the table keys on it only below.
    const PositionKey key = nodeKey(colour);
    const Probe probe = table_.probe(key, depth, false);
    if (int s = 0; settles(probe, plannedDepth_ - depth, alpha, beta, s)) {
        return s;
    }
    if (depth == 1) {
        return frontier(alpha, beta, colour, key, probe);
    }
    return full(depth, alpha, beta, colour, key, probe);
}

int ZandrellSearch::searchChild(int depth, int alpha, int beta, int colour, bool capture, bool first) {
    if (first) {
        return -search(depth, -beta, -alpha, colour, capture);
    }
    const int s = -search(depth, -alpha - 1, -alpha, colour, capture);
    if (s > alpha && s < beta && !stopped_) {
        return -search(depth, -beta, -alpha, colour, capture);
    }
    return s;
}

int ZandrellSearch::orderScore(SearchMove m, int colour, int ply, const Probe& probe) const noexcept {
    if (probe.hasMove && sameMove(m, probe.move)) {
        return ORDER_HASH;
    }
    if (m.isCapture()) {
        const int victim =
            (m.flags & SearchMove::EN_PASSANT) != 0 ? 100 : ZandrellSearchBoard::valueOf(board_[m.to]);
        const int promotion = m.promotion != 0 ? ZandrellSearchBoard::valueOf(m.promotionPiece()) : 0;
        return ORDER_CAPTURE + (victim + promotion) * 16 - attackerValue(board_[m.from]) / 16;
    }
    if (m.promotion != 0) {
        return ORDER_CAPTURE + ZandrellSearchBoard::valueOf(m.promotionPiece()) * 16 - 100;
    }
    const SearchMove* killers = killers_.data() + 2 * static_cast<std::size_t>(ply);
    if (sameMove(m, killers[0])) {
        return ORDER_KILLER + 1;
    }
    if (sameMove(m, killers[1])) {
        return ORDER_KILLER;
    }
    const int from = ZandrellSearchBoard::BIT_OF[m.from];
    const int to = ZandrellSearchBoard::BIT_OF[m.to];
    return history_[static_cast<std::size_t>((sideIndex(colour) * 64 + from) * 64 + to)];
}

void ZandrellSearch::rememberCutoff(SearchMove m, int colour, int depth, int ply) noexcept {
    if (m.isCapture() || m.promotion != 0) {
        return;
    }
    SearchMove* killers = killers_.data() + 2 * static_cast<std::size_t>(ply);
    if (!sameMove(m, killers[0])) {
        killers[1] = killers[0];
        killers[0] = m;
    }
    const int from = ZandrellSearchBoard::BIT_OF[m.from];
    const int to = ZandrellSearchBoard::BIT_OF[m.to];
    int& h = history_[static_cast<std::size_t>((sideIndex(colour) * 64 + from) * 64 + to)];
    h += depth * depth;
    if (h >= HISTORY_LIMIT) {
        for (int& each : history_) {
            each /= 2;
        }
    }
}

int ZandrellSearch::full(int depth, int alpha, int beta, int colour, const PositionKey& key,
                         const Probe& probe) {
    const int ply = plannedDepth_ - depth;
    SearchMove* moves = moveBuffer(ply);
    int* order = orderBuffer(ply);
    const int n = board_.generate<false>(colour, moves);
    for (int i = 0; i < n; ++i) {
        order[i] = orderScore(moves[i], colour, ply, probe);
    }
    // a helper sharing the root move starts its quiet moves further down the list
    if (helper_ != 0 && n > 2) {
        for (int i = 0; i < n; ++i) {
            if (order[i] < ORDER_KILLER) {
                order[i] = (order[i] >> 1) +
                           static_cast<int>((static_cast<unsigned>(i + helper_ * 7) * SCATTER_MULTIPLIER) >>
                                            SCATTER_SHIFT);
            }
        }
    }
    const bool inCheck = board_.inCheck(colour);
    const int other = otherOwner(colour);
    NodeScores node{alpha, beta};
    // Workers that share a root move tell each other which positions they are searching: after
    // the first move, a move into a position another worker is busy with waits for a second pass,
    // by when that worker's result is likely in the table.
    const bool shared = busy_ != nullptr && depth >= 2;
    BusyMark mark(shared ? busy_ + (key.index & busyMask_) : nullptr, key.check);
    int deferred = 0;

    auto child = [&](SearchMove m) {
        const PositionKey childKey = nodeKey(other);
        table_.prefetch(childKey, depth - 1);
        if (shared && node.legal && isBusy(childKey)) {
            ++deferred;
            return PUT_OFF;
        }
        return searchChild(depth - 1, node.alpha, node.beta, other, m.isCapture(), !node.legal);
    };
    auto deferredChild = [&](SearchMove m) {
        return searchChild(depth - 1, node.alpha, node.beta, other, m.isCapture(), !node.legal);
    };
    Tried tried = searchMoves(board_, stopped_, moves, order, n, colour, inCheck, node, child);
    for (int i = 0; i < n && !ends(tried) && deferred > 0; ++i) {
        if (order[i] != ORDER_DEFERRED) {
            continue;
        }
        --deferred;
        tried = tryMove(board_, stopped_, moves[i], colour, inCheck, node, deferredChild);
    }
    if (stopped_) {
        return 0;
    }
    if (tried == Tried::CUT_OFF) {
        rememberCutoff(node.bestMove, colour, depth, ply);
    }
    return settle(key, depth, node.legal, inCheck, node.best, node.bestMove, alpha, beta);
}

int ZandrellSearch::frontier(int alpha, int beta, int colour, const PositionKey& key, const Probe& probe) {
    // One ply above the nominal depth a quiet move leads to a position that is scored at once, so
    // such a move is scored from the evaluation here and its change, without playing it (a king
    // move, or any move while in check, is played to test it). The moves come in three passes: the
    // remembered move; the quiet moves, whose scores are exact and cheap; the captures, whose
    // capture extension costs more, by victim and attacker, against the narrowest window.
    const int ply = plannedDepth_ - 1;
    SearchMove* moves = moveBuffer(ply);
    int* order = orderBuffer(ply);
    const int n = board_.generate<false>(colour, moves);
    const bool inCheck = board_.inCheck(colour);
    const int other = otherOwner(colour);
    const int here = board_.evaluate(colour);
    NodeScores node{alpha, beta};

    // a capture, a king move or any move in check is played: its capture extension is searched, or
    // the position after it scored
    auto played = [&](SearchMove m) {
        if (m.isCapture()) {
            captureTable_.prefetch(nodeKey(other), 0);
            return searchChild(0, node.alpha, node.beta, other, true, !node.legal);
        }
        if (stopNow()) {
            return 0;
        }
        ++positions_;
        return -board_.evaluate(other);
    };
    auto visit = [&](SearchMove m) {
        if (!m.isCapture() && !inCheck && (board_[m.from] & PIECE_KING) == 0) {
            if (board_.exposesKing(m, colour)) {
                return Tried::ILLEGAL;
            }
            if (stopNow()) {
                return Tried::STOPPED;
            }
            ++positions_;
            return node.take(m, here + board_.quietGain(m, colour)) ? Tried::CUT_OFF : Tried::SCORED;
        }
        return tryMove(board_, stopped_, m, colour, inCheck, node, played);
    };

    int hashed = -1;
    if (probe.hasMove) {
        for (int i = 0; i < n; ++i) {
            if (sameMove(moves[i], probe.move)) {
                hashed = i;
                break;
            }
        }
    }
    Tried tried = hashed >= 0 ? visit(moves[hashed]) : Tried::SCORED;
    int captures = 0;
    for (int i = 0; i < n && !ends(tried); ++i) {
        const SearchMove m = moves[i];
        if (i == hashed) {
            continue;
        }
        if (m.isCapture()) {
            order[captures] = orderScore(m, colour, ply, Probe{});
            moves[captures++] = m; // captures gather at the front, behind the quiet moves seen
            continue;
        }
        tried = visit(m);
    }
    if (!ends(tried)) {
        tried = searchMoves(board_, stopped_, moves, order, captures, colour, inCheck, node, played);
    }
    if (tried == Tried::STOPPED) {
        return 0;
    }
    return settle(key, 1, node.legal, inCheck, node.best, node.bestMove, alpha, beta);
}

int ZandrellSearch::settle(const PositionKey& key, int depth, bool legal, bool inCheck, int best,
                           SearchMove bestMove, int alpha, int beta) {
    const int ply = plannedDepth_ - depth;
    if (!legal) {
        ++positions_;
        const int score = inCheck ? -MAX + ply : 0; // mated, or stalemate
        table_.store(key, depth, false, ZandrellHashTable::EXACT, toTable(score, ply), false, SearchMove{});
        return score;
    }
    table_.store(key, depth, false, boundOf(best, alpha, beta), toTable(best, ply), best > alpha, bestMove);
    return best;
}

int ZandrellSearch::withoutCapture(int colour, bool inCheck, SearchMove* buffer) {
    ++positions_;
    return board_.hasLegalQuietMove(colour, inCheck, buffer) ? board_.evaluate(colour) : 0;
}

int ZandrellSearch::captures(int depth, int alpha, int beta, int colour, bool capture) {
    const int ply = plannedDepth_ - depth;
    assert(depth >= -CAPTURE_PLIES);
    SearchMove* moves = moveBuffer(ply);
    const int n = board_.generate<true>(colour, moves);
    const bool inCheck = board_.inCheck(colour);
    if (n == 0) {
        return withoutCapture(colour, inCheck, moves);
    }
    const PositionKey key = nodeKey(colour);
    const Probe probe = captureTable_.probe(key, depth, capture);
    if (int s = 0; settles(probe, ply, alpha, beta, s)) {
        return s;
    }
    int* order = orderBuffer(ply);
    for (int i = 0; i < n; ++i) {
        order[i] = orderScore(moves[i], colour, ply, probe);
    }
    const int other = otherOwner(colour);
    NodeScores node{alpha, beta};
    auto child = [&](SearchMove) {
        captureTable_.prefetch(nodeKey(other), depth - 1);
        return searchChild(depth - 1, node.alpha, node.beta, other, true, !node.legal);
    };
    if (searchMoves(board_, stopped_, moves, order, n, colour, inCheck, node, child) == Tried::STOPPED) {
        return 0;
    }
    if (!node.legal) {
        return withoutCapture(colour, inCheck, moves);
    }
    captureTable_.store(key, depth, capture, boundOf(node.best, alpha, beta), toTable(node.best, ply),
                        node.best > alpha, node.bestMove);
    return node.best;
}

} // namespace pelworth::zandrell::engines::zandrell
