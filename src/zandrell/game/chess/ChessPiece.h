#pragma once
// ChessPiece: the attack test and the ray walk the per-piece move generators share. Static only;
// owners are the board's owner codes 4 (White) and 8 (Black).

#include <cstddef>
#include <cstdint>

#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/MoveList.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::chess {

class ChessPiece {
public:
    ChessPiece() = delete;

    // How many squares a sliding piece of owner on square reaches along direction, a capture
    // included. Owner 4 or 8, else BoardException "Unknown owner: <owner>".
    static int checkDirection(const board::Board& board, int square, int32_t owner, int direction);
    // True when square (a playing square, which may be empty) is attacked by a piece of the other
    // owner; en passant plays no part. Owner 4 or 8, else BoardException.
    static bool isKingAttacked(const board::Board& board, int square, int32_t owner);
    // The same test on the square of owner's king. Throws ChessException when owner has no king or
    // more than one.
    static bool isKingAttacked(const board::Board& board, int32_t owner);
    // The square of owner's one king; ChessException when there is none ("no white king on the
    // board") or more than one ("more than one black king on the board").
    static int getSingleKingField(const board::Board& board, int32_t owner);

protected:
    friend class Chess;
    friend class KingSafety;
    using Array = board::Board::BoardArray;

    // The unchecked cores of the operations above, for playing squares and the ray directions.
    // other is the owner whose pieces may be captured or attack.
    static int reach(const Array& squares, int square, int32_t other, int direction) {
        int count = 0;
        for (int at = square + direction;; at += direction) {
            const int32_t code = squares[static_cast<std::size_t>(at)];
            if (code & board::Board::EMPTY_FIELD) {
                ++count;
                continue;
            }
            if (code & board::Board::BOARD_VOID) {
                return count;
            }
            return (code & other) ? count + 1 : count;
        }
    }
    static bool attacked(const Array& squares, int square, int32_t owner);
    // Fresh MoveInputs for compact moves, lower-case square names, in list order.
    static std::vector<move::MoveInput> toMoveInputs(const MoveList& moves);
    // Appends the moves of a slider along each direction, nearest square first.
    template <std::size_t N>
    static void slide(const board::Board& board, int from, int32_t owner, const int (&directions)[N],
                      MoveList& moves) {
        const int32_t other = board::Board::invertOwner(owner);
        for (int direction : directions) {
            const int n = reach(board.getBoardArray(), from, other, direction);
            for (int k = 1; k <= n; ++k) {
                moves.add(from, from + k * direction);
            }
        }
    }
    // Appends the single steps whose target is empty or holds a piece of the other owner.
    template <std::size_t N>
    static void step(const board::Board& board, int from, int32_t owner, const int (&offsets)[N],
                     MoveList& moves) {
        const Array& squares = board.getBoardArray();
        for (int offset : offsets) {
            const int32_t code = squares[static_cast<std::size_t>(from + offset)];
            if ((code & board::Board::EMPTY_FIELD) ||
                (!(code & board::Board::BOARD_VOID) && (code & board::Board::invertOwner(owner)))) {
                moves.add(from, from + offset);
            }
        }
    }
};

} // namespace pelworth::zandrell::game::chess
