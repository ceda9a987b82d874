// The reader plays the games of a long text on several threads: the games come back in file
// order, and of several broken games the first one in the file gives the failure, also when only
// the first game is kept.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::pgn {
namespace {

constexpr std::size_t GAMES = 96;
constexpr std::size_t DISTINCT = 12;

struct Written {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> moves;
};

const Written& written() {
    static const Written made = [] {
        Written w;
        std::mt19937 random(1234);
        for (std::size_t i = 0; i < DISTINCT; ++i) {
            GameController game(std::make_shared<player::PlayerHuman>("Player " + std::to_string(i)),
                                std::make_shared<player::PlayerHuman>("Other"));
            testsupport::playRandomGame(game, random, 20 + static_cast<int>(i) * 3);
            w.texts.push_back(PGN::exportPGN(game));
            w.moves.push_back(testsupport::sanMoves(game));
        }
        return w;
    }();
    return made;
}

// GAMES games, the distinct ones in turn; broken ones replaced by the given texts.
std::string fileText(const std::vector<std::pair<std::size_t, std::string>>& broken = {}) {
    std::string text;
    for (std::size_t i = 0; i < GAMES; ++i) {
        std::string game = written().texts[i % DISTINCT];
        for (const auto& [index, replacement] : broken) {
            if (index == i) {
                game = replacement;
            }
        }
        text += game + "\n\n";
    }
    return text;
}

TEST(PGNReaderThreads, ManyGamesComeBackInFileOrder) {
    const auto first = PGN::importFirstPGN(fileText());
    EXPECT_EQ(testsupport::sanMoves(*first), written().moves[0]);
    EXPECT_EQ(first->getPlayerWhite()->getPlayerName(), "Player 0");
    const auto games = PGN::importPGN(fileText());
    ASSERT_EQ(games.size(), GAMES);
    for (std::size_t i = 0; i < GAMES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(testsupport::sanMoves(*games[i]), written().moves[i % DISTINCT]);
        EXPECT_EQ(games[i]->getPlayerWhite()->getPlayerName(), "Player " + std::to_string(i % DISTINCT));
    }
}

TEST(PGNReaderThreads, FirstBrokenGameInTheFileGivesTheFailure) {
    const std::string illegal = "[White \"Illegal\"]\n\n1.e4 e5 2.Ke3 *";
    const std::string badFen = "[FEN \"not a position\"]\n\n1.e4 *";
    const std::string badTag = "[White]\n\n1.e4 *";
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> broken;
        bool illegalMoveFirst;
        const char* place; // in the failure's text
    };
    const std::vector<Case> cases = {
        {"illegal move, then bad FEN", {{17, illegal}, {70, badFen}}, true, "(game 18, line "},
        {"bad FEN, then illegal move", {{9, badFen}, {80, illegal}}, false, "Unreadable FEN tag in line "},
        {"illegal move, then malformed tag", {{30, illegal}, {60, badTag}}, true, "(game 31, line "},
        {"malformed tag, then illegal move",
         {{5, badTag}, {60, illegal}},
         false,
         "Malformed tag pair in line "},
        {"two illegal moves", {{40, illegal}, {41, illegal}}, true, "(game 41, line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        try {
            PGN::importPGN(fileText(c.broken));
            FAIL() << "read";
        } catch (const game::GameIllegalMoveException& e) {
            EXPECT_TRUE(c.illegalMoveFirst);
            failure = e.toString();
        } catch (const PGNException& e) {
            EXPECT_FALSE(c.illegalMoveFirst);
            failure = e.toString();
        }
        EXPECT_NE(failure.find(c.place), std::string::npos) << failure;
        // Keeping only the first game, the read checks every game all the same and fails alike.
        try {
            PGN::importFirstPGN(fileText(c.broken));
            FAIL() << "read";
        } catch (const GameControllerException& e) {
            EXPECT_EQ(e.toString(), failure);
        }
    }
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
