/*
 * Keeps a name and copies itself: the virtual clone forwards to the typed clonePlayerHuman, so
 * both give an independent player with the same name.
 */
#include "zandrell/game/player/PlayerHuman.h"

#include <utility>

namespace pelworth::zandrell::game::player {

PlayerHuman::PlayerHuman(std::string name) : name_(std::move(name)) {}

std::unique_ptr<Player> PlayerHuman::clone() const {
    return clonePlayerHuman();
}

std::string PlayerHuman::getPlayerName() const {
    return name_;
}

std::unique_ptr<PlayerHuman> PlayerHuman::clonePlayerHuman() const {
    return std::make_unique<PlayerHuman>(*this);
}

} // namespace pelworth::zandrell::game::player
