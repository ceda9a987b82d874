/*
 * Turns board squares into text from the top rank down: dumpBoard asks dumpRow for each rank,
 * dumpRow joins one cell per square, and a cell takes its letter from getPieceDescription. The
 * piece lookups share one table of bits and letters, and no state is kept between calls.
 */
#include "zandrell/lib/ChessTools.h"

#include "lib/exceptions/IndexOutOfBoundsException.h"
#include "zandrell/game/board/BoardTools.h"

namespace pelworth::zandrell::lib {

using game::board::Board;
using game::board::BoardTools;

namespace {

// Piece bits in the order the dumps test them; the last one present wins.
struct PieceLetter {
    int32_t piece;
    char letter;
};
constexpr PieceLetter PIECE_LETTERS[] = {{Board::PIECE_KING, 'K'},   {Board::PIECE_QUEEN, 'Q'},
                                         {Board::PIECE_BISHOP, 'B'}, {Board::PIECE_KNIGHT, 'N'},
                                         {Board::PIECE_ROOK, 'R'},   {Board::PIECE_PAWN, 'P'}};

} // namespace

std::string ChessTools::dumpBoard(const Board& board) {
    return dumpBoard(board.getBoardArray());
}

std::string ChessTools::dumpBoard(const Board::BoardArray& squares) {
    std::string text = "\n";
    // Squares are numbered in tens per rank with the files at 1 to 8: row 90 covers 91 to 98 (rank
    // 8), row 20 covers 21 to 28 (rank 1).
    for (int row = 90; row >= 20; row -= 10) {
        text += dumpRow(squares, row + 1, row + 8);
        text += "\n";
    }
    text += "  A  B  C  D  E  F  G  H \n";
    return text;
}

std::string ChessTools::dumpRow(const Board::BoardArray& squares, int first, int last) {
    std::string text = BoardTools::getCollumnDescription(first);
    text.push_back(' ');
    // The upper end is tested before a cell is read; the lower end relies on getCollumnDescription
    // above, which refuses a first that is not a playing square.
    if (last >= Board::ARRAY_SIZE) {
        throw pelworth::lib::exceptions::IndexOutOfBoundsException("Index " + std::to_string(last) +
                                                                   " out of bounds for length " +
                                                                   std::to_string(Board::ARRAY_SIZE));
    }
    for (int square = first; square <= last; ++square) {
        text += getFieldValueDescription(squares[static_cast<std::size_t>(square)]);
    }
    return text;
}

std::string ChessTools::getFieldValueDescription(int32_t code) {
    // Must come before the owner test, which takes every code without the white bit as black.
    if (code & Board::EMPTY_FIELD) {
        return "[] ";
    }
    std::string cell(1, (code & Board::OWNER_WHITE) ? 'W' : 'B');
    cell.append(getPieceDescription(code));
    cell.push_back(' ');
    return cell;
}

std::string ChessTools::getPieceDescription(int32_t code) {
    std::string letter;
    for (const PieceLetter& p : PIECE_LETTERS) {
        // There is no break: a later match overwrites an earlier one, so a code with both the king
        // and the pawn bit gives P.
        if (code & p.piece) {
            letter = std::string(1, p.letter);
        }
    }
    return letter;
}

std::string ChessTools::getPieceDescriptionByCode(int32_t pieceCode) {
    for (const PieceLetter& p : PIECE_LETTERS) {
        // Compares the whole code, not single bits, so a piece bit combined with an owner bit
        // matches nothing.
        if (pieceCode == p.piece) {
            return std::string(1, static_cast<char>(p.letter - 'A' + 'a'));
        }
    }
    return "";
}

int32_t ChessTools::getPieceCode(int32_t code) {
    int32_t found = 0;
    for (const PieceLetter& p : PIECE_LETTERS) {
        if (code & p.piece) {
            found = p.piece;
        }
    }
    return found;
}

} // namespace pelworth::zandrell::lib
