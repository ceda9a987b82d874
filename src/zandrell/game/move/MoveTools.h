#pragma once
// MoveTools: turns raw moves into annotated ones and moves into text. It converts a MoveInput that
// is legal in a position into a Move (moving piece, castling, capture, check and mate flags, score
// data, SAN text), writes and reads SAN, and writes the move line ("e4    Score: 25") that the logs,
// the engine window and the developer driver show. Static only; boards are only read.
//
// SAN as written: "O-O" / "O-O-O" for castling; otherwise the piece letter (none for pawns), the
// disambiguation (file letter first, rank digit when a rival stands on the same file, the whole
// square when rivals stand on both), "x" for a capture, the target, "=" and the promotion letter,
// then "#" for mate or else "+" for check. A pawn capture always carries its file letter.
//
// SAN as read: a text starting "O-O-O" or "O-O" (letter O, not zero) is castling; a promotion needs
// "=" ("e8=Q"; a bare "e8" matches all four promotions and is not unique); "+" or "#" at the end is
// dropped, as is an "x" before the target. Colours are -1 (White) and 1 (Black); the colour is the
// side that makes the move.

#include <optional>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::move {

class MoveTools {
public:
    MoveTools() = delete;

    // Longest text the SAN reader takes; longer texts throw MoveException.
    static constexpr std::size_t MAX_SAN_LENGTH = 12;

    // The annotated move of a move that is legal in the position board (before the move), made by
    // color. The score data are copied; the continuation, if any, is converted as a line of play
    // from the same position, its first entry by color, up to the score depth. Throws GameException
    // "Unknown play color" for a colour other than -1 and 1; board and square-name errors pass
    // through unchanged.
    static Move alterMove(const MoveInput& move, const board::Board& board, int color);
    // alterMove of every element, all against the same board and colour, in the same order.
    static std::vector<Move> alterMoves(const std::vector<MoveInput>& moves, const board::Board& board,
                                        int color);
    // The SAN text of an annotated move in the position board (before the move), made by color: it
    // uses the move's flags, moving piece and promotion, and the legal moves of color on board for
    // the disambiguation.
    static std::string getSanDescription(const Move& move, const board::Board& board, int color);
    // The one element of moves (the annotated legal moves of a position) that the SAN text denotes,
    // as a copy. Throws GameIllegalMoveException "No unique move found. <count>" when none or
    // several match and "Castling move not found" when a castling text has no castling move;
    // MoveException for a text that is not SAN at all: empty or too short to hold a target square,
    // longer than MAX_SAN_LENGTH, holding a blank, a control or a non-ASCII character, a capture
    // mark with nothing before it ("xd5"), or a piece or promotion letter outside K Q R B N P
    // ("Unknown piece description"). moves is not changed.
    static Move alterCheckSanMove(const std::string& san, const std::vector<Move>& moves);
    // The annotated legal move of color on board that the SAN text denotes: the same move, with
    // the same annotations and the same exceptions, as alterCheckSanMove over alterMoves of all
    // legal moves, but only the move found is annotated. ChessException when the mover has no
    // king or several.
    static Move findSanMove(const std::string& san, const board::Board& board, int color);
    // The annotated legal move of color on board with the from- and to-square names of move (any
    // letter case) and its promotion code, as alterMoves of all legal moves gives it; nullopt when
    // there is none. Only that move is annotated.
    static std::optional<Move> findLegalMove(const MoveInput& move, const board::Board& board, int color);

    // The move line: the SAN text brought to exactly 6 characters (blanks added, or cut), then for
    // a scored move "Score: <score>" when -99000 < score < 99000, else "Mate in <n>" with n = 99999
    // minus the absolute score when n > 1, else "Mates". A move without SAN text counts as "".
    static std::string getMoveDump(const Move& move);
    // The move lines of the move's continuation joined by one blank; "" when it has none.
    static std::string getMoveTreeDump(const Move& move);
    // A line break, then every move's line followed by a line break.
    static std::string getMovesDump(const std::vector<Move>& moves);
    // The move in coordinates, from-square, to-square and the lower-case promotion letter if any:
    // "e2e4", "e7e8q" (the engine's log and the developer tools write moves so).
    static std::string getCoordinateText(const MoveInput& move);
};

} // namespace pelworth::zandrell::game::move
