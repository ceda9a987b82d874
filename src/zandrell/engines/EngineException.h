#pragma once
// EngineException: a failure of an engine. Its kind SearchAbortedException ("Abort search") unwinds a
// depth that a stop request interrupted; the engine catches that one itself.

#include "zandrell/game/GameControllerException.h"

namespace pelworth::zandrell::engines {

PEL_EXCEPTION_KIND(EngineException, pelworth::zandrell::game::GameControllerException);

} // namespace pelworth::zandrell::engines
