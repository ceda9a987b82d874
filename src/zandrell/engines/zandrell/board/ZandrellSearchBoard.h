#pragma once
// ZandrellSearchBoard: the engine board in the form the search runs on. It holds the same 125
// entries as ZandrellBoard (squares, en-passant square, king squares, material sums) and, beside
// them, the two piece-square sums of the evaluation and bit sets of each side's pieces (all, and
// per kind), all kept up to date by make and restored by unmake. Moves are 4-byte records
// generated into buffers the caller owns, in exactly the order of ZandrellBoard::generateMoveList;
// nothing here allocates, locks or throws, so one object per thread can be searched at full speed.
//
// Owners are 4 (White) and 8 (Black). A board is loaded from a well-formed array (as a rules-side
// board gives it); load() repairs what the search relies on (off-board codes, an en-passant square
// that no double step can have left).

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "zandrell/engines/zandrell/ai/ZandrellAiTools.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"
#include "zandrell/game/board/ChessTypes.h"

namespace pelworth::zandrell::engines::zandrell::board {

using game::board::EMPTY_FIELD;
using game::board::EMPTY_SQUARE;
using game::board::MOVED;
using game::board::OFF_BOARD;
using game::board::otherOwner;
using game::board::OWNER_BLACK;
using game::board::OWNER_WHITE;
using game::board::OWNERS;
using game::board::PIECE_BISHOP;
using game::board::PIECE_KING;
using game::board::PIECE_KNIGHT;
using game::board::PIECE_PAWN;
using game::board::PIECE_QUEEN;
using game::board::PIECE_ROOK;
using game::board::PIECES;
using game::board::sideIndex;

namespace detail {

constexpr std::array<int8_t, 120> makeBitOf() {
    std::array<int8_t, 120> bits{};
    for (int sq = 0; sq < 120; ++sq) {
        const int file = sq % 10;
        const int rank = sq / 10 - 2;
        bits[static_cast<std::size_t>(sq)] = (file >= 1 && file <= 8 && rank >= 0 && rank <= 7)
                                                 ? static_cast<int8_t>(rank * 8 + file - 1)
                                                 : -1;
    }
    return bits;
}
constexpr std::array<int8_t, 64> makeSquareOf() {
    std::array<int8_t, 64> squares{};
    for (int bit = 0; bit < 64; ++bit) {
        squares[static_cast<std::size_t>(bit)] = static_cast<int8_t>(10 * (bit / 8 + 2) + bit % 8 + 1);
    }
    return squares;
}
// The direction (one of the 8 line steps) from a square to another that lies on a line with it
// at most 7 steps away, indexed by their difference + 119; 0 when they are not on such a line.
constexpr std::array<int8_t, 239> makeLineOf() {
    std::array<int8_t, 239> lines{};
    for (int step : {1, -1, 10, -10, 11, -11, 9, -9}) {
        for (int k = 1; k <= 7; ++k) {
            lines[static_cast<std::size_t>(step * k + 119)] = static_cast<int8_t>(step);
        }
    }
    return lines;
}
constexpr std::array<int32_t, 64> makeValueOf() {
    std::array<int32_t, 64> values{};
    values[PIECE_QUEEN >> 4] = 900;
    values[PIECE_ROOK >> 4] = 500;
    values[PIECE_BISHOP >> 4] = 300;
    values[PIECE_KNIGHT >> 4] = 300;
    values[PIECE_PAWN >> 4] = 100;
    return values;
}

// The steps of a knight and of a king, the slider directions and the promotion pieces (divided by
// 16), each in the fixed order of the generators.
inline constexpr int KNIGHT_JUMPS[8] = {19, 21, 12, -8, -19, -21, -12, 8};
inline constexpr int KING_STEPS[8] = {1, -1, 10, -10, 11, -11, -9, 9};
inline constexpr int BISHOP_DIRS[4] = {9, -9, 11, -11};
inline constexpr int ROOK_DIRS[4] = {1, -1, 10, -10};
inline constexpr int QUEEN_DIRS[8] = {9, -9, 11, -11, 1, -1, 10, -10};
inline constexpr uint8_t PROMOTIONS[4] = {PIECE_KNIGHT >> 4, PIECE_QUEEN >> 4, PIECE_ROOK >> 4,
                                          PIECE_BISHOP >> 4};

// Line directions of the mailbox, in the order of the ray table: E, W, N, S, NE, SW, NW, SE. The
// first four are straight, the rest diagonal; even indexes step towards higher squares.
inline constexpr int RAY_STEPS[8] = {1, -1, 10, -10, 11, -11, 9, -9};

constexpr int bitOfSquare(int sq) {
    const int file = sq % 10;
    const int rank = sq / 10 - 2;
    return (sq >= 0 && sq < 120 && file >= 1 && file <= 8 && rank >= 0 && rank <= 7) ? rank * 8 + file - 1
                                                                                     : -1;
}

// The squares (as bits) a slider on a square passes along each direction up to the edge.
constexpr std::array<std::array<uint64_t, 64>, 8> makeRays() {
    std::array<std::array<uint64_t, 64>, 8> rays{};
    for (int bit = 0; bit < 64; ++bit) {
        const int sq = 10 * (bit / 8 + 2) + bit % 8 + 1;
        for (int d = 0; d < 8; ++d) {
            uint64_t ray = 0;
            for (int t = sq + RAY_STEPS[d]; bitOfSquare(t) >= 0; t += RAY_STEPS[d]) {
                ray |= uint64_t{1} << bitOfSquare(t);
            }
            rays[static_cast<std::size_t>(d)][static_cast<std::size_t>(bit)] = ray;
        }
    }
    return rays;
}

// The squares (as bits) reached from a square by the given steps.
constexpr std::array<uint64_t, 64> makeSteps(const int (&steps)[8]) {
    std::array<uint64_t, 64> targets{};
    for (int bit = 0; bit < 64; ++bit) {
        const int sq = 10 * (bit / 8 + 2) + bit % 8 + 1;
        uint64_t set = 0;
        for (int step : steps) {
            if (bitOfSquare(sq + step) >= 0) {
                set |= uint64_t{1} << bitOfSquare(sq + step);
            }
        }
        targets[static_cast<std::size_t>(bit)] = set;
    }
    return targets;
}

// A position key is two independent 64-bit halves: one picks the slot of the hash table, the other
// is checked in full against the entry found there.
struct PositionKey {
    uint64_t index = 0;
    uint64_t check = 0;
    constexpr PositionKey& operator^=(const PositionKey& other) noexcept {
        index ^= other.index;
        check ^= other.check;
        return *this;
    }
    constexpr bool operator==(const PositionKey&) const = default;
};

constexpr uint64_t splitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The random keys of the position key: one per square (as a bit, a1 = 0) and square code (piece
// kind, owner and the moved flag: see keyIndex), one per en-passant square, one for Black to move.
struct KeyTables {
    PositionKey squares[64][24];
    PositionKey enPassant[64];
    PositionKey blackToMove;
};

constexpr KeyTables makeKeyTables() {
    KeyTables tables{};
    uint64_t state = 0x5A4E44524C4C4B45ULL;
    for (auto& square : tables.squares) {
        for (PositionKey& key : square) {
            key.index = splitMix(state);
            key.check = splitMix(state);
        }
    }
    for (PositionKey& key : tables.enPassant) {
        key.index = splitMix(state);
        key.check = splitMix(state);
    }
    tables.blackToMove.index = splitMix(state);
    tables.blackToMove.check = splitMix(state);
    return tables;
}

} // namespace detail

using detail::PositionKey;

// One move of the search: squares, kind and promotion piece.
struct SearchMove {
    static constexpr uint8_t CAPTURE = 1; // the target holds an enemy piece, or en passant
    static constexpr uint8_t EN_PASSANT = 2;
    static constexpr uint8_t DOUBLE_STEP = 4;
    static constexpr uint8_t CASTLE_SHORT = 8;
    static constexpr uint8_t CASTLE_LONG = 16;

