#pragma once
// EngineException: a failure of an engine. The search also raises it ("Abort search") to unwind a
// depth that a stop request interrupted, and catches it itself.

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::engines {

PEL_EXCEPTION_KIND(EngineException, pelworth::zandrell::game::GameControllerException);

} // namespace pelworth::zandrell::engines
