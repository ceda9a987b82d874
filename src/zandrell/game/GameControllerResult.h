#pragma once
// GameControllerResult: what the listeners of a game controller receive for one engine result: the
// engine's chosen move and every root move (best first), both annotated against the position the
// engine searched, and the engine's statistics text. A plain value, copied freely (a front-end
// posts copies to its own thread).

#include <string>
#include <utility>
#include <vector>

#include "zandrell/game/move/Move.h"

namespace pelworth::zandrell::game {

class GameControllerResult {
public:
    // The selected move, all root moves in the engine's order (best first), the statistics text.
    GameControllerResult(move::Move selectedMove, std::vector<move::Move> calculatedMoves,
                         std::string engineStats)
        : selectedMove_(std::move(selectedMove)), calculatedMoves_(std::move(calculatedMoves)),
          engineStats_(std::move(engineStats)) {}

    // Replaces the statistics text.
    void setEngineStats(std::string engineStats) { engineStats_ = std::move(engineStats); }
    // The engine's choice, annotated (SAN, check and mate flags, score).
    const move::Move& getSelectedMove() const noexcept { return selectedMove_; }
    // The engine's statistics text (search depth, moves, time, positions), lines ending in "\n".
    const std::string& getEngineStats() const noexcept { return engineStats_; }
    // Every root move, annotated, best first.
    const std::vector<move::Move>& getCalculatedMoves() const noexcept { return calculatedMoves_; }

private:
    move::Move selectedMove_;
    std::vector<move::Move> calculatedMoves_;
    std::string engineStats_;
};

} // namespace pelworth::zandrell::game
