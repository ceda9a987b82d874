#pragma once
// EngineListener: the two callbacks through which an engine reports one search. A listener gets
// zero or more depthFinished calls, then exactly one engineFinished call, all on the engine
// thread and inside the engine's lock (so they never overlap each other or a registration).

#include <memory>

#include "zandrell/engines/EngineResult.h"

namespace pelworth::zandrell::engines {

class EngineListener {
public:
    virtual ~EngineListener() = default;

    // The search has ended. result is its final result, or null when the search failed and no
    // result came (the failure has been logged). Engine thread.
    virtual void engineFinished(std::shared_ptr<const EngineResult> result) = 0;
    // One depth of the search is finished; result is never null. Engine thread.
    virtual void depthFinished(std::shared_ptr<const EngineResult> result) = 0;
};

} // namespace pelworth::zandrell::engines
