// PGN reader: any text either reads as games or is refused with an exception of the game side (or
// of the framework); games that read write back as PGN text that reads again to the same games
// (players, date, first position, moves, final position), one by one and all in one text, and that
// text writes back unchanged. Every final position keeps the FEN and SAN round trips.

#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/ChessChecks.h"
#include "fuzz/support/FuzzTarget.h"
#include "lib/exceptions/BaseException.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/pgn/PGN.h"

namespace {

using pelworth::lib::exceptions::BaseException;
using pelworth::tests::fuzz::fail;
using pelworth::tests::fuzz::printable;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::pgn::PGN;

using Games = std::vector<std::unique_ptr<GameController>>;

// What a written game keeps of a read one, as one text: the players, the first position, the moves
// and the final position. (The writer has no Event tag and writes Site and Round as fixed texts.)
std::string describe(const GameController& game) {
    std::string text;
    text += "white=" + game.getPlayerWhite()->getPlayerName() + "\n";
    text += "black=" + game.getPlayerBlack()->getPlayerName() + "\n";
    const auto& record = game.getGame();
    text += "first=" +
            pelworth::zandrell::game::game::Game(record.getHistoryBoards().front(),
                                                 record.getInitialColorToMove())
                .getFEN() +
            "\n";
    text += "moves=";
    for (const auto& move : record.getHistoryMoves()) {
        text += move.getSanDescription().value_or("?") + " ";
    }
    text += "\nfinal=" + record.getFEN() + "\n";
    return text;
}

// Reads a PGN text that the program itself wrote; failing to is a finding.
Games readOwnText(const std::string& text) {
    try {
        return PGN::importPGN(text);
    } catch (const BaseException& e) {
        fail("the PGN text written does not read back: " + e.toString() + "\n" + printable(text, 4000));
    }
}

} // namespace

PEL_FUZZ_TARGET(pgn) {
    const std::string text = pelworth::tests::fuzz::asText(data, size);
    Games games;
    try {
        games = PGN::importPGN(text);
    } catch (const BaseException&) {
        // The game side's exceptions (PGNException, the SAN and FEN readers' errors) and the
        // framework's derive from it; anything else escapes and is a finding.
        return;
    }
    std::string all;
    for (const auto& game : games) {
        const std::string written = PGN::exportPGN(*game);
        const Games again = readOwnText(written);
        PEL_FUZZ_CHECK(again.size() == 1, "one written game reads back as " + std::to_string(again.size()) +
                                              " games:\n" + printable(written, 4000));
        const std::string first = describe(*game);
        const std::string second = describe(*again.front());
        PEL_FUZZ_CHECK(first == second, "the game reads back differently:\n" + first + "--- against ---\n" +
                                            second + "--- written ---\n" + printable(written, 4000));
        // An empty date counts as none: the writer then writes today's.
        if (const auto date = game->getEventDate(); date && !date->empty()) {
            PEL_FUZZ_CHECK(again.front()->getEventDate() == date,
                           "the date \"" + printable(*date) + "\" is lost");
        }
        const std::string rewritten = PGN::exportPGN(*again.front());
        PEL_FUZZ_CHECK(rewritten == written, "written again differently:\n" + printable(written, 4000) +
                                                 "\n--- against ---\n" + printable(rewritten, 4000));
        pelworth::tests::fuzz::checkFenRoundTrip(game->getGame());
        pelworth::tests::fuzz::checkSanRoundTrip(game->getGame());
        all += written;
        all += "\n\n";
    }
    if (games.size() > 1) {
        const Games again = readOwnText(all);
        PEL_FUZZ_CHECK(again.size() == games.size(), std::to_string(games.size()) +
                                                         " games written read back as " +
                                                         std::to_string(again.size()));
        for (std::size_t i = 0; i < games.size(); ++i) {
            PEL_FUZZ_CHECK(describe(*games[i]) == describe(*again[i]),
                           "game " + std::to_string(i + 1) + " of several reads back differently");
        }
    }
}
