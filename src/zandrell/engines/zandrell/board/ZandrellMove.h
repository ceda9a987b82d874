#pragma once
// ZandrellMove: one move of the engine board with everything needed to take it back. The generators
// fill from, to and the pieces; makeMove fills the backups and the capture flag; the search stores
// its score. A move leaves the engine as a rules-side MoveInput (convertToMoveInput).

#include <cstdint>
#include <vector>

#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::engines::zandrell::board {

class ZandrellMove {
public:
    static constexpr int CASTLING_NO = 0;
    static constexpr int CASTLING_SHORT = 1;
    static constexpr int CASTLING_LONG = 2;

    // A move whose double step leaves the en-passant square leavingEnPassantField (-1: none).
    ZandrellMove(int from, int to, int startingPiece, int endingPiece, int leavingEnPassantField);
    // A move without an en-passant square; endingPiece differs from startingPiece for a promotion.
    ZandrellMove(int from, int to, int startingPiece, int endingPiece);
    // A move of one piece that stays what it is.
    ZandrellMove(int from, int to, int piece);
    virtual ~ZandrellMove() = default;
    ZandrellMove(const ZandrellMove&) = default;
    ZandrellMove& operator=(const ZandrellMove&) = default;
    ZandrellMove(ZandrellMove&&) noexcept = default;
    ZandrellMove& operator=(ZandrellMove&&) noexcept = default;

    // The scored rules-side form: square names, the promotion piece when the piece changes, score
    // and score depth, marked scored; the continuation when scoredMoveTree holds one. Throws
    // IllegalArgumentException ("Unknown row!", "Unknown collumn!") for a square off the board.
    virtual game::move::MoveInput convertToMoveInput() const;
    // -1 when this move's score is greater, 0 when equal, 1 when smaller or other is absent.
    virtual int compareTo(const ZandrellMove* other) const;
    virtual int compareTo(const ZandrellMove& other) const { return compareTo(&other); }
    // The unscored rules-side form of a move (score and depth -1, not scored).
    static game::move::MoveInput smallConv(const ZandrellMove& move);

    int from;
    int to;
    int startingPiece; // piece code without owner bits
    int endingPiece;   // equal to startingPiece, or the promotion piece
    int enPassantOpponentTake = -1;
    int leavingEnPassantField = -1;
    int castling = CASTLING_NO;
    int castlingRook = -1;
    int score = 0;
    int scoreDepth = 0;
    int backupEpField = -1;
    int backupFrom = -1;
    int backupTo = -1;
    int backupEpTakenField = 0;
    int backupWhiteKing = -1;
    int backupBlackKing = -1;
    int backupWhiteMaterial = -1;
    int backupBlackMaterial = -1;
    int backupCastlingRook = -1;
    int backupCastlingRookTo = -1;
    // An expected continuation; the search never fills it.
    std::vector<ZandrellMove> scoredMoveTree;
    bool enPassantMove = false;
    // The move captures; set by makeMove, never cleared.
    bool hitmove = false;
};

} // namespace pelworth::zandrell::engines::zandrell::board
