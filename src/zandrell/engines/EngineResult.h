#pragma once
// EngineResult: what one search reports, after each depth and at its end: the move the engine
// chose, every root move best first (each with its score and score depth) and the statistics
// text. Engines hand results out as std::shared_ptr<const EngineResult>: a new object each time,
// never changed afterwards, so listeners may keep it and read it on any thread.

#include <optional>
#include <string>
#include <vector>

#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::engines {

class EngineResult {
public:
    // selectedMove is absent only when the side to move had no legal move (calculatedMoves is
    // then empty).
    EngineResult(std::optional<game::move::MoveInput> selectedMove,
                 std::vector<game::move::MoveInput> calculatedMoves, std::string engineStats);
    virtual ~EngineResult() = default;
    EngineResult(const EngineResult&) = default;
    EngineResult& operator=(const EngineResult&) = default;

    // Replaces the statistics text (only before the result is handed out).
    virtual void setEngineStats(std::string engineStats);
    // The chosen move; null when there was none (a position without a legal move).
    virtual const game::move::MoveInput* getSelectedMove() const;
    // The statistics text: four lines (depth, root moves, time, positions evaluated).
    virtual const std::string& getEngineStats() const;
    // Every root move, best first, scored.
    virtual const std::vector<game::move::MoveInput>& getCalculatedMoves() const;

private:
    std::optional<game::move::MoveInput> selectedMove_;
    std::vector<game::move::MoveInput> calculatedMoves_;
    std::string engineStats_;
};

} // namespace pelworth::zandrell::engines
