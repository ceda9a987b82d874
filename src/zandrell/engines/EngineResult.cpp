/*
 * Stores the move, the scored move list and the statistics text of one report, taking all three by
 * value and moving them into place.
 */
#include "zandrell/engines/EngineResult.h"

namespace pelworth::zandrell::engines {

using pelworth::zandrell::game::move::MoveInput;

EngineResult::EngineResult(std::optional<MoveInput> selectedMove, std::vector<MoveInput> calculatedMoves,
                           std::string engineStats)
    : selectedMove_(std::move(selectedMove)), calculatedMoves_(std::move(calculatedMoves)),
      engineStats_(std::move(engineStats)) {}

void EngineResult::setEngineStats(std::string engineStats) {
    engineStats_ = std::move(engineStats);
}

const MoveInput* EngineResult::getSelectedMove() const {
    // Points into this object, so the caller must keep the result alive while using it.
    return selectedMove_ ? &*selectedMove_ : nullptr;
}

const std::string& EngineResult::getEngineStats() const {
    return engineStats_;
}

const std::vector<MoveInput>& EngineResult::getCalculatedMoves() const {
    return calculatedMoves_;
}

} // namespace pelworth::zandrell::engines
