#include "zandrell/game/chess/Chess.h"

#include "lib/util/PelTools.h"
#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/pieces/Bishop.h"
#include "zandrell/game/chess/pieces/King.h"
#include "zandrell/game/chess/pieces/Knight.h"
#include "zandrell/game/chess/pieces/Pawn.h"
#include "zandrell/game/chess/pieces/Queen.h"
#include "zandrell/game/chess/pieces/Rook.h"

namespace pelworth::zandrell::game::chess {

using board::Board;
using move::MoveInput;
using pelworth::lib::util::PelTools;

// Decides which pseudo-legal moves need the full trial (apply on a copy, then the attack test on
// the own king). A move needs none when the king is not in check, the king does not move, it is no
// en-passant capture and its from-square is not pinned: leaving a square opens at most the line
// from the king through it, and the arrival can only block or capture (the capturing piece then
// stands where the captured one stood). The answers are exactly the trial's.
class KingSafety {
public:
    KingSafety(const Board& board, int32_t owner)
        : squares_(board.getBoardArray()), owner_(owner), other_(Board::invertOwner(owner)),
          king_(ChessPiece::getSingleKingField(board, owner)),
          enPassant_(board.getBoardArray()[Board::IDX_ENPASSANT_FIELD]),
          inCheck_(ChessPiece::attacked(board.getBoardArray(), king_, owner)) {}

    bool needsTrial(const CompactMove& m) const {
        if (inCheck_ || m.from == king_ || m.to == enPassant_) {
            return true;
        }
        return mayBePinned(m.from);
    }
    // The trial on a board where m has been applied.
    bool safeAfter(const Board& trial, const CompactMove& m) const {
        return !ChessPiece::attacked(trial.getBoardArray(), m.from == king_ ? m.to : king_, owner_);
    }

private:
    // True when the from-square is the first piece on a line from the king and the next piece
    // beyond it on that line is an enemy slider moving along such lines.
    bool mayBePinned(int from) const {
        const int files = from % 10 - king_ % 10;
        const int ranks = from / 10 - king_ / 10;
        if (files != 0 && ranks != 0 && files != ranks && files != -ranks) {
            return false;
        }
        const int direction = 10 * ((ranks > 0) - (ranks < 0)) + ((files > 0) - (files < 0));
        int at = king_ + direction;
        while (squares_[static_cast<std::size_t>(at)] & Board::EMPTY_FIELD) {
            at += direction;
        }
        if (at != from) {
            return false;
        }
        do {
            at += direction;
        } while (squares_[static_cast<std::size_t>(at)] & Board::EMPTY_FIELD);
        const int32_t code = squares_[static_cast<std::size_t>(at)];
        const bool diagonal = files != 0 && ranks != 0;
        const int32_t sliders = Board::PIECE_QUEEN | (diagonal ? Board::PIECE_BISHOP : Board::PIECE_ROOK);
        return (code & other_) && (code & sliders);
    }

    const Board::BoardArray& squares_;
    int32_t owner_;
    int32_t other_;
    int king_;
    int enPassant_;
    bool inCheck_;
};

namespace {

// Leaf count below a position; the side to move is owner.
uint64_t countLeaves(const Board& board, int32_t owner, int depth) {
    MoveList moves;
    Chess::generatePseudoMoves(board, owner, moves);
    const KingSafety safety(board, owner);
    const int32_t other = Board::invertOwner(owner);
    uint64_t nodes = 0;
    for (const CompactMove& m : moves) {
        const bool trialNeeded = safety.needsTrial(m);
        if (depth == 1 && !trialNeeded) {
            ++nodes;
            continue;
        }
        Board trial = board;
        trial.applyMove(m.from, m.to, m.promotion);
        if (trialNeeded && !safety.safeAfter(trial, m)) {
            continue;
        }
        nodes += depth == 1 ? 1 : countLeaves(trial, other, depth - 1);
    }
    return nodes;
}

} // namespace

void Chess::generatePseudoMoves(const Board& board, int32_t owner, MoveList& moves) {
    moves.clear();
    const Board::BoardArray& squares = board.getBoardArray();
    for (int square = 21; square <= 98; ++square) {
        const int32_t code = squares[static_cast<std::size_t>(square)];
        if (!(code & owner)) {
            continue;
        }
        if (code & Board::PIECE_KNIGHT) {
            pieces::Knight::generate(board, square, owner, moves);
        }
        if (code & Board::PIECE_PAWN) {
            pieces::Pawn::generate(board, square, owner, moves);
        }
        if (code & Board::PIECE_KING) {
            pieces::King::generate(board, square, owner, moves);
        }
        if (code & Board::PIECE_BISHOP) {
            pieces::Bishop::generate(board, square, owner, moves);
        }
        if (code & Board::PIECE_QUEEN) {
            pieces::Queen::generate(board, square, owner, moves);
        }
        if (code & Board::PIECE_ROOK) {
            pieces::Rook::generate(board, square, owner, moves);
        }
    }
}

void Chess::generateLegalMoves(const Board& board, int32_t owner, MoveList& moves) {
    MoveList pseudo;
    generatePseudoMoves(board, owner, pseudo);
    moves.clear();
    const KingSafety safety(board, owner);
    for (const CompactMove& m : pseudo) {
        if (safety.needsTrial(m)) {
            Board trial = board;
            trial.applyMove(m.from, m.to, m.promotion);
            if (!safety.safeAfter(trial, m)) {
                continue;
            }
        }
        moves.add(m.from, m.to, m.promotion);
    }
}

std::vector<MoveInput> Chess::generatePseudoMoveList(const Board& board, int32_t owner) {
    MoveList moves;
    generatePseudoMoves(board, owner, moves);
    return ChessPiece::toMoveInputs(moves);
}

std::vector<MoveInput> Chess::getLegalMoves(const Board& board, int color) {
    MoveList moves;
    generateLegalMoves(board, convertColor(color), moves);
    return ChessPiece::toMoveInputs(moves);
}

std::vector<MoveInput> Chess::getLegalMoves(const Board& board, int color, const std::string& squareName) {
    std::vector<MoveInput> kept;
    for (MoveInput& move : getLegalMoves(board, color)) {
        if (PelTools::equalsIgnoreCase(move.getFrom(), squareName)) {
            kept.push_back(std::move(move));
        }
    }
    return kept;
}

bool Chess::isInCheck(const Board& board, int color) {
    return ChessPiece::isKingAttacked(board, convertColor(color));
}

bool Chess::isMate(const Board& board, int color) {
    MoveList moves;
    generateLegalMoves(board, convertColor(color), moves);
    return isInCheck(board, color) && moves.empty();
}

bool Chess::isStaleMate(const Board& board, int color) {
    MoveList moves;
    generateLegalMoves(board, convertColor(color), moves);
    return !isInCheck(board, color) && moves.empty();
}

bool Chess::isMaterialRemis(const Board&) {
    return false;
}

uint64_t Chess::perft(const Board& board, int color, int depth) {
    if (depth <= 0) {
        return 1;
    }
    return countLeaves(board, convertColor(color), depth);
}

} // namespace pelworth::zandrell::game::chess
