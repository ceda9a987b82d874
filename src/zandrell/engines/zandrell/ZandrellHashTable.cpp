#include "zandrell/engines/zandrell/ZandrellHashTable.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>

namespace pelworth::zandrell::engines::zandrell {

using board::PositionKey;
using board::SearchMove;

namespace {

// The data word: score + 2^19 (bits 0-19), bound (20-21), depth + 128 (22-29), capture flag (30),
// has a move (31), the move's from-square (32-38), to-square (39-45), promotion (46-50) and flags
// (51-55), the search's age (56-63).
constexpr int SCORE_OFFSET = 1 << 19;

uint64_t pack(int depth, bool capture, ZandrellHashTable::Bound bound, int score, bool hasMove,
              SearchMove move, uint8_t age) noexcept {
    uint64_t data = static_cast<uint64_t>(score + SCORE_OFFSET) & 0xFFFFF;
    data |= static_cast<uint64_t>(bound) << 20;
    data |= static_cast<uint64_t>(depth + 128) << 22;
    data |= static_cast<uint64_t>(capture ? 1 : 0) << 30;
    if (hasMove) {
        data |= uint64_t{1} << 31;
        data |= static_cast<uint64_t>(move.from & 0x7F) << 32;
        data |= static_cast<uint64_t>(move.to & 0x7F) << 39;
        data |= static_cast<uint64_t>(move.promotion & 0x1F) << 46;
        data |= static_cast<uint64_t>(move.flags & 0x1F) << 51;
    }
    data |= static_cast<uint64_t>(age) << 56;
    return data;
}

int depthOf(uint64_t data) noexcept {
    return static_cast<int>((data >> 22) & 0xFF) - 128;
}
bool captureOf(uint64_t data) noexcept {
    return ((data >> 30) & 1) != 0;
}
ZandrellHashTable::Bound boundOf(uint64_t data) noexcept {
    return static_cast<ZandrellHashTable::Bound>((data >> 20) & 3);
}
int scoreOf(uint64_t data) noexcept {
    return static_cast<int>(data & 0xFFFFF) - SCORE_OFFSET;
}
bool hasMoveOf(uint64_t data) noexcept {
    return ((data >> 31) & 1) != 0;
}
SearchMove moveOf(uint64_t data) noexcept {
    return SearchMove{static_cast<uint8_t>((data >> 32) & 0x7F), static_cast<uint8_t>((data >> 39) & 0x7F),
                      static_cast<uint8_t>((data >> 51) & 0x1F), static_cast<uint8_t>((data >> 46) & 0x1F)};
}
uint8_t ageOf(uint64_t data) noexcept {
    return static_cast<uint8_t>(data >> 56);
}

uint64_t load(uint64_t& word) noexcept {
    return std::atomic_ref<uint64_t>(word).load(std::memory_order_relaxed);
}
void save(uint64_t& word, uint64_t value) noexcept {
    std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
}

} // namespace

ZandrellHashTable::ZandrellHashTable(std::size_t bytes, int depthGroupBits)
    : depthGroupBits_(std::clamp(depthGroupBits, 0, 8)) {
    const std::size_t bucketBytes = 2 * WAYS * sizeof(uint64_t);
    const std::size_t buckets =
        std::bit_floor(bytes / bucketBytes > 0 ? bytes / bucketBytes : std::size_t{1});
    // Zero pages straight from the system, aligned so that a bucket is one cache line, on large
    // pages where the system offers them (the probes land anywhere in the table).
    bytes_ = buckets * bucketBytes;
    void* memory = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes_, MADV_HUGEPAGE);
#endif
    words_ = static_cast<uint64_t*>(memory);
    mask_ = buckets - 1;
}

ZandrellHashTable::~ZandrellHashTable() {
    munmap(words_, bytes_);
}

// Both are never destroyed: a search may still use them while the process takes down its statics.
ZandrellHashTable& ZandrellHashTable::shared() {
    static ZandrellHashTable* table = new ZandrellHashTable(std::size_t{32} << 20);
    return *table;
}

// The capture extension is short and meets its positions at few remaining depths: they all share
// the position's bucket, and the table stays small enough for the processor's cache.
ZandrellHashTable& ZandrellHashTable::sharedCaptures() {
    static ZandrellHashTable* table = new ZandrellHashTable(std::size_t{2} << 20, 8);
    return *table;
}

ZandrellHashTable::Probe ZandrellHashTable::probe(const PositionKey& key, int depth,
                                                  bool capture) const noexcept {
    Probe found;
    int moveDepth = MIN_DEPTH - 1;
    scan(bucket(key, depth), key, depth, capture, found, moveDepth);
    if (!found.hasMove && depth > MIN_DEPTH && depthGroup(depth - 1) != depthGroup(depth)) {
        // the best move of the depth below (the iteration before searched this node one shallower)
        scan(bucket(key, depth - 1), key, depth, capture, found, moveDepth);
    }
    return found;
}

void ZandrellHashTable::scan(uint64_t* words, const PositionKey& key, int depth, bool capture, Probe& found,
                             int& moveDepth) noexcept {
    for (int way = 0; way < WAYS; ++way) {
        const uint64_t lock = load(words[2 * way]);
        const uint64_t data = load(words[2 * way + 1]);
        if (data == 0 || (lock ^ data) != key.check) {
            continue;
        }
        const int entryDepth = depthOf(data);
        if (entryDepth == depth && captureOf(data) == capture) {
            found.bound = boundOf(data);
            found.score = scoreOf(data);
            if (hasMoveOf(data)) {
                found.hasMove = true;
                found.move = moveOf(data);
                moveDepth = MAX_DEPTH + 1; // the move of the same depth comes first
            }
        } else if (hasMoveOf(data) && entryDepth > moveDepth) {
            found.hasMove = true;
            found.move = moveOf(data);
            moveDepth = entryDepth;
        }
    }
}

void ZandrellHashTable::store(const PositionKey& key, int depth, bool capture, Bound bound, int score,
                              bool hasMove, SearchMove move) noexcept {
    if (depth < MIN_DEPTH || depth > MAX_DEPTH || score <= -SCORE_OFFSET || score >= SCORE_OFFSET) {
        return;
    }
    const uint8_t age = age_.load(std::memory_order_relaxed);
    uint64_t* words = bucket(key, depth);
    int target = 0;
    int lowest = 1 << 30;
    for (int way = 0; way < WAYS; ++way) {
        const uint64_t lock = load(words[2 * way]);
        const uint64_t data = load(words[2 * way + 1]);
        if (data != 0 && (lock ^ data) == key.check && depthOf(data) == depth && captureOf(data) == capture) {
            if (!hasMove && hasMoveOf(data)) {
                hasMove = true; // a bound without a best move keeps the move found before
                move = moveOf(data);
            }
            target = way;
            break;
        }
        // empty entries first, then those of earlier searches, then the shallowest
        const int priority = data == 0 ? -1 : (ageOf(data) == age ? 512 : 0) + depthOf(data) + 128;
        if (priority < lowest) {
            lowest = priority;
            target = way;
        }
    }
    const uint64_t data = pack(depth, capture, bound, score, hasMove, move, age);
    save(words[2 * target + 1], data);
    save(words[2 * target], key.check ^ data);
}

void ZandrellHashTable::newSearch() noexcept {
    age_.fetch_add(1, std::memory_order_relaxed);
}

void ZandrellHashTable::clear() noexcept {
    for (std::size_t i = 0; i < bucketCount() * 2 * WAYS; ++i) {
        save(words_[i], 0);
    }
}

} // namespace pelworth::zandrell::engines::zandrell
