#pragma once
// PlayerHuman: a human player, known only by a name; its moves come from the front-end.

#include <memory>
#include <string>

#include "zandrell/game/player/Player.h"

namespace pelworth::zandrell::game::player {

class PlayerHuman : public Player {
public:
    // A human of that name (any text, the empty one included).
    explicit PlayerHuman(std::string name);

    std::unique_ptr<Player> clone() const override;
    // The name given at construction.
    std::string getPlayerName() const override;
    // The same copy as clone, typed.
    std::unique_ptr<PlayerHuman> clonePlayerHuman() const;

private:
    std::string name_;
};

} // namespace pelworth::zandrell::game::player
