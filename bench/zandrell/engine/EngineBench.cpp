// The engine's speed, side by side with the chess programs installed as peers:
//   Perft/<position>        engine-board perft nodes per second; stockfish's "go perft" speed on
//                           the same position and depth, and the ratio (engine / stockfish)
//   Search/<position>       the plain search (generation order, nothing remembered) and the fast
//                           one to the same depth, each on one worker and on all cores: times,
//                           positions evaluated and the ratios; the root lists must agree
//   SearchDeep/<position>   the fast search alone, deeper: one worker against all cores
//   Search/whole-set        geometric means: fast against plain on one worker, all cores against
//                           one worker for the fast search on the tactical positions (both depths)
//   DefaultTime/<position>  the default 6.9 s a move on all cores: the depth completed
//   Endings/<position>      deep endings, the fast search on one worker to a fixed depth: time and
//                           positions evaluated (many depths of few positions: the hash table's test)
//   EndingsTime/<position>  the same endings, one worker for a fixed time: the depth completed
// Peers are read from /usr/games; a missing peer leaves its columns out.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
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
#include "zandrell/engines/zandrell/ZandrellHashTable.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"
#include "zandrell/game/board/Board.h"

namespace {

using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;
using pelworth::zandrell::engines::zandrell::ZandrellHashTable;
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

struct Case {
    const char* name;
    const char* fen;
    int perftDepth;
    int searchDepth; // the depth both searches are timed to
    bool tactical;   // counted in the all-cores aim
    int deepDepth;   // the depth of the fast search alone, one worker against all cores (0: none)
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 6, false, 7},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 2, true, 4},
        {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 8, false, 10},
        {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 4, true, 5},
        {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, 4, true, 5},
        {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, 3, true,
         4},
        {"italian", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 5, 6, false, 7},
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

int cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

struct SearchRun {
    double seconds = 0;
    int64_t positions = 0;
    int depth = 0;
    std::string rootList; // the last depth's root moves with scores and score depths, in order
};

// One search of the position: to its fixed depth, or (fixedDepth false) with the default settings
// (6.9 s a move). The fast search starts from empty hash tables, so that each run pays for all of
// its own work.
SearchRun searchOnce(const Case& c, ZandrellEngine::SearchKind kind, int threads, bool fixedDepth = true,
                     int depth = 0) {
    if (kind == ZandrellEngine::SearchKind::FAST) {
        ZandrellHashTable::shared().clear();
        ZandrellHashTable::sharedCaptures().clear();
    }
    const Position p = readFen(c.fen);
    auto engine = std::make_shared<ZandrellEngine>();
    EngineSettings settings;
    if (fixedDepth) {
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
        settings.FIXED_DEPTH = depth > 0 ? depth : c.searchDepth;
    }
    engine->setEngineSettings(settings);
    engine->setEngineSearchParameters(p.board, p.color);
    engine->setThreads(threads);
    engine->setSearchKind(kind);
    engine->setParallelThreshold(0); // all workers from the first depth on, for both kinds
    engine->setTieBreak([](int) { return 0; });
    const auto started = Clock::now();
    if (fixedDepth) {
        engine->run();
    } else {
        engine->startEngine();
        engine->waitForEnd();
    }
    SearchRun run;
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.positions = engine->getPositionsEvaluated();
    run.depth = engine->getCurrentPlannedSearchDepth();
    for (const auto& m : engine->getEngineResult()->getCalculatedMoves()) {
        run.rootList += m.getFrom() + m.getTo() + " " + std::to_string(m.getScore()) + "/" +
                        std::to_string(m.getScoreDepth()) + " ";
    }
    return run;
}

// Per position, for the set's summary: the speed-up of the fast search over the plain one on one
// worker, and of all cores over one worker for the fast search (at the common depth, and deeper).
struct Speedups {
    double overPlain = 0;
    double cores = 0;
    double coresDeep = 0;
};
std::map<std::string, Speedups>& speedups() {
    static std::map<std::string, Speedups> figures;
    return figures;
}

