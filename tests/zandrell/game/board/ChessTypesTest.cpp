// ChessTypes: the one reader of piece letters, which the FEN placement, the SAN reader and the
// coordinate move text all go through, and its way back to the letter.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zandrell/game/board/ChessTypes.h"

namespace {

using namespace pelworth::zandrell::game::board;

TEST(ChessTypesPieceLetters, everyPieceLetterInEitherCaseGivesItsCode) {
    struct Case {
        char letter;
        int32_t piece;
    };
    const Case cases[] = {
        {'K', PIECE_KING},   {'k', PIECE_KING},   {'Q', PIECE_QUEEN},  {'q', PIECE_QUEEN},
        {'R', PIECE_ROOK},   {'r', PIECE_ROOK},   {'B', PIECE_BISHOP}, {'b', PIECE_BISHOP},
        {'N', PIECE_KNIGHT}, {'n', PIECE_KNIGHT}, {'P', PIECE_PAWN},   {'p', PIECE_PAWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pieceOfLetter(c.letter), c.piece) << c.letter;
    }
}

TEST(ChessTypesPieceLetters, anyOtherCharacterGivesNoPiece) {
    // Neighbours of the piece letters, the castling letter, the marks and digits of SAN and FEN
    // texts, control characters and bytes above ASCII (which a case folding by locale could map).
    std::string others = "AaCjJloOSsxXe=+#/-018 \t\n\x7f";
    others += '\0';
    for (const int high : {0xcb, 0xeb, 0xf0, 0xff}) {
        others += static_cast<char>(high);
    }
    for (const char c : others) {
        EXPECT_EQ(pieceOfLetter(c), 0) << static_cast<int>(static_cast<unsigned char>(c));
    }
}

TEST(ChessTypesPieceLetters, theLetterOfEveryPieceCodeReadsBackToIt) {
    for (const int32_t piece :
         {PIECE_KING, PIECE_QUEEN, PIECE_BISHOP, PIECE_KNIGHT, PIECE_ROOK, PIECE_PAWN}) {
        const char letter = pieceLetter(piece);
        ASSERT_NE(letter, '\0') << piece;
        EXPECT_EQ(pieceOfLetter(letter), piece) << letter;
    }
}

} // namespace
