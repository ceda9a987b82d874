/*
 * Generates pawn moves from the square codes alone, for both sides with one set of offsets whose
 * sign turns for Black. Targets that may lie on a last rank go through addPawnMove, which turns
 * one step into four promotions. Whether the own king is left attacked is for the caller to test.
 */
#include "zandrell/game/chess/pieces/Pawn.h"

#include <initializer_list>

#include "zandrell/game/board/ChessTypes.h"

namespace pelworth::zandrell::game::chess::pieces {

using board::Board;

namespace {

// The four promotion moves in their fixed order: knight, queen, rook, bishop; else the plain move.
void addPawnMove(int from, int to, MoveList& moves) {
    if (board::isPromotionSquare(to)) {
        moves.add(from, to, Board::PIECE_KNIGHT);
        moves.add(from, to, Board::PIECE_QUEEN);
        moves.add(from, to, Board::PIECE_ROOK);
        moves.add(from, to, Board::PIECE_BISHOP);
    } else {
        moves.add(from, to);
    }
}

} // namespace

void Pawn::generate(const Board& board, int from, int32_t owner, MoveList& moves) {
    const Array& squares = board.getBoardArray();
    auto code = [&squares](int square) { return squares[static_cast<std::size_t>(square)]; };
    // White moves to higher indexes: 35 (e2) pushes to 45 and 55, while Black's 85 (e7) pushes to
    // 75 and 65.
    const int d = owner == Board::OWNER_BLACK ? -1 : 1;
    const int push = from + 10 * d;
    if (code(push) & Board::EMPTY_FIELD) {
        addPawnMove(from, push, moves);
    }
    // The MOVED flag alone decides the double step, whatever the rank.
    if (!(code(from) & Board::MOVED) && (code(push) & Board::EMPTY_FIELD) &&
        (code(from + 20 * d) & Board::EMPTY_FIELD)) {
        moves.add(from, from + 20 * d);
    }
    const int32_t other = Board::invertOwner(owner);
    const int enPassant = squares[Board::IDX_ENPASSANT_FIELD];
    for (int side : {11 * d, 9 * d}) {
        if (code(from + side) & other) {
            addPawnMove(from, from + side, moves);
        }
        // The en-passant target is an empty square without an owner bit, so it is recognised by
        // its index: a pawn on 65 (e5) with the target 76 (f6) matches at +11.
        if (from + side == enPassant) {
            moves.add(from, from + side);
        }
    }
}

std::vector<move::MoveInput> Pawn::getMoveList(const Board& board, int from, int32_t owner) {
    MoveList moves;
    generate(board, from, owner, moves);
    return toMoveInputs(moves);
}

} // namespace pelworth::zandrell::game::chess::pieces
