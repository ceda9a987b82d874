// The writer's text checked by another program: pgn-extract (Debian's, in /usr/games) reads the
// games, checks every move, and writes them again in its own layout, which our reader must read
// back to the same moves. Skipped where pgn-extract is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::pgn {
namespace {

using pelworth::tests::readAll;

const std::filesystem::path PGN_EXTRACT = "/usr/games/pgn-extract";
const std::filesystem::path DATA = std::filesystem::path(PEL_TEST_DATA_DIR) / "pgn";

// The movetext of each game of a PGN text (the lines that are neither tag pairs nor empty), as
// tokens in one layout: a move number stands alone ("3.", "2..."), so "3.Nxg5", "3. Nxg5",
// "2... Qg5" and "2. ... Qg5" all give the same tokens.
std::vector<std::vector<std::string>> movetextTokens(const std::string& text) {
    std::vector<std::vector<std::string>> games;
    bool inMoves = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '[') {
            inMoves = inMoves && line.empty();
            continue;
        }
        if (!inMoves) {
            games.emplace_back();
            inMoves = true;
        }
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            auto& tokens = games.back();
            const std::size_t digits = word.find_first_not_of("0123456789");
            if (digits != std::string::npos && digits > 0 && word[digits] == '.') {
                const std::size_t after = std::min(word.find_first_not_of('.', digits), word.size());
                tokens.push_back(word.substr(0, digits) + (after - digits > 1 ? "..." : "."));
                if (after < word.size()) {
                    tokens.push_back(word.substr(after));
                }
            } else if (word == "..." && !tokens.empty() && tokens.back().back() == '.') {
                tokens.back() += "..";
            } else {
                tokens.push_back(word);
            }
        }
    }
    return games;
}

TEST(PGNPeer, PgnExtractAcceptsTheWritersGamesAndWeReadItsOutput) {
    if (!std::filesystem::exists(PGN_EXTRACT)) {
        GTEST_SKIP() << "pgn-extract is not installed";
    }
    std::vector<std::unique_ptr<GameController>> written;
    std::mt19937 random(99);
    const std::vector<std::string> starts = {
        "",
        "",
        "",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 4 9",
        "8/4P3/8/8/8/2k5/8/K7 w - - 0 60"};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        auto white = std::make_shared<player::PlayerHuman>(i == 1 ? "Jo \"Kid\" \\o/" : "White");
        auto black = std::make_shared<player::PlayerHuman>("Black " + std::to_string(i));
        auto game = starts[i].empty() ? std::make_unique<GameController>(white, black)
                                      : std::make_unique<GameController>(white, black, starts[i]);
        testsupport::playRandomGame(*game, random, 120);
        written.push_back(std::move(game));
    }
    const auto folder = tests::TempHome::makeFolder("pgn-peer");
    std::string text;
    for (const auto& game : written) {
        text += PGN::exportPGN(*game) + "\n\n";
    }
    {
        std::ofstream out(folder / "ours.pgn", std::ios::binary);
        out << text;
    }
    const std::string command = PGN_EXTRACT.string() + " -s -o " + (folder / "theirs.pgn").string() + " " +
                                (folder / "ours.pgn").string() + " 2> " + (folder / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string log = readAll(folder / "log.txt");
    EXPECT_EQ(log.find("Failed"), std::string::npos) << log;

    // pgn-extract numbers the moves itself, from each FEN tag's full-move number.
    EXPECT_EQ(movetextTokens(readAll(folder / "theirs.pgn")), movetextTokens(text));

    const auto read = PGN::importPGN(folder / "theirs.pgn");
    ASSERT_EQ(read.size(), written.size()) << log;
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(testsupport::sanMoves(*read[i]), testsupport::sanMoves(*written[i]));
        EXPECT_EQ(read[i]->getPlayerWhite()->getPlayerName(), written[i]->getPlayerWhite()->getPlayerName());
        EXPECT_EQ(read[i]->getGame().getHistoryBoards().front(),
                  written[i]->getGame().getHistoryBoards().front());
    }
}

// The fixture holds games written by chess.js (tests/data/chessjs-pgn.mjs makes it), most from set-up
// positions: our reader reads its form ("2. ... Qg5 3. Nxg5"), and our writer numbers the same moves
// as chess.js did.
TEST(PGNPeer, ChessJsAndOurWriterNumberTheMovesOfSetUpGamesAlike) {
    const std::string theirs = readAll(DATA / "chessjs-set-up.pgn");
    const auto read = PGN::importPGN(DATA / "chessjs-set-up.pgn");
    const auto expected = movetextTokens(theirs);
    ASSERT_EQ(read.size(), expected.size());
    ASSERT_GE(read.size(), 7u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(*read[i]->getEventName());
        const std::string ours = PGN::exportPGN(*read[i]);
        EXPECT_EQ(movetextTokens(ours).at(0), expected[i]);
        EXPECT_GE(testsupport::sanMoves(*read[i]).size(), 20u);
    }
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
