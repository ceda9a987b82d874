#pragma once
// ZandrellHashTable: what the search remembers between positions, shared by every search of the
// process and by all their workers without a lock. An entry holds a bound on the value of one
// position searched to one remaining depth (with the capture flag of the move that led to it) and
// the best move found there. Since the value of such a search depends on nothing else (the tree
// below a position is fixed by its squares, en-passant square, side to move, remaining depth,
// capture flag and the length of the capture extension, which the caller folds into the key),
// entries stay exact from one search to the next and are kept.
//
// Each entry is two 64-bit words read and written atomically: the data, and the check half of the
// key xor the data. A reader takes an entry only when the two agree with its key, so an entry that
// another worker is half-way through writing is never taken. A table is allocated once and never
// grows; 4 entries make a 64-byte bucket.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"

namespace pelworth::zandrell::engines::zandrell {

class ZandrellHashTable {
public:
    enum Bound : uint8_t { NONE = 0, UPPER = 1, LOWER = 2, EXACT = 3 };

    // What a probe found: a bound of the requested depth and capture flag (bound NONE if there is
    // none), and the best move of the position: of that entry, else of the deepest entry of the
    // position in its bucket or, when the depth below lies in the bucket before, of that depth's
    // entry (hasMove false if there is none).
    struct Probe {
        Bound bound = NONE;
        int score = 0;
        bool hasMove = false;
        board::SearchMove move{};
    };

    // Scores stored and returned lie within +-(2^19 - 1); depths from -128 to 127.
    static constexpr int MIN_DEPTH = -128;
    static constexpr int MAX_DEPTH = 127;

    // A table of the given size in bytes (rounded down to a power of two of buckets, at least one).
    // 2^depthGroupBits neighbouring remaining depths of a position share a bucket, the next ones
    // take the next bucket (from 8 on, every depth shares one).
    explicit ZandrellHashTable(std::size_t bytes, int depthGroupBits = 2);
    ~ZandrellHashTable();
    ZandrellHashTable(const ZandrellHashTable&) = delete;
    ZandrellHashTable& operator=(const ZandrellHashTable&) = delete;

    // The process's table for positions above the nominal depth (32 MiB), allocated by the first
    // call.
    static ZandrellHashTable& shared();
    // The process's table for the capture extension (2 MiB), allocated by the first call.
    static ZandrellHashTable& sharedCaptures();

    // Looks the position up; any thread.
    Probe probe(const board::PositionKey& key, int depth, bool capture) const noexcept;
    // Stores a bound and the best move (hasMove false: none) of the position; a depth outside
    // MIN_DEPTH..MAX_DEPTH is not stored. Any thread.
    void store(const board::PositionKey& key, int depth, bool capture, Bound bound, int score, bool hasMove,
               board::SearchMove move) noexcept;
    // Starts loading the bucket of the position at that depth, to be probed soon.
    void prefetch(const board::PositionKey& key, int depth) const noexcept {
        __builtin_prefetch(bucket(key, depth));
    }
    // Marks a new search: entries of earlier searches are replaced first.
    void newSearch() noexcept;
    // Empties the table. Only while no search uses it.
    void clear() noexcept;

    std::size_t bucketCount() const noexcept { return mask_ + 1; }

private:
    static constexpr int WAYS = 4;

    // Takes from the bucket at words the bound of the position at depth and capture flag into
    // found, and the move of its deepest entry seen so far (moveDepth) unless found holds the
    // move of that depth.
    static void scan(uint64_t* words, const board::PositionKey& key, int depth, bool capture, Probe& found,
                     int& moveDepth) noexcept;

    // A few neighbouring remaining depths of a position share a bucket, the next few take the next
    // bucket: so the entries of one position at many depths (an ending searched deep) do not push
    // each other out, and the best move of the depth below is mostly in the bucket probed.
    int depthGroup(int depth) const noexcept { return (depth - MIN_DEPTH) >> depthGroupBits_; }
    uint64_t* bucket(const board::PositionKey& key, int depth) const noexcept {
        return words_ + ((key.index + static_cast<uint64_t>(depthGroup(depth))) & mask_) * (2 * WAYS);
    }

    uint64_t* words_ = nullptr; // 2 words an entry: check ^ data, data
    std::size_t bytes_ = 0;
    std::size_t mask_ = 0;
    int depthGroupBits_ = 2;
    std::atomic<uint8_t> age_{0};
};

} // namespace pelworth::zandrell::engines::zandrell
