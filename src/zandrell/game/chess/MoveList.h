#pragma once
// MoveList: a fixed-capacity list of compact moves (from-square, to-square, promotion code) that the
// move generators fill without allocating; the capacity holds every move any board can produce
// (at most 27 per square of a well-formed board).

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "zandrell/game/chess/ChessException.h"

namespace pelworth::zandrell::game::chess {

struct CompactMove {
    int8_t from;       // square index 21-98
    int8_t to;         // square index 21-98
    int16_t promotion; // promotion piece code, 0 none
};

class MoveList {
public:
    static constexpr std::size_t CAPACITY = 64 * 27;

    // Appends a move. Only a malformed array (squares with several piece bits) can produce more
    // moves than the capacity; that throws ChessException.
    void add(int from, int to, int32_t promotion = 0) {
        if (size_ == CAPACITY) {
            throw ChessException("Too many moves on the board");
        }
        moves_[size_++] =
            CompactMove{static_cast<int8_t>(from), static_cast<int8_t>(to), static_cast<int16_t>(promotion)};
    }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    void clear() noexcept { size_ = 0; }
    const CompactMove& operator[](std::size_t i) const {
        assert(i < size_);
        return moves_[i];
    }
    const CompactMove* begin() const noexcept { return moves_.data(); }
    const CompactMove* end() const noexcept { return moves_.data() + size_; }

private:
    std::size_t size_ = 0;
    std::array<CompactMove, CAPACITY> moves_;
};

} // namespace pelworth::zandrell::game::chess
