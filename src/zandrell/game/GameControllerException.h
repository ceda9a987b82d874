#pragma once
// GameControllerException: the root of every failure the game side raises (board, rules, moves,
// game record, engine, players, PGN). A general recoverable exception, not a framework one.

#include "lib/exceptions/BaseException.h"

namespace pelworth::zandrell::game {

PEL_EXCEPTION_KIND(GameControllerException, pelworth::lib::exceptions::BaseException);

} // namespace pelworth::zandrell::game
