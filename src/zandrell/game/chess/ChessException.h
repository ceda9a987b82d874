#pragma once
// ChessException: the rules layer cannot answer for a position (a board copy failed, or the side
// asked about has no king or more than one).

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::game::chess {

PEL_EXCEPTION_KIND(ChessException, pelworth::zandrell::game::GameControllerException);

} // namespace pelworth::zandrell::game::chess
