// The rules side's speed: perft from the reference positions (nodes per second is the figure), and
// the cost of one legal move list as the game record asks for it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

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
const char* const POSITION3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const POSITION4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";

void perft(benchmark::State& state, const char* fen) {
    const Position position = fromFen(fen);
    const int depth = static_cast<int>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = Chess::perft(position.board, position.color, depth);
        benchmark::DoNotOptimize(nodes);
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

BENCHMARK_CAPTURE(perft, start, START)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft, kiwipete, KIWIPETE)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft, position3, POSITION3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft, position4, POSITION4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(legalMoveList, start, START)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(legalMoveList, kiwipete, KIWIPETE)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
