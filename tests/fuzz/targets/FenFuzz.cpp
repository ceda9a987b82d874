// FEN reader: any text either reads as a position or is refused with GameException; a position that
// reads writes a FEN record that reads back to the same position (and so do the positions one
// legal move further on).

#include "fuzz/support/ChessChecks.h"
#include "fuzz/support/FuzzTarget.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameException.h"

#include <optional>

using pelworth::tests::fuzz::asText;
using pelworth::zandrell::game::game::Game;
using pelworth::zandrell::game::game::GameException;

PEL_FUZZ_TARGET(fen) {
    const std::string text = asText(data, size);
    std::optional<Game> game;
    try {
        game.emplace(text);
    } catch (const GameException&) {
        return;
    }
    pelworth::tests::fuzz::checkPositionDeep(*game);
}
