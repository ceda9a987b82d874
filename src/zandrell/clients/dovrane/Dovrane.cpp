/*
 * Runs one engine search on a position and turns the outcome into a line of text and an exit code.
 * main fixes the settings and the streams, run maps the result or exception of computeNextMove to
 * 0 or 1, and computeNextMove builds a new player and controller for each call.
 */
#include "zandrell/clients/dovrane/Dovrane.h"

#include <exception>
#include <iostream>

#include "lib/exceptions/BaseException.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/player/EngineRegistry.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::clients::dovrane {

using engines::EngineSettings;
using lib::exceptions::BaseException;

const std::string Dovrane::DEFAULT_ENGINE = game::player::EngineRegistry::ZANDRELL_ENGINE;

std::optional<game::GameControllerResult>
Dovrane::computeNextMove(const std::string& fen, const std::shared_ptr<EngineSettings>& settings) {
    auto player = game::player::PlayerTools::createPlayerEngine(DEFAULT_ENGINE, settings);
    // The same player fills both seats, so the engine answers whichever side the FEN text puts on
    // move.
    game::GameController controller(player, player, fen);
    return controller.computeNextMoveNow(true);
}

int Dovrane::main(const std::vector<std::string>& /*arguments*/) {
    auto settings = std::make_shared<EngineSettings>();
    settings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
    settings->FIXED_TIME_PER_MOVE = 5;
    return run(settings, std::cout, std::cerr);
}

int Dovrane::run(const std::shared_ptr<EngineSettings>& settings, std::ostream& out, std::ostream& err) {
    try {
        const auto result = computeNextMove(FEN, settings);
        // The empty result is tested first, because getSelectedMove may only be reached through a
        // present one.
        if (!result || !result->getSelectedMove().getSanDescription()) {
            err << "No move computed: the engine's answer could not be entered." << std::endl;
            return 1;
        }
        out << *result->getSelectedMove().getSanDescription() << std::endl;
        // endl has flushed, so a failed write shows in the stream state here, before success is
        // returned.
        if (!out) {
            err << "The move could not be written to standard output." << std::endl;
            return 1;
        }
        return 0;
    } catch (...) {
        err << BaseException::chainText(std::current_exception());
        err.flush();
        return 1;
    }
}

} // namespace pelworth::zandrell::clients::dovrane