    uint8_t from;
    uint8_t to;
    uint8_t flags;
    uint8_t promotion; // the promotion piece code divided by 16, 0 for none

    bool isCapture() const noexcept { return (flags & CAPTURE) != 0; }
    int promotionPiece() const noexcept { return promotion << 4; }
    bool operator==(const SearchMove&) const = default;
};

// What unmake needs to restore one move.
struct SearchUndo {
    int32_t fromCode;
    int32_t toCode;
    int32_t extraCode;   // en-passant victim or castling rook
    int32_t extraToCode; // castling rook's target square
    int32_t tail[8];     // entries 120-127: en passant, kings, material, piece-square sums
    PositionKey key;
};

class ZandrellSearchBoard {
public:
    // Room for every pseudo-legal move of any position: each target square is reached from at
    // most 16 origins (the nearest piece in each of 8 directions and 8 knight jumps), each with one
    // move, except promotions (up to 3 pawns times 4 pieces per target on the last rank), plus two
    // castlings and two en-passant captures: 56 * 16 + 8 * (12 + 13) + 4 = 1100; and 8 more, which
    // the capture generator may write beyond its last move.
    static constexpr int MAX_MOVES = 1112;

    static constexpr int IDX_WHITE_PST = 125;
    static constexpr int IDX_BLACK_PST = 126;
    // The entries of the board: ZandrellBoard's 125, the two sums and one unused.
    static constexpr int ENTRIES = 128;

