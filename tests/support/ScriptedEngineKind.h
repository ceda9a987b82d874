#pragma once
// The scripted engine (support/ScriptedEngine.h) as an engine kind of game control's registry, for
// the tests that play through players and a game controller: the game controller, the xboard loop
// and the desktop.

#include <memory>
#include <string>

#include "support/ScriptedEngine.h"
#include "zandrell/game/player/EngineRegistry.h"

namespace pelworth::tests {

// Registers an engine kind under the name (replacing one registered before) whose engines share a
// new script; returns the script.
inline std::shared_ptr<EngineScript> registerScriptedEngine(const std::string& name) {
    auto script = std::make_shared<EngineScript>();
    zandrell::game::player::EngineRegistry::registerKind(
        name, [script] { return std::make_shared<ScriptedEngine>(script); });
    return script;
}

} // namespace pelworth::tests
