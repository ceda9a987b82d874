#pragma once
// GameControllerListener: how a front-end hears of the engine searches of a game controller. Every
// call comes on the engine thread, inside the controller's lock, in the order of the search's
// reports; a listener may read the controller from inside a call but must hand any longer work
// (window updates, starting the next search) to a thread of its own.
//
// A result is absent when the controller could not convert the engine's answer into annotated
// moves or could not enter its move; a listener must accept that without failing.

#include <optional>

#include "zandrell/game/GameControllerResult.h"

namespace pelworth::zandrell::game {

class GameControllerListener {
public:
    virtual ~GameControllerListener() = default;

    // The search has ended; when the search was asked to enter its move, the move is already in
    // the game record. Engine thread.
    virtual void computeNextMoveFinished(const std::optional<GameControllerResult>& result) = 0;
    // One depth of the search has been finished; nothing was entered. Engine thread.
    virtual void computeNextMoveDepthFinished(const std::optional<GameControllerResult>& result) = 0;
    // Part of the contract, but no controller raises it at present.
    virtual void computeNextLegalMovesFinished(const std::optional<GameControllerResult>& result) = 0;

protected:
    GameControllerListener() = default;
    GameControllerListener(const GameControllerListener&) = default;
    GameControllerListener& operator=(const GameControllerListener&) = default;
};

} // namespace pelworth::zandrell::game
