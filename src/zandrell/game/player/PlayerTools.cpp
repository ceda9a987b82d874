/*
 * Builds both sorts of player under shared ownership; for an engine player the name is first
 * turned into an EngineKind.
 */
#include "zandrell/game/player/PlayerTools.h"

#include <utility>

#include "zandrell/game/player/EngineRegistry.h"

namespace pelworth::zandrell::game::player {

std::shared_ptr<PlayerHuman> PlayerTools::createPlayerHuman(const std::string& name) {
    return std::make_shared<PlayerHuman>(name);
}

std::shared_ptr<PlayerEngine> PlayerTools::createPlayerEngine(const std::string& engineClassName,
                                                              PlayerEngine::SettingsPtr engineSettings) {
    // Moves only the pointer: a caller that kept its own copy still shares the settings object
    // with the player.
    return std::make_shared<PlayerEngine>(EngineRegistry::forName(engineClassName),
                                          std::move(engineSettings));
}

} // namespace pelworth::zandrell::game::player
