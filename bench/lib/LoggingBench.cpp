// What a log call costs. The game model logs a board, FEN and PGN dump after every move at fine
// level; at the usual INFO level such a call must cost next to nothing and build no text. The
// counters "built" (message texts made) and "formatted" (records formatted) show that it does not.

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>

#include "lib/logging/Handler.h"
#include "lib/logging/Logger.h"
#include "lib/logging/PelLoggingFileFormatter.h"

using namespace pelworth::lib::logging;

namespace {

std::atomic<long> formatted{0};

// Formats every record it is given (as a real handler would) and throws the text away.
class CountingFormatter : public Formatter {
public:
    std::string format(const LogRecord& record) override {
        ++formatted;
        return inner_.format(record);
    }

private:
    PelLoggingFileFormatter inner_;
};

class DiscardingHandler : public Handler {
public:
    void publish(const LogRecord& record) override { benchmark::DoNotOptimize(formatRecord(record)); }
};

// A text of the size of a board dump with FEN and PGN.
std::string boardDump(int move) {
    std::string text = "Board after move " + std::to_string(move) + ":\n";
    for (int rank = 8; rank >= 1; --rank) {
        text += std::to_string(rank) + " | r n b q k b n r |\n";
    }
    text += "FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n";
    text += "PGN: 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7\n";
    return text;
}

Logger& setUp(Level level) {
    Logger::resetAll();
    auto& app = Logger::getLogger("pelworth");
    app.setLevel(level);
    auto handler = std::make_shared<DiscardingHandler>();
    handler->setFormatter(std::make_shared<CountingFormatter>());
    handler->setLevel(level);
    app.addHandler(handler);
    formatted = 0;
    return Logger::getLogger("pelworth.zandrell.game.game.Game");
}

void report(benchmark::State& state, long built) {
    state.counters["built"] = static_cast<double>(built);
    state.counters["formatted"] = static_cast<double>(formatted.load());
    Logger::resetAll();
}

} // namespace

// A fine-level dump at INFO: one level test, no text built, nothing formatted.
static void BM_DisabledFineDump(benchmark::State& state) {
    auto& log = setUp(Level::INFO);
    long built = 0;
    int move = 0;
    for (auto _ : state) {
        log.fine([&] {
            ++built;
            return boardDump(++move);
        });
    }
    report(state, built);
}
BENCHMARK(BM_DisabledFineDump);

// A fine-level fixed text at INFO.
static void BM_DisabledFineLiteral(benchmark::State& state) {
    auto& log = setUp(Level::INFO);
    for (auto _ : state) {
        log.fine("setBoard() called.");
    }
    report(state, 0);
}
BENCHMARK(BM_DisabledFineLiteral);

// The same dump with fine logging on, for comparison: text built and formatted every time.
static void BM_EnabledFineDump(benchmark::State& state) {
    auto& log = setUp(Level::FINE);
    long built = 0;
    int move = 0;
    for (auto _ : state) {
        log.fine([&] {
            ++built;
            return boardDump(++move);
        });
    }
    report(state, built);
}
BENCHMARK(BM_EnabledFineDump);

// One file log line.
static void BM_FileFormatterLine(benchmark::State& state) {
    PelLoggingFileFormatter formatter;
    LogRecord record{Level::INFO, "pelworth.zandrell.clients.xboard.xbif.XBoardInterface",
                     "Getting from XBoard <- e2e4", nullptr};
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatter.format(record));
    }
}
BENCHMARK(BM_FileFormatterLine);

BENCHMARK_MAIN();
