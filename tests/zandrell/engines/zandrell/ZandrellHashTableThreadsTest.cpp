// The engine's hash table under workers that write and read one bucket at once, without a lock: a
// reader takes only whole entries of its own position (each writer stores a score and move that
// follow from its key, so a torn entry would show).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "zandrell/engines/zandrell/ZandrellHashTable.h"

namespace {

using pelworth::zandrell::engines::zandrell::ZandrellHashTable;
using pelworth::zandrell::engines::zandrell::board::PositionKey;
using pelworth::zandrell::engines::zandrell::board::SearchMove;

PositionKey keyOf(uint64_t n) {
    return PositionKey{0, n * 0x9E3779B97F4A7C15ULL + 1};
}
int scoreOf(uint64_t n) {
    return static_cast<int>(n % 50000) - 25000;
}
SearchMove moveOf(uint64_t n) {
    return SearchMove{static_cast<uint8_t>(21 + n % 78), static_cast<uint8_t>(21 + (n / 78) % 78), 0, 0};
}

TEST(ZandrellHashTableThreadsTest, ReadersTakeOnlyWholeEntriesOfTheirOwnPosition) {
    ZandrellHashTable table(64); // every entry lands in the same bucket
    constexpr int WORKERS = 4;
    constexpr uint64_t ROUNDS = 20000;
    std::atomic<int> torn{0};
    std::atomic<int> found{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&, w] {
            for (uint64_t i = 0; i < ROUNDS; ++i) {
                const uint64_t mine = i * WORKERS + static_cast<uint64_t>(w);
                table.store(keyOf(mine), 1, false, ZandrellHashTable::EXACT, scoreOf(mine), true,
                            moveOf(mine));
                const uint64_t asked = mine >= 8 ? mine - 8 : mine; // likely written by another worker
                const auto probe = table.probe(keyOf(asked), 1, false);
                if (probe.bound != ZandrellHashTable::NONE) {
                    found.fetch_add(1);
                    if (probe.score != scoreOf(asked) || !probe.hasMove || !(probe.move == moveOf(asked))) {
                        torn.fetch_add(1);
                    }
                }
            }
        });
    }
    for (std::thread& t : workers) {
        t.join();
    }
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(found.load(), 0);
}

} // namespace
