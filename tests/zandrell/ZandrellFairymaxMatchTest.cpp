// A short match of the built program against Fairy-Max, which speaks the same protocol: the test
// relays the moves between the two, and the referee checks every move and every result line.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "zandrell/ChessReferee.h"
#include "zandrell/RefereedGame.h"
#include "zandrell/ZandrellProcess.h"
#include "zandrell/engines/EngineSettings.h"

using namespace pelworth::tests;
using namespace std::chrono_literals;
using pelworth::zandrell::engines::EngineSettings;

namespace {

const std::filesystem::path fairymaxPath("/usr/games/fairymax");

// Fairy-Max's next move, or absent when it claimed a result or gave up instead.
std::optional<std::string> fairymaxMove(ChildProcess& fairymax) {
    // Lines that are neither a move, a refusal nor a result are skipped. The limit applies to each
    // line, not to the whole wait.
    while (auto line = fairymax.readLine(120s)) {
        if (line->rfind("move ", 0) == 0) {
            return line->substr(5);
        }
        if (line->rfind("Illegal move", 0) == 0 || line->rfind("Error", 0) == 0) {
            ADD_FAILURE() << "Fairy-Max refused a move: " << *line;
            return std::nullopt;
        }
        // The bare scores are tested as well, because the other program may put different words
        // after them.
        if (RefereedGame::isResultLine(*line) || line->rfind("1-0", 0) == 0 || line->rfind("0-1", 0) == 0 ||
            line->rfind("1/2-1/2", 0) == 0 || line->rfind("resign", 0) == 0) {
            // A claimed result is no failure, unlike a refused move; the caller just stops this
            // game.
            return std::nullopt;
        }
    }
    ADD_FAILURE() << "Fairy-Max gave no move";
    return std::nullopt;
}

// The program's move, played on the referee's board; absent when the game ended (the result line
// checked against the referee's position).
std::optional<std::string> zandrellMove(ChildProcess& zandrell, RefereedGame& game) {
    // One line is read and nothing is skipped: whatever is neither a result nor a legal move fails
    // the test.
    const auto line = zandrell.readLine(120s);
    if (!line) {
        ADD_FAILURE() << "no reply from zandrell; standard error: " << zandrell.errorText();
        return std::nullopt;
    }
    if (RefereedGame::isResultLine(*line)) {
        EXPECT_TRUE(game.resultFits(*line));
        return std::nullopt;
    }
    // The move is played only if the prefix matches. From "move e2e4" index 5 gives e2e4, and an
    // illegal move adds the failure from play before this one.
    if (line->rfind("move ", 0) != 0 || !game.play(line->substr(5))) {
        ADD_FAILURE() << "unexpected line from zandrell: " << *line;
        return std::nullopt;
    }
    if (game.mustEnd()) {
        // The move left the opponent without a reply, so a result line has to follow it.
        const auto end = zandrell.readLine(60s);
        EXPECT_TRUE(end.has_value());
        if (end) {
            EXPECT_TRUE(game.resultFits(*end));
        }
        return std::nullopt;
    }
    if (game.mayEnd()) {
        // mayEnd is looser than the program's own draw rules, so silence is allowed here: after
        // two seconds without a line the game goes on.
        if (const auto end = zandrell.readLine(2s)) {
            EXPECT_TRUE(game.resultFits(*end));
            return std::nullopt;
        }
    }
    // This is the move as the referee knows it, so castling written as O-O goes to the opponent as
    // e1g1 or e8g8.
    return game.moves().back();
}

// Reads away whatever the previous game left in the output. The number differs from game to game,
// so a late answer to an earlier ping does not match.
void synchronise(ChildProcess& fairymax, int number) {
    fairymax.writeLine("ping " + std::to_string(number));
    const std::string pong = "pong " + std::to_string(number);
    while (auto line = fairymax.readLine(60s)) {
        if (*line == pong) {
            return;
        }
    }
    ADD_FAILURE() << "Fairy-Max did not answer " << number;
}

} // namespace

