// Random games played and judged by chess.js (tests/data/chessjs-games.tsv): at every ply the record
// must list the same legal moves as SAN, read the played SAN, write the same FEN and agree on check,
// mate and stalemate. Repetition is judged more strictly here (the whole square array), so a draw by
// repetition is only allowed where chess.js sees one too; the fifty-move rule counts only the
// record's own plies.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/move/Move.h"

using namespace pelworth::zandrell::game;
using game::Game;
using game::GameState;
using move::Move;

namespace {

struct Ply {
    std::string game;
    int ply = 0;
    std::string fenBefore;
    std::vector<std::string> legal;
    std::string san;
    std::string fenAfter;
    bool check = false;
    bool checkmate = false;
    bool stalemate = false;
    bool threefold = false;
    int clock = 0;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<Ply> readFixture() {
    std::ifstream in(std::string(PEL_TEST_DATA_DIR) + "/chessjs-games.tsv");
    std::vector<Ply> plies;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> f = split(line, '\t');
        if (f.size() != 11) {
            ADD_FAILURE() << "bad fixture line: " << line;
            continue;
        }
        Ply p;
        p.game = f[0];
        p.ply = std::stoi(f[1]);
        p.fenBefore = f[2];
        p.legal = split(f[3], ' ');
        p.san = f[4];
        p.fenAfter = f[5];
        p.check = f[6] == "1";
        p.checkmate = f[7] == "1";
        p.stalemate = f[8] == "1";
        p.threefold = f[9] == "1";
        p.clock = std::stoi(f[10]);
        plies.push_back(p);
    }
    return plies;
}

} // namespace

TEST(ChessJsGames, EveryPlyAgreesWithTheOracle) {
    const std::vector<Ply> plies = readFixture();
    ASSERT_GT(plies.size(), 1000u);

    std::unique_ptr<Game> game;
    std::string current;
    bool skip = false;
    int mates = 0;
    int promotions = 0;
    int castlings = 0;
    for (const Ply& p : plies) {
        if (p.game != current) {
            current = p.game;
            skip = false;
            ASSERT_EQ(p.ply, 1);
            game = std::make_unique<Game>(p.fenBefore);
            EXPECT_EQ(game->getFEN(), p.fenBefore);
        }
        if (skip) {
            continue;
        }
        SCOPED_TRACE(p.game + " ply " + std::to_string(p.ply) + " " + p.san);
        const int failures =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();

        std::vector<std::string> ours;
        for (const Move& move : game->getCurrentLegalMoves()) {
            ours.push_back(move.getSanDescription().value_or("?"));
        }
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(ours, p.legal) << p.fenBefore;

        game->enterNextMove(p.san);
        EXPECT_EQ(game->getLastMove().getSanDescription().value_or(""), p.san);
        EXPECT_EQ(game->getFEN(), p.fenAfter);

        const int state = game->getCurrentGameState().getState();
        const int recordQuiet = std::min(p.clock, p.ply);
        if (p.checkmate) {
            ++mates;
            EXPECT_EQ(state, game->getCurrentColorToMove() == Game::COLOR_WHITE
                                 ? GameState::STATE_BLACK_MATES
                                 : GameState::STATE_WHITE_MATES);
        } else if (recordQuiet >= 100) {
            EXPECT_EQ(state, GameState::STATE_REMIS_BY_FIFTY);
        } else {
            const int expected = p.stalemate ? GameState::STATE_REMIS_BY_STALE_MATE
                                 : p.check   ? GameState::STATE_WHITE_CHECKS
                                             : GameState::STATE_GAME_OPEN;
            EXPECT_TRUE(state == expected || (state == GameState::STATE_REMIS_BY_THREE && p.threefold))
                << "state " << state << ", expected " << expected;
        }
        promotions += p.san.find('=') != std::string::npos ? 1 : 0;
        castlings += p.san.starts_with("O-O") ? 1 : 0;
        // One report per game is enough: a game that went wrong once is not followed further.
        skip =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures;
    }
    // The fixture still holds the cases it was made for.
    EXPECT_GT(mates, 5);
    EXPECT_GT(promotions, 20);
    EXPECT_GT(castlings, 3);
}
