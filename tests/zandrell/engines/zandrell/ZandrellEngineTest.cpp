// The built-in engine's search on one worker, run on the test's thread: the position counts and
// scores of the defined search (against a plain transcription of it), the stop tests, the
// answers without a search, the tie-break and the statistics text.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineException.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/EngineTestListener.h"
#include "zandrell/engines/EngineTestPositions.h"
#include "zandrell/engines/zandrell/ReferenceSearch.h"
#include "zandrell/engines/zandrell/RootListCases.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

namespace {

using pelworth::tests::engines::engineRootLists;
using pelworth::tests::engines::moveName;
using pelworth::tests::engines::oracleRootLists;
using pelworth::tests::engines::readFen;
using pelworth::tests::engines::RecordingListener;
using pelworth::tests::engines::ReferenceSearch;
using pelworth::tests::engines::RootListCase;
using pelworth::tests::engines::rootListCases;
using pelworth::tests::engines::RootLists;
using pelworth::tests::engines::statNumber;
using pelworth::zandrell::engines::Engine;
using pelworth::zandrell::engines::EngineResult;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;
using pelworth::zandrell::engines::zandrell::board::ZandrellMove;

// One engine together with the recorder registered on it. The tests drive the engine and
// afterwards read the recorder for the reports that arrived on the way, so the two must stay a
// pair.
struct Search {
    std::shared_ptr<ZandrellEngine> engine;
    std::shared_ptr<RecordingListener> listener;
};

// Prepares a search without starting it. Tests that must act before the run, such as a stop
// request, a clock of their own or a further listener, call this and start the engine themselves;
// the others go through runFixedDepth.
Search configure(const std::string& fen, int gameMode, int depth, int maxQuiescence = 10,
                 ZandrellEngine::SearchKind kind = ZandrellEngine::SearchKind::FAST) {
    Search s{std::make_shared<ZandrellEngine>(), std::make_shared<RecordingListener>()};
    EngineSettings settings;
    settings.GAME_MODE = gameMode;
    settings.FIXED_DEPTH = depth;
    settings.MAX_QUIESCENCE_DEPTH = maxQuiescence;
    s.engine->setEngineSettings(settings);
    const auto position = readFen(fen);
    s.engine->setEngineSearchParameters(position.board, position.color);
    // One worker keeps the position counts exact. With more, a worker that has run out of root
    // moves may help on another one, and the positions it visits are counted too.
    s.engine->setThreads(1);
    s.engine->setSearchKind(kind);
    // Index 0 takes the first of several equally good moves, so the selected move is the same in
    // every run.
    s.engine->setTieBreak([](int) { return 0; });
    s.engine->addEngineListener(s.listener);
    return s;
}

// run() searches on the calling thread, so all reports are in the recorder and the result is set
// by the time this returns.
Search runFixedDepth(const std::string& fen, int depth, int maxQuiescence = 10,
                     ZandrellEngine::SearchKind kind = ZandrellEngine::SearchKind::FAST) {
    Search s = configure(fen, EngineSettings::GAME_MODE_FIXED_DEPTH, depth, maxQuiescence, kind);
    s.engine->run();
    return s;
}

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(ZandrellEngineTest, StartPositionCountsTwentyThenFourHundredTwentyPositions) {
    Search s = runFixedDepth(START, 2);
    const auto depths = s.listener->depths();
    ASSERT_EQ(depths.size(), 2u);
    // The count runs on from depth to depth: 20 positions after White's first moves, then 20
    // replies to each of them on top, 20 + 20 * 20 = 420.
    EXPECT_EQ(statNumber(depths[0]->getEngineStats(), "Positions evaluated"), 20);
    EXPECT_EQ(statNumber(depths[1]->getEngineStats(), "Positions evaluated"), 420);
    EXPECT_EQ(statNumber(depths[0]->getEngineStats(), "Search depth"), 1);
    // This statistic counts the root moves, not the moves inside the tree, so it stays at 20 on
    // the second depth.
    EXPECT_EQ(statNumber(depths[1]->getEngineStats(), "Legal moves evaluated"), 20);
    ASSERT_EQ(s.listener->finals().size(), 1u);
    const auto result = s.engine->getEngineResult();
    ASSERT_NE(result, nullptr);
    // Compares the pointers: the listener was handed the same result object that the engine keeps,
    // not an equal copy.
    EXPECT_EQ(result, s.listener->finals()[0]);
    EXPECT_EQ(result->getCalculatedMoves().size(), 20u);
    for (const auto& m : result->getCalculatedMoves()) {
        EXPECT_TRUE(m.isScored());
        EXPECT_EQ(m.getScoreDepth(), 2);
    }
    EXPECT_EQ(s.engine->getPositionsEvaluated(), 420);
}

// Every finished depth's root list of the engine (moves, scores, score depths, order) is the plain
// search's, whatever the engine remembers from earlier searches: each case runs twice.
TEST(ZandrellEngineTest, RootListsOfEveryDepthMatchThePlainSearch) {
    for (const RootListCase& c : rootListCases()) {
        const RootLists expected = oracleRootLists(c);
        // Without this check, an oracle that gave no depth at all would agree with an engine that
        // reported none, and the case would pass without comparing a move.
        ASSERT_FALSE(expected.empty()) << c.name;
        // engineRootLists builds a new engine for each run, so the second run can differ from the
        // first only through what outlives an engine. The oracle's lists are taken once and serve
        // both runs.
        for (int run = 1; run <= 2; ++run) {
            EXPECT_EQ(engineRootLists(c, ZandrellEngine::SearchKind::FAST, 1), expected)
                << c.name << ", run " << run;
        }
    }
}

// The plain search kind against its transcription, depth by depth: every root move's score, their
// order after the stable sort and the running count of positions.
TEST(ZandrellEngineTest, PlainSearchMatchesItsTranscriptionInScoresOrderAndCounts) {
    // A position with its depth and the cap on the capture extension. The promotion position runs
    // with caps 0, 1 and 2, so the search without extension and its first two plies are each
    // compared separately.
    struct Case {
        const char* fen;
        int depth;
        int maxQuiescence;
    };
    const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const char* const promotions = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
    const std::vector<Case> cases = {
        {START, 4, 10},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 10},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, 1},
        {promotions, 3, 0},
        {promotions, 3, 1},
        {promotions, 3, 2},
        {kiwipete, 1, 1},
        {kiwipete, 1, 2},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 5, 10},
        {"8/P5k1/8/8/8/8/6Kp/8 b - - 0 1", 5, 10},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 3, 10},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3, 10},
    };
    for (const Case& c : cases) {
        const auto position = readFen(c.fen);
        ReferenceSearch reference(c.maxQuiescence);
        const auto expected = reference.run(position.engineArray(), position.owner(), c.depth);
        // The plain kind is needed here because the position counts are compared as well; the test
        // of the fast kind above holds only its root lists against the oracle.
        Search s = runFixedDepth(c.fen, c.depth, c.maxQuiescence, ZandrellEngine::SearchKind::PLAIN);
        const auto depths = s.listener->depths();
        // Must stop the test on a mismatch, since the loop below uses the engine's depth number as
        // an index into the expected depths.
        ASSERT_EQ(depths.size(), expected.size()) << c.fen;
        for (std::size_t d = 0; d < depths.size(); ++d) {
            // Move and score pairs in list order, so two moves that changed places fail the
            // comparison even when their scores are equal.
            std::vector<std::pair<std::string, int>> got;
            for (const auto& m : depths[d]->getCalculatedMoves()) {
                got.emplace_back(moveName(m), m.getScore());
            }
            EXPECT_EQ(got, expected[d].moves) << c.fen << " depth " << d + 1;
            EXPECT_EQ(statNumber(depths[d]->getEngineStats(), "Positions evaluated"), expected[d].positions)
                << c.fen << " depth " << d + 1;
        }
    }
}

