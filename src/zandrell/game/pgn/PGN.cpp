#include "zandrell/game/pgn/PGN.h"

#include <cstddef>
#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>

#include "lib/exceptions/IOException.h"
#include "lib/util/PelTools.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::pgn {

namespace {

using Controllers = std::vector<std::unique_ptr<GameController>>;

// The games of a text as controllers, each made on the thread that read it.
Controllers readControllers(std::string_view text) {
    Controllers controllers;
    PGNReader::readText(
        text, [&](std::size_t games) { controllers.resize(games); },
        [&](std::size_t index, PGNGame game) {
            controllers[index] = PGN::toGameController(std::move(game));
        });
    return controllers;
}

// The first game of a text as a controller, or null when the text holds none. Every game is still
// read and checked, so the text reads or fails as a whole, but only the first one is kept: the
// others are dropped on the thread that played them, and the read needs room for the games being
// played, not for all of them.
// So with the games of a file, read block by block: the memory needed is also not that of the
// file's text.
template <typename Source> std::unique_ptr<GameController> readFirstController(const Source& source) {
    std::unique_ptr<GameController> first;
    const PGNReader::Take take = [&](std::size_t index, PGNGame game) {
        if (index == 0) {
            first = PGN::toGameController(std::move(game));
        }
    };
    if constexpr (std::is_same_v<Source, std::filesystem::path>) {
        PGNReader::readFile(source, take);
    } else {
        PGNReader::readText(
            source, [](std::size_t) {}, take);
    }
    return first;
}

} // namespace

std::string PGN::exportPGN(const GameController& controller) {
    return controller.getPGN();
}

void PGN::exportPGN(const GameController& controller, const std::filesystem::path& file) {
    const std::string text = exportPGN(controller);
    try {
        lib::util::PelTools::replaceFileContent(file, text); // a failed save keeps the old file
    } catch (const lib::exceptions::IOException&) {
        throw PGNException("IO Exception", std::current_exception());
    }
}

Controllers PGN::importPGN(std::istream& lines) {
    return readControllers(PGNReader::readAll(lines));
}

Controllers PGN::importPGN(const std::filesystem::path& file) {
    return readControllers(PGNReader::readAll(file));
}

Controllers PGN::importPGN(const std::string& text) {
    return readControllers(text);
}

std::unique_ptr<GameController> PGN::importFirstPGN(const std::string& text) {
    auto first = readFirstController(std::string_view(text));
    if (!first) {
        throw PGNException("No game found in PGN text");
    }
    return first;
}

std::unique_ptr<GameController> PGN::importFirstPGN(const std::filesystem::path& file) {
    auto first = readFirstController(file);
    if (!first) {
        throw PGNException("No game found in file: " + file.string());
    }
    return first;
}

std::unique_ptr<GameController> PGN::toGameController(PGNGame game) {
    auto controller = std::make_unique<GameController>(
        std::make_shared<player::PlayerHuman>(std::move(game.tags.white)),
        std::make_shared<player::PlayerHuman>(std::move(game.tags.black)), std::move(game.record));
    controller->setEventName(std::move(game.tags.event));
    controller->setEventSite(std::move(game.tags.site));
    controller->setEventDate(std::move(game.tags.date));
    controller->setEventRound(std::move(game.tags.round));
    return controller;
}

std::string PGN::getPGNState(const game::GameState& state) {
    return PGNWriter::resultToken(state);
}

std::string PGN::exportFEN(const game::Game& game) {
    return game.getFEN();
}

std::string PGN::tagLine(const std::string& name, const std::string& value) {
    return PGNWriter::tagLine(name, value);
}

} // namespace pelworth::zandrell::game::pgn
