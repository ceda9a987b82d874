#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"

#include "zandrell/engines/zandrell/board/pieces/ZandrellPawn.h"

namespace pelworth::zandrell::engines::zandrell::board {

namespace {

// True when an en-passant square ep fits a position with side to move: empty, on the rank a
// double step of the other side passes, with the other side's pawn just beyond it.
bool plausibleEnPassant(const int32_t* b, int ep, int side) {
    if (!ZandrellSearchBoard::isPlaying(ep) || (b[ep] & ZandrellSearchBoard::EMPTY_BIT) == 0) {
        return false;
    }
    if (side == ZandrellSearchBoard::W) {
        const int32_t pawn = ZandrellSearchBoard::B | ZandrellSearchBoard::PAWN;
        return ep >= 71 && ep <= 78 && (b[ep - 10] & pawn) == pawn;
    }
    const int32_t pawn = ZandrellSearchBoard::W | ZandrellSearchBoard::PAWN;
    return ep >= 41 && ep <= 48 && (b[ep + 10] & pawn) == pawn;
}

} // namespace

void ZandrellSearchBoard::load(const ZandrellBoard::Array& board, int sideToMove) {
    for (int i = 0; i < 120; ++i) {
        b_[i] = isPlaying(i) ? board[static_cast<std::size_t>(i)] : OFF;
    }
    const int ep = board[ZandrellBoard::IDX_ENPASSANT_FIELD];
    const bool keep = sideToMove == W || sideToMove == B ? plausibleEnPassant(b_, ep, sideToMove)
                                                         : plausibleEnPassant(b_, ep, W) || plausibleEnPassant(b_, ep, B);
    b_[ZandrellBoard::IDX_ENPASSANT_FIELD] = keep ? ep : -1;
    recount();
}

void ZandrellSearchBoard::load(const ZandrellBoard::Array& board) { load(board, 0); }

void ZandrellSearchBoard::recount() noexcept {
    ZandrellBoard::Array a{};
    for (int i = 0; i < ZandrellBoard::SIZE; ++i) {
        a[static_cast<std::size_t>(i)] = b_[i];
    }
    ZandrellBoard::setKingPositions(a);
    ZandrellBoard::setMaterial(a);
    for (int i = ZandrellBoard::IDX_WHITE_KING; i < ZandrellBoard::SIZE; ++i) {
        b_[i] = a[static_cast<std::size_t>(i)];
    }
    b_[IDX_WHITE_PST] = 0;
    b_[IDX_BLACK_PST] = 0;
    b_[127] = 0;
    occ_[0] = 0;
    occ_[1] = 0;
    for (int sq = 21; sq <= 98; ++sq) {
        if (!isPlaying(sq)) {
            continue;
        }
        const int32_t code = b_[sq];
        if ((code & W) != 0) {
            b_[IDX_WHITE_PST] += pieceSquare(W, code, sq);
            occ_[0] |= bitOf(sq);
        }
        if ((code & B) != 0) {
            b_[IDX_BLACK_PST] += pieceSquare(B, code, sq);
            occ_[1] |= bitOf(sq);
        }
    }
}

ZandrellBoard::Array ZandrellSearchBoard::toArray() const noexcept {
    ZandrellBoard::Array a{};
    for (int i = 0; i < ZandrellBoard::SIZE; ++i) {
        a[static_cast<std::size_t>(i)] = b_[i];
    }
    return a;
}

bool ZandrellSearchBoard::isConsistent() const noexcept {
    ZandrellSearchBoard fresh;
    for (int i = 0; i < 128; ++i) {
        fresh.b_[i] = b_[i];
    }
    fresh.recount();
    for (int i = ZandrellBoard::IDX_WHITE_KING; i < 128; ++i) {
        // a side without a king keeps whatever square the last king move left
        if ((i == ZandrellBoard::IDX_WHITE_KING || i == ZandrellBoard::IDX_BLACK_KING) && fresh.b_[i] == 0) {
            continue;
        }
        if (fresh.b_[i] != b_[i]) {
            return false;
        }
    }
    return fresh.occ_[0] == occ_[0] && fresh.occ_[1] == occ_[1];
}

uint64_t ZandrellSearchBoard::perft(int depth, int colour) noexcept {
    SearchMove moves[MAX_MOVES];
    const int n = generate<false>(colour, moves);
    const bool check = inCheck(colour);
    uint64_t count = 0;
    for (int i = 0; i < n; ++i) {
        SearchUndo u;
        make(moves[i], colour, u);
        if (!leftInCheck(moves[i], colour, check)) {
            count += depth <= 1 ? 1 : perft(depth - 1, colour ^ (W | B));
        }
        unmake(moves[i], u);
    }
    return count;
}

SearchMove ZandrellSearchBoard::fromZandrellMove(const ZandrellMove& move, bool capture) noexcept {
    uint8_t flags = capture ? SearchMove::CAPTURE : 0;
    if (move.enPassantMove) {
        flags |= SearchMove::CAPTURE | SearchMove::EN_PASSANT;
    }
    if (move.leavingEnPassantField > 0) {
        flags |= SearchMove::DOUBLE_STEP;
    }
    if (move.castling == ZandrellMove::CASTLING_SHORT) {
        flags |= SearchMove::CASTLE_SHORT;
    } else if (move.castling == ZandrellMove::CASTLING_LONG) {
        flags |= SearchMove::CASTLE_LONG;
    }
    const uint8_t promotion =
        move.endingPiece != move.startingPiece ? static_cast<uint8_t>(move.endingPiece >> 4) : uint8_t{0};
    return SearchMove{static_cast<uint8_t>(move.from), static_cast<uint8_t>(move.to), flags, promotion};
}

ZandrellMove ZandrellSearchBoard::toZandrellMove(SearchMove m) const {
    const int piece = b_[m.from] & (KING | QUEEN | BISHOP | KNIGHT | ROOK | PAWN);
    const int ending = m.promotion != 0 ? m.promotionPiece() : piece;
    const int leaving = (m.flags & SearchMove::DOUBLE_STEP) != 0 ? (m.from + m.to) / 2 : -1;
    ZandrellMove move(m.from, m.to, piece, ending, leaving);
    if ((m.flags & SearchMove::EN_PASSANT) != 0) {
        move.enPassantMove = true;
        move.enPassantOpponentTake = (b_[m.from] & W) != 0 ? m.to - 10 : m.to + 10;
    }
    if ((m.flags & SearchMove::CASTLE_SHORT) != 0) {
        move.castling = ZandrellMove::CASTLING_SHORT;
        move.castlingRook = m.from + 3;
    } else if ((m.flags & SearchMove::CASTLE_LONG) != 0) {
        move.castling = ZandrellMove::CASTLING_LONG;
        move.castlingRook = m.from - 4;
    }
    return move;
}

} // namespace pelworth::zandrell::engines::zandrell::board
