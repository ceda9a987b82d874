#pragma once
// GameException: a failure of the game record or of its colour rules ("Unknown play color").

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::game::game {

PEL_EXCEPTION_KIND(GameException, pelworth::zandrell::game::GameControllerException);

} // namespace pelworth::zandrell::game::game