    // Each pair of entries (kings, material, piece-square sums) is read as White's entry plus the
    // side index (0 White, 1 Black: see sideIndex), so Black's entry must follow White's directly.
    static_assert(ZandrellBoard::IDX_BLACK_KING == ZandrellBoard::IDX_WHITE_KING + 1 &&
                  ZandrellBoard::IDX_BLACK_MATERIAL == ZandrellBoard::IDX_WHITE_MATERIAL + 1 &&
                  IDX_BLACK_PST == IDX_WHITE_PST + 1);
    // The sums come after ZandrellBoard's entries (which load and toArray copy as a block, leaving
    // them out) and within the board's tail, entries 120 to ENTRIES - 1, that make saves and unmake
    // restores as a whole.
    static_assert(IDX_WHITE_PST == ZandrellBoard::SIZE && IDX_BLACK_PST < ENTRIES);
    // The tail begins right after the 120 squares.
    static_assert(ZandrellBoard::IDX_ENPASSANT_FIELD == 120);

    // Piece kinds of the piece sets.
    static constexpr int T_PAWN = 0;
    static constexpr int T_KNIGHT = 1;
    static constexpr int T_BISHOP = 2;
    static constexpr int T_ROOK = 3;
    static constexpr int T_QUEEN = 4;
    static constexpr int T_KING = 5;

    ZandrellSearchBoard() = default;
    // A board loaded from board for a search of sideToMove (see load).
    ZandrellSearchBoard(const ZandrellBoard::Array& board, int sideToMove) { load(board, sideToMove); }

    // Takes the squares and the en-passant square from board, then sets king squares, material,
    // piece-square sums and occupancy from the squares (121-124 of board are not read). Every
    // off-board entry becomes 1; an en-passant square is kept only when sideToMove could capture
    // on it (empty square on the right rank, the other side's pawn just beyond it).
    void load(const ZandrellBoard::Array& board, int sideToMove);
    // The 125 entries in ZandrellBoard form.
    ZandrellBoard::Array toArray() const noexcept;

    // Entry i of the board (0-127: squares, 120-124 as in ZandrellBoard, 125-126 the sums).
    int32_t operator[](int i) const noexcept { return b_[i]; }
    int kingSquare(int colour) const noexcept {
        return b_[ZandrellBoard::IDX_WHITE_KING + sideIndex(colour)];
    }
    // The squares (as bits, a1 = bit 0 ... h8 = bit 63) of colour's pieces of one kind (T_PAWN ...).
    uint64_t pieces(int colour, int kind) const noexcept { return pieces_[sideIndex(colour)][kind]; }

