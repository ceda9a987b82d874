#pragma once
// ChessTools: fixed-format text dumps of a board for logs and the developer's driver: a diagram of
// eight rank lines of three-character cells ("WK ", "BP ", "[] ") and a file line. Static only.

#include <cstdint>
#include <string>

#include "zandrell/game/board/Board.h"

namespace pelworth::zandrell::lib {

class ChessTools {
public:
    ChessTools() = delete;

    // The diagram of the board's live array.
    static std::string dumpBoard(const game::board::Board& board);
    // The diagram: a line feed, ranks 8 to 1 each ended by a line feed, then
    // "  A  B  C  D  E  F  G  H " and a line feed.
    static std::string dumpBoard(const game::board::Board::BoardArray& squares);
    // One rank line: the rank digit of first, a blank, then the cells of first ... last. first must
    // be a playing square (else IllegalArgumentException "Unknown collumn!"), last within the array.
    static std::string dumpRow(const game::board::Board::BoardArray& squares, int first, int last);
    // The cell text: "[] " when empty, else "W" or "B", the piece letter and a blank.
    static std::string getFieldValueDescription(int32_t code);
    // The upper-case letter of the last piece bit present (order K, Q, B, N, R, P); "" when none.
    static std::string getPieceDescription(int32_t code);
    // The lower-case letter of an exact piece code; "" for anything else.
    static std::string getPieceDescriptionByCode(int32_t pieceCode);
    // The last piece bit present (order king, queen, bishop, knight, rook, pawn); 0 when none.
    static int32_t getPieceCode(int32_t code);
};

} // namespace pelworth::zandrell::lib
