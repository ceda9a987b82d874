#pragma once
// PGNGame: one game of a PGN text as plain values: its tags and its record (the first position and
// the moves played from it, each with its SAN text). What the reader returns and the writer writes;
// it knows nothing of game controllers.

#include "zandrell/game/game/Game.h"
#include "zandrell/game/pgn/PGNTags.h"

namespace pelworth::zandrell::game::pgn {

class PGNGame {
public:
    PGNGame(PGNTags tags, game::Game record);

    PGNTags tags;
    game::Game record;
};

} // namespace pelworth::zandrell::game::pgn
