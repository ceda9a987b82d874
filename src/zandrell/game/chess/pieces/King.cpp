/*
 * Builds king moves in two stages: the single steps through the shared step, then castling,
 * recorded as a king move of two squares without any entry for the rook.
 */
#include "zandrell/game/chess/pieces/King.h"

namespace pelworth::zandrell::game::chess::pieces {

using board::Board;

namespace {
constexpr int STEPS[] = {1, -1, 10, -10, 11, -11, -9, 9};
} // namespace

void King::generate(const Board& board, int from, int32_t owner, MoveList& moves) {
    step(board, from, owner, STEPS, moves);
    const bool black = owner == Board::OWNER_BLACK;
    // Castling is considered only from 25 (White) or 95 (Black), so for a king elsewhere the list
    // ends with the single steps.
    if (from != (black ? 95 : 25)) {
        return;
    }
    const Array& squares = board.getBoardArray();
    auto code = [&squares](int square) { return squares[static_cast<std::size_t>(square)]; };
    auto unmovedRook = [&code](int square) {
        return (code(square) & Board::PIECE_ROOK) && !(code(square) & Board::MOVED);
    };
    auto empty = [&code](int square) { return (code(square) & Board::EMPTY_FIELD) != 0; };
    const bool kingUnmoved = !(code(from) & Board::MOVED);
    // The attack tests run with the king still on its square; the b-square may be attacked.
    const int longRook = black ? 91 : 21;
    // For White the squares 22, 23 and 24 must be empty, but attacks are tested on 25, 24 and 23,
    // the squares the king leaves, crosses and reaches. The bit tests come first, so attacked runs
    // only once they hold.
    if (unmovedRook(longRook) && kingUnmoved && empty(longRook + 1) && empty(longRook + 2) &&
        empty(longRook + 3) && !attacked(squares, from, owner) && !attacked(squares, from - 1, owner) &&
        !attacked(squares, from - 2, owner)) {
        moves.add(from, from - 2);
    }
    const int shortRook = black ? 98 : 28;
    if (unmovedRook(shortRook) && kingUnmoved && empty(shortRook - 1) && empty(shortRook - 2) &&
        !attacked(squares, from, owner) && !attacked(squares, from + 1, owner) &&
        !attacked(squares, from + 2, owner)) {
        moves.add(from, from + 2);
    }
}

std::vector<move::MoveInput> King::getMoveList(const Board& board, int from, int32_t owner) {
    MoveList moves;
    generate(board, from, owner, moves);
    return toMoveInputs(moves);
}

} // namespace pelworth::zandrell::game::chess::pieces