// Both searches to the same depth, on one worker and on all cores, side by side.
void search(benchmark::State& state, const Case& c) {
    using Kind = ZandrellEngine::SearchKind;
    SearchRun plainOne, fastOne, plainAll, fastAll;
    for (auto _ : state) {
        plainOne = searchOnce(c, Kind::PLAIN, 1);
        fastOne = searchOnce(c, Kind::FAST, 1);
        plainAll = searchOnce(c, Kind::PLAIN, cores());
        fastAll = searchOnce(c, Kind::FAST, cores());
        state.SetIterationTime(fastOne.seconds);
    }
    if (fastOne.rootList != plainOne.rootList || fastAll.rootList != plainOne.rootList ||
        plainAll.rootList != plainOne.rootList) {
        state.SkipWithError("the root lists differ");
        return;
    }
    state.counters["depth"] = c.searchDepth;
    state.counters["plain_1_s"] = plainOne.seconds;
    state.counters["fast_1_s"] = fastOne.seconds;
    state.counters["plain_all_s"] = plainAll.seconds;
    state.counters["fast_all_s"] = fastAll.seconds;
    state.counters["plain_positions"] = static_cast<double>(plainOne.positions);
    state.counters["fast_positions"] = static_cast<double>(fastOne.positions);
    state.counters["positions_ratio"] = static_cast<double>(plainOne.positions) /
                                        static_cast<double>(std::max<int64_t>(1, fastOne.positions));
    state.counters["speedup_1"] = plainOne.seconds / fastOne.seconds;
    state.counters["speedup_all"] = plainAll.seconds / fastAll.seconds;
    state.counters["cores_speedup"] = fastOne.seconds / fastAll.seconds;
    speedups()[c.name].overPlain = plainOne.seconds / fastOne.seconds;
    speedups()[c.name].cores = fastOne.seconds / fastAll.seconds;
    if (const auto peer = fairymaxSearch(c.fen)) {
        state.counters["fast_positions_per_s"] = static_cast<double>(fastOne.positions) / fastOne.seconds;
        state.counters["fairymax_nps"] = *peer;
    }
}

// The geometric means over the set: the fast search against the plain one on one worker (aim: 20
// times), and all cores against one worker on the tactical positions (aim: 6 times), at the common
// depths and at the deeper ones.
void searchSummary(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(1e-9);
    }
    double speed = 0, cores = 0, coresDeep = 0;
    int all = 0, tactical = 0, deep = 0;
    for (const Case& c : ::cases()) {
        const auto it = speedups().find(c.name);
        if (it == speedups().end()) {
            continue;
        }
        if (it->second.overPlain > 0) {
            speed += std::log(it->second.overPlain);
            ++all;
        }
        if (c.tactical && it->second.cores > 0) {
            cores += std::log(it->second.cores);
            ++tactical;
        }
        if (c.tactical && it->second.coresDeep > 0) {
            coresDeep += std::log(it->second.coresDeep);
            ++deep;
        }
    }
    if (all > 0) {
        state.counters["speedup_1_geomean"] = std::exp(speed / all);
    }
    if (tactical > 0) {
        state.counters["cores_speedup_tactical_geomean"] = std::exp(cores / tactical);
    }
    if (deep > 0) {
        state.counters["cores_speedup_tactical_deep_geomean"] = std::exp(coresDeep / deep);
    }
}

// The fast search alone at a depth where it works long enough for its workers to matter.
void searchDeep(benchmark::State& state, const Case& c) {
    using Kind = ZandrellEngine::SearchKind;
    SearchRun one, all;
    for (auto _ : state) {
        one = searchOnce(c, Kind::FAST, 1, true, c.deepDepth);
        all = searchOnce(c, Kind::FAST, cores(), true, c.deepDepth);
        state.SetIterationTime(all.seconds);
    }
    if (one.rootList != all.rootList) {
        state.SkipWithError("the root lists differ");
        return;
    }
    state.counters["depth"] = c.deepDepth;
    state.counters["fast_1_s"] = one.seconds;
    state.counters["fast_all_s"] = all.seconds;
    state.counters["positions_1"] = static_cast<double>(one.positions);
    state.counters["positions_all"] = static_cast<double>(all.positions);
    state.counters["cores_speedup"] = one.seconds / all.seconds;
    speedups()[c.name].coresDeep = one.seconds / all.seconds;
}

