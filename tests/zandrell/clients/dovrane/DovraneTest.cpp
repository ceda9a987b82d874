/*
 * Checks the Dovrane driver at three depths: the move table, the in-process calls and the built
 * program. The first test compares the table's coordinates with the moves Stockfish generates, and
 * is skipped where Stockfish is not installed. The other tests look up the driver's SAN answer in
 * that table, so they accept whichever legal move the search picks and depend on the table being
 * right. A change to the driver's position needs a matching change to the table and to the FEN
 * written out in the first test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "zandrell/ChessReferee.h"
#include "zandrell/ZandrellProcess.h"
#include "zandrell/clients/dovrane/Dovrane.h"
#include "zandrell/engines/EngineSettings.h"

using namespace pelworth::tests;
using pelworth::zandrell::clients::dovrane::Dovrane;
using pelworth::zandrell::engines::EngineSettings;

namespace {

// Every legal Black move of the driver's position, SAN to coordinates (king a8, rooks a7 and a6,
// pawn a2 blocked by the white king on a1).
const std::map<std::string, std::string> legalMoves = {
    {"Kb8", "a8b8"}, {"Kb7", "a8b7"}, {"Rb7", "a7b7"}, {"Rc7", "a7c7"}, {"Rd7", "a7d7"},
    {"Re7", "a7e7"}, {"Rf7", "a7f7"}, {"Rg7", "a7g7"}, {"Rh7", "a7h7"}, {"Rb6", "a6b6"},
    {"Rc6", "a6c6"}, {"Rd6", "a6d6"}, {"Re6", "a6e6"}, {"Rf6", "a6f6"}, {"Rg6", "a6g6"},
    {"Rh6", "a6h6"}, {"Ra5", "a6a5"}, {"Ra4", "a6a4"}, {"Ra3", "a6a3"},
};

std::shared_ptr<EngineSettings> depthSettings(int depth) {
    auto settings = std::make_shared<EngineSettings>();
    settings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings->FIXED_DEPTH = depth;
    return settings;
}

} // namespace

TEST(DovraneTest, TheTableOfLegalMovesAgreesWithTheReferee) {
    if (!ChessReferee::available()) {
        GTEST_SKIP() << "stockfish is not installed";
    }
    ChildProcess stockfish(ChessReferee::stockfishPath(), {ChessReferee::stockfishPath().string()});
    stockfish.writeLine("position fen k7/r7/r7/8/8/8/p7/K7 b - - 0 3");
    stockfish.writeLine("go perft 1");
    std::set<std::string> fromReferee;
    while (auto line = stockfish.readLine()) {
        // The engine stays running and waits for more commands after the perft, so the loop must
        // stop at this summary line; waiting for the end of the output would block.
        if (line->rfind("Nodes searched", 0) == 0) {
            break;
        }
        // A move line such as "a8b8: 1" has seven characters with the colon at index 4, which
        // leaves "a8b8" to be stored. Other output, such as a banner or blank lines, fails this
        // test.
        if (line->size() == 7 && (*line)[4] == ':') {
            fromReferee.insert(line->substr(0, 4));
        }
    }
    std::set<std::string> fromTable;
    for (const auto& [san, coordinates] : legalMoves) {
        fromTable.insert(coordinates);
    }
    EXPECT_EQ(fromTable, fromReferee);
    stockfish.writeLine("quit");
}

TEST(DovraneTest, ComputeNextMoveSearchesTheFixedDepthAndEntersALegalMove) {
    const auto result = Dovrane::computeNextMove(Dovrane::FEN, depthSettings(2));
    ASSERT_TRUE(result.has_value());
    const auto& move = result->getSelectedMove();
    ASSERT_TRUE(move.getSanDescription().has_value());
    const auto found = legalMoves.find(*move.getSanDescription());
    ASSERT_NE(found, legalMoves.end()) << *move.getSanDescription();
    EXPECT_EQ(move.getFrom() + move.getTo(), found->second);
    // rfind with position 0 can match only at the start, so this is a prefix test: the statistics
    // must open with the depth that was set.
    EXPECT_EQ(result->getEngineStats().rfind("Search depth: 2\n", 0), 0u) << result->getEngineStats();
    EXPECT_EQ(result->getCalculatedMoves().size(), legalMoves.size());
}

TEST(DovraneTest, RunPrintsOneLineWithTheMoveOrReportsTheFailure) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Dovrane::run(depthSettings(1), out, err), 0);
    const std::string line = out.str();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    // The first newline is also the last character, so exactly one line was printed.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(legalMoves.count(line.substr(0, line.size() - 1)), 1u) << line;
    EXPECT_EQ(err.str(), "");

    // A stream that cannot take the move: failure status.
    std::ostringstream closed;
    // With badbit set beforehand every write to the stream fails, so the search succeeds but its
    // move cannot be delivered.
    closed.setstate(std::ios::badbit);
    std::ostringstream err2;
    EXPECT_NE(Dovrane::run(depthSettings(1), closed, err2), 0);
    EXPECT_FALSE(err2.str().empty());
}

TEST(DovraneTest, TheProgramPrintsTheSanOfALegalBlackMoveAndEnds) {
    ChildProcess program(dovraneBinary(), {dovraneBinary().string()}, {{"HOME", newHome().string()}});
    const auto line = program.readLine(std::chrono::seconds(120));
    ASSERT_TRUE(line.has_value()) << program.errorText();
    EXPECT_EQ(legalMoves.count(*line), 1u) << *line;
    // The absent second line shows that the output ended after the move; only then is the exit
    // status collected.
    EXPECT_EQ(program.readLine(), std::nullopt);
    EXPECT_EQ(program.waitForExit(), 0);
    EXPECT_EQ(program.errorText(), "");
}
