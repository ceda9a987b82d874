#pragma once
// PlayerTools: makes players: a human by name, an engine player by the registered name of its
// engine kind (EngineRegistry).

#include <memory>
#include <string>

#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::player {

class PlayerTools {
public:
    PlayerTools() = delete;

    // A human player of that name.
    static std::shared_ptr<PlayerHuman> createPlayerHuman(const std::string& name);
    // An engine player of the kind registered under engineClassName, sharing the settings object.
    // A name without a registered kind gives a player that keeps the name but cannot create an
    // engine: no error here; asking it for an engine or its name throws PlayerException.
    static std::shared_ptr<PlayerEngine> createPlayerEngine(const std::string& engineClassName,
                                                            PlayerEngine::SettingsPtr engineSettings);
};

} // namespace pelworth::zandrell::game::player
