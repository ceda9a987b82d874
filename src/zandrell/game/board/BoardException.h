#pragma once
// BoardException: a board operation met a value it cannot work with (an unknown owner code, a
// square name whose rank is not a digit, a FEN field that does not describe a position).

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::game::board {

PEL_EXCEPTION_KIND(BoardException, pelworth::zandrell::game::GameControllerException);

} // namespace pelworth::zandrell::game::board
