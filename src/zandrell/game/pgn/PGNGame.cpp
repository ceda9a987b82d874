/*
 * Joins tags and record into one game value.
 */
#include "zandrell/game/pgn/PGNGame.h"

#include <utility>

namespace pelworth::zandrell::game::pgn {

// Taken by value, then moved: a caller's lvalue stays intact.
PGNGame::PGNGame(PGNTags gameTags, game::Game gameRecord)
    : tags(std::move(gameTags)), record(std::move(gameRecord)) {}

} // namespace pelworth::zandrell::game::pgn
