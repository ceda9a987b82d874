#pragma once
// Player: the player of one side of a game, either a human known by a name (PlayerHuman) or an
// engine player that creates a fresh engine for every search (PlayerEngine). A game controller
// holds its two players; front-ends may share one player between several games.

#include <memory>
#include <string>

namespace pelworth::zandrell::game::player {

class Player {
public:
    virtual ~Player() = default;

    // A field-for-field copy of this player, of the same kind (an engine player's settings object
    // is copied too). The caller owns the copy.
    virtual std::unique_ptr<Player> clone() const = 0;
    // The name that the game header and the PGN tags show. An engine player asks a new engine for
    // it and throws PlayerException when it cannot create one.
    virtual std::string getPlayerName() const = 0;

protected:
    Player() = default;
    Player(const Player&) = default;
    Player& operator=(const Player&) = default;
};

} // namespace pelworth::zandrell::game::player