    // Writes the pseudo-legal moves of colour (only the captures, en passant included, when
    // CapturesOnly) into out, which has room for MAX_MOVES (the capture generator may write up to
    // 8 entries beyond the last move); returns their number. The order is
    // that of ZandrellBoard::generateMoveList (for captures: the same order with the rest left out).
    // Defined in the source file for both forms.
    template <bool CapturesOnly> int generate(int colour, SearchMove* out) const noexcept;

    // Plays move for colour; u receives what unmake needs.
    void make(SearchMove move, int colour, SearchUndo& u) noexcept;
    // Takes back the move last made with u.
    void unmake(SearchMove move, const SearchUndo& u) noexcept;

    // True when a piece of the other side of colour attacks square (the rules of
    // ZandrellPiece::isKingAttacked). A square off the board is never attacked.
    bool attacked(int square, int colour) const noexcept;
    // True when the king of colour is attacked.
    bool inCheck(int colour) const noexcept { return attacked(kingSquare(colour), colour); }
    // Right after make(move) for colour: true when that left colour's king attacked. wasInCheck
    // is inCheck(colour) before the move; when it is false only the line through the from-square
    // can have opened (unless the king moved or a pawn was taken en passant).
    bool leftInCheck(SearchMove move, int colour, bool wasInCheck) const noexcept;

    // Before a move of colour that is neither a king move nor en passant, with colour not in
    // check: true when the move would open the line from colour's king through the from-square
    // to an enemy slider (the only way such a move can leave the king attacked).
    bool exposesKing(SearchMove move, int colour) const noexcept;
    // True when colour has a legal move that is not a capture (inCheck tells whether colour is in
    // check). Uses buffer (room for MAX_MOVES) only when in check.
    bool hasLegalQuietMove(int colour, bool inCheck, SearchMove* buffer) noexcept;
    // For a quiet move of colour that is neither a king move nor castling: how much it changes
    // evaluate(colour) (the piece-square change, and the material a promotion adds).
    int quietGain(SearchMove move, int colour) const noexcept {
        const int32_t piece =
            b_[move.from] & (PIECE_QUEEN | PIECE_BISHOP | PIECE_KNIGHT | PIECE_ROOK | PIECE_PAWN);
        if (move.promotion != 0) {
            const int32_t promoted = move.promotionPiece();
            return valueOf(promoted) - 100 + pieceSquare(colour, promoted, move.to) -
                   pieceSquare(colour, PIECE_PAWN, move.from);
        }
        return pieceSquare(colour, piece, move.to) - pieceSquare(colour, piece, move.from);
    }

    // The static score for colour: material and piece-square sums, own minus other side's.
    int evaluate(int colour) const noexcept {
        const int ci = sideIndex(colour);
        return b_[ZandrellBoard::IDX_WHITE_MATERIAL + ci] - b_[ZandrellBoard::IDX_BLACK_MATERIAL - ci] +
               b_[IDX_WHITE_PST + ci] - b_[IDX_BLACK_PST - ci];
    }

    // The key of the squares (piece, owner and moved flag of each) and the en-passant square; the
    // side to move is not part of it (see sideKey). Kept up to date by make and restored by unmake.
    const PositionKey& key() const noexcept { return key_; }
    // What the key of a position gains when colour is to move.
    static PositionKey sideKey(int colour) noexcept {
        return colour == OWNER_BLACK ? KEYS.blackToMove : PositionKey{};
    }

    // Leaf count of the legal move tree of colour to depth (depth >= 1).
    uint64_t perft(int depth, int colour) noexcept;

    // The search move for a generated engine move (capture: the move captures).
    static SearchMove fromZandrellMove(const ZandrellMove& move, bool capture) noexcept;

    // True when the kept sums, kings, material and bit sets match a fresh count of the squares.
    bool isConsistent() const noexcept;

