/*
 * Builds the search board from an engine array, generates pseudo-legal moves and checks its own
 * bookkeeping. load fills the squares and the en-passant square, and recount then derives king
 * squares, material, piece-square sums, bit sets and key from them. Both generators walk the
 * side's pieces in ascending square order, the general one over the mailbox squares and the
 * capture one mostly over bit sets, regrouped at the end to give the same order. Generated moves
 * may leave the own king attacked, so perft and hasLegalQuietMove sort those out, either by asking
 * exposesKing or attacked beforehand or by make, leftInCheck and unmake.
 */
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"

#include "zandrell/engines/zandrell/board/pieces/ZandrellPawn.h"

namespace pelworth::zandrell::engines::zandrell::board {

namespace {

// True when an en-passant square ep fits a position with side to move: empty, on the rank a
// double step of the other side passes, with the other side's pawn just beyond it.
bool plausibleEnPassant(const int32_t* b, int ep, int side) {
    // The range test has to come first: with ep at -1 the read of b[ep] would fall before the
    // array.
    if (!ZandrellSearchBoard::isPlaying(ep) || (b[ep] & EMPTY_FIELD) == 0) {
        return false;
    }
    // Example for White to move: a Black pawn going from 85 to 65 leaves ep 75, which lies in 71
    // to 78, and the pawn is found on 75 - 10 = 65. Comparing with the whole mask demands both the
    // owner bit and the pawn bit.
    if (side == OWNER_WHITE) {
        const int32_t pawn = OWNER_BLACK | PIECE_PAWN;
        return ep >= 71 && ep <= 78 && (b[ep - 10] & pawn) == pawn;
    }
    const int32_t pawn = OWNER_WHITE | PIECE_PAWN;
    return ep >= 41 && ep <= 48 && (b[ep + 10] & pawn) == pawn;
}

// Appends the captures of a pawn on sq towards sq + 11d and sq + 9d (d the pawn's forward step, 1 or
// -1), four promotion captures on the last rank, each followed by the en-passant capture when ep is
// that square; returns the new end.
inline SearchMove* pawnCaptures(const int32_t* b, int sq, int d, int32_t enemy, int ep,
                                SearchMove* p) noexcept {
    using detail::move;
    // The +11d side comes before the +9d side; both generators call this function, so their pawn
    // captures cannot differ in order. A target beyond the edge holds the off-board code, which
    // has no owner bit, so no bounds test is needed.
    for (int t : {sq + 11 * d, sq + 9 * d}) {
        if ((b[t] & enemy) != 0) {
            if (game::board::isPromotionSquare(t)) {
                for (uint8_t promotion : detail::PROMOTIONS) {
                    *p++ = move(sq, t, SearchMove::CAPTURE, promotion);
                }
            } else {
                *p++ = move(sq, t, SearchMove::CAPTURE);
            }
        }
        // An en-passant square is empty, so for one target this and the capture above exclude each
        // other. With no en-passant square ep is -1 and matches no target.
        if (ep == t) {
            *p++ = move(sq, t, SearchMove::CAPTURE | SearchMove::EN_PASSANT);
        }
    }
    return p;
}

} // namespace

// The order matters: plausibleEnPassant reads the squares just copied, and recount mixes the
// en-passant square into the key, so it has to run last.
void ZandrellSearchBoard::load(const ZandrellBoard::Array& board, int sideToMove) {
    for (int i = 0; i < 120; ++i) {
        b_[i] = isPlaying(i) ? board[static_cast<std::size_t>(i)] : OFF_BOARD;
    }
    const int ep = board[ZandrellBoard::IDX_ENPASSANT_FIELD];
    // Any value other than OWNER_BLACK counts as White.
    const int side = sideToMove == OWNER_BLACK ? OWNER_BLACK : OWNER_WHITE;
    b_[ZandrellBoard::IDX_ENPASSANT_FIELD] = plausibleEnPassant(b_, ep, side) ? ep : -1;
    recount();
}

// Rebuilds everything that is derived from the squares and the en-passant entry, which must both
// be in place. It starts from zero each time, so it can be run on a board that was already in use.
void ZandrellSearchBoard::recount() noexcept {
    // The king and material helpers work on a ZandrellBoard array, so the entries are copied out
    // and only those from IDX_WHITE_KING on are copied back; squares and the en-passant entry stay
    // as they are.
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
    // The spare last entry is cleared as well, because isConsistent compares it along with the
    // sums.
    b_[ENTRIES - 1] = 0;
    occ_[0] = 0;
    occ_[1] = 0;
    // Keys are combined by XOR, so a leftover value would stay mixed in; the key has to be empty
    // before the first square is added.
    key_ = PositionKey{};
    if (isPlaying(b_[ZandrellBoard::IDX_ENPASSANT_FIELD])) {
        key_ ^= enPassantKey(b_[ZandrellBoard::IDX_ENPASSANT_FIELD]);
    }
    for (auto& side : pieces_) {
        for (uint64_t& set : side) {
            set = 0;
        }
    }
    for (int sq = 21; sq <= 98; ++sq) {
        if (!isPlaying(sq)) {
            continue;
        }
        const int32_t code = b_[sq];
        // Codes without an owner or a known kind are skipped: a kind of -1 would index in front of
        // the piece sets and the key table.
        if ((code & OWNERS) == 0 || kindOf(code) < 0) {
            continue;
        }
        const int side = (code & OWNER_WHITE) != 0 ? 0 : 1;
        key_ ^= squareKey(sq, code);
        b_[IDX_WHITE_PST + side] += pieceSquare(side == 0 ? OWNER_WHITE : OWNER_BLACK, code, sq);
        occ_[side] |= bitOf(sq);
        pieces_[side][kindOf(code)] |= bitOf(sq);
    }
}

ZandrellBoard::Array ZandrellSearchBoard::toArray() const noexcept {
    ZandrellBoard::Array a{};
    for (int i = 0; i < ZandrellBoard::SIZE; ++i) {
        a[static_cast<std::size_t>(i)] = b_[i];
    }
    return a;
}

// Copies only the entries into a second board, lets recount derive the rest there, and compares.
// The en-passant entry is copied and not judged, but it does enter the key comparison. Costs a
// full recount, so it suits checks rather than the search path.
bool ZandrellSearchBoard::isConsistent() const noexcept {
    ZandrellSearchBoard fresh;
    for (int i = 0; i < ENTRIES; ++i) {
        fresh.b_[i] = b_[i];
    }
    fresh.recount();
    for (int i = ZandrellBoard::IDX_WHITE_KING; i < ENTRIES; ++i) {
        // a side without a king keeps whatever square the last king move left
        if ((i == ZandrellBoard::IDX_WHITE_KING || i == ZandrellBoard::IDX_BLACK_KING) && fresh.b_[i] == 0) {
            continue;
        }
        if (fresh.b_[i] != b_[i]) {
            return false;
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (int kind = 0; kind < 6; ++kind) {
            if (fresh.pieces_[side][kind] != pieces_[side][kind]) {
                return false;
            }
        }
    }
    return fresh.occ_[0] == occ_[0] && fresh.occ_[1] == occ_[1] && fresh.key_ == key_;
}

// Takes the pieces from the lowest bit up, which is ascending square order, and writes each
// piece's moves in the fixed step order of the detail tables. Legality is not tested, except for
// the squares the king crosses in castling.
template <bool CapturesOnly> int ZandrellSearchBoard::generate(int colour, SearchMove* out) const noexcept {
    if constexpr (CapturesOnly) {
        return generateCaptures(colour, out);
    }
    using detail::move;
    const int32_t enemy = otherOwner(colour);
    const int32_t* b = b_;
    const int ep = b[ZandrellBoard::IDX_ENPASSANT_FIELD];
    SearchMove* p = out;
    uint64_t pieces = occ_[sideIndex(colour)];
    while (pieces != 0) {
        const int sq = SQUARE_OF[static_cast<std::size_t>(std::countr_zero(pieces))];
        // Clears the lowest set bit, the piece just taken.
        pieces &= pieces - 1;
        const int32_t code = b[sq];
        switch ((code >> 4) & 63) {
        case PIECE_KNIGHT >> 4:
            // No bounds test is needed: the extreme targets are 21 - 21 = 0 and 98 + 21 = 119,
            // still inside the 120 squares, and an off-board code matches neither test below.
            for (int jump : detail::KNIGHT_JUMPS) {
                const int t = sq + jump;
                const int32_t c = b[t];
                if ((c & enemy) != 0) {
                    *p++ = move(sq, t, SearchMove::CAPTURE);
                } else if ((c & EMPTY_FIELD) != 0) {
                    *p++ = move(sq, t, 0);
                }
            }
            break;
        case PIECE_PAWN >> 4: {
            const int d = colour == OWNER_BLACK ? -1 : 1;
            const int push = sq + 10 * d;
            if ((b[push] & EMPTY_FIELD) != 0) {
                if (game::board::isPromotionSquare(push)) {
                    for (uint8_t promotion : detail::PROMOTIONS) {
                        *p++ = move(sq, push, 0, promotion);
                    }
                } else {
                    *p++ = move(sq, push, 0);
                }
                // Nested in the test of the single step, so a pawn cannot jump over a piece. The
                // MOVED flag decides whether the double step is allowed, not the rank.
                if ((code & MOVED) == 0 && (b[sq + 20 * d] & EMPTY_FIELD) != 0) {
                    *p++ = move(sq, sq + 20 * d, SearchMove::DOUBLE_STEP);
                }
            }
            p = pawnCaptures(b, sq, d, enemy, ep, p);
            break;
        }
        case PIECE_KING >> 4: {
            for (int step : detail::KING_STEPS) {
                const int t = sq + step;
                const int32_t c = b[t];
                if ((c & enemy) != 0) {
                    *p++ = move(sq, t, SearchMove::CAPTURE);
                } else if ((c & EMPTY_FIELD) != 0) {
                    *p++ = move(sq, t, 0);
                }
            }
            const int home = colour == OWNER_BLACK ? 95 : 25;
            if (sq == home && (code & MOVED) == 0) {
                // For White the rook is sought on 21 and 22, 23 and 24 must be empty, but only 25,
                // 24 and 23 must be free of attack, since the king does not cross 22. The square
                // tests stand before the attacked calls, so those run only when the way is clear.
                const int32_t longRook = b[home - 4];
                if ((longRook & PIECE_ROOK) != 0 && (longRook & MOVED) == 0 &&
                    (b[home - 3] & EMPTY_FIELD) != 0 && (b[home - 2] & EMPTY_FIELD) != 0 &&
                    (b[home - 1] & EMPTY_FIELD) != 0 && !attacked(home, colour) &&
                    !attacked(home - 1, colour) && !attacked(home - 2, colour)) {
                    *p++ = move(sq, home - 2, SearchMove::CASTLE_LONG);
                }
                const int32_t shortRook = b[home + 3];
                if ((shortRook & PIECE_ROOK) != 0 && (shortRook & MOVED) == 0 &&
                    (b[home + 2] & EMPTY_FIELD) != 0 && (b[home + 1] & EMPTY_FIELD) != 0 &&
                    !attacked(home, colour) && !attacked(home + 1, colour) && !attacked(home + 2, colour)) {
                    *p++ = move(sq, home + 2, SearchMove::CASTLE_SHORT);
                }
            }
            break;
        }
        case PIECE_BISHOP >> 4:
        case PIECE_QUEEN >> 4:
        case PIECE_ROOK >> 4: {
            // A queen matches neither test below and keeps all eight directions, diagonals first.
            const int* dirs = detail::QUEEN_DIRS;
            int n = 8;
            if ((code & PIECE_BISHOP) != 0) {
                dirs = detail::BISHOP_DIRS;
                n = 4;
            } else if ((code & PIECE_ROOK) != 0) {
                dirs = detail::ROOK_DIRS;
                n = 4;
            }
            for (int i = 0; i < n; ++i) {
                const int d = dirs[i];
                int t = sq + d;
                // The border of off-board codes ends this loop, which is why load must set it.
                // Afterwards t is the first square that is not empty: an enemy piece, an own piece
                // or the border.
                while ((b[t] & EMPTY_FIELD) != 0) {
                    *p++ = move(sq, t, 0);
                    t += d;
                }
                if ((b[t] & enemy) != 0) {
                    *p++ = move(sq, t, SearchMove::CAPTURE);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    assert(p - out <= MAX_MOVES);
    return static_cast<int>(p - out);
}

// The template body lives in this source file, so these two instantiations are what callers in
// other source files link against.
template int ZandrellSearchBoard::generate<false>(int colour, SearchMove* out) const noexcept;
template int ZandrellSearchBoard::generate<true>(int colour, SearchMove* out) const noexcept;

// Each level of the recursion keeps its own move buffer on the stack, 1112 moves of 4 bytes or
// 4448 bytes. A depth below 1 counts like depth 1.
uint64_t ZandrellSearchBoard::perft(int depth, int colour) noexcept {
    SearchMove moves[MAX_MOVES];
    const int n = generate<false>(colour, moves);
    const bool check = inCheck(colour);
    uint64_t count = 0;
    for (int i = 0; i < n; ++i) {
        const SearchMove m = moves[i];
        // At the last ply, out of check, an ordinary move can be illegal only by opening a line to
        // the king, which exposesKing tells without playing it. King moves (castling among them)
        // and en passant need the full make and test, because exposesKing does not cover them.
        if (depth <= 1 && !check && (b_[m.from] & PIECE_KING) == 0 &&
            (m.flags & SearchMove::EN_PASSANT) == 0) {
            count += exposesKing(m, colour) ? 0 : 1; // the last ply is counted without playing it
            continue;
        }
        SearchUndo u;
        make(m, colour, u);
        if (!leftInCheck(m, colour, check)) {
            count += depth <= 1 ? 1 : perft(depth - 1, otherOwner(colour));
        }
        unmake(m, u);
    }
    return count;
}

// Finds captures by intersecting target sets with the enemy's bits, so pieces that have none are
// passed over quickly. Within a piece the steps still run in the order of the detail tables, which
// keeps the result equal to the general order without its quiet moves.
int ZandrellSearchBoard::generateCaptures(int colour, SearchMove* out) const noexcept {
    using detail::move;
    const int ci = sideIndex(colour);
    const int32_t enemy = otherOwner(colour);
    const uint64_t enemies = occ_[ci ^ 1];
    const uint64_t all = occ_[0] | occ_[1];
    const uint64_t* own = pieces_[ci];
    const int32_t* b = b_;

    // The captures are found kind by kind; each piece's captures form a group, and the groups are
    // copied out in the order of their squares: the order of the square-by-square generator.
    SearchMove found[MAX_MOVES + 8];
    // Indexed by the bit of the origin square and left uninitialised; an entry may be read only
    // when its bit is set in origins.
    uint16_t groupBegin[64];
    uint16_t groupEnd[64];
    uint64_t origins = 0;
    SearchMove* p = found;
    // Closes the group of one piece. A piece that found nothing leaves no bit in origins and so is
    // not copied later.
    auto close = [&](int bit, const SearchMove* begin) {
        if (p != begin) {
            groupBegin[bit] = static_cast<uint16_t>(begin - found);
            groupEnd[bit] = static_cast<uint16_t>(p - found);
            origins |= uint64_t{1} << bit;
        }
    };

    for (uint64_t set = own[T_KNIGHT]; set != 0; set &= set - 1) {
        const int bit = std::countr_zero(set);
        if ((KNIGHT_TARGETS[static_cast<std::size_t>(bit)] & enemies) == 0) {
            continue;
        }
        const int sq = SQUARE_OF[static_cast<std::size_t>(bit)];
        const SearchMove* begin = p;
        for (int jump : detail::KNIGHT_JUMPS) {
            if ((b[sq + jump] & enemy) != 0) {
                *p++ = move(sq, sq + jump, SearchMove::CAPTURE);
            }
        }
        close(bit, begin);
    }

    if (const uint64_t pawns = own[T_PAWN]; pawns != 0) {
        constexpr uint64_t notFileA = ~uint64_t{0x0101010101010101};
        constexpr uint64_t notFileH = ~uint64_t{0x8080808080808080};
        const int ep = b[ZandrellBoard::IDX_ENPASSANT_FIELD];
        // The isPlaying test keeps bitOf from being asked for square -1. The en-passant square
        // counts as a target because it is empty and so missing from enemies.
        const uint64_t targets = enemies | (isPlaying(ep) ? bitOf(ep) : 0);
        // Shifts all pawns onto their targets at once and shifts the hits back to the pawns they
        // came from. A White pawn on 55 is bit 28; 28 + 9 = 37 is square 66, the same as 55 + 11.
        // The file masks prevent wrapping: a pawn on 58 is bit 31, and without the mask 31 + 9 =
        // 40 would land on 61, on the opposite edge.
        const uint64_t candidates =
            ci == 0
                ? ((((pawns & notFileH) << 9) & targets) >> 9) | ((((pawns & notFileA) << 7) & targets) >> 7)
                : ((((pawns & notFileA) >> 9) & targets) << 9) | ((((pawns & notFileH) >> 7) & targets) << 7);
        const int d = ci == 0 ? 1 : -1;
        for (uint64_t set = candidates; set != 0; set &= set - 1) {
            const int bit = std::countr_zero(set);
            const int sq = SQUARE_OF[static_cast<std::size_t>(bit)];
            const SearchMove* begin = p;
            p = pawnCaptures(b, sq, d, enemy, ep, p);
            close(bit, begin);
        }
    }

    // per direction the first piece met, found by a bit scan, in each slider's own order
    static constexpr int BISHOP_RAYS[4] = {6, 7, 4, 5}; // +9, -9, +11, -11
    // These numbers index RAYS, whose order is that of RAY_STEPS, and each list must follow the
    // matching direction list in detail or the captures come out in a different order.
    static constexpr int ROOK_RAYS[4] = {0, 1, 2, 3};   // +1, -1, +10, -10
    static constexpr int QUEEN_RAYS[8] = {6, 7, 4, 5, 0, 1, 2, 3};
    auto slide = [&](uint64_t set, const int* rays, int n) {
        for (; set != 0; set &= set - 1) {
            const int bit = std::countr_zero(set);
            const int sq = SQUARE_OF[static_cast<std::size_t>(bit)];
            const SearchMove* begin = p;
            for (int i = 0; i < n; ++i) {
                const uint64_t onRay =
                    RAYS[static_cast<std::size_t>(rays[i])][static_cast<std::size_t>(bit)] & all;
                // Besides saving work, this guarantees that onRay is not zero for the bit scan
                // below.
                if ((onRay & enemies) == 0) {
                    continue;
                }
                // Even rays run towards higher bits, so the nearest piece is the lowest set bit;
                // on odd rays it is the highest. From bit 0 upwards with pieces on 16 and 40 the
                // first is 16; from bit 56 downwards with the same pieces it is 40.
                const int first = (rays[i] & 1) == 0 ? std::countr_zero(onRay) : 63 - std::countl_zero(onRay);
                // When the nearest piece is an own one, the enemy behind it is shielded and
                // nothing is written.
                if ((enemies >> first & 1) != 0) {
                    *p++ = move(sq, SQUARE_OF[static_cast<std::size_t>(first)], SearchMove::CAPTURE);
                }
            }
            close(bit, begin);
        }
    };
    // The order of these calls has no effect on the result, since the groups are sorted by origin
    // afterwards.
    slide(own[T_BISHOP], BISHOP_RAYS, 4);
    slide(own[T_ROOK], ROOK_RAYS, 4);
    slide(own[T_QUEEN], QUEEN_RAYS, 8);

    for (uint64_t set = own[T_KING]; set != 0; set &= set - 1) {
        const int bit = std::countr_zero(set);
        if ((KING_TARGETS[static_cast<std::size_t>(bit)] & enemies) == 0) {
            continue;
        }
        const int sq = SQUARE_OF[static_cast<std::size_t>(bit)];
        const SearchMove* begin = p;
        for (int step : detail::KING_STEPS) {
            if ((b[sq + step] & enemy) != 0) {
                *p++ = move(sq, sq + step, SearchMove::CAPTURE);
            }
        }
        close(bit, begin);
    }

    // A group holds at most 8 captures (a queen's 8 lines, a knight's or king's 8 squares, a pawn's
    // two promotion captures of 4), so each is copied as one block of 8.
    constexpr int GROUP = 8;
    SearchMove* q = out;
    for (uint64_t set = origins; set != 0; set &= set - 1) {
        const int bit = std::countr_zero(set);
        assert(groupEnd[bit] - groupBegin[bit] <= GROUP);
        // Copies 8 entries whatever the group's size, while q advances only by the real count.
        // After a group of 3 the next group overwrites the 5 surplus entries; those after the last
        // group remain, so out needs the spare room. The 8 extra entries of found cover the
        // reading side.
        std::memcpy(q, found + groupBegin[bit], GROUP * sizeof(SearchMove));
        q += groupEnd[bit] - groupBegin[bit];
    }
    const int n = static_cast<int>(q - out);
    assert(n <= MAX_MOVES);
    return n;
}

// Not const because the in-check branch plays moves, but each one is taken back before any return,
// so the board is unchanged for the caller.
bool ZandrellSearchBoard::hasLegalQuietMove(int colour, bool inCheck, SearchMove* buffer) noexcept {
    using detail::move;
    if (inCheck) {
        const int n = generate<false>(colour, buffer);
        for (int i = 0; i < n; ++i) {
            const SearchMove m = buffer[i];
            if (m.isCapture()) {
                continue;
            }
            SearchUndo u;
            make(m, colour, u);
            // Passing true makes leftInCheck run the full attack test: a move made in check can
            // fail simply by not answering the check.
            const bool illegal = leftInCheck(m, colour, true);
            unmake(m, u);
            if (!illegal) {
                return true;
            }
        }
        return false;
    }
    // Not in check: a step of the king is legal when its target is not attacked; any other piece's
    // quiet move is legal unless it opens the line to its king.
    uint64_t pieces = occ_[sideIndex(colour)];
    while (pieces != 0) {
        const int sq = SQUARE_OF[static_cast<std::size_t>(std::countr_zero(pieces))];
        pieces &= pieces - 1;
        const int32_t code = b_[sq];
        switch ((code >> 4) & 63) {
        case PIECE_KNIGHT >> 4:
            for (int jump : detail::KNIGHT_JUMPS) {
                if ((b_[sq + jump] & EMPTY_FIELD) != 0) {
                    if (!exposesKing(move(sq, sq + jump, 0), colour)) {
                        return true;
                    }
                    break; // a knight that opens the line does so with every jump
                }
            }
            break;
        case PIECE_PAWN >> 4: {
            // Only the single step is tried. A double step needs the same empty square and stays
            // on the same file, so it opens a line to the king exactly when the single step does;
            // a promotion likewise needs just one test.
            const int push = colour == OWNER_BLACK ? sq - 10 : sq + 10;
            if ((b_[push] & EMPTY_FIELD) != 0 && !exposesKing(move(sq, push, 0), colour)) {
                return true;
            }
            break;
        }
        case PIECE_KING >> 4:
            // Testing the target with the king still on its old square is sound only out of check:
            // a slider whose line ran through the king to the square behind it would already be
            // giving check. Castling needs no test, since it requires the neighbouring square to
            // be empty and free of attack, which makes that king step legal.
            for (int step : detail::KING_STEPS) {
                if ((b_[sq + step] & EMPTY_FIELD) != 0 && !attacked(sq + step, colour)) {
                    return true;
                }
            }
            break;
        case PIECE_BISHOP >> 4:
        case PIECE_QUEEN >> 4:
        case PIECE_ROOK >> 4:
            // One step per direction is enough: a longer slide passes over the first square, and
            // it leaves or keeps the line to the king just as the first step does.
            for (int d : detail::QUEEN_DIRS) {
                const bool diagonal = d == 9 || d == -9 || d == 11 || d == -11;
                if ((diagonal && (code & PIECE_ROOK) != 0) || (!diagonal && (code & PIECE_BISHOP) != 0)) {
                    continue;
                }
                if ((b_[sq + d] & EMPTY_FIELD) != 0 && !exposesKing(move(sq, sq + d, 0), colour)) {
                    return true;
                }
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// Carries over only what make and unmake need; score and backups of the engine move are dropped.
SearchMove ZandrellSearchBoard::fromZandrellMove(const ZandrellMove& move, bool capture) noexcept {
    uint8_t flags = capture ? SearchMove::CAPTURE : 0;
    if (move.enPassantMove) {
        // En passant sets the capture flag itself, whatever the caller passed, because its target
        // square is empty and may not look like a capture.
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
    // A changed piece is what marks a promotion. The code is divided by 16 to fit the byte, and
    // promotionPiece multiplies it back.
    const uint8_t promotion =
        move.endingPiece != move.startingPiece ? static_cast<uint8_t>(move.endingPiece >> 4) : uint8_t{0};
    return SearchMove{static_cast<uint8_t>(move.from), static_cast<uint8_t>(move.to), flags, promotion};
}

} // namespace pelworth::zandrell::engines::zandrell::board
