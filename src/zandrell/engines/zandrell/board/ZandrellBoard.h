#pragma once
// ZandrellBoard: the engine's own compact position, one array of 125 integers: the 120 square codes
// of the rules-side board (same numbering, same codes), the en-passant square at 120, both king
// squares at 121 and 122 and both material sums at 123 and 124, all kept up to date by makeMove and
// restored by takeBackMove. The static operations work on any such array; an instance owns one
// array, the root position of one search (each engine has its own, so searches never share it).
//
// Owners here are the board's owner codes: 4 (White) and 8 (Black).

#include <array>
#include <cstdint>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellMove.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/ChessTypes.h"

namespace pelworth::zandrell::engines::zandrell::board {

class ZandrellBoard {
public:
    static constexpr int SIZE = 125;
    static constexpr int IDX_ENPASSANT_FIELD = 120;
    static constexpr int IDX_WHITE_KING = 121;
    static constexpr int IDX_BLACK_KING = 122;
    static constexpr int IDX_WHITE_MATERIAL = 123;
    static constexpr int IDX_BLACK_MATERIAL = 124;
    // A rules-side board's entries (squares, then the en-passant slot) are copied in place, so
    // they keep their indexes here; the engine's own entries follow them and end the array.
    static_assert(IDX_ENPASSANT_FIELD == game::board::Board::IDX_ENPASSANT_FIELD &&
                  IDX_WHITE_KING == game::board::Board::ARRAY_SIZE && IDX_BLACK_MATERIAL == SIZE - 1);

    using Array = std::array<int32_t, SIZE>;

    // Copies the 121 entries of a rules-side board (squares and en-passant slot) into this board's
    // own array, then sets the king squares and the material sums.
    explicit ZandrellBoard(const game::board::Board& board);
    // The same from the 121 entries themselves.
    explicit ZandrellBoard(const game::board::Board::BoardArray& squares);
    virtual ~ZandrellBoard() = default;

    // This board's array (the root position of a search), owned by this object.
    virtual Array& getBoard() noexcept { return board_; }
    const Array& getBoard() const noexcept { return board_; }

    // Writes the square of each side's king (the last one found from a1 to h8) into 121 and 122;
    // a side without a king gets 0 there, a square the attack test treats as never attacked.
    static void setKingPositions(Array& board);
    // Sums the piece values of each side's pieces (the king not counted) into 123 and 124.
    static void setMaterial(Array& board);

    // Plays the move for colour, first saving into the move what takeBackMove needs.
    static void makeMove(Array& board, ZandrellMove& move, int colour);
    // Restores the board from the backups of the last makeMove of that move object.
    static void takeBackMove(Array& board, const ZandrellMove& move);
    // True when the king of colour (square at 121 for 4, 122 otherwise) is attacked.
    static bool checkForCheck(const Array& board, int colour);
    // The pseudo-legal moves of colour, square by square from a1 to h8, each piece's moves in its
    // own fixed order. Unlike a fixed 100-slot list, it holds every move of any position.
    static std::vector<ZandrellMove> generateMoveList(const Array& board, int colour);
    // The legal moves of colour in generation order (each tried with makeMove and taken back, so
    // the board is the same afterwards and each kept move has its capture flag set).
    static std::vector<ZandrellMove> generateLegalMovesList(Array& board, int colour);

    // 4 or 8 for a square code with that owner bit (white tested first), else 1024.
    static int getOwner(int code) noexcept;
    // 8 for 4, 4 for anything else.
    static int invertColor(int colour) noexcept {
        return colour == game::board::OWNER_WHITE ? game::board::OWNER_BLACK : game::board::OWNER_WHITE;
    }
    // True when the code has the empty-square bit.
    static bool isEmptyField(int code) noexcept { return (code & game::board::Board::EMPTY_FIELD) != 0; }
    // True when the code has the moved bit.
    static bool isMovedField(int code) noexcept { return (code & game::board::Board::MOVED) != 0; }
    // True when the owner of the code is the other side of colour.
    static bool isEnemyPiece(int code, int colour) noexcept { return getOwner(code) == invertColor(colour); }
    // True when the square is empty or holds a piece of the other side of colour.
    static bool isValidMoveToField(int code, int colour) noexcept {
        return isEmptyField(code) || isEnemyPiece(code, colour);
    }
    // The material value of the piece in a code (queen 900, rook 500, bishop and knight 300, pawn
    // 100, tested in that order); 0 for a king or no piece.
    static int materialValue(int code) noexcept;

private:
    Array board_{};
};

} // namespace pelworth::zandrell::engines::zandrell::board
