#pragma once
// The positions on which the engine's root lists are held against the plain search: every finished
// depth's root moves with their scores and score depths, in order. The oracle is the plain
// transcription (ReferenceSearch) where it is fast enough, else the engine's own plain search
// (SearchKind::PLAIN), which the transcription checks on the smaller cases.

#include <memory>
#include <string>
#include <vector>

#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/EngineTestListener.h"
#include "zandrell/engines/EngineTestPositions.h"
#include "zandrell/engines/zandrell/ReferenceSearch.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"

namespace pelworth::tests::engines {

struct RootListCase {
    const char* name;
    const char* fen;
    int depth;
    int maxQuiescence;
    bool transcription; // the oracle: ReferenceSearch (true) or the plain search kind (false)
};

inline const std::vector<RootListCase>& rootListCases() {
    static const std::vector<RootListCase> cases = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 10, true},
        {"kiwipete, short extension", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         1, 2, true},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1, 10, false},
        {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 10, true},
        {"position 4, extension of one", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
         2, 1, true},
        {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 10, false},
        {"promotions with capture, no extension", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
         3, 0, true},
        {"promotions with capture, ply cap 1", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3,
         1, true},
        {"promotions with capture, ply cap 2", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3,
         2, true},
        {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 10, false},
        {"position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2, 10,
         false},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 5, 10, true},
        {"promotion race", "8/P5k1/8/8/8/8/6Kp/8 b - - 0 1", 5, 10, true},
        {"castling", "r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1", 3, 10, true},
        {"italian", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 3, 10, true},
        {"mate in one", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3, 10, true},
        {"mate in one on the back rank", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 6, 10, true},
        {"mate in two", "k7/8/2K5/8/8/8/8/7R w - - 0 1", 6, 10, true},
        {"every move mated", "3r4/8/8/8/8/8/2k4P/K7 w - - 0 1", 6, 10, true},
        {"long capture chain", "3q1rk1/3r1ppp/1n3n2/3p4/5N2/2NR4/3Q1PPP/3R2K1 w - - 0 1", 3, 10, false},
        {"long capture chain, ply cap 3", "3q1rk1/3r1ppp/1n3n2/3p4/5N2/2NR4/3Q1PPP/3R2K1 w - - 0 1", 3, 3,
         true},
    };
    return cases;
}

// One finished depth: "move score/scoreDepth" for every root move, in the list's order.
using RootLists = std::vector<std::vector<std::string>>;

inline std::string rootEntry(const std::string& move, int score, int depth) {
    return move + " " + std::to_string(score) + "/" + std::to_string(depth);
}

// The root lists of an engine's depth reports.
inline RootLists rootLists(const RecordingListener& listener) {
    RootLists lists;
    for (const auto& report : listener.depths()) {
        std::vector<std::string> list;
        for (const auto& m : report->getCalculatedMoves()) {
            list.push_back(rootEntry(moveName(m), m.getScore(), m.getScoreDepth()));
        }
        lists.push_back(list);
    }
    return lists;
}

// The engine's root lists for a case at its fixed depth.
inline RootLists engineRootLists(const RootListCase& c,
                                 zandrell::engines::zandrell::ZandrellEngine::SearchKind kind, int threads) {
    using zandrell::engines::EngineSettings;
    auto engine = std::make_shared<zandrell::engines::zandrell::ZandrellEngine>();
    auto listener = std::make_shared<RecordingListener>();
    EngineSettings settings;
    settings.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings.FIXED_DEPTH = c.depth;
    settings.MAX_QUIESCENCE_DEPTH = c.maxQuiescence;
    engine->setEngineSettings(settings);
    const FenPosition position = readFen(c.fen);
    engine->setEngineSearchParameters(position.board, position.color);
    engine->setThreads(threads);
    engine->setParallelThreshold(0);
    engine->setSearchKind(kind);
    engine->setTieBreak([](int) { return 0; });
    engine->addEngineListener(listener);
    engine->run();
    return rootLists(*listener);
}

// The oracle's root lists for a case.
inline RootLists oracleRootLists(const RootListCase& c) {
    if (!c.transcription) {
        return engineRootLists(c, zandrell::engines::zandrell::ZandrellEngine::SearchKind::PLAIN, 8);
    }
    const FenPosition position = readFen(c.fen);
    ReferenceSearch reference(c.maxQuiescence);
    RootLists lists;
    int depth = 0;
    for (const auto& d : reference.run(position.engineArray(), position.owner(), c.depth)) {
        ++depth;
        std::vector<std::string> list;
        for (const auto& [move, score] : d.moves) {
            list.push_back(rootEntry(move, score, depth));
        }
        lists.push_back(list);
    }
    return lists;
}

} // namespace pelworth::tests::engines
