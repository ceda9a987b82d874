#pragma once
// ChessTypes: the chess vocabulary of the rules and the engine in one place: the bits of a square
// code, the owners 4 (White) and 8 (Black) that boards and move generators work with, the colours
// -1 (White) and 1 (Black) of the game record, and the small conversions between them and between
// piece codes and their letters. Header only; everything is constexpr and folds away at compile
// time.

#include <cstdint>

namespace pelworth::zandrell::game::board {

// Square code bits. A square off the board holds BOARD_VOID alone, an empty playing square
// EMPTY_FIELD + BOARD_LEGAL, an occupied one BOARD_LEGAL + one owner bit + one piece bit (+ MOVED
// once that piece has moved). A piece code is one piece bit without owner bits; the same values
// mark the promotion piece of a move, 0 meaning none.
inline constexpr int32_t BOARD_VOID = 1;
inline constexpr int32_t BOARD_LEGAL = 2;
inline constexpr int32_t OWNER_WHITE = 4;
inline constexpr int32_t OWNER_BLACK = 8;
inline constexpr int32_t PIECE_KING = 16;
inline constexpr int32_t PIECE_QUEEN = 32;
inline constexpr int32_t PIECE_BISHOP = 64;
inline constexpr int32_t PIECE_KNIGHT = 128;
inline constexpr int32_t PIECE_ROOK = 256;
inline constexpr int32_t PIECE_PAWN = 512;
inline constexpr int32_t EMPTY_FIELD = 1024;
inline constexpr int32_t MOVED = 2048;

// Both owner bits, and all piece bits.
inline constexpr int32_t OWNERS = OWNER_WHITE | OWNER_BLACK;
inline constexpr int32_t PIECES =
    PIECE_KING | PIECE_QUEEN | PIECE_BISHOP | PIECE_KNIGHT | PIECE_ROOK | PIECE_PAWN;
// The whole code of a square off the board, and of an empty playing square.
inline constexpr int32_t OFF_BOARD = BOARD_VOID;
inline constexpr int32_t EMPTY_SQUARE = EMPTY_FIELD | BOARD_LEGAL;

// The colours of the game record and the queries above the piece level.
inline constexpr int COLOR_WHITE = -1;
inline constexpr int COLOR_BLACK = 1;

// The other owner: 8 for 4, 4 for 8 (owner must be one of them).
constexpr int32_t otherOwner(int32_t owner) noexcept {
    return owner ^ OWNERS;
}
// The side index of an owner: 0 for 4 (White), 1 for 8 (Black); owner must be one of them.
constexpr int sideIndex(int32_t owner) noexcept {
    return owner >> 3;
}
// The owner of a colour: 4 for -1 (White), 8 for every other value (Black).
constexpr int32_t ownerOfColor(int color) noexcept {
    return color == COLOR_WHITE ? OWNER_WHITE : OWNER_BLACK;
}
// The colour of an owner: 1 (Black) for 8, -1 (White) for every other value.
constexpr int colorOfOwner(int32_t owner) noexcept {
    return owner == OWNER_BLACK ? COLOR_BLACK : COLOR_WHITE;
}
// True for a square of the first or the last rank (a1-h1 and a8-h8, the squares below 29 or above
// 90), where a pawn that arrives is promoted.
constexpr bool isPromotionSquare(int square) noexcept {
    return square > 90 || square < 29;
}

// The lower-case letter of a piece code, as coordinate move texts write a promotion piece: 'k',
// 'q', 'b', 'n', 'r' or 'p'; '\0' for any other value (0: no promotion).
constexpr char pieceLetter(int32_t piece) noexcept {
    switch (piece) {
    case PIECE_KING:
        return 'k';
    case PIECE_QUEEN:
        return 'q';
    case PIECE_BISHOP:
        return 'b';
    case PIECE_KNIGHT:
        return 'n';
    case PIECE_ROOK:
        return 'r';
    case PIECE_PAWN:
        return 'p';
    default:
        return '\0';
    }
}

// The piece code of a piece letter in either case, the way FEN placements, SAN texts and
// coordinate move texts write it: 'K' or 'k' a king, 'Q'/'q' a queen, 'R'/'r' a rook, 'B'/'b' a
// bishop, 'N'/'n' a knight, 'P'/'p' a pawn; 0 for any other character. Callers decide what an
// unknown letter means for them (a bad FEN, a bad SAN text, a bad promotion).
constexpr int32_t pieceOfLetter(char letter) noexcept {
    switch (letter) {
    case 'K':
    case 'k':
        return PIECE_KING;
    case 'Q':
    case 'q':
        return PIECE_QUEEN;
    case 'R':
    case 'r':
        return PIECE_ROOK;
    case 'B':
    case 'b':
        return PIECE_BISHOP;
    case 'N':
    case 'n':
        return PIECE_KNIGHT;
    case 'P':
    case 'p':
        return PIECE_PAWN;
    default:
        return 0;
    }
}

static_assert(otherOwner(OWNER_WHITE) == OWNER_BLACK && otherOwner(OWNER_BLACK) == OWNER_WHITE);
static_assert(sideIndex(OWNER_WHITE) == 0 && sideIndex(OWNER_BLACK) == 1);
static_assert(ownerOfColor(COLOR_WHITE) == OWNER_WHITE && ownerOfColor(COLOR_BLACK) == OWNER_BLACK);
static_assert(colorOfOwner(OWNER_WHITE) == COLOR_WHITE && colorOfOwner(OWNER_BLACK) == COLOR_BLACK);
static_assert(pieceLetter(PIECE_QUEEN) == 'q' && pieceLetter(PIECE_KNIGHT) == 'n' && pieceLetter(0) == '\0');
static_assert(pieceOfLetter('N') == PIECE_KNIGHT && pieceOfLetter('n') == PIECE_KNIGHT &&
              pieceOfLetter('x') == 0);

} // namespace pelworth::zandrell::game::board
