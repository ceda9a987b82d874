#pragma once
// PlayerException: a player that cannot do what it was asked, above all an engine player whose
// engine cannot be created.

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::game::player {

PEL_EXCEPTION_KIND(PlayerException, GameControllerException);

} // namespace pelworth::zandrell::game::player