// Six depths are allowed, but the search ends after the second: only there is Black found to have
// no reply to the rook move. A mate score at the root makes the remaining depths unnecessary.
TEST(ZandrellEngineTest, MateInOneIsFoundAtDepthTwoAndEndsTheSearch) {
    // Ra8 mates; at depth 1 it is only evaluated
    Search s = runFixedDepth("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 6);
    const auto depths = s.listener->depths();
    ASSERT_EQ(depths.size(), 2u);
    // At depth 1 the best score is still an ordinary evaluation below the mate range, which is why
    // the search goes on to depth 2.
    EXPECT_LT(depths[0]->getCalculatedMoves().front().getScore(), Engine::MAX_MATE_RANGE);
    const auto result = s.engine->getEngineResult();
    ASSERT_NE(result->getSelectedMove(), nullptr);
    EXPECT_EQ(moveName(*result->getSelectedMove()), "a1a8");
    // A mate score shrinks by one for each ply to the mate. Mate after one ply gives MAX_RANGE -
    // 1, so a quicker mate ranks above a slower one.
    EXPECT_EQ(result->getSelectedMove()->getScore(), Engine::MAX_RANGE - 1);
    EXPECT_EQ(result->getSelectedMove()->getScoreDepth(), 2);
    EXPECT_EQ(statNumber(result->getEngineStats(), "Search depth"), 2);
}

// White has three moves: the king to a2 and the pawn to h3 or h4. Depth 3 covers the move, the
// mating reply and the finding that White has no answer. With every root move lost, the search has
// nothing left to decide and stops short of depth 6.
TEST(ZandrellEngineTest, EveryMoveMatedEndsTheSearchAtDepthThree) {
    // whatever White plays, Ra8 mates
    Search s = runFixedDepth("3r4/8/8/8/8/8/2k4P/K7 w - - 0 1", 6);
    const auto depths = s.listener->depths();
    ASSERT_EQ(depths.size(), 3u);
    const auto result = s.engine->getEngineResult();
    ASSERT_EQ(result->getCalculatedMoves().size(), 3u);
    for (const auto& m : result->getCalculatedMoves()) {
        // Negative because White is the side mated, and 2 because the mate stands two plies from
        // the root: White's move, then the rook's.
        EXPECT_EQ(m.getScore(), -(Engine::MAX_RANGE - 2)) << moveName(m);
        EXPECT_EQ(m.getScoreDepth(), 3);
    }
}

// A depth of 0 or less is treated as 1, so a position with legal moves still gets a scored answer.
TEST(ZandrellEngineTest, FixedDepthBelowOneSearchesOneDepth) {
    for (int depth : {1, 0, -5}) {
        Search s = runFixedDepth(START, depth);
        EXPECT_EQ(s.listener->depths().size(), 1u) << depth;
        EXPECT_EQ(statNumber(s.engine->getEngineResult()->getEngineStats(), "Search depth"), 1) << depth;
    }
}

// A stop requested before the run is kept, not reset by run(). No depth is searched, yet the
// listener still receives one final result with a playable move.
TEST(ZandrellEngineTest, StopBeforeTheStartAnswersTheFirstMoveUnscored) {
    Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 6);
    s.engine->setRunning(false);
    s.engine->run();
    EXPECT_TRUE(s.listener->depths().empty());
    ASSERT_EQ(s.listener->finals().size(), 1u);
    const auto result = s.listener->finals()[0];
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->getSelectedMove(), nullptr);
    EXPECT_EQ(moveName(*result->getSelectedMove()), "b1a3");
    ASSERT_EQ(result->getCalculatedMoves().size(), 20u);
    // No scores exist to sort by, so the list is in the order in which the moves were generated,
    // and the selected move is its first entry.
    EXPECT_EQ(moveName(result->getCalculatedMoves()[0]), "b1a3");
    EXPECT_EQ(moveName(result->getCalculatedMoves()[19]), "h2h4");
    for (const auto& m : result->getCalculatedMoves()) {
        // Score 0 alone could be a real evaluation; the score depth of 0 is what shows that the
        // move was not searched.
        EXPECT_EQ(m.getScore(), 0);
        EXPECT_EQ(m.getScoreDepth(), 0);
    }
    EXPECT_EQ(statNumber(result->getEngineStats(), "Search depth"), 0);
    EXPECT_EQ(statNumber(result->getEngineStats(), "Positions evaluated"), 0);
}

