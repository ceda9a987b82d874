#pragma once
// Engine players for the game control tests: one of a registered kind (a scripted engine, see
// support/ScriptedEngine.h) and one of the built-in engine at a fixed depth.

#include <memory>
#include <string>

#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/player/EngineRegistry.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::game::testsupport {

// An engine player of that kind with default settings.
inline std::shared_ptr<player::PlayerEngine> enginePlayer(const std::string& name) {
    return player::PlayerTools::createPlayerEngine(name, std::make_shared<engines::EngineSettings>());
}

// An engine player of the built-in engine searching to a fixed depth, with a short capture
// extension so that no position costs long.
inline std::shared_ptr<player::PlayerEngine> zandrellPlayer(int depth, int quiescenceDepth = 3) {
    auto settings = std::make_shared<engines::EngineSettings>();
    settings->GAME_MODE = engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings->FIXED_DEPTH = depth;
    settings->MAX_QUIESCENCE_DEPTH = quiescenceDepth;
    return player::PlayerTools::createPlayerEngine(player::EngineRegistry::ZANDRELL_ENGINE, settings);
}

} // namespace pelworth::zandrell::game::testsupport
