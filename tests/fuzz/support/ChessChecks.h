#pragma once
// Properties of one game position that the chess fuzz targets check wherever an input leads them:
// its FEN record reads back to the same position, and the SAN text of each of its legal moves reads
// back to that move. A broken property is a finding (fuzz::fail).

#include <string>
#include <vector>

#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/Move.h"

namespace pelworth::tests::fuzz {

// One line per move, in list order: "e2e4 q:e4" style (from, to, promotion code, SAN text).
std::string movesText(const std::vector<zandrell::game::move::Move>& moves);

// True when the two moves go between the same squares (names in any letter case) with the same
// promotion code.
bool sameMove(const zandrell::game::move::Move& a, const zandrell::game::move::Move& b);

// The current position of the game writes a FEN record that reads back to the same position: the
// same record again, the same legal moves and the same state (but for a draw by repetition, which
// needs the history); a second read gives the same board.
void checkFenRoundTrip(const zandrell::game::game::Game& game);

// The SAN text of each legal move of the current position is present and reads back, among those
// legal moves, to that move and no other.
void checkSanRoundTrip(const zandrell::game::game::Game& game);

// Both checks above, then each legal move entered on a copy of the game gives a position whose
// FEN record reads back (one ply deeper).
void checkPositionDeep(const zandrell::game::game::Game& game);

} // namespace pelworth::tests::fuzz