// Stalemate and mate give the same kind of answer: a result object with no selected move and an
// empty list. Whoever reads a result must therefore check the selected move for null before using
// it.
TEST(ZandrellEngineTest, PositionWithoutLegalMoveGivesResultWithoutMove) {
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",    // stalemate
                            "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}) { // mate
        Search s = runFixedDepth(fen, 3);
        EXPECT_TRUE(s.listener->depths().empty()) << fen;
        const auto result = s.engine->getEngineResult();
        ASSERT_NE(result, nullptr) << fen;
        EXPECT_EQ(result->getSelectedMove(), nullptr) << fen;
        EXPECT_TRUE(result->getCalculatedMoves().empty()) << fen;
        EXPECT_EQ(statNumber(result->getEngineStats(), "Legal moves evaluated"), 0);
    }
}

TEST(ZandrellEngineTest, MovesBeyondOneHundredAreAllSearched) {
    // far more than 100 pseudo-legal moves for White
    const char* fen = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"; // 218 legal moves
    const auto position = readFen(fen);
    ReferenceSearch reference;
    const auto expected = reference.run(position.engineArray(), position.owner(), 1);
    // Guards the position itself: if it offered 100 moves or fewer, the comparisons below would
    // pass without testing a long list.
    ASSERT_GT(expected[0].moves.size(), 100u);
    Search s = runFixedDepth(fen, 1);
    ASSERT_EQ(s.listener->depths().size(), 1u);
    EXPECT_EQ(s.listener->depths()[0]->getCalculatedMoves().size(), expected[0].moves.size());
    EXPECT_EQ(statNumber(s.listener->depths()[0]->getEngineStats(), "Positions evaluated"),
              expected[0].positions);
}

