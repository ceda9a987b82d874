/*
 * Pairs an engine kind with a settings object and builds and configures an engine on each request.
 * Even getPlayerName goes through getEngineInstance, so it costs a creation and can fail like one.
 */
#include "zandrell/game/player/PlayerEngine.h"

#include <cassert>
#include <utility>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"

namespace pelworth::zandrell::game::player {

PlayerEngine::PlayerEngine(EngineKind engineClass, SettingsPtr engineSettings)
    : engineClass_(std::move(engineClass)), engineSettings_(std::move(engineSettings)) {
    assert(engineSettings_);
}

std::unique_ptr<Player> PlayerEngine::clone() const {
    return clonePlayerEngine();
}

std::string PlayerEngine::getPlayerName() const {
    return getEngineInstance()->getEngineName();
}

void PlayerEngine::setEngineSettings(SettingsPtr engineSettings) {
    assert(engineSettings);
    engineSettings_ = std::move(engineSettings);
}

std::shared_ptr<engines::Engine> PlayerEngine::getEngineInstance() const {
    std::shared_ptr<engines::Engine> engine = engineClass_.newInstance();
    // Needs no null check, since newInstance throws instead of returning null.
    engine->setEngineSettings(*engineSettings_);
    return engine;
}

std::unique_ptr<PlayerEngine> PlayerEngine::clonePlayerEngine() const {
    // Cloning the settings keeps the copy from sharing this player's settings object.
    return std::make_unique<PlayerEngine>(engineClass_, engineSettings_->clone());
}

} // namespace pelworth::zandrell::game::player