TEST(ZandrellFairymaxMatchTest, ShortGamesAgainstFairyMaxAreRefereedMoveByMove) {
    if (!ChessReferee::available() || !std::filesystem::exists(fairymaxPath)) {
        GTEST_SKIP() << "stockfish or fairymax is not installed (./dev installs them)";
    }
    const auto home = newHome();
    EngineSettings engine;
    engine.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    // The same depth as the "sd 2" sent to Fairy-Max below.
    engine.FIXED_DEPTH = 2;
    engine.writeSettingsToXml(home / ".zandrell" / "xboard-engine-settings.xml");

    auto zandrell = startZandrell(home);
    // The greeting has to be read here, since zandrellMove would take it for an unexpected reply
    // to the first "go".
    ASSERT_EQ(zandrell->readLine(), "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1");
    ChildProcess fairymax(fairymaxPath, {fairymaxPath.string()});
    fairymax.writeLine("xboard");
    fairymax.writeLine("protover 2");
    ChessReferee referee;

    constexpr int games = 4;
    constexpr size_t maxPlies = 80;
    int finished = 0;
    for (int g = 0; g < games; ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        // Colours alternate: the program has White in games 1 and 3, Black in 2 and 4.
        const bool zandrellWhite = g % 2 == 0;
        zandrell->writeLine("new");
        fairymax.writeLine("new");
        fairymax.writeLine("sd 2");
        fairymax.writeLine("easy");
        synchronise(fairymax, g + 1);
        // The referee process serves all the games; a new RefereedGame starts again with no moves
        // and fresh repetition counts.
        RefereedGame game(referee);
        (zandrellWhite ? zandrell->writeLine("go") : fairymax.writeLine("go"));

        bool ended = false;
        while (!ended && game.moves().size() < maxPlies) {
            // Equal values mean the program is on turn, whether both are true (it is White and
            // White moves) or both false.
            const bool zandrellToMove = game.whiteToMove() == zandrellWhite;
            if (zandrellToMove) {
                const auto move = zandrellMove(*zandrell, game);
                if (!move) {
                    ended = true;
                } else if (game.moves().size() < maxPlies) {
                    fairymax.writeLine(*move);
                }
            } else {
                const auto move = fairymaxMove(fairymax);
                if (!move) {
                    // ended stays false, so a game that Fairy-Max stops is not counted as
                    // finished.
                    break;
                }
                // The referee accepts the move before the program sees it, so an illegal one from
                // the opponent stops the test here.
                ASSERT_TRUE(game.play(*move));
                zandrell->writeLine(*move);
                if (game.mustEnd()) {
                    // The opponent's move ended the game, and the program still has to announce
                    // it. Unread, that line would be taken for its first reply in the next game.
                    const auto end = zandrell->readLine(60s);
                    ASSERT_TRUE(end.has_value());
                    EXPECT_TRUE(game.resultFits(*end));
                    ended = true;
                } else if (game.moves().size() >= maxPlies) {
                    // The program is answering: take its move before the next game starts.
                    zandrellMove(*zandrell, game);
                }
            }
            // The helpers record failures without leaving the test, so this check stops it before
            // the boards drift apart and cause further errors.
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) {
                FAIL() << "stopped after " << game.moves().size() << " plies";
            }
        }
        finished += ended ? 1 : 0;
    }
    ::testing::Test::RecordProperty("games_ended_by_rule", finished);

    zandrell->writeLine("quit");
    // readLine gives no value at the end of the output, so a stray line after "quit" fails here.
    EXPECT_EQ(zandrell->readLine(), std::nullopt);
    EXPECT_EQ(zandrell->waitForExit(), 0);
    // Its exit is not checked; the destructor ends it if it is still running.
    fairymax.writeLine("quit");
}
