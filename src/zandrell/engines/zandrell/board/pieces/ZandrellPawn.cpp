/*
 * One code path generates moves for both sides, with a sign taken from the colour turning every
 * offset around. Single pushes and ordinary captures share a helper that splits them into
 * promotions where needed, while the double step and en passant build their moves directly. The
 * board is only read.
 */
#include "zandrell/engines/zandrell/board/pieces/ZandrellPawn.h"

#include <cassert>

#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/ChessTypes.h"

namespace pelworth::zandrell::engines::zandrell::board::pieces {

using pelworth::zandrell::game::board::Board;

namespace {

int at(const ZandrellBoard::Array& board, int square) {
    return board[static_cast<std::size_t>(square)];
}

void appendTo(int square, int target, std::vector<ZandrellMove>& moves) {
    if (game::board::isPromotionSquare(target)) {
        for (int promotion : ZandrellPawn::PROMOTIONS) {
            moves.emplace_back(square, target, ZandrellPawn::myPieceCode, promotion, -1);
        }
    } else {
        moves.emplace_back(square, target, ZandrellPawn::myPieceCode, ZandrellPawn::myPieceCode, -1);
    }
}

void appendCapture(const ZandrellBoard::Array& board, int square, int target, int forward, int colour,
                   std::vector<ZandrellMove>& moves) {
    if (ZandrellPiece::isLegal(target) && ZandrellBoard::isEnemyPiece(at(board, target), colour)) {
        appendTo(square, target, moves);
    }
    if (at(board, ZandrellBoard::IDX_ENPASSANT_FIELD) == target) {
        ZandrellMove& m =
            moves.emplace_back(square, target, ZandrellPawn::myPieceCode, ZandrellPawn::myPieceCode, -1);
        m.enPassantMove = true;
        // The pawn taken stands one rank behind the target: for 65 to 76 with forward 1 it is on
        // 66.
        m.enPassantOpponentTake = target - 10 * forward;
    }
}

} // namespace

int ZandrellPawn::getMoveList(const ZandrellBoard::Array& board, int square, int colour, int count,
                              std::vector<ZandrellMove>& moves) {
    assert(static_cast<int>(moves.size()) == count);
    (void)count;
    const int d = colour == Board::OWNER_BLACK ? -1 : 1;
    const int push = square + 10 * d;
    if (ZandrellBoard::isEmptyField(at(board, push))) {
        appendTo(square, push, moves);
    }
    const int jump = square + 20 * d;
    // The square in between must be empty too. The unsigned cast makes a negative jump huge, so
    // one comparison guards both ends of the array before the read.
    if (!ZandrellBoard::isMovedField(at(board, square)) && ZandrellBoard::isEmptyField(at(board, push)) &&
        static_cast<unsigned>(jump) < 120u && ZandrellBoard::isEmptyField(at(board, jump))) {
        // Only the double step passes the square it crosses as last argument, 45 for 35 to 55; the
        // other moves pass -1.
        moves.emplace_back(square, jump, myPieceCode, myPieceCode, push);
    }
    appendCapture(board, square, square + 11 * d, d, colour, moves);
    appendCapture(board, square, square + 9 * d, d, colour, moves);
    return static_cast<int>(moves.size());
}

} // namespace pelworth::zandrell::engines::zandrell::board::pieces
