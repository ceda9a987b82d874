// The engine's speed, side by side with the chess programs installed as peers:
//   Perft/<position>        engine-board perft nodes per second; stockfish's "go perft" speed on
//                           the same position and depth, and the ratio (engine / stockfish)
//   Search/<position>       positions evaluated per second on one worker at a fixed depth;
//                           fairymax's nodes per second for a search of the same position
//   SearchAllCores/<pos.>   the same depth with one worker per core: time and speed-up over one
//                           worker (the counts are the same by construction)
// Peers are read from /usr/games; a missing peer leaves its columns out.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"
#include "zandrell/game/board/Board.h"

namespace {

using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;
using pelworth::zandrell::engines::zandrell::board::ZandrellBoard;
using pelworth::zandrell::engines::zandrell::board::ZandrellSearchBoard;
using pelworth::zandrell::game::board::Board;
using Clock = std::chrono::steady_clock;

// A board with the side to move, where color is -1 for White and 1 for Black.
struct Position {
    Board board;
    int color;
};

// Castling and en passant start as "-", which stays in place when the FEN ends early. The two move
// counters are not read, and a side other than "w" counts as Black.
Position readFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling = "-", enPassant = "-";
    in >> placement >> side >> castling >> enPassant;
    Position p{Board(placement), side == "w" ? -1 : 1};
    p.board.setFenCastlings(castling);
    p.board.setFenEpField(enPassant, p.color);
    return p;
}

