/*
 * Builds a move by taking over the passed strings and continuation and storing the flags as given,
 * without checking them against each other.
 */
#include "zandrell/game/move/Move.h"

#include <utility>

namespace pelworth::zandrell::game::move {

// startingPiece precedes promotion here, unlike the field order; both are int32_t, so swapped
// arguments still compile.
Move::Move(std::string from, std::string to, int32_t startingPiece, int32_t promotion, bool isScored,
           int32_t score, int32_t scoreDepth, std::vector<Move> scoreTree, bool isCastlingShort,
           bool isCastlingLong, bool isStrikeMove, bool checks, bool mates)
    : from_(std::move(from)), to_(std::move(to)), promotion_(promotion), startingPiece_(startingPiece),
      score_(score), scoreDepth_(scoreDepth), scoreTree_(std::move(scoreTree)), scored_(isScored),
      castlingShort_(isCastlingShort), castlingLong_(isCastlingLong), strikeMove_(isStrikeMove),
      checks_(checks), mates_(mates) {}

} // namespace pelworth::zandrell::game::move