// The tie-break function receives the number of tied best moves and returns an index among them.
// Both variables are captured by reference, so the test can change the answer between calls and
// see each count that was asked for.
TEST(ZandrellEngineTest, TieBreakChoosesAmongTheBestOnlyWhenSomeDiffer) {
    ZandrellEngine engine;
    std::vector<int> asked;
    int answer = 0;
    engine.setTieBreak([&](int count) {
        asked.push_back(count);
        return answer;
    });
    // Builds a root list with the given scores, best first as selectBestMove is handed it here.
    // The squares count up from 31 so that the moves differ from each other.
    auto list = [](std::vector<int> scores) {
        std::vector<ZandrellMove> moves;
        int square = 31;
        for (int score : scores) {
            moves.emplace_back(square, square + 10, 512);
            moves.back().score = score;
            ++square;
        }
        return moves;
    };
    const auto tied = list({50, 50, 20});
    answer = 1;
    // selectBestMove returns a reference into the list it was given, so comparing addresses shows
    // which element was taken even between equal scores. Two moves share 50, the function is asked
    // with 2, and answer 1 means the second.
    EXPECT_EQ(&engine.selectBestMove(tied), &tied[1]);
    answer = 0;
    EXPECT_EQ(&engine.selectBestMove(tied), &tied[0]);
    EXPECT_EQ(asked, (std::vector<int>{2, 2}));
    asked.clear();
    const auto allEqual = list({30, 30, 30});
    // When all moves score the same, the first is taken without asking; a single best move needs
    // no choice either. The empty record below confirms both.
    EXPECT_EQ(&engine.selectBestMove(allEqual), &allEqual[0]);
    const auto single = list({40, 30});
    EXPECT_EQ(&engine.selectBestMove(single), &single[0]);
    EXPECT_TRUE(asked.empty());
    // a depth cut short: a move behind the finished ones that keeps an older score of the same
    // value is no tie
    auto mixed = list({50, 50, 20});
    mixed[0].scoreDepth = 5;
    mixed[1].scoreDepth = 4;
    mixed[2].scoreDepth = 4;
    // Only the first move was scored at depth 5, so the other 50, from depth 4, does not count as
    // its equal and the function is not asked.
    EXPECT_EQ(&engine.selectBestMove(mixed), &mixed[0]);
    EXPECT_TRUE(asked.empty());
}