// A peer program on two pipes, read line by line with a time limit.
class Peer {
public:
    // Starts the program with its standard input and output on pipes. The result is null if the
    // file cannot be executed or a pipe or the fork fails, and callers then leave out the peer's
    // columns.
    static std::unique_ptr<Peer> start(const char* path) {
        if (access(path, X_OK) != 0) {
            return nullptr;
        }
        // The names are from the peer's view: it reads from in[0] and writes to out[1], while this
        // process keeps in[1] and out[0].
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            return nullptr;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            return nullptr;
        }
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // If the child kept its own copy of this write end, it would never see the end of its
            // input when the parent closes its side.
            close(in[1]);
            close(out[0]);
            execl(path, path, static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and stdio buffers copied
            // from the parent, which must not run or be flushed twice.
            _exit(127);
        }
        close(in[0]);
        // With this copy open, read would never report the end of output after the peer has
        // exited.
        close(out[1]);
        return std::unique_ptr<Peer>(new Peer(pid, in[1], out[0]));
    }
    // Asks the peer to quit, then gives it about a second (50 waits of 20 ms) before killing it.
    // Either way waitpid collects the child, so no zombie process is left.
    ~Peer() {
        send("quit");
        close(toPeer_);
        close(fromPeer_);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (write(toPeer_, text.data(), text.size()) < 0) {
            // the peer is gone; reading will tell
        }
    }
    // The next line, or nothing after timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        // One deadline covers the whole line, so a peer that sends it in small pieces does not
        // extend the limit.
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            // The buffer is searched before the clock is checked, so a line already received is
            // returned even with no time left. After a chunk "a\nb\nc" two calls return a and b
            // without reading, and c waits for its newline.
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd fd{fromPeer_, POLLIN, 0};
            // A timeout (0) and a poll error (negative) both end the wait without a line.
            if (poll(&fd, 1, static_cast<int>(left)) <= 0) {
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t got = read(fromPeer_, chunk, sizeof(chunk));
            // At the end of output or on a read error, text without a closing newline stays in the
            // buffer and is not returned.
            if (got <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    // Private, so that a Peer comes from start() and takes over a running child and both
    // descriptors, which the destructor releases.
    Peer(pid_t pid, int toPeer, int fromPeer) : pid_(pid), toPeer_(toPeer), fromPeer_(fromPeer) {}
    pid_t pid_;
    int toPeer_;
    int fromPeer_;
    // Bytes received but not yet returned as lines; they carry over from one readLine call to the
    // next.
    std::string buffer_;
};

// stockfish's go perft: nodes per second, timed from the command to its node count.
std::optional<double> stockfishPerft(const std::string& fen, int depth) {
    auto peer = Peer::start("/usr/games/stockfish");
    if (!peer) {
        return std::nullopt;
    }
    peer->send("uci");
    peer->send("isready");
    // Skips the peer's introduction until it reports ready, so that its start-up does not count in
    // the timed part.
    for (;;) {
        const auto line = peer->readLine(std::chrono::seconds(10));
        if (!line) {
            return std::nullopt;
        }
        if (*line == "readyok") {
            break;
        }
    }
    peer->send("position fen " + fen);
    const auto started = Clock::now();
    peer->send("go perft " + std::to_string(depth));
    for (;;) {
        // The limit applies to each line, not to the whole perft, because counts per root move
        // arrive before the total.
        const auto line = peer->readLine(std::chrono::seconds(120));
        if (!line) {
            return std::nullopt;
        }
        if (line->rfind("Nodes searched: ", 0) == 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            // The prefix "Nodes searched: " is 16 characters long, so the number starts at index
            // 16.
            return std::stod(line->substr(16)) / seconds;
        }
    }
}

// fairymax's nodes per second over a search of about a second (its last thinking line).
std::optional<double> fairymaxSearch(const std::string& fen) {
    // The position is entered through the xboard edit mode, because the peer is given single
    // pieces and not a FEN. Only the piece placement and the side to move are taken from the FEN.
    auto peer = Peer::start("/usr/games/fairymax");
    if (!peer) {
        return std::nullopt;
    }
    std::istringstream in(fen);
    std::string placement, side;
    in >> placement >> side;
    std::vector<std::string> white, black;
    // FEN rows run from rank 8 down to 1, and a digit skips that many files. In kiwipete the row
    // "1p2P3" is rank 4: the 1 moves to file b and gives black Pb4, then the 2 moves on from c to
    // e and gives white Pe4.
    int rank = 8;
    std::istringstream ranks(placement);
    for (std::string row; std::getline(ranks, row, '/'); --rank) {
        int file = 0;
        for (char c : row) {
            if (c >= '1' && c <= '8') {
                file += c - '0';
                continue;
            }
            std::string piece;
            // Piece letters are sent in upper case for both sides; the list a piece is in carries
            // its colour.
            piece.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            piece.push_back(static_cast<char>('a' + file));
            piece.push_back(static_cast<char>('0' + rank));
            (std::isupper(static_cast<unsigned char>(c)) ? white : black).push_back(piece);
            ++file;
        }
    }
    for (const char* line : {"xboard", "protover 2", "new", "force"}) {
        peer->send(line);
    }
    if (side == "b") {
        peer->send("black");
    }
    peer->send("edit");
    // Clears the board, which "new" has filled with the starting position. White pieces come
    // first, "c" switches the colour to Black, and "." leaves edit mode.
    peer->send("#");
    for (const auto& piece : white) {
        peer->send(piece);
    }
    peer->send("c");
    for (const auto& piece : black) {
        peer->send(piece);
    }
    peer->send(".");
    // "post" turns on the thinking lines read below, "st 1" limits the move to one second, and
    // "go" lets the peer play the side to move.
    peer->send("post");
    peer->send("st 1");
    peer->send("go");
    // The four groups are depth, score, time and nodes; the text after them is not looked at.
    const std::regex thinking(R"(^\s*(\d+)\s+(-?\d+)\s+(\d+)\s+(\d+))");
    std::optional<double> nps;
    for (;;) {
        const auto line = peer->readLine(std::chrono::seconds(30));
        // The peer's move ends the search. On silence or end of output the last rate found so far
        // is still returned, or nothing if there was none.
        if (!line || line->rfind("move ", 0) == 0) {
            break;
        }
        std::smatch m;
        // Early lines can show a time of 0 and are skipped to avoid dividing by it. Later lines
        // overwrite earlier ones: 1,000,000 nodes in 250 hundredths give 400,000 per second.
        if (std::regex_search(*line, m, thinking) && std::stod(m[3]) > 0) {
            nps = std::stod(m[4]) / (std::stod(m[3]) / 100.0); // time in hundredths of a second
        }
    }
    return nps;
}

// A test position with separate depths for perft and search, as the cost of the same depth differs
// greatly between positions.
struct Case {
    const char* name;
    const char* fen;
    int perftDepth;
    int searchDepth;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 6},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 1},
        {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 8},
        {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 3},
        {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, 4},
        {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, 2},
        {"italian", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 5, 5},
    };
    return all;
}

