#pragma once
// Dovrane: a developer's command-line driver. It runs the built-in engine once, synchronously, on a
// fixed position and prints the SAN text of the move it chooses: the whole road from a FEN record
// through a game controller and an engine player to an annotated result, without a front-end,
// settings file or logging set-up. Static functions only.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/game/GameControllerResult.h"

namespace pelworth::zandrell::engines {
class EngineSettings;
} // namespace pelworth::zandrell::engines

namespace pelworth::zandrell::clients::dovrane {

class Dovrane {
public:
    Dovrane() = delete;

    // The registered name of the built-in engine kind.
    static const std::string DEFAULT_ENGINE;
    // The fixed position: Black to move, king a8, rooks a7 and a6, pawn a2; the white king alone on a1.
    static constexpr const char* FEN = "k7/r7/r7/8/8/8/p7/K7 b KQkq - 0 3";

    // Searches the fixed position for 5 seconds (game mode 1) and prints the SAN text of the chosen
    // move as one line on standard output. Returns 0 when a move was printed; otherwise prints the
    // failure (with its causes) on standard error and returns 1. The arguments are ignored.
    static int main(const std::vector<std::string>& arguments);
    // The same with the given settings and streams, for tests.
    static int run(const std::shared_ptr<engines::EngineSettings>& settings, std::ostream& out,
                   std::ostream& err);

    // One engine player of the kind DEFAULT_ENGINE with these settings (shared) plays both sides of
    // a game controller built from the FEN text; runs its search, waits for it and enters the move.
    // Absent when the engine's answer could not be converted or entered. Throws
    // GameControllerException (bad FEN, no engine, a search without result).
    static std::optional<game::GameControllerResult>
    computeNextMove(const std::string& fen, const std::shared_ptr<engines::EngineSettings>& settings);
};

} // namespace pelworth::zandrell::clients::dovrane
