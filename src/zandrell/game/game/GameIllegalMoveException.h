#pragma once
// GameIllegalMoveException: a move that is not legal in the position, or a SAN text that denotes
// no single legal move ("Illegal move!", "No unique move found. ").

#include "zandrell/game/game/GameException.h"

namespace pelworth::zandrell::game::game {

PEL_EXCEPTION_KIND(GameIllegalMoveException, GameException);

} // namespace pelworth::zandrell::game::game
