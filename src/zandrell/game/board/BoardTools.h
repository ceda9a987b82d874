#pragma once
// BoardTools: naming of squares and pieces (square index <-> "e2", piece code <-> letter) and three
// square-name queries on a board. Static operations only.

#include <cstdint>
#include <string>

#include "zandrell/game/board/Board.h"

namespace pelworth::zandrell::game::board {

class BoardTools {
public:
    BoardTools() = delete;

    // The index of a square name, file letter in either case then rank digit ("e2" -> 35); further
    // characters are ignored. Throws IllegalArgumentException "Unknown collumn!" for a bad or
    // missing file letter, BoardException "Unknown row!" (cause: the parse failure) for a second
    // character that is not a digit, and IllegalArgumentException "Unknown row!" for a missing rank
    // or one outside 1-8.
    static int coordToField(const std::string& name);
    // The lower-case name of a playing square (21 -> "a1"); else IllegalArgumentException
    // "Unknown row!" (file) or "Unknown collumn!" (rank).
    static std::string fieldToCoord(int square);
    // The file letter "a" ... "h" of an index (its remainder by 10); else IllegalArgumentException
    // "Unknown row!". The rank is not looked at.
    static std::string getRowDescription(int square);
    // The rank digit "1" ... "8" of a playing square; else IllegalArgumentException "Unknown collumn!".
    static std::string getCollumnDescription(int square);
    // The piece letter: "K", "Q", "B", "N", "R", and "p" for the pawn (lower case); else
    // IllegalArgumentException "Unknown piece code".
    static std::string getPieceDescriptionByPiceCode(int32_t pieceCode);
    // The piece code of a letter K, Q, N, B, R or P in either case (the whole text); else
    // IllegalArgumentException "Unknown piece description".
    static int32_t getPieceCodeByDescription(const std::string& description);
    // The board's getPieceCode of the named square (-1 when empty).
    static int32_t getPiece(const Board& board, const std::string& name);
    // The board's isEmptyField of the named square.
    static bool isEmptyField(const Board& board, const std::string& name);
    // 1 (Black) when the named square holds a black piece, else -1 (White); an empty square throws
    // IllegalArgumentException as Board::getPieceOwner does.
    static int getPieceColor(const Board& board, const std::string& name);
};

} // namespace pelworth::zandrell::game::board