// The default settings (6.9 s a move) on all cores: the depth completed.
void defaultTime(benchmark::State& state, const Case& c) {
    SearchRun run;
    for (auto _ : state) {
        run = searchOnce(c, ZandrellEngine::SearchKind::FAST, cores(), false);
        state.SetIterationTime(run.seconds);
    }
    state.counters["depth_completed"] = run.depth;
    state.counters["positions"] = static_cast<double>(run.positions);
}

struct Ending {
    const char* name;
    const char* fen;
    int depth;   // the fixed depth of the Endings row
    int seconds; // the time of the EndingsTime row (0: none)
};

const std::vector<Ending>& endings() {
    static const std::vector<Ending> all = {
        {"king-king", "8/8/8/4k3/8/8/8/4K3 w - - 0 1", 24, 0},
        {"king-king-far", "8/8/4k3/8/8/4K3/8/8 w - - 0 1", 24, 0},
        {"king-king-40", "8/8/8/4k3/8/8/8/4K3 w - - 0 1", 40, 0},
        {"king-rook-king", "8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 16, 5},
        {"king-queen-king", "8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 14, 5},
    };
    return all;
}

// An ending to its fixed depth on one worker.
void ending(benchmark::State& state, const Ending& e) {
    const Case c{e.name, e.fen, 0, e.depth, false, 0};
    SearchRun run;
    for (auto _ : state) {
        run = searchOnce(c, ZandrellEngine::SearchKind::FAST, 1);
        state.SetIterationTime(run.seconds);
    }
    state.counters["depth"] = e.depth;
    state.counters["fast_1_s"] = run.seconds;
    state.counters["positions_1"] = static_cast<double>(run.positions);
}

// An ending for a fixed time on one worker: the depth completed (a mate found ends it earlier).
void endingTime(benchmark::State& state, const Ending& e) {
    ZandrellHashTable::shared().clear();
    ZandrellHashTable::sharedCaptures().clear();
    const Position p = readFen(e.fen);
    SearchRun run;
    for (auto _ : state) {
        auto engine = std::make_shared<ZandrellEngine>();
        EngineSettings settings;
        settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
        settings.FIXED_TIME_PER_MOVE = e.seconds;
        settings.TIME_HOLE = 0;
        engine->setEngineSettings(settings);
        engine->setEngineSearchParameters(p.board, p.color);
        engine->setThreads(1);
        engine->setTieBreak([](int) { return 0; });
        const auto started = Clock::now();
        engine->startEngine();
        engine->waitForEnd();
        run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        run.positions = engine->getPositionsEvaluated();
        run.depth = engine->getCurrentPlannedSearchDepth();
        state.SetIterationTime(run.seconds);
        const auto& moves = engine->getEngineResult()->getCalculatedMoves();
        state.counters["best_score"] = moves.empty() ? 0 : moves.front().getScore();
        state.counters["best_score_depth"] = moves.empty() ? 0 : moves.front().getScoreDepth();
    }
    state.counters["seconds"] = e.seconds;
    state.counters["depth_reached"] = run.depth;
    state.counters["positions"] = static_cast<double>(run.positions);
}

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
    }
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((std::string("SearchDeep/") + c.name).c_str(), searchDeep, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Search/whole-set", searchSummary)->Iterations(1)->UseManualTime();
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((std::string("DefaultTime/") + c.name).c_str(), defaultTime, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const Ending& e : endings()) {
        benchmark::RegisterBenchmark((std::string("Endings/") + e.name).c_str(), ending, e)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const Ending& e : endings()) {
        if (e.seconds > 0) {
            benchmark::RegisterBenchmark((std::string("EndingsTime/") + e.name).c_str(), endingTime, e)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
