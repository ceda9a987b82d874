#pragma once
// ZandrellPiece: what the engine's six move generators share: the table of playing squares and the
// attack test on a square. Static only; owners are 4 (White) and 8 (Black). The table is fixed at
// compile time, so boards may be worked on from several threads at once.

#include <array>
#include <atomic>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

namespace detail {
constexpr std::array<bool, 120> legalBoard() {
    std::array<bool, 120> legal{};
    for (int square = 0; square < 120; ++square) {
        const int file = square % 10;
        legal[static_cast<std::size_t>(square)] = square >= 21 && square <= 98 && file >= 1 && file <= 8;
    }
    return legal;
}
} // namespace detail

class ZandrellPiece {
public:
    ZandrellPiece() = delete;

    // True exactly for the 64 playing squares 21-28, 31-38, ..., 91-98.
    static constexpr std::array<bool, 120> initializeLegalBoard() { return detail::legalBoard(); }
    static constexpr std::array<bool, 120> LEGALBOARD = detail::legalBoard();

    // True when square is a playing square (any int; off the array is false).
    static constexpr bool isLegal(int square) noexcept {
        return static_cast<unsigned>(square) < 120u && LEGALBOARD[static_cast<std::size_t>(square)];
    }

    // Marks the shared tables as ready; called by every new engine (the table is built at compile
    // time, so this only sets the flag). Thread-safe.
    static void initialize() noexcept { initialized.store(true, std::memory_order_relaxed); }
    static bool isInitialized() noexcept { return initialized.load(std::memory_order_relaxed); }

    // True when a piece of the other side of colour attacks square (where colour's king stands or
    // is about to stand): knights, then diagonals (bishop, queen, a king one step away), then lines
    // (rook, queen, a king one step away), then pawns. A square off the board is never attacked.
    static bool isKingAttacked(const ZandrellBoard::Array& board, int square, int colour) noexcept;
    // How many squares a slider of colour on square reaches along direction (a capture included).
    static short checkDirection(const ZandrellBoard::Array& board, int square, int colour,
                                int direction) noexcept;
    // Walks from square along direction: k - 1 at the edge of the playing squares after k - 1
    // empty squares, k when the first occupied square's code shares a bit with mask, else 8.
    static short checkEnemiesInDirection(const ZandrellBoard::Array& board, int square, int mask,
                                         int direction) noexcept;

    // Appends the slider moves of the piece on square along the given directions, nearest first.
    template <std::size_t N>
    static int appendSliderMoves(const ZandrellBoard::Array& board, int square, int colour, int piece,
                                 const std::array<int, N>& directions, std::vector<ZandrellMove>& moves) {
        for (int direction : directions) {
            const int n = checkDirection(board, square, colour, direction);
            for (int k = 1; k <= n; ++k) {
                moves.emplace_back(square, square + k * direction, piece, piece, -1);
            }
        }
        return static_cast<int>(moves.size());
    }

private:
    static inline std::atomic<bool> initialized{false};
};

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
