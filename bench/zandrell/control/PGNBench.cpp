// Reading and writing PGN. Loading a file of games is on the user's path: the reader bench reads
// a file of 10,000 games (100 distinct seeded random games of up to 100 plies, repeated) and
// reports games read per second. Where pgn-extract is installed (Debian puts it in /usr/games),
// its time to read and check the same file is measured too, and the ratio of our time to its
// time is reported ("ratio_to_pgn_extract", lower is better).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "zandrell/game/GameController.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/player/PlayerHuman.h"

using namespace pelworth::zandrell::game;

namespace {

// GAMES_IN_FILE is a multiple of DISTINCT_GAMES, so each distinct game stands in the file equally
// often, here 100 times.
constexpr int GAMES_IN_FILE = 10000;
constexpr int DISTINCT_GAMES = 100;
constexpr int MAX_PLIES = 100;
const char* const PGN_EXTRACT = "/usr/games/pgn-extract";

// Plays uniformly random legal moves until the game closes or MAX_PLIES is reached. The generator
// is shared and advances with every pick, so a game depends on all those made before it: changing
// the order of calls or the ply limit changes the later games too.
std::unique_ptr<GameController> randomGame(std::mt19937& random, int number) {
    auto game = std::make_unique<GameController>(
        std::make_shared<player::PlayerHuman>("White " + std::to_string(number)),
        std::make_shared<player::PlayerHuman>("Black " + std::to_string(number)));
    game->setEventDate("2024.06.11");
    for (int ply = 0; ply < MAX_PLIES && game->getCurrentGameState().gameOpen(); ++ply) {
        const std::vector<move::Move> legal = game->getCurrentLegalMoves();
        // The bounds are inclusive, hence size() - 1. On an empty list that would wrap to the
        // largest size_t, so the pick relies on an open game having a legal move.
        const move::Move& pick =
            legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
        game->enterNextMove(move::MoveInput(pick.getFrom(), pick.getTo(), pick.getPromotion()));
    }
    return game;
}

// plies counts the moves of the whole file, repeats included, while games holds each distinct game
// once, for the write bench.
struct Fixture {
    std::vector<std::unique_ptr<GameController>> games;
    std::filesystem::path file;
    long plies = 0;
};

// The distinct games and the file of 10,000 games, made once per process.
const Fixture& fixture() {
    // Benchmarks call fixture() ahead of their timing loops, so whichever runs first builds the
    // data without timing it.
    static const Fixture made = [] {
        Fixture f;
        std::mt19937 random(20240611);
        std::vector<std::string> texts;
        for (int i = 0; i < DISTINCT_GAMES; ++i) {
            f.games.push_back(randomGame(random, i));
            texts.push_back(pgn::PGN::exportPGN(*f.games.back()));
        }
        f.file = std::filesystem::temp_directory_path() /
                 ("zandrell-bench-" + std::to_string(::getpid()) + ".pgn");
        std::ofstream out(f.file, std::ios::binary);
        for (int i = 0; i < GAMES_IN_FILE; ++i) {
            // The index wraps: game 100 is text 0 again, game 101 is text 1.
            out << texts[static_cast<std::size_t>(i % DISTINCT_GAMES)] << "\n\n";
            f.plies += static_cast<long>(
                f.games[static_cast<std::size_t>(i % DISTINCT_GAMES)]->getGame().getHistoryMoves().size());
        }
        std::atexit([] { std::filesystem::remove(fixture().file); });
        return f;
    }();
    return made;
}

// Mean seconds per read, handed from the read bench to the pgn-extract bench. It stays 0 if the
// read bench was filtered out or failed, so that bench must be registered first.
double secondsPerRead = 0;

void BM_PGNRead10000Games(benchmark::State& state) {
    const Fixture& f = fixture();
    double total = 0;
    long reads = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto games = pgn::PGN::importPGN(f.file);
        // Stops before the games are destroyed at the end of the iteration; the library's own time
        // includes that destruction.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++reads;
        if (games.size() != GAMES_IN_FILE) {
            state.SkipWithError("wrong number of games read");
            return;
        }
        benchmark::DoNotOptimize(games);
    }
    secondsPerRead = total / static_cast<double>(reads);
    // kIsRate divides by the run's total time, so the value must cover all reads: 2 reads in 4 s
    // give 20000 / 4 = 5000 games per second.
    state.counters["games_per_s"] = benchmark::Counter(
        static_cast<double>(GAMES_IN_FILE) * static_cast<double>(reads), benchmark::Counter::kIsRate);
    state.counters["plies_per_s"] = benchmark::Counter(
        static_cast<double>(f.plies) * static_cast<double>(reads), benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(f.file)) / 1e6;
}
BENCHMARK(BM_PGNRead10000Games)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PgnExtractReadsTheSameFile(benchmark::State& state) {
    // Tested before fixture(), so that a missing program doesn't cost the making of the file.
    if (!std::filesystem::exists(PGN_EXTRACT)) {
        state.SkipWithError("pgn-extract is not installed");
        return;
    }
    const Fixture& f = fixture();
    // Read every game, check its moves, write nothing but a report of errors.
    const std::string command = std::string(PGN_EXTRACT) + " -r -s " + f.file.string() + " > /dev/null 2>&1";
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // system() waits for the command to end, so the time includes starting the shell and the
        // program.
        const int status = std::system(command.c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (status != 0) {
            state.SkipWithError("pgn-extract failed on the file");
            return;
        }
    }
    const double seconds = total / static_cast<double>(runs);
    state.counters["games_per_s"] = benchmark::Counter(
        static_cast<double>(GAMES_IN_FILE) * static_cast<double>(runs), benchmark::Counter::kIsRate);
    // Both figures are means per pass over the same file: 1.5 s against 3 s gives 0.5.
    if (secondsPerRead > 0) {
        state.counters["ratio_to_pgn_extract"] = secondsPerRead / seconds;
    }
}
// The work is done in a child process, whose CPU time isn't counted here, so the rate needs wall
// time.
BENCHMARK(BM_PgnExtractReadsTheSameFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PGNWrite100Games(benchmark::State& state) {
    const Fixture& f = fixture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& game : f.games) {
            const std::string text = pgn::PGN::exportPGN(*game);
            bytes += text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(DISTINCT_GAMES) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(bytes);
}
// With no fixed iteration count the library chooses one, and without UseRealTime the rate is per
// second of CPU time.
BENCHMARK(BM_PGNWrite100Games)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
