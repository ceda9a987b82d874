// Loading a large PGN file as the desktop's File > Load does, side by side with pgn-extract. The
// file: 100,000 games (1,000 distinct seeded random legal games of up to 80 plies, repeated), made
// once in the temporary folder and removed at the end. Each read runs in a fresh child process (this
// program started again with --pgn-load-child), so that its peak memory is its own: the child reads
// its VmHWM after the read. Every read is run on all cores and pinned to one core:
//   keep_all    PGN::importPGN, every game kept as a controller (what the load did at first);
//   keep_first_whole_text
//               PGN::importFirstPGN over PGNReader::readAll: the whole text read first, every game
//               read and checked, the first one kept (what the load did next);
//   keep_first  PGN::importFirstPGN of the file: read block by block, every game read and checked,
//               the first one kept (the load now);
//   pgn_extract /usr/games/pgn-extract -r -s: reads and checks every game, writes nothing. Its peak
//               memory is the rusage (ru_maxrss) of the process the helper child starts it in, which
//               takes in the helper's own resident size at the start (about 4 MB): an upper bound.
// Reported per read: the time of the read in the child (manual time), peak_MB, games_per_s. On one
// core the reader plays on one thread (its workers follow the cores the process may run on).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/BaseException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNReader.h"
#include "zandrell/game/pgn/PGNTags.h"
#include "zandrell/game/pgn/PGNWriter.h"

extern char** environ;

using namespace pelworth::zandrell::game;

namespace {

constexpr int GAMES_IN_FILE = 100000;
constexpr int DISTINCT_GAMES = 1000;
constexpr int MAX_PLIES = 80;
const char* const PGN_EXTRACT = "/usr/games/pgn-extract";
const char* const CHILD_FLAG = "--pgn-load-child";

std::string randomGameText(std::mt19937& random, int number) {
    game::Game record(board::Board(), game::Game::COLOR_WHITE);
    for (int ply = 0; ply < MAX_PLIES && record.getCurrentGameState().gameOpen(); ++ply) {
        const std::vector<move::Move> legal = record.getCurrentLegalMoves();
        const move::Move& pick =
            legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
        record.enterNextMove(move::MoveInput(pick.getFrom(), pick.getTo(), pick.getPromotion()));
    }
    pgn::PGNTags tags;
    tags.white = "White " + std::to_string(number);
    tags.black = "Black " + std::to_string(number);
    tags.date = "2024.06.11";
    return pgn::PGNWriter::write(tags, record);
}

struct LoadFile {
    std::filesystem::path path;
    double megabytes = 0;
};

// Made on first use, removed at exit.
const LoadFile& loadFile() {
    static const LoadFile made = [] {
        LoadFile f;
        std::mt19937 random(20270102);
        std::vector<std::string> texts;
        for (int i = 0; i < DISTINCT_GAMES; ++i) {
            texts.push_back(randomGameText(random, i));
        }
        f.path = std::filesystem::temp_directory_path() /
                 ("zandrell-load-bench-" + std::to_string(::getpid()) + ".pgn");
        {
            std::ofstream out(f.path, std::ios::binary);
            for (int i = 0; i < GAMES_IN_FILE; ++i) {
                out << texts[static_cast<std::size_t>(i % DISTINCT_GAMES)] << "\n\n";
            }
        }
        f.megabytes = static_cast<double>(std::filesystem::file_size(f.path)) / 1e6;
        std::atexit([] { std::filesystem::remove(loadFile().path); });
        return f;
    }();
    return made;
}

// The resident high-water mark of this process in kB, from /proc/self/status.
long ownPeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

void pinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

// The child: one read, then "seconds peak_kB games" on standard output (or "error <text>").
int runChild(const std::string& mode, const std::string& cores, const std::string& file) {
    if (cores == "1") {
        pinToOneCore();
    }
    const auto start = std::chrono::steady_clock::now();
    long games = 0;
    long peak = -1;
    try {
        if (mode == "keep_all") {
            games = static_cast<long>(pgn::PGN::importPGN(std::filesystem::path(file)).size());
        } else if (mode == "keep_first_whole_text") {
            games = pgn::PGN::importFirstPGN(pgn::PGNReader::readAll(std::filesystem::path(file))) ? 1 : 0;
        } else if (mode == "keep_first") {
            games = pgn::PGN::importFirstPGN(std::filesystem::path(file)) ? 1 : 0;
        } else if (mode == "pgn_extract") {
            const std::string out = "/dev/null";
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY, 0);
            std::vector<std::string> args = {PGN_EXTRACT, "-r", "-s", file};
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, PGN_EXTRACT, &actions, nullptr, argv.data(), environ) != 0) {
                std::cout << "error pgn-extract does not start\n";
                return 0;
            }
            posix_spawn_file_actions_destroy(&actions);
            int status = 0;
            rusage usage{};
            ::wait4(pid, &status, 0, &usage);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::cout << "error pgn-extract failed on the file\n";
                return 0;
            }
            peak = usage.ru_maxrss;
            games = GAMES_IN_FILE;
        }
    } catch (...) {
        std::cout << "error " << pelworth::lib::exceptions::BaseException::oneLine(std::current_exception())
                  << "\n";
        return 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (peak < 0) {
        peak = ownPeakKilobytes();
    }
    std::cout << seconds << " " << peak << " " << games << "\n";
    return 0;
}

struct ChildResult {
    std::string error;
    double seconds = 0;
    long peakKilobytes = 0;
    long games = 0;
};

ChildResult startChild(const std::string& mode, const std::string& cores, const std::string& file) {
    ChildResult result;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + CHILD_FLAG + " " + mode + " " + cores + " '" + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        result.error = "no child";
        return result;
    }
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    ::pclose(pipe);
    std::istringstream in(out);
    std::string first;
    in >> first;
    if (first == "error" || first.empty()) {
        result.error = out.empty() ? "the child said nothing" : out;
        return result;
    }
    result.seconds = std::strtod(first.c_str(), nullptr);
    in >> result.peakKilobytes >> result.games;
    return result;
}

void loadBench(benchmark::State& state, const std::string& mode, const std::string& cores) {
    if (mode == "pgn_extract" && !std::filesystem::exists(PGN_EXTRACT)) {
        state.SkipWithError("pgn-extract is not installed");
        return;
    }
    const LoadFile& file = loadFile();
    ChildResult last;
    for (auto _ : state) {
        last = startChild(mode, cores, file.path.string());
        if (!last.error.empty()) {
            state.SkipWithError(last.error.c_str());
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    if (last.games != (mode.starts_with("keep_first") ? 1 : GAMES_IN_FILE)) {
        state.SkipWithError("wrong number of games read");
        return;
    }
    state.counters["peak_MB"] = static_cast<double>(last.peakKilobytes) / 1024.0;
    state.counters["games_per_s"] = static_cast<double>(GAMES_IN_FILE) / last.seconds;
    state.counters["file_MB"] = file.megabytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], CHILD_FLAG) == 0) {
        return runChild(argv[2], argv[3], argv[4]);
    }
    for (const char* cores : {"all", "1"}) {
        for (const char* mode : {"keep_all", "keep_first_whole_text", "keep_first", "pgn_extract"}) {
            const std::string name = std::string("PGNLoad100000Games/") + mode + "/" +
                                     (std::string(cores) == "1" ? "one_core" : "all_cores");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [mode = std::string(mode), cores = std::string(cores)](
                                             benchmark::State& state) { loadBench(state, mode, cores); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
