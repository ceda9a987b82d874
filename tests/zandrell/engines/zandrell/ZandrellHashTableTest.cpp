// The engine's hash table: an entry is found only for its own position, remaining depth and capture
// flag; the best move of a position serves its other capture flag and the next depth; a bound
// without a move keeps the move found before; scores and moves come back as stored; the entries of
// one position at many depths do not push each other out.

#include <gtest/gtest.h>

#include "zandrell/engines/zandrell/ZandrellHashTable.h"

namespace {

using pelworth::zandrell::engines::zandrell::ZandrellHashTable;
using pelworth::zandrell::engines::zandrell::board::PositionKey;
using pelworth::zandrell::engines::zandrell::board::SearchMove;

const SearchMove E2E4{35, 55, SearchMove::DOUBLE_STEP, 0};
const SearchMove PROMOTION{82, 93, SearchMove::CAPTURE, 32 >> 4};

TEST(ZandrellHashTableTest, AnEntryIsFoundOnlyForItsPositionDepthAndCaptureFlag) {
    ZandrellHashTable table(1 << 16);
    const PositionKey key{0x1234, 0xABCDEF0123456789ULL};
    table.store(key, 3, false, ZandrellHashTable::EXACT, -98990, true, E2E4);

    const auto found = table.probe(key, 3, false);
    EXPECT_EQ(found.bound, ZandrellHashTable::EXACT);
    EXPECT_EQ(found.score, -98990);
    ASSERT_TRUE(found.hasMove);
    EXPECT_EQ(found.move, E2E4);

    // the same slot, another check half: another position
    EXPECT_EQ(table.probe(PositionKey{0x1234, 0xABCDEF0123456788ULL}, 3, false).bound,
              ZandrellHashTable::NONE);
    EXPECT_FALSE(table.probe(PositionKey{0x1234, 0xABCDEF0123456788ULL}, 3, false).hasMove);
    // the same position one depth deeper or with the other capture flag: no bound, but its best move
    for (const auto& other : {table.probe(key, 4, false), table.probe(key, 3, true)}) {
        EXPECT_EQ(other.bound, ZandrellHashTable::NONE);
        ASSERT_TRUE(other.hasMove);
        EXPECT_EQ(other.move, E2E4);
    }
    // the move found at the depth itself comes before that of the depth below
    table.store(key, 4, false, ZandrellHashTable::UPPER, 7, true, PROMOTION);
    EXPECT_EQ(table.probe(key, 4, false).move, PROMOTION);
    EXPECT_EQ(table.probe(key, 5, false).move, PROMOTION);
    EXPECT_EQ(table.probe(key, 3, false).move, E2E4);
}

// An ending searched deep meets its few positions at many remaining depths: each depth keeps its
// own entry, however many there are.
TEST(ZandrellHashTableTest, OnePositionKeepsItsEntriesAtEveryDepth) {
    ZandrellHashTable table(1 << 20);
    const PositionKey key{0xFEDCBA9876543210ULL, 0x0123456789ABCDEFULL};
    for (int depth = 1; depth <= 40; ++depth) {
        table.store(key, depth, false, ZandrellHashTable::EXACT, depth * 3, true, E2E4);
    }
    for (int depth = 1; depth <= 40; ++depth) {
        const auto found = table.probe(key, depth, false);
        EXPECT_EQ(found.bound, ZandrellHashTable::EXACT) << depth;
        EXPECT_EQ(found.score, depth * 3) << depth;
    }
}

TEST(ZandrellHashTableTest, ScoresDepthsAndMovesComeBackAsStored) {
    ZandrellHashTable table(1 << 20);
    struct Case {
        int depth;
        bool capture;
        ZandrellHashTable::Bound bound;
        int score;
        SearchMove move;
    };
    const Case cases[] = {
        {ZandrellHashTable::MAX_DEPTH, false, ZandrellHashTable::LOWER, 99998, PROMOTION},
        {ZandrellHashTable::MIN_DEPTH, true, ZandrellHashTable::UPPER, -99999, E2E4},
        {0, true, ZandrellHashTable::EXACT, 0, PROMOTION},
        {-10, true, ZandrellHashTable::LOWER, 12345, E2E4},
    };
    uint64_t n = 1;
    for (const Case& c : cases) {
        const PositionKey key{n * 0x9E3779B97F4A7C15ULL, ~n};
        table.store(key, c.depth, c.capture, c.bound, c.score, true, c.move);
        const auto found = table.probe(key, c.depth, c.capture);
        EXPECT_EQ(found.bound, c.bound) << c.depth;
        EXPECT_EQ(found.score, c.score) << c.depth;
        EXPECT_EQ(found.move, c.move) << c.depth;
        ++n;
    }
    // depths beyond the entry's range are not stored
    const PositionKey deep{77, 78};
    table.store(deep, ZandrellHashTable::MAX_DEPTH + 1, false, ZandrellHashTable::EXACT, 5, false,
                SearchMove{});
    EXPECT_EQ(table.probe(deep, ZandrellHashTable::MAX_DEPTH + 1, false).bound, ZandrellHashTable::NONE);
}

TEST(ZandrellHashTableTest, ABoundWithoutMoveKeepsTheMoveFoundBefore) {
    ZandrellHashTable table(1 << 16);
    const PositionKey key{5, 6};
    table.store(key, 4, false, ZandrellHashTable::LOWER, 30, true, E2E4);
    table.store(key, 4, false, ZandrellHashTable::UPPER, 10, false, SearchMove{});
    const auto found = table.probe(key, 4, false);
    EXPECT_EQ(found.bound, ZandrellHashTable::UPPER);
    EXPECT_EQ(found.score, 10);
    ASSERT_TRUE(found.hasMove);
    EXPECT_EQ(found.move, E2E4);
}

TEST(ZandrellHashTableTest, AFullBucketGivesWayToTheNewEntryAndClearEmptiesIt) {
    ZandrellHashTable table(64); // one bucket of four
    ASSERT_EQ(table.bucketCount(), 1u);
    for (uint64_t i = 1; i <= 6; ++i) {
        table.store(PositionKey{0, i}, static_cast<int>(i), false, ZandrellHashTable::EXACT,
                    static_cast<int>(i), false, SearchMove{});
        EXPECT_EQ(table.probe(PositionKey{0, i}, static_cast<int>(i), false).score, static_cast<int>(i));
    }
    // the deepest entries stayed
    EXPECT_EQ(table.probe(PositionKey{0, 5}, 5, false).bound, ZandrellHashTable::EXACT);
    table.clear();
    EXPECT_EQ(table.probe(PositionKey{0, 6}, 6, false).bound, ZandrellHashTable::NONE);
}

} // namespace
