#pragma once
// Game: the record of one game. It keeps the position after every half-move (index 0 the first
// position, the last the current one), the played moves and the side to move; it accepts a move only
// if it is legal in the current position, takes moves back one ply at a time, judges the state of
// the game and reads and writes the whole six-field FEN record. Not thread-safe: GameController
// serialises the threads that change a record.
//
// Colours are COLOR_WHITE -1 and COLOR_BLACK 1. Boards and moves are kept in deques, so a reference
// to a stored board or move stays valid until its ply is taken back (or the record is destroyed).
// A record has no end state of its own: after mate or a draw it still accepts legal moves.

#include <deque>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/ChessTypes.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::game {

class Game {
public:
    static constexpr int COLOR_WHITE = board::COLOR_WHITE;
    static constexpr int COLOR_BLACK = board::COLOR_BLACK;

    // A record whose first position is board with color to move; half-move clock 0, full-move
    // number 1. Throws GameException "Unknown play color" for a colour other than -1 and 1.
    Game(board::Board board, int colorToMove);
    // A record from a FEN text: placement, side to move ("w" or "b" in either case), castling ("-"
    // or letters of KQkq), en-passant square ("-", or a square on rank 6 with White to move or
    // rank 3 with Black to move, behind a pawn that just made a double step), half-move clock and
    // full-move number (decimal digits only; a full-move number 0 counts as 1). Blanks, tabs and line
    // ends separate the fields; anything after the sixth is ignored. A text of four fields is taken
    // with the counters 0 and 1. Any other text throws GameException "Invalid FEN: ..." (the
    // underlying failure attached as cause), also for a position without exactly one king per side
    // or with the side not to move in check.
    explicit Game(const std::string& fen);

    // An independent deep copy of the record.
    Game clone() const { return *this; }

    // Removes the last ply (its move and its board) and gives the move back to the other side;
    // with no moves in the record it does nothing.
    void takeBackMove();
    // The half-move clock of the first position.
    void setHistoryHitMoveOffset(int offset) { historyHitMoveOffset_ = offset; }
    // True when some legal move of the current position goes between the same squares as move
    // (names in any letter case) and promotes.
    bool isPromotionMove(const move::MoveInput& move) const;
    // The plies played since move 1 with White to move: moves of the record plus those before its
    // first position.
    int getMoveCount() const;
    // The last played move. Throws GameException "No move in the game record" when there is none.
    const move::Move& getLastMove() const;
    // The side to move in the first position.
    int getInitialColorToMove() const { return initialColorToMove_; }
    // The played moves, one per ply, oldest first.
    const std::deque<move::Move>& getHistoryMoves() const { return historyMoves_; }
    // The half-move clock of the first position.
    int getHistoryHitMoveOffset() const { return historyHitMoveOffset_; }
    // The positions: the first one, then one per ply; never empty; the last is the current one.
    const std::deque<board::Board>& getHistoryBoards() const { return historyBoards_; }
    // The FEN record of the current position, all six fields
    // ("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1" after 1.e4).
    std::string getFEN() const;
    // The legal moves of the side to move, annotated (SAN, check, mate ...), in generation order.
    std::vector<move::Move> getCurrentLegalMoves() const;
    // The verdict of the end-of-game rules on the current position (GameTools).
    GameState getCurrentGameState() const;
    // The side to move now.
    int getCurrentColorToMove() const { return colorToMove_; }
    // The current position (the last stored board).
    const board::Board& getCurrentBoard() const { return historyBoards_.back(); }
    // Enters the move a SAN text denotes among the legal moves; the SAN reader's errors
    // (GameIllegalMoveException, MoveException) leave the record unchanged.
    void enterNextMove(const std::string& san);
    // Enters the legal move with the same from- and to-square names (any letter case) and the same
    // promotion code (0 none); else throws GameIllegalMoveException "Illegal move!" and the record
    // is unchanged. The stored move is the record's own annotated move (without the input's score).
    void enterNextMove(const move::MoveInput& move);

private:
    void switchCurrentColorToMove();
    void saveMove(const move::Move& move);

    int colorToMove_;
    int initialColorToMove_;
    std::deque<board::Board> historyBoards_;
    std::deque<move::Move> historyMoves_;
    int historyMoveCountOffset_;
    int historyHitMoveOffset_;
};

} // namespace pelworth::zandrell::game::game
