// search: runs the built-in engine once on a position at a fixed depth (game mode 0) and prints
// the statistics of every depth report, then the selected move and the root moves with their
// scores, best first.
//   search FEN DEPTH [--threads N] [--quiescence Q] [--plain]
// The options may stand anywhere among the arguments (search --threads 1 FEN DEPTH works too). A
// wrong argument (a FEN that the game refuses, a number out of its range) prints the problem and
// the usage and ends with status 2. A position without a legal move is not searched: one line says
// whether it is mate or stalemate.

#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "lib/exceptions/BaseException.h"
#include "zandrell/engines/EngineListener.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/move/MoveTools.h"

namespace {

using pelworth::zandrell::engines::EngineListener;
using pelworth::zandrell::engines::EngineResult;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::game::Game;
using pelworth::zandrell::game::game::GameState;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::move::MoveTools;

// The most worker threads the tool asks for.
constexpr int MAX_THREADS = 1024;

// Prints to the error stream, so standard output carries just search results, and returns 2 so
// that main can end with "return usage(...)".
int usage(const std::string& problem) {
    std::cerr
        << "search: " << problem << "\n"
        << "usage: search FEN DEPTH [--threads N] [--quiescence Q] [--plain]\n"
        << "  FEN     a position (placement, side to move, castling, en passant; the move counters\n"
        << "          may be left out), quoted as one argument; refused as the game refuses it\n"
        << "  DEPTH   the fixed search depth, 1 or more\n"
        << "  N       worker threads, 1 to " << MAX_THREADS << " (default: one per core)\n"
        << "  Q       the capture extension's limit below the depth, 0 or more (default 10)\n"
        << "  --plain the plain search: generation order, nothing remembered (the same scores, slower)\n"
        << "  The options may come before, between or after FEN and DEPTH.\n";
    return 2;
}

// True if the whole text is one int. For "12x" stoi stops after two characters, so used is 2
// against a size of 3 and the result is false, although value is already 12; use value after a
// true result. Text without a number, or too large for an int, makes stoi throw and also gives
// false.
bool readNumber(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

class Printer : public EngineListener {
public:
    // Nothing to do at the end: main reads the final result from the engine after run() returns.
    void engineFinished(std::shared_ptr<const EngineResult>) override {}
    void depthFinished(std::shared_ptr<const EngineResult> result) override {
        // Flushed at each depth so that a long search shows its progress as it goes.
        std::cout << result->getEngineStats() << std::flush;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // 0 means that the option was not given, in which case setThreads is not called; it cannot
    // come from the user, since the accepted range starts at 1.
    int threads = 0;
    // Unlike the thread count, this is handed to the engine in every search, so the default named
    // in the usage text must be changed together with it.
    int quiescence = 10;
    bool plain = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--plain") {
            plain = true;
        } else if (args[i] == "--threads" || args[i] == "--quiescence") {
            int value = 0;
            // The bounds test comes first, so a trailing option does not read past the end. In
            // "--threads --plain" the second word is no number and is refused here, while
            // "--quiescence -1" passes and fails the range check below.
            if (i + 1 >= args.size() || !readNumber(args[i + 1], value)) {
                return usage("a number must follow " + args[i]);
            }
            if (args[i] == "--threads" && (value < 1 || value > MAX_THREADS)) {
                return usage("--threads must be from 1 to " + std::to_string(MAX_THREADS) + ": " +
                             args[i + 1]);
            }
            if (args[i] == "--quiescence" && value < 0) {
                return usage("--quiescence must be 0 or more: " + args[i + 1]);
            }
            (args[i] == "--threads" ? threads : quiescence) = value;
            // Steps over the number just used. Without this, "FEN 4 --threads 2" would leave three
            // positional arguments and be refused.
            ++i;
        } else if (args[i].rfind("--", 0) == 0) {
            // Just a double dash marks an option: a depth of "-1" is taken as positional and
            // refused later as a bad depth.
            return usage("unknown option: " + args[i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    int depth = 0;
    if (positional.size() != 2) {
        return usage("expected a FEN and a depth");
    }
    // The depth is checked before the FEN is read, so if both are wrong the message is about the
    // depth.
    if (!readNumber(positional[1], depth) || depth < 1) {
        return usage("bad depth: " + positional[1]);
    }
    // Declared outside the try block because the search below still needs the game; the block
    // serves to turn a refused FEN into the usage text and status 2.
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(positional[0]);
    } catch (const pelworth::lib::exceptions::BaseException& e) {
        return usage(e.what());
    }
    const Board& board = game->getCurrentBoard();
    const int color = game->getCurrentColorToMove();
    // From here on the arguments are accepted, so a failure ends with status 1 instead of 2.
    try {
        // Nothing to search: say why.
        const int state = game->getCurrentGameState().getState();
        const char* side = color == Game::COLOR_WHITE ? "White" : "Black";
        // Either mate state gets the same line, which names the side to move, the one that is
        // mated. States other than mate and stalemate go on to the search.
        if (state == GameState::STATE_WHITE_MATES || state == GameState::STATE_BLACK_MATES) {
            std::cout << "Selected: (none): checkmate, " << side << " to move has no legal move\n";
            return 0;
        }
        if (state == GameState::STATE_REMIS_BY_STALE_MATE) {
            std::cout << "Selected: (none): stalemate, " << side << " to move has no legal move\n";
            return 0;
        }

        auto engine = std::make_shared<ZandrellEngine>();
        if (threads > 0) {
            engine->setThreads(threads);
        }
        if (plain) {
            engine->setSearchKind(ZandrellEngine::SearchKind::PLAIN);
        }
        EngineSettings settings;
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
        settings.FIXED_DEPTH = depth;
        settings.MAX_QUIESCENCE_DEPTH = quiescence;
        // Settings, position and listener are all in place before run(), which is called directly
        // on this thread; a listener added later would miss depth reports.
        engine->setEngineSettings(settings);
        engine->setEngineSearchParameters(board, color);
        engine->addEngineListener(std::make_shared<Printer>());
        engine->run();
        const auto result = engine->getEngineResult();
        // A missing result is an error with status 1, whereas a result without a selected move
        // prints "(none)" below and still ends with 0.
        if (!result) {
            std::cerr << "search: the search ended without a result\n";
            return 1;
        }
        std::cout << "\nSelected: "
                  << (result->getSelectedMove() ? MoveTools::getCoordinateText(*result->getSelectedMove())
                                                : "(none)")
                  << "\n";
        // The moves appear in the order the result holds them; this loop does not sort.
        for (const MoveInput& m : result->getCalculatedMoves()) {
            std::cout << MoveTools::getCoordinateText(m) << " " << m.getScore() << " (depth "
                      << m.getScoreDepth() << ")\n";
        }
        return 0;
    } catch (const pelworth::lib::exceptions::BaseException& e) {
        std::cerr << "search: " << e.toString() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "search: " << e.what() << "\n";
        return 1;
    }
}
