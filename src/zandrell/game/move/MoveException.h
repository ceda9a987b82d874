#pragma once
// MoveException: a failure of the move tools: a board copy that could not be made, or a move text
// that is not SAN at all (too short, too long, unknown characters or piece letters).

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::game::move {

PEL_EXCEPTION_KIND(MoveException, pelworth::zandrell::game::GameControllerException);

} // namespace pelworth::zandrell::game::move