// No tie-break is set here, so the engine's own random choice is used.
TEST(ZandrellEngineTest, DefaultTieBreakDrawsBothTiedMoves) {
    ZandrellEngine engine;
    std::vector<ZandrellMove> moves;
    moves.emplace_back(31, 41, 512);
    moves.emplace_back(32, 42, 512);
    moves.emplace_back(33, 43, 512);
    moves[0].score = moves[1].score = 50;
    moves[2].score = 20;
    int first = 0, second = 0;
    // With an even draw, the chance that one of the two moves is missed in 200 rounds is 2 /
    // 2^200, so the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        const ZandrellMove* pick = &engine.selectBestMove(moves);
        // Has to come before the counting, which books every pick other than the first move as the
        // second.
        ASSERT_NE(pick, &moves[2]);
        (pick == &moves[0] ? first : second)++;
    }
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

TEST(ZandrellEngineTest, StatisticsText) {
    // The arguments are depth, root moves, milliseconds and positions. The rate is positions *
    // 1000 / milliseconds: 3000 * 1000 / 1500 = 2000.
    EXPECT_EQ(ZandrellEngine::formatStats(3, 20, 1500, 3000),
              "Search depth: 3\nLegal moves evaluated: 20\nTotal time in sec: 1.5\n"
              "Positions evaluated: 3000 (2000 P/S) \n");
    // 0 ms counts as 1 ms
    EXPECT_EQ(ZandrellEngine::formatStats(1, 2, 0, 7),
              "Search depth: 1\nLegal moves evaluated: 2\nTotal time in sec: 0.001\n"
              "Positions evaluated: 7 (7000 P/S) \n");
    // Whole seconds keep one decimal, and large values are written without a thousands separator.
    EXPECT_NE(ZandrellEngine::formatStats(1, 1, 2000, 1).find("Total time in sec: 2.0\n"), std::string::npos);
    EXPECT_NE(ZandrellEngine::formatStats(1, 1, 1234567, 1).find("Total time in sec: 1234.567\n"),
              std::string::npos);
    // the rate is truncated
    EXPECT_NE(ZandrellEngine::formatStats(1, 1, 3, 1).find("(333 P/S) \n"), std::string::npos);
}

TEST(ZandrellEngineTest, StatisticsUseTheEngineClock) {
    Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 1);
    int64_t time = 1000;
    // Every reading moves the clock on by 250 ms, so the expected time depends on how often the
    // engine reads it. One more reading between the start and the first depth report would turn
    // 0.25 into 0.5.
    s.engine->setClock([&] { return time += 250; });
    s.engine->run();
    // started at 1250, the depth report reads 1500 (time taken twice more for the final result)
    EXPECT_NE(s.listener->depths()[0]->getEngineStats().find("Total time in sec: 0.25\n"), std::string::npos)
        << s.listener->depths()[0]->getEngineStats();
}