    // The piece-square tables have an entry for every square index (0 to 119) of the board.
    static_assert(std::tuple_size_v<ai::ZandrellAiTools::Table> == ZandrellBoard::IDX_ENPASSANT_FIELD);
    // The piece-square value of a piece code (owner bits allowed) of colour on square.
    static int pieceSquare(int colour, int32_t code, int square) noexcept {
        using ai::ZandrellAiTools;
        if ((code & PIECE_PAWN) != 0) {
            return colour == OWNER_WHITE
                       ? ZandrellAiTools::PAWN_WHITE_VALUES[static_cast<std::size_t>(square)]
                       : ZandrellAiTools::PAWN_BLACK_VALUES[static_cast<std::size_t>(square)];
        }
        return ZandrellAiTools::COMMON_BOARD_VALUES[static_cast<std::size_t>(square)];
    }

    static constexpr std::array<int8_t, 120> BIT_OF = detail::makeBitOf();
    static constexpr detail::KeyTables KEYS = detail::makeKeyTables();
    static constexpr std::array<int8_t, 64> SQUARE_OF = detail::makeSquareOf();
    static constexpr std::array<int8_t, 239> LINE_OF = detail::makeLineOf();
    static constexpr std::array<int32_t, 64> VALUE_OF = detail::makeValueOf();

    static constexpr std::array<std::array<uint64_t, 64>, 8> RAYS = detail::makeRays();
    static constexpr std::array<uint64_t, 64> KNIGHT_TARGETS = detail::makeSteps(detail::KNIGHT_JUMPS);
    static constexpr std::array<uint64_t, 64> KING_TARGETS = detail::makeSteps(detail::KING_STEPS);

    // The piece kind (T_PAWN ...) of a code; -1 for none.
    static int kindOf(int32_t code) noexcept { return KIND_OF[static_cast<std::size_t>((code >> 4) & 63)]; }
    static constexpr std::array<int8_t, 64> KIND_OF = [] {
        std::array<int8_t, 64> kinds{};
        for (auto& k : kinds) {
            k = -1;
        }
        kinds[PIECE_PAWN >> 4] = T_PAWN;
        kinds[PIECE_KNIGHT >> 4] = T_KNIGHT;
        kinds[PIECE_BISHOP >> 4] = T_BISHOP;
        kinds[PIECE_ROOK >> 4] = T_ROOK;
        kinds[PIECE_QUEEN >> 4] = T_QUEEN;
        kinds[PIECE_KING >> 4] = T_KING;
        return kinds;
    }();
    // The squares (as bits) from which a pawn of the other side of colour attacks a square.
    static constexpr std::array<std::array<uint64_t, 64>, 2> PAWN_ATTACKERS = [] {
        std::array<std::array<uint64_t, 64>, 2> attackers{};
        for (int bit = 0; bit < 64; ++bit) {
            const int sq = 10 * (bit / 8 + 2) + bit % 8 + 1;
            for (int step : {11, 9}) {
                if (detail::bitOfSquare(sq + step) >= 0) { // White's square: Black pawns above it
                    attackers[0][static_cast<std::size_t>(bit)] |= uint64_t{1}
                                                                   << detail::bitOfSquare(sq + step);
                }
                if (detail::bitOfSquare(sq - step) >= 0) {
                    attackers[1][static_cast<std::size_t>(bit)] |= uint64_t{1}
                                                                   << detail::bitOfSquare(sq - step);
                }
            }
        }
        return attackers;
    }();

    static bool isPlaying(int square) noexcept {
        return static_cast<unsigned>(square) < 120u && BIT_OF[static_cast<std::size_t>(square)] >= 0;
    }
    static uint64_t bitOf(int square) noexcept {
        return uint64_t{1} << BIT_OF[static_cast<std::size_t>(square)];
    }
    static int valueOf(int32_t code) noexcept { return VALUE_OF[static_cast<std::size_t>((code >> 4) & 63)]; }
    // The key of a piece code (owner bits and moved flag included) on a playing square.
    static const PositionKey& squareKey(int square, int32_t code) noexcept {
        const int index =
            kindOf(code) * 4 + ((code & OWNER_BLACK) != 0 ? 2 : 0) + ((code & MOVED) != 0 ? 1 : 0);
        return KEYS.squares[static_cast<std::size_t>(BIT_OF[static_cast<std::size_t>(square)])]
                           [static_cast<std::size_t>(index)];
    }
    static const PositionKey& enPassantKey(int square) noexcept {
        return KEYS.enPassant[static_cast<std::size_t>(BIT_OF[static_cast<std::size_t>(square)])];
    }

private:
    void recount() noexcept;
    int generateCaptures(int colour, SearchMove* out) const noexcept;

