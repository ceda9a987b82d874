#pragma once
// SearchAbortedException: unwinds a depth that a stop request cut short (message "Abort search").
// The engine catches it by this type and never lets it out; any other EngineException is a failure.

#include "zandrell/engines/EngineException.h"

namespace pelworth::zandrell::engines::zandrell {

PEL_EXCEPTION_KIND(SearchAbortedException, pelworth::zandrell::engines::EngineException);

} // namespace pelworth::zandrell::engines::zandrell
