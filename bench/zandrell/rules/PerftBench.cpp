// The rules side's speed: perft from the reference positions (nodes per second is the figure), and
// the cost of one legal move list as the game record asks for it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"

namespace {

using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::chess::Chess;

struct Position {
    Board board;
    int color;
};

Position fromFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, enPassant;
    in >> placement >> side >> castling >> enPassant;
    Position position{Board(placement), side == "b" ? 1 : -1};
    position.board.setFenCastlings(castling);
    position.board.setFenEpField(enPassant, position.color);
    return position;
}

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Perft at the deepest depth the reference file lists; a count that differs from the published one
// marks the benchmark as failed.
void perft(benchmark::State& state, std::string fen, int depth, uint64_t expected) {
    const Position position = fromFen(fen);
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = Chess::perft(position.board, position.color, depth);
        benchmark::DoNotOptimize(nodes);
    }
    if (nodes != expected) {
        state.SkipWithError(
            ("perft " + std::to_string(nodes) + ", published " + std::to_string(expected)).c_str());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

void legalMoveList(benchmark::State& state, const char* fen) {
    const Position position = fromFen(fen);
    for (auto _ : state) {
        auto moves = Chess::getLegalMoves(position.board, position.color);
        benchmark::DoNotOptimize(moves.data());
    }
}

// One benchmark per line of the reference file.
bool registerReferencePositions() {
    std::ifstream in(std::string(PEL_TEST_DATA_DIR) + "/perft.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name, fen, count;
        std::getline(fields, name, '\t');
        std::getline(fields, fen, '\t');
        std::vector<uint64_t> counts;
        while (std::getline(fields, count, '\t')) {
            counts.push_back(std::stoull(count));
        }
        if (counts.empty()) {
            continue;
        }
        const int depth = static_cast<int>(counts.size());
        benchmark::RegisterBenchmark(("perft/" + name + "/" + std::to_string(depth)).c_str(), perft, fen,
                                     depth, counts.back())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}

const bool registered = registerReferencePositions();

BENCHMARK_CAPTURE(legalMoveList, start, START)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(legalMoveList, kiwipete, KIWIPETE)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
