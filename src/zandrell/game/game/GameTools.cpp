/*
 * Derives a verdict from a run of boards alone, without looking at the moves. The main method
 * generates the legal moves and the check flag once, then tests the rules in order of priority and
 * returns at the first that holds. The draw rules compare stored boards backwards from the newest,
 * so the deque must be in playing order and end with the current position.
 */
#include "zandrell/game/game/GameTools.h"

#include <cstddef>
#include <cstdint>

#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/MoveList.h"
#include "zandrell/game/game/GameException.h"

namespace pelworth::zandrell::game::game {

using board::Board;
using chess::Chess;
using chess::ChessPiece;

namespace {

// The pawn and owner bits of a square: equal before and after when no pawn came or went there.
int32_t pawnOf(int32_t code) {
    if ((code & Board::PIECE_PAWN) == 0) {
        return 0;
    }
    // The mask drops other bits such as the moved flag, so only a pawn arriving, leaving or
    // changing owner makes a difference.
    return code & (Board::PIECE_PAWN | Board::OWNER_WHITE | Board::OWNER_BLACK);
}

} // namespace

GameState GameTools::getCurrentGameState(const std::deque<Board>& boards, const Board& current, int color) {
    const int32_t owner = Chess::convertColor(color);
    chess::MoveList legal;
    Chess::generateLegalMoves(current, owner, legal);
    const bool check = ChessPiece::isKingAttacked(current, owner);

    // Tested before the draws, so a mate delivered on the hundredth quiet ply still counts as
    // mate.
    if (legal.empty() && check) {
        // The side to move is the one mated, so White to move (-1) means that Black has won.
        return GameState(color == -1 ? GameState::STATE_BLACK_MATES : GameState::STATE_WHITE_MATES);
    }
    if (isFiftyRemis(current, boards)) {
        return GameState(GameState::STATE_REMIS_BY_FIFTY);
    }
    if (isThreeRemis(boards)) {
        return GameState(GameState::STATE_REMIS_BY_THREE);
    }
    // Mate has already returned above, so an empty list here means the king is not in check.
    if (legal.empty()) {
        return GameState(GameState::STATE_REMIS_BY_STALE_MATE);
    }
    if (check) {
        return GameState(GameState::STATE_WHITE_CHECKS);
    }
    return GameState(GameState::STATE_GAME_OPEN);
}

bool GameTools::isFiftyRemis(const Board& /*current*/, const std::deque<Board>& boards) {
    return countQuietPlies(boards) >= FIFTY_MOVES_PLIES;
}

bool GameTools::isThreeRemis(const std::deque<Board>& boards) {
    // Two earlier matches need boards two and four plies back, so fewer than five boards cannot
    // hold them.
    if (boards.size() < 5) {
        return false;
    }
    const std::size_t last = boards.size() - 1;
    const Board& current = boards[last];
    int repeats = 0;
    // Steps by two to stay with the same side to move: with nine boards the last, 8, is compared
    // with 6, 4, 2 and 0.
    for (std::size_t back = 2; back <= last; back += 2) {
        // The counter rises only on a match, and the second match makes the current position its
        // third occurrence.
        if (boards[last - back] == current && ++repeats >= 2) {
            return true;
        }
    }
    return false;
}

bool GameTools::isInCheck(const Board& board, int color) {
    return ChessPiece::isKingAttacked(board, Chess::convertColor(color));
}

bool GameTools::isMate(const Board& board, int color) {
    return Chess::isMate(board, color);
}

bool GameTools::isStaleMate(const Board& board, int color) {
    return Chess::isStaleMate(board, color);
}

bool GameTools::isMaterialRemis(const Board& /*board*/) {
    return false;
}

int GameTools::switchColor(int color) {
    if (color == -1) {
        return 1;
    }
    if (color == 1) {
        return -1;
    }
    throw GameException("Unknown play color");
}

bool GameTools::isQuietPly(const Board& before, const Board& after) {
    // Catches captures by any piece. A promotion without capture keeps the total the same, and the
    // loop below finds it by the vanished pawn.
    if (before.getTotalMaterialCount() != after.getTotalMaterialCount()) {
        return false;
    }
    const Board::BoardArray& a = before.getBoardArray();
    const Board::BoardArray& b = after.getBoardArray();
    for (int square = 21; square <= 98; ++square) {
        if (pawnOf(a[static_cast<std::size_t>(square)]) != pawnOf(b[static_cast<std::size_t>(square)])) {
            return false;
        }
    }
    return true;
}

int GameTools::countQuietPlies(const std::deque<Board>& boards) {
    int quiet = 0;
    // Stopping at 2 keeps the unsigned i - 2 from wrapping, and gives 0 for an empty deque or a
    // single board. With four boards and a capture on the first ply, i = 4 and 3 count and i = 2
    // breaks, giving 2.
    for (std::size_t i = boards.size(); i >= 2; --i) {
        if (!isQuietPly(boards[i - 2], boards[i - 1])) {
            break;
        }
        ++quiet;
    }
    return quiet;
}

} // namespace pelworth::zandrell::game::game
