/*
 * Translates between square names, array indexes, piece letters and piece codes, and offers board
 * queries by square name. The name-based queries turn the name into an index with coordToField and
 * then ask the Board, so errors in the name surface before the board is read.
 */
#include "zandrell/game/board/BoardTools.h"

#include <cctype>

#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/board/ChessTypes.h"

namespace pelworth::zandrell::game::board {

using lib::exceptions::IllegalArgumentException;
using lib::exceptions::NumberFormatException;

// Either letter case is accepted, and characters after the second are not read. "e4" gives file
// value 25, then 25 + 40 - 10 = 55.
int BoardTools::coordToField(const std::string& name) {
    if (name.empty()) {
        throw IllegalArgumentException("Unknown collumn!");
    }
    const int letter = std::tolower(static_cast<unsigned char>(name[0]));
    if (letter < 'a' || letter > 'h') {
        throw IllegalArgumentException("Unknown collumn!");
    }
    const int fileValue = 21 + (letter - 'a');
    if (name.size() < 2) {
        throw IllegalArgumentException("Unknown row!");
    }
    const char digit = name[1];
    if (digit < '0' || digit > '9') {
        // Thrown and caught at once so that current_exception() has a number-format error to hand
        // to the BoardException. A digit outside 1 to 8 takes the other path and raises
        // IllegalArgumentException.
        try {
            throw NumberFormatException(std::string("For input string: \"") + digit + "\"");
        } catch (const NumberFormatException&) {
            throw BoardException("Unknown row!", std::current_exception());
        }
    }
    if (digit < '1' || digit > '8') {
        throw IllegalArgumentException("Unknown row!");
    }
    return fileValue + 10 * (digit - '0') - 10;
}

std::string BoardTools::fieldToCoord(int square) {
    std::string name = getRowDescription(square); // the file is tested first
    name += getCollumnDescription(square);
    return name;
}

// Returns the file letter, despite the name: 55 gives "e". The rank is not tested here, so 15
// passes and is refused only by getCollumnDescription.
std::string BoardTools::getRowDescription(int square) {
    const int file = square % 10;
    if (file < 1 || file > 8) {
        throw IllegalArgumentException("Unknown row!");
    }
    return std::string(1, static_cast<char>('a' + file - 1));
}

// Returns the rank digit: 55 / 10 - 1 gives "4".
std::string BoardTools::getCollumnDescription(int square) {
    const int file = square % 10;
    if (square < 21 || square > 98 || file < 1 || file > 8) {
        throw IllegalArgumentException("Unknown collumn!");
    }
    return std::string(1, static_cast<char>('0' + square / 10 - 1));
}

std::string BoardTools::getPieceDescriptionByPiceCode(int32_t pieceCode) {
    switch (pieceCode) {
    case Board::PIECE_KING:
        return "K";
    case Board::PIECE_QUEEN:
        return "Q";
    case Board::PIECE_KNIGHT:
        return "N";
    case Board::PIECE_BISHOP:
        return "B";
    case Board::PIECE_ROOK:
        return "R";
    case Board::PIECE_PAWN:
        return "p";
    default:
        throw IllegalArgumentException("Unknown piece code");
    }
}

// Shares the letter lookup with the FEN reader, where 0 means unknown. Longer or empty text is
// refused without a lookup.
int32_t BoardTools::getPieceCodeByDescription(const std::string& description) {
    if (description.size() == 1) {
        if (const int32_t piece = pieceOfLetter(description[0])) {
            return piece;
        }
    }
    throw IllegalArgumentException("Unknown piece description");
}

// Gives -1 for an empty square, whereas getPieceColor throws there because the owner lookup finds
// none.
int32_t BoardTools::getPiece(const Board& board, const std::string& name) {
    return board.getPieceCode(coordToField(name));
}

bool BoardTools::isEmptyField(const Board& board, const std::string& name) {
    return board.isEmptyField(coordToField(name));
}

int BoardTools::getPieceColor(const Board& board, const std::string& name) {
    return colorOfOwner(board.getPieceOwner(coordToField(name)));
}

} // namespace pelworth::zandrell::game::board