void perft(benchmark::State& state, const Case& c) {
    const Position p = readFen(c.fen);
    // The search board names the sides 4 (White) and 8 (Black) where Position uses -1 and 1.
    const int owner = p.color == -1 ? 4 : 8;
    ZandrellSearchBoard board(ZandrellBoard(p.board).getBoard(), owner);
    uint64_t nodes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        nodes = board.perft(c.perftDepth, owner);
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
        benchmark::DoNotOptimize(nodes);
    }
    const double nps = static_cast<double>(nodes) * static_cast<double>(state.iterations()) / seconds;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nps"] = nps;
    // The peer runs after the loop, so its time is not part of ours. A ratio of 0.25 means a
    // quarter of stockfish's speed.
    if (const auto peer = stockfishPerft(c.fen, c.perftDepth)) {
        state.counters["stockfish_nps"] = *peer;
        state.counters["ratio"] = nps / *peer;
    }
}

struct SearchRun {
    double seconds;
    int64_t positions;
};

// Makes a new engine for every run, so no state of an earlier engine object is carried over. The
// clock covers run() alone, not reading the FEN or the settings.
SearchRun searchOnce(const Case& c, int threads) {
    const Position p = readFen(c.fen);
    auto engine = std::make_shared<ZandrellEngine>();
    EngineSettings settings;
    settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings.FIXED_DEPTH = c.searchDepth;
    engine->setEngineSettings(settings);
    engine->setEngineSearchParameters(p.board, p.color);
    engine->setThreads(threads);
    const auto started = Clock::now();
    engine->run();
    return {std::chrono::duration<double>(Clock::now() - started).count(), engine->getPositionsEvaluated()};
}

// Seconds of the one-worker search by case name, written by search() and read by the two all-cores
// benchmarks to work out the speed-up.
std::map<std::string, double>& oneWorkerSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

void search(benchmark::State& state, const Case& c) {
    SearchRun run{};
    for (auto _ : state) {
        run = searchOnce(c, 1);
        // These benchmarks are registered with UseManualTime, so the reported time is the one
        // passed here and leaves out the engine's setup.
        state.SetIterationTime(run.seconds);
    }
    oneWorkerSeconds()[c.name] = run.seconds;
    const double rate = static_cast<double>(run.positions) / run.seconds;
    state.counters["depth"] = c.searchDepth;
    state.counters["positions"] = static_cast<double>(run.positions);
    state.counters["positions_per_s"] = rate;
    if (const auto peer = fairymaxSearch(c.fen)) {
        state.counters["fairymax_nps"] = *peer;
        state.counters["ratio"] = rate / *peer;
    }
}

void searchAllCores(benchmark::State& state, const Case& c) {
    // hardware_concurrency() may return 0 when the number is unknown; at least one worker is then
    // used.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    SearchRun run{};
    for (auto _ : state) {
        run = searchOnce(c, cores);
        state.SetIterationTime(run.seconds);
    }
    state.counters["threads"] = cores;
    state.counters["positions_per_s"] = static_cast<double>(run.positions) / run.seconds;
    // Without a stored time, for example when a filter left out Search/, both columns are omitted.
    // 8 seconds against 2 give a speed-up of 4.
    if (const auto one = oneWorkerSeconds().find(c.name); one != oneWorkerSeconds().end()) {
        state.counters["one_worker_s"] = one->second;
        state.counters["speedup"] = one->second / run.seconds;
    }
}

// The whole set to its depths, one worker against all cores.
void searchSetSpeedup(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double one = 0, all = 0;
    for (auto _ : state) {
        for (const Case& c : cases()) {
            // Takes the time already measured by search() if there is one and runs the search only
            // otherwise, which saves repeating the slow half.
            one +=
                oneWorkerSeconds().count(c.name) != 0 ? oneWorkerSeconds()[c.name] : searchOnce(c, 1).seconds;
            const double seconds = searchOnce(c, cores).seconds;
            all += seconds;
        }
        // Only the all-cores time is reported as the iteration's time. The sums are not reset
        // between iterations, which fits the single iteration this is registered with.
        state.SetIterationTime(all);
    }
    state.counters["one_worker_s"] = one;
    state.counters["all_cores_s"] = all;
    // A ratio of sums, so long searches weigh more: 10 s to 2 s and 1 s to 1 s give 11 / 3, about
    // 3.7, not the mean of 5 and 1.
    state.counters["speedup"] = one / all;
}

// Initialising this constant registers the benchmarks before main runs them. The order matters:
// Search/ comes before SearchAllCores/ of the same case, and the whole set last, so that the
// one-worker times are stored when they are needed.
const bool registered = [] {
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((std::string("Perft/") + c.name).c_str(), perft, c)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((std::string("Search/") + c.name).c_str(), search, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("SearchAllCores/") + c.name).c_str(), searchAllCores, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SearchAllCores/whole-set", searchSetSpeedup)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