TEST(ZandrellEngineTest, EvaluationTakesMaterialAndTables) {
    ZandrellEngine engine;
    const auto start = readFen(START).engineArray();
    // The second argument is the side from whose view the score is given, 4 for White and 8 for
    // Black. The same board therefore gives opposite signs, as the knight below shows, and a
    // symmetric one gives 0 for both.
    EXPECT_EQ(engine.evaluatePosition(start, 4), 0);
    EXPECT_EQ(engine.evaluatePosition(start, 8), 0);
    // a white knight on e4 against a bare king: 300 + 24 (knight) + 12 (king e1) - 12 (king e8)
    const auto knight = readFen("4k3/8/8/8/4N3/8/8/4K3 w - - 0 1").engineArray();
    EXPECT_EQ(engine.evaluatePosition(knight, 4), 300 + 24);
    EXPECT_EQ(engine.evaluatePosition(knight, 8), -(300 + 24));
    // pawns use their side's table: white e4 22, black d5 (white's d4 mirrored) 22
    const auto pawns = readFen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1").engineArray();
    EXPECT_EQ(engine.evaluatePosition(pawns, 4), 0);
    const auto pawn = readFen("4k3/8/8/8/8/8/P7/4K3 w - - 0 1").engineArray();
    // The kings on e1 and e8 cancel out, so 104 is the value of the a2 pawn alone, material and
    // table together.
    EXPECT_EQ(engine.evaluatePosition(pawn, 4), 104);
    // Each direct call counts as one position: two for the start, two for the knight and one for
    // each pawn board.
    EXPECT_EQ(engine.getPositionsEvaluated(), 6);
}

TEST(ZandrellEngineTest, NameAndColours) {
    ZandrellEngine engine;
    EXPECT_EQ(engine.getEngineName(), "Zandrell Engine 3");
    // The sign decides, not the value: -1 becomes 4, while 1 and 7 both become 8.
    EXPECT_EQ(ZandrellEngine::convertColor(-1), 4);
    EXPECT_EQ(ZandrellEngine::convertColor(1), 8);
    EXPECT_EQ(ZandrellEngine::convertColor(7), 8);
    // A new engine already counts as running before it is started, which is what lets an early
    // setRunning(false) register as a stop.
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(engine.getEngineSettings(), nullptr);
    EXPECT_EQ(engine.getEngineResult(), nullptr);
}

// Leaving the program while a search runs: the search is asked to stop at once and its last report
// is still delivered before the process ends.
TEST(ZandrellEngineExitTest, ExitDuringASearchStopsItAndDeliversItsLastReport) {
    // This style starts the test program afresh for the child process instead of only forking it,
    // which matters because the statement starts threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Depth 30 keeps the search busy beyond the 100 ms wait. std::exit does not destroy local
    // objects, so the stop cannot come from the engine's destructor here; it has to come from what
    // runs at process exit.
    EXPECT_EXIT(
        {
            class Announcer : public pelworth::zandrell::engines::EngineListener {
            public:
                void depthFinished(std::shared_ptr<const EngineResult>) override {}
                void engineFinished(std::shared_ptr<const EngineResult> result) override {
                    // The parent process sees only the exit code and stderr, so the report has to
                    // be printed to be checked. A result without a move prints a text that does
                    // not match.
                    std::fprintf(stderr, "final report %s\n",
                                 result && result->getSelectedMove() ? "with a move" : "empty");
                }
            };
            Search s = configure(START, EngineSettings::GAME_MODE_FIXED_DEPTH, 30);
            s.engine->addEngineListener(std::make_shared<Announcer>());
            s.engine->startEngine();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "final report with a move");
}

// Both ways of starting refuse a finished engine, and the refused calls deliver no further final
// report. Each search needs a new engine, as configure creates.
TEST(ZandrellEngineTest, AnEngineRunsOnlyOnce) {
    Search s = runFixedDepth(START, 1);
    EXPECT_THROW(s.engine->run(), pelworth::zandrell::engines::EngineException);
    EXPECT_THROW(s.engine->startEngine(), pelworth::zandrell::engines::EngineException);
    EXPECT_EQ(s.listener->finals().size(), 1u);
}

} // namespace
