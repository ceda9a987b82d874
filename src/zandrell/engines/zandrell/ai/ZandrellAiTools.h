#pragma once
// ZandrellAiTools: the evaluation's piece-square tables, indexed by square (0 off the 64 playing
// squares): one for every piece but the pawns (the king included) and one per side for pawns.
// The tables are fixed at compile time and never change, so any number of searches may read them.

#include <array>
#include <atomic>
#include <cstdint>

namespace pelworth::zandrell::engines::zandrell::ai {

namespace detail {

using Table = std::array<int32_t, 120>;
// Values of one table by rank (index 0 = rank 1 ... 7 = rank 8), files a to h.
using Ranks = std::array<std::array<int32_t, 8>, 8>;

constexpr Table fromRanks(const Ranks& ranks) {
    Table table{};
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            table[static_cast<std::size_t>(10 * (rank + 2) + file + 1)] =
                ranks[static_cast<std::size_t>(rank)][static_cast<std::size_t>(file)];
        }
    }
    return table;
}

// The ranks mirrored (rank r takes rank 9 - r).
constexpr Ranks mirror(const Ranks& ranks) {
    Ranks mirrored{};
    for (std::size_t rank = 0; rank < 8; ++rank) {
        mirrored[rank] = ranks[7 - rank];
    }
    return mirrored;
}

} // namespace detail

class ZandrellAiTools {
public:
    ZandrellAiTools() = delete;

    using Table = detail::Table;
    using Ranks = detail::Ranks;

    static constexpr Ranks COMMON_RANKS = {{
        {4, 0, 8, 12, 12, 8, 0, 4},
        {4, 8, 12, 16, 16, 12, 8, 4},
        {8, 12, 16, 20, 20, 16, 12, 8},
        {12, 16, 20, 24, 24, 20, 16, 12},
        {12, 16, 20, 24, 24, 20, 16, 12},
        {8, 12, 16, 20, 20, 16, 12, 8},
        {4, 8, 12, 16, 16, 12, 8, 4},
        {4, 0, 8, 12, 12, 8, 0, 4},
    }};
    static constexpr Ranks PAWN_WHITE_RANKS = {{
        {0, 0, 0, 0, 0, 0, 0, 0},
        {4, 4, 0, 0, 0, 6, 6, 6},
        {6, 6, 8, 8, 8, 4, 6, 6},
        {8, 8, 16, 22, 22, 4, 4, 4},
        {10, 10, 20, 26, 26, 10, 10, 10},
        {12, 12, 22, 28, 28, 14, 14, 14},
        {18, 18, 28, 32, 32, 20, 20, 20},
        {0, 0, 0, 0, 0, 0, 0, 0},
    }};

    // Every piece except pawns, the king included.
    static constexpr Table COMMON_BOARD_VALUES = detail::fromRanks(COMMON_RANKS);
    static constexpr Table PAWN_WHITE_VALUES = detail::fromRanks(PAWN_WHITE_RANKS);
    static constexpr Table PAWN_BLACK_VALUES = detail::fromRanks(detail::mirror(PAWN_WHITE_RANKS));

    // Marks the tables as ready (they are built at compile time); called by every new engine.
    static void initialize() noexcept { initialized.store(true, std::memory_order_relaxed); }
    static bool isInitialized() noexcept { return initialized.load(std::memory_order_relaxed); }

    // The tables the engine uses, as the three builders give them.
    static constexpr Table initCommonBoardFine() { return COMMON_BOARD_VALUES; }
    static constexpr Table initWhitePawnBoardsFine() { return PAWN_WHITE_VALUES; }
    static constexpr Table initBlackPawnBoardsFine() { return PAWN_BLACK_VALUES; }

    // Coarser tables that the engine does not use. They are returned, never written into the live
    // tables, so a running search cannot see them change.
    static constexpr Table initCommonBoard() {
        constexpr Ranks ranks = {{
            {5, 0, 10, 15, 15, 10, 0, 5},
            {5, 10, 15, 20, 20, 15, 10, 5},
            {10, 15, 20, 25, 25, 20, 15, 10},
            {15, 20, 25, 30, 25, 25, 20, 15},
            {15, 20, 25, 30, 25, 25, 20, 15},
            {10, 15, 20, 25, 25, 20, 15, 10},
            {5, 10, 15, 20, 20, 15, 10, 5},
            {5, 0, 10, 15, 15, 10, 0, 5},
        }};
        return detail::fromRanks(ranks);
    }
    static constexpr Ranks COARSE_PAWN_WHITE_RANKS = {{
        {0, 0, 0, 0, 0, 0, 0, 0},
        {5, 5, 0, 0, 0, 10, 10, 10},
        {10, 10, 10, 10, 10, 5, 10, 10},
        {10, 10, 20, 25, 25, 5, 5, 5},
        {10, 10, 20, 30, 30, 10, 10, 10},
        {15, 15, 25, 30, 30, 15, 15, 15},
        {20, 20, 30, 35, 35, 20, 20, 20},
        {0, 0, 0, 0, 0, 0, 0, 0},
    }};
    static constexpr Table initWhitePawnBoards() { return detail::fromRanks(COARSE_PAWN_WHITE_RANKS); }
    static constexpr Table initBlackPawnBoards() {
        return detail::fromRanks(detail::mirror(COARSE_PAWN_WHITE_RANKS));
    }

private:
    static inline std::atomic<bool> initialized{false};
};

} // namespace pelworth::zandrell::engines::zandrell::ai