    // 0-119 squares, 120 en passant, 121-122 kings, 123-124 material, 125-126 piece-square sums,
    // 127 unused; the tail 120-127 is saved and restored as a whole.
    alignas(64) int32_t b_[ENTRIES] = {};
    uint64_t occ_[2] = {0, 0};
    uint64_t pieces_[2][6] = {};
    PositionKey key_;
};

// ---- inline definitions: make, unmake and the attack tests, the hot path of the search ----

namespace detail {
inline SearchMove move(int from, int to, uint8_t flags, uint8_t promotion = 0) noexcept {
    return SearchMove{static_cast<uint8_t>(from), static_cast<uint8_t>(to), flags, promotion};
}
} // namespace detail

inline bool ZandrellSearchBoard::attacked(int square, int colour) const noexcept {
    if (!isPlaying(square)) {
        return false;
    }
    const std::size_t bit = static_cast<std::size_t>(BIT_OF[static_cast<std::size_t>(square)]);
    const uint64_t* enemy = pieces_[sideIndex(otherOwner(colour))];
    if ((KNIGHT_TARGETS[bit] & enemy[T_KNIGHT]) != 0 ||
        (PAWN_ATTACKERS[sideIndex(colour)][bit] & enemy[T_PAWN]) != 0 ||
        (KING_TARGETS[bit] & enemy[T_KING]) != 0) {
        return true;
    }
    const uint64_t all = occ_[0] | occ_[1];
    const uint64_t straight = enemy[T_ROOK] | enemy[T_QUEEN];
    const uint64_t diagonal = enemy[T_BISHOP] | enemy[T_QUEEN];
    for (int d = 0; d < 8; ++d) {
        const uint64_t sliders = d < 4 ? straight : diagonal;
        const uint64_t ray = RAYS[static_cast<std::size_t>(d)][bit];
        if ((ray & sliders) == 0) {
            continue;
        }
        const uint64_t onRay = ray & all;
        const int first = (d & 1) == 0 ? std::countr_zero(onRay) : 63 - std::countl_zero(onRay);
        if ((sliders >> first & 1) != 0) {
            return true;
        }
    }
    return false;
}

inline bool ZandrellSearchBoard::exposesKing(SearchMove move, int colour) const noexcept {
    const int king = kingSquare(colour);
    if (!isPlaying(king)) {
        return false;
    }
    const int d = LINE_OF[static_cast<std::size_t>(move.from - king + 119)];
    if (d == 0) {
        return false;
    }
    int t = king + d;
    for (;;) {
        if (t == move.to) {
            return false; // the moved piece stands on the line
        }
        if (t != move.from && (b_[t] & EMPTY_FIELD) == 0) {
            break;
        }
        t += d;
    }
    const int32_t c = b_[t];
    if ((c & (otherOwner(colour))) == 0) {
        return false;
    }
    const bool diagonal = d == 9 || d == -9 || d == 11 || d == -11;
    return (c & (diagonal ? (PIECE_BISHOP | PIECE_QUEEN) : (PIECE_ROOK | PIECE_QUEEN))) != 0;
}

inline bool ZandrellSearchBoard::leftInCheck(SearchMove move, int colour, bool wasInCheck) const noexcept {
    const int king = kingSquare(colour);
    if (wasInCheck || king == move.to ||
        (move.flags & (SearchMove::EN_PASSANT | SearchMove::CASTLE_SHORT | SearchMove::CASTLE_LONG)) != 0) {
        return attacked(king, colour);
    }
    if (!isPlaying(king)) {
        return false;
    }
    const int d = LINE_OF[static_cast<std::size_t>(move.from - king + 119)];
    if (d == 0) {
        return false;
    }
    int t = king + d;
    while ((b_[t] & EMPTY_FIELD) != 0) {
        t += d;
    }
    const int32_t c = b_[t];
    if ((c & (otherOwner(colour))) == 0) {
        return false;
    }
    const bool diagonal = d == 9 || d == -9 || d == 11 || d == -11;
    return (c & (diagonal ? (PIECE_BISHOP | PIECE_QUEEN) : (PIECE_ROOK | PIECE_QUEEN))) != 0;
}

// make copies entries 120 to ENTRIES - 1 (en passant, kings, material, sums) into the undo record's
// tail in one block and unmake copies them back: the tail is exactly that block.
static_assert(sizeof(SearchUndo::tail) ==
              sizeof(int32_t) * (ZandrellSearchBoard::ENTRIES - ZandrellBoard::IDX_ENPASSANT_FIELD));

inline void ZandrellSearchBoard::make(SearchMove m, int colour, SearchUndo& u) noexcept {
    int32_t* b = b_;
    const int from = m.from;
    const int to = m.to;
    const int ci = sideIndex(colour);
    const int oi = ci ^ 1;
    std::memcpy(u.tail, b + ZandrellBoard::IDX_ENPASSANT_FIELD, sizeof(u.tail));
    u.key = key_;
    const int32_t fromCode = b[from];
    const int32_t toCode = b[to];
    u.fromCode = fromCode;
    u.toCode = toCode;
    if (const int ep = b[ZandrellBoard::IDX_ENPASSANT_FIELD]; isPlaying(ep)) {
        key_ ^= enPassantKey(ep);
    }
    if ((m.flags & (SearchMove::CASTLE_SHORT | SearchMove::CASTLE_LONG)) != 0) {
        const bool isShort = (m.flags & SearchMove::CASTLE_SHORT) != 0;
        const int rook = isShort ? from + 3 : from - 4;
        const int rookTo = isShort ? rook - 2 : rook + 3;
        u.extraCode = b[rook];
        u.extraToCode = b[rookTo];
        b[ZandrellBoard::IDX_WHITE_KING + ci] = to;
        b[to] = colour + 2066;
        b[from] = EMPTY_SQUARE;
        b[rookTo] = b[rook];
        b[rook] = EMPTY_SQUARE;
        key_ ^= squareKey(from, fromCode);
        key_ ^= squareKey(to, b[to]);
        key_ ^= squareKey(rook, u.extraCode);
        key_ ^= squareKey(rookTo, u.extraCode);
        b[ZandrellBoard::IDX_ENPASSANT_FIELD] = -1;
        const auto& common = ai::ZandrellAiTools::COMMON_BOARD_VALUES;
        b[IDX_WHITE_PST + ci] +=
            common[static_cast<std::size_t>(to)] - common[static_cast<std::size_t>(from)] +
            common[static_cast<std::size_t>(rookTo)] - common[static_cast<std::size_t>(rook)];
        occ_[ci] ^= bitOf(from) | bitOf(to) | bitOf(rook) | bitOf(rookTo);
        pieces_[ci][T_KING] ^= bitOf(from) | bitOf(to);
        pieces_[ci][T_ROOK] ^= bitOf(rook) | bitOf(rookTo);
        return;
    }
    const int enemy = otherOwner(colour);
    if ((toCode & enemy) != 0) {
        key_ ^= squareKey(to, toCode);
        b[ZandrellBoard::IDX_WHITE_MATERIAL + oi] -= valueOf(toCode);
        b[IDX_WHITE_PST + oi] -= pieceSquare(enemy, toCode, to);
        occ_[oi] ^= bitOf(to);
        pieces_[oi][kindOf(toCode)] ^= bitOf(to);
    }
    const int32_t startPiece = fromCode & PIECES;
    int32_t endPiece = startPiece;
    if (m.promotion != 0) {
        endPiece = m.promotionPiece();
        b[ZandrellBoard::IDX_WHITE_MATERIAL + ci] += valueOf(endPiece) - 100;
    }
    if (startPiece == PIECE_KING) {
        b[ZandrellBoard::IDX_WHITE_KING + ci] = to;
    }
    b[from] = EMPTY_SQUARE;
    b[to] = colour + endPiece + 2050;
    key_ ^= squareKey(from, fromCode);
    key_ ^= squareKey(to, b[to]);
    b[IDX_WHITE_PST + ci] += pieceSquare(colour, endPiece, to) - pieceSquare(colour, startPiece, from);
    occ_[ci] ^= bitOf(from) | bitOf(to);
    pieces_[ci][kindOf(startPiece)] ^= bitOf(from);
    pieces_[ci][kindOf(endPiece)] ^= bitOf(to);
    if ((m.flags & SearchMove::EN_PASSANT) != 0) {
        const int victim = colour == OWNER_WHITE ? to - 10 : to + 10;
        u.extraCode = b[victim];
        key_ ^= squareKey(victim, b[victim]);
        b[victim] = EMPTY_SQUARE;
        b[ZandrellBoard::IDX_WHITE_MATERIAL + oi] -= 100;
        b[IDX_WHITE_PST + oi] -= pieceSquare(enemy, PIECE_PAWN, victim);
        occ_[oi] ^= bitOf(victim);
        pieces_[oi][T_PAWN] ^= bitOf(victim);
    }
    if ((m.flags & SearchMove::DOUBLE_STEP) != 0) {
        b[ZandrellBoard::IDX_ENPASSANT_FIELD] = (from + to) / 2;
        key_ ^= enPassantKey((from + to) / 2);
    } else {
        b[ZandrellBoard::IDX_ENPASSANT_FIELD] = -1;
    }
}

inline void ZandrellSearchBoard::unmake(SearchMove m, const SearchUndo& u) noexcept {
    int32_t* b = b_;
    const int from = m.from;
    const int to = m.to;
    const int ci = (u.fromCode & OWNER_BLACK) != 0 ? 1 : 0;
    const int oi = ci ^ 1;
    b[from] = u.fromCode;
    b[to] = u.toCode;
    std::memcpy(b + ZandrellBoard::IDX_ENPASSANT_FIELD, u.tail, sizeof(u.tail));
    key_ = u.key;
    if ((m.flags & (SearchMove::CASTLE_SHORT | SearchMove::CASTLE_LONG)) != 0) {
        const bool isShort = (m.flags & SearchMove::CASTLE_SHORT) != 0;
        const int rook = isShort ? from + 3 : from - 4;
        const int rookTo = isShort ? from + 1 : from - 1;
        b[rook] = u.extraCode;
        b[rookTo] = u.extraToCode;
        occ_[ci] ^= bitOf(from) | bitOf(to) | bitOf(rook) | bitOf(rookTo);
        pieces_[ci][T_KING] ^= bitOf(from) | bitOf(to);
        pieces_[ci][T_ROOK] ^= bitOf(rook) | bitOf(rookTo);
        return;
    }
    const int startKind = kindOf(u.fromCode);
    occ_[ci] ^= bitOf(from) | bitOf(to);
    pieces_[ci][startKind] ^= bitOf(from);
    pieces_[ci][m.promotion != 0 ? kindOf(m.promotionPiece()) : startKind] ^= bitOf(to);
    if ((u.toCode & OWNERS) != 0) {
        occ_[oi] ^= bitOf(to);
        pieces_[oi][kindOf(u.toCode)] ^= bitOf(to);
    }
    if ((m.flags & SearchMove::EN_PASSANT) != 0) {
        const int victim = ci == 0 ? to - 10 : to + 10;
        b[victim] = u.extraCode;
        occ_[oi] ^= bitOf(victim);
        pieces_[oi][T_PAWN] ^= bitOf(victim);
    }
}

} // namespace pelworth::zandrell::engines::zandrell::board
