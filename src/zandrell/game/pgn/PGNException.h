#pragma once
// PGNException: PGN text that cannot be read, or a PGN file that cannot be opened or written.

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::game::pgn {

PEL_EXCEPTION_KIND(PGNException, GameControllerException);

} // namespace pelworth::zandrell::game::pgn
