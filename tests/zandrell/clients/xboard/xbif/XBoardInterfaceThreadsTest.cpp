// The protocol loop with a scripted engine: what it writes for each kind of line, the texts it logs,
// the game-end lines, and the meeting of the main thread and the engine threads (a move written
// while the next line is read, searches stopped by "new", "quit" and a move read while they run).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "zandrell/clients/xboard/xbif/InterfaceHarness.h"
#include "zandrell/clients/xboard/xbif/XBoardMove.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"

using namespace pelworth::tests::xboard;
using pelworth::zandrell::engines::EngineSettings;

namespace {

const std::string featureLine = "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1";
const std::string startFenAfterE4 = "FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// Plays the opponent's moves and checks the engine's scripted answers: each entry is the opponent's
// line followed by the line the interface is expected to write.
void expectReplies(InterfaceRun& run, const std::vector<std::pair<std::string, std::string>>& exchanges) {
    for (const auto& [sent, expected] : exchanges) {
        if (!sent.empty()) {
            run.send(sent);
        }
        EXPECT_EQ(run.next(), expected) << "after " << sent;
    }
}

// Polls the condition until it holds or the limit (a guard against a hang) has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

TEST(XBoardInterfaceThreadsTest, FeatureLineComesBeforeAnyInputIsRead) {
    InterfaceRun run;
    EXPECT_EQ(run.next(), featureLine);
    run.closeInput();
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.output().all(), std::vector<std::string>{featureLine});
    EXPECT_EQ(run.log().count("Sending to xboard -> " + featureLine), 1);
    EXPECT_GE(run.output().flushes(), 1);
}

TEST(XBoardInterfaceThreadsTest, FeatureLineIsTakenFromTheSettings) {
    InterfaceRun run([](auto& settings) { settings.XBOARD_FEATURES = "feature myname=\"Other\" done=1"; });
    EXPECT_EQ(run.next(), "feature myname=\"Other\" done=1");
}

TEST(XBoardInterfaceThreadsTest, EveryMoveReadIsAnsweredAtOnce) {
    InterfaceRun run;
    run.script().setMove(1, "e7e5");
    run.script().setMove(2, "b8c6");
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    expectReplies(run, {{"e2e4", "move e7e5"}, {"g1f3", "move b8c6"}});
    run.send("quit");
    ASSERT_TRUE(run.finish());

    auto& log = run.log();
    for (const char* text :
         {"Getting from XBoard <- new", "Creating new game controller!", "Getting from XBoard <- e2e4",
          "Move recieved, entering move: e2e4", "Compute next move.", "Next move computed: e5",
          "Sending to xboard -> move e7e5", "Getting from XBoard <- quit"}) {
        EXPECT_TRUE(log.find(text).has_value()) << text;
    }
    EXPECT_TRUE(log.find(startFenAfterE4).has_value());
    // Both searches were asked for Black.
    EXPECT_EQ(run.script().searches().at(0).colorToMove, 1);
    EXPECT_EQ(run.script().searches().at(1).colorToMove, 1);
}

TEST(XBoardInterfaceThreadsTest, GoMakesTheEngineMoveForTheSideToMove) {
    InterfaceRun run;
    run.script().setMove(1, "e2e4");
    run.script().setMove(2, "g1f3");
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    expectReplies(run, {{"go", "move e2e4"}});
    // The engine is still taken to play Black, which is now to move: this go is ignored.
    run.send("go");
    expectReplies(run, {{"e7e5", "move g1f3"}});
    run.send("quit");
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.script().started(), 2);
    EXPECT_EQ(run.script().searches().at(0).colorToMove, -1);
    EXPECT_EQ(run.log().count("Go received."), 2);
    EXPECT_EQ(run.log().count("Compute next move"), 1);
    EXPECT_EQ(run.log().count("Go ignored, as allready engine turn"), 1);
}

TEST(XBoardInterfaceThreadsTest, CastlingIsWrittenAsWordsAndPromotionWithLowerCaseLetter) {
    InterfaceRun run;
    // Engine White: 1.e4 d5 2.exd5 c6 3.dxc6 Nf6 4.cxb7 Qd7 5.bxa8=N e6 6.Nf3 Be7 7.Be2 O-O 8.O-O
    const std::vector<std::string> engine = {"e2e4", "e4d5", "d5c6", "c6b7", "b7a8n", "g1f3", "f1e2", "e1g1"};
    for (size_t i = 0; i < engine.size(); ++i) {
        run.script().setMove(static_cast<int>(i) + 1, engine[i]);
    }
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    expectReplies(run, {{"go", "move e2e4"},
                        {"d7d5", "move e4d5"},
                        {"c7c6", "move d5c6"},
                        {"g8f6", "move c6b7"},
                        {"d8d7", "move b7a8n"},
                        {"e7e6", "move g1f3"},
                        {"f8e7", "move f1e2"},
                        // Castling arrives as the king's move.
                        {"e8g8", "move O-O"}});

    // Engine Black castles long: 1.e4 d5 2.exd5 Qxd5 3.Nc3 Qa5 4.d4 Nc6 5.Nf3 Bf5 6.a3 O-O-O
    run.script().reset();
    const std::vector<std::string> black = {"d7d5", "d8d5", "d5a5", "b8c6", "c8f5", "e8c8"};
    for (size_t i = 0; i < black.size(); ++i) {
        run.script().setMove(static_cast<int>(i) + 1, black[i]);
    }
    run.send("new");
    expectReplies(run, {{"e2e4", "move d7d5"},
                        {"e4d5", "move d8d5"},
                        {"b1c3", "move d5a5"},
                        {"d2d4", "move b8c6"},
                        {"g1f3", "move c8f5"},
                        {"a2a3", "move O-O-O"}});
}

TEST(XBoardInterfaceThreadsTest, GameEndsAreAnnouncedWithTheirResultLines) {
    struct Case {
        const char* name;
        std::vector<std::string> opponent;  // the lines sent, one per engine answer but the last
        std::vector<std::string> engine;    // the scripted engine moves
        std::vector<std::string> lastLines; // what follows the last line sent
        const char* logText;
    };
    const Case cases[] = {
        {"engine mates",
         {"f2f3", "g2g4"},
         {"e7e5", "d8h4"},
         {"move d8h4", "0-1 {Black mates}"},
         "Game finished. Black mates!"},
        {"opponent mates",
         {"e2e4", "d2d4", "d1h5"},
         {"f7f6", "g7g5"},
         {"1-0 {White mates}"},
         "Game finished. White mates!"},
        {"stalemate",
         {"e2e3", "d1h5", "h5a5", "h2h4", "a5c7", "c7d7", "d7b7", "b7b8", "b8c8", "c8e6"},
         {"a7a5", "a8a6", "h7h5", "a6h6", "f7f6", "e8f7", "d8d3", "d3h7", "f7g6"},
         {"1/2-1/2 {Draw by Stale Mate}"},
         "Game finished. Remis by stale mate!"},
        {"repetition",
         {"g1f3", "f3g1", "g1f3", "f3g1", "g1f3"},
         {"g8f6", "f6g8", "g8f6", "f6g8", "g8f6"},
         {"move g8f6", "1/2-1/2 {Draw by position repetition 3}"},
         "Game finished. Remis by 3 times board repetition!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InterfaceRun run;
        for (size_t i = 0; i < c.engine.size(); ++i) {
            run.script().setMove(static_cast<int>(i) + 1, c.engine[i]);
        }
        ASSERT_EQ(run.next(), featureLine);
        run.send("new");
        for (size_t i = 0; i < c.opponent.size(); ++i) {
            run.send(c.opponent[i]);
            if (i + 1 < c.opponent.size()) {
                ASSERT_EQ(run.next(), "move " + c.engine[i]);
            }
        }
        for (const auto& expected : c.lastLines) {
            EXPECT_EQ(run.next(), expected);
        }
        // A new game follows the finished one; nothing else was written in between.
        run.script().reset();
        run.script().setMove(1, "d2d4");
        run.send("new");
        run.send("go");
        EXPECT_EQ(run.next(), "move d2d4");
        run.send("quit");
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.log().count(c.logText), 1);
    }
}

TEST(XBoardInterfaceThreadsTest, LinesThatFailOrAreIgnoredWriteNothingAndChangeNothing) {
    InterfaceRun run;
    run.script().setMove(1, "e7e5");
    ASSERT_EQ(run.next(), featureLine);

    // Before the first "new" there is no game.
    const std::vector<std::string> noGame = {"go", "e2e4", "level 40 5 0", "sd 3", "st 1"};
    for (const auto& line : noGame) {
        run.send(line);
    }
    run.send("new");
    const std::vector<std::string> ignored = {"xboard",
                                              "protover 2",
                                              "accepted done",
                                              "random",
                                              "time 3000",
                                              "otim 3000",
                                              "hard",
                                              "white",
                                              "black",
                                              "force",
                                              "result 1-0 {White mates}",
                                              "post",
                                              "nopost",
                                              "easy",
                                              "edit",
                                              "#",
                                              "# comment",
                                              "computer"};
    for (const auto& line : ignored) {
        run.send(line);
    }
    struct Bad {
        std::string line;
        std::string logText;
    };
    const std::string longLine(100000, 'e');
    const std::string noText("\xff\xfe\x01\x02", 4);
    const std::string noTextLong("\x80\x81\x82\x83\x84\x85", 6);
    const std::vector<Bad> bad = {
        {"zz99", "IllegalMoveException: "},
        {"e2e5", "IllegalMoveException: "},
        {"e1g1", "IllegalMoveException: "},
        {noText, "IllegalMoveException: "},
        {"e2", "XBoardMoveParsingException: "},
        {"e7e8x", "XBoardMoveParsingException: "},
        {"", "XBoardMoveParsingException: "},
        {longLine, "XBoardMoveParsingException: "},
        {noTextLong, "XBoardMoveParsingException: "},
        {"level", "NumberFormatException: "},
        {"level 40", "NumberFormatException: "},
        {"level x 5 0", "NumberFormatException: "},
        {"level 40 5:x 0", "NumberFormatException: "},
        {"sd", "NumberFormatException: "},
        {"sd x", "NumberFormatException: "},
        {"st", "NumberFormatException: "},
        {"st 1.5", "NumberFormatException: "},
    };
    for (const auto& b : bad) {
        run.send(b.line);
    }
    // The game is as it was: the first real move is entered from the start position and answered.
    run.send("e2e4");
    EXPECT_EQ(run.next(), "move e7e5");
    run.send("quit");
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.output().unread(), std::vector<std::string>{});

    auto& log = run.log();
    for (const auto& line : noGame) {
        EXPECT_EQ(log.count("No game started yet, line ignored: " + line), 1) << line;
    }
    for (const auto& line : ignored) {
        EXPECT_EQ(log.count("Getting from XBoard <- " + line), 1) << line;
    }
    EXPECT_TRUE(log.find(startFenAfterE4).has_value());
    EXPECT_EQ(log.count("Creating new game controller!"), 1);

    // Each bad line left its own log record, in order, at information level, the failure attached.
    const auto records = log.records();
    size_t at = 0;
    for (const auto& b : bad) {
        const std::string received = "Getting from XBoard <- " + b.line;
        while (at < records.size() && records[at].message != received) {
            ++at;
        }
        ASSERT_LT(at, records.size()) << "not read: " << b.line.substr(0, 20);
        size_t failure = at + 1;
        while (failure < records.size() && records[failure].message != b.logText &&
               records[failure].message.rfind("Getting from XBoard <- ", 0) != 0) {
            ++failure;
        }
        ASSERT_LT(failure, records.size()) << b.line.substr(0, 20);
        EXPECT_EQ(records[failure].message, b.logText) << b.line.substr(0, 20);
        EXPECT_EQ(records[failure].level, pelworth::lib::logging::Level::INFO);
        EXPECT_TRUE(records[failure].thrown != nullptr);
    }
    const auto oneLine = [&](const std::string& line) {
        for (size_t i = 0; i + 1 < records.size(); ++i) {
            if (records[i].message == "Getting from XBoard <- " + line) {
                for (size_t j = i + 1; j < records.size(); ++j) {
                    if (records[j].thrown) {
                        return pelworth::lib::exceptions::BaseException::oneLine(records[j].thrown);
                    }
                }
            }
        }
        return std::string();
    };
    EXPECT_EQ(
        oneLine("e7e8x"),
        "XBoardMoveParsingException: Unable to parse XBoard (move) command: e7e8x Unknown piece description");
    EXPECT_EQ(oneLine("e2e5"), "GameIllegalMoveException: Illegal move!");
    EXPECT_EQ(
        oneLine("e2").rfind("XBoardMoveParsingException: Unable to parse XBoard (move) command: e2 ", 0), 0u);
}

TEST(XBoardInterfaceThreadsTest, TimeCommandsSetTheEngineOfTheCurrentGameOnly) {
    struct Case {
        const char* line;
        int gameMode;
        int depth;
        int timePerMove;
        int moves;
        int seconds;
    };
    const EngineSettings defaults;
    const Case cases[] = {
        {"sd 6", 0, 6, defaults.FIXED_TIME_PER_MOVE, defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT,
         defaults.FIXED_TIME_PER_MOVES_SECONDS},
        {"st 10", 1, defaults.FIXED_DEPTH, 10, defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT,
         defaults.FIXED_TIME_PER_MOVES_SECONDS},
        {"level 40 5 0", 2, defaults.FIXED_DEPTH, defaults.FIXED_TIME_PER_MOVE, 40, 300},
        {"level 40 0:30 0", 2, defaults.FIXED_DEPTH, defaults.FIXED_TIME_PER_MOVE, 40, 30},
        {"level 40 10:30 0", 2, defaults.FIXED_DEPTH, defaults.FIXED_TIME_PER_MOVE, 40, 630},
        // Below the engine's limits: passed on, and the settings before them no longer apply.
        {"sd 0", 0, 0, defaults.FIXED_TIME_PER_MOVE, defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT,
         defaults.FIXED_TIME_PER_MOVES_SECONDS},
        {"sd -2", 0, -2, defaults.FIXED_TIME_PER_MOVE, defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT,
         defaults.FIXED_TIME_PER_MOVES_SECONDS},
        {"st 0", 1, defaults.FIXED_DEPTH, 0, defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT,
         defaults.FIXED_TIME_PER_MOVES_SECONDS},
        {"st -1", 1, defaults.FIXED_DEPTH, -1, defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT,
         defaults.FIXED_TIME_PER_MOVES_SECONDS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        InterfaceRun run;
        run.script().setMove(1, "e7e5");
        run.script().setMove(2, "e7e5");
        ASSERT_EQ(run.next(), featureLine);
        run.send("new");
        // A setting of each other kind first, which the line must replace.
        run.send(c.gameMode == 0 ? "st 600" : "sd 9");
        run.send(c.line);
        expectReplies(run, {{"e2e4", "move e7e5"}});
        // "new" plays with the start players again, whose settings come from the engine settings file.
        run.send("new");
        expectReplies(run, {{"d2d4", "move e7e5"}});
        run.send("quit");
        ASSERT_TRUE(run.finish());
        const auto timed = run.script().searches().at(0).settings;
        EXPECT_EQ(timed.GAME_MODE, c.gameMode);
        EXPECT_EQ(timed.FIXED_DEPTH, c.depth);
        EXPECT_EQ(timed.FIXED_TIME_PER_MOVE, c.timePerMove);
        EXPECT_EQ(timed.FIXED_TIME_PER_MOVES_MOVE_COUNT, c.moves);
        EXPECT_EQ(timed.FIXED_TIME_PER_MOVES_SECONDS, c.seconds);
        const auto fresh = run.script().searches().at(1).settings;
        EXPECT_EQ(fresh.GAME_MODE, defaults.GAME_MODE);
        EXPECT_EQ(fresh.FIXED_DEPTH, defaults.FIXED_DEPTH);
    }
}

TEST(XBoardInterfaceThreadsTest, WholeGameLevelGivesEachSearchWhatIsLeftOfIt) {
    struct Case {
        const char* level;
        int moves;
        int first;
        // After a first search that took 20 seconds of the loop's clock.
        int second;
    };
    const Case cases[] = {
        {"level 0 1 0", 0, 60, 40},      {"level 0 2 12", 0, 120, 112},
        {"level 0 0:30 0.5", 0, 30, 10}, // 10.5 left, in whole seconds
        {"level 0 0:10 0", 0, 10, 0},    // overdrawn: the search stops after its first depth
        {"level 40 5 0", 40, 300, 300},  // a repeating time control is not counted down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::atomic<long long> micros{0};
        InterfaceRun run({}, [&] {
            return pelworth::zandrell::clients::xboard::xbif::XBoardGameClock::TimePoint(
                std::chrono::microseconds(micros.load()));
        });
        ASSERT_EQ(run.next(), featureLine);
        run.send("new");
        run.send(c.level);
        run.send("time 1"); // the interface's clock lines are not read
        run.send("otim 1");
        run.send("e2e4");
        ASSERT_TRUE(run.script().waitStarted(1));
        micros += 20'000'000;
        run.script().setMove(1, "e7e5");
        ASSERT_EQ(run.next(), "move e7e5");
        micros += 50'000'000; // the opponent's thinking costs the engine nothing
        run.script().setMove(2, "b8c6");
        run.send("g1f3");
        ASSERT_EQ(run.next(), "move b8c6");
        // The whole-game time belongs to that game: the next one plays with the start players.
        run.send("new");
        run.script().setMove(3, "e2e4");
        run.send("go");
        ASSERT_EQ(run.next(), "move e2e4");
        run.send("quit");
        ASSERT_TRUE(run.finish());

        const auto searches = run.script().searches();
        ASSERT_EQ(searches.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(searches[i].settings.GAME_MODE, EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES);
            EXPECT_EQ(searches[i].settings.FIXED_TIME_PER_MOVES_MOVE_COUNT, c.moves);
        }
        EXPECT_EQ(searches[0].settings.FIXED_TIME_PER_MOVES_SECONDS, c.first);
        EXPECT_EQ(searches[1].settings.FIXED_TIME_PER_MOVES_SECONDS, c.second);
        const EngineSettings defaults;
        EXPECT_EQ(searches[2].settings.FIXED_TIME_PER_MOVES_MOVE_COUNT,
                  defaults.FIXED_TIME_PER_MOVES_MOVE_COUNT);
        EXPECT_EQ(searches[2].settings.FIXED_TIME_PER_MOVES_SECONDS, defaults.FIXED_TIME_PER_MOVES_SECONDS);
    }
}

TEST(XBoardInterfaceThreadsTest, QuitAndEndOfInputStopTheSearchWithoutWritingItsMove) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "end of input");
        InterfaceRun run;
        ASSERT_EQ(run.next(), featureLine);
        run.send("new");
        run.send("e2e4");
        // The search has no scripted move: it runs until it is stopped.
        ASSERT_TRUE(run.script().waitStarted(1));
        if (quit) {
            run.send("quit now");
        } else {
            run.closeInput();
        }
        ASSERT_TRUE(run.finish());
        // The loop returned only once the engine thread had ended, and its move was not written.
        EXPECT_EQ(run.script().ended(), 1);
        EXPECT_EQ(run.output().all(), std::vector<std::string>{featureLine});
    }
}

TEST(XBoardInterfaceThreadsTest, NewGameDropsTheSearchOfTheGameItReplaces) {
    InterfaceRun run;
    // The first search (Black's answer in the old game) runs until it is stopped; the second plays
    // White in the new game.
    run.script().setMove(2, "d2d4");
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    run.send("e2e4");
    ASSERT_TRUE(run.script().waitStarted(1));
    run.send("new");
    run.send("go");
    EXPECT_EQ(run.next(), "move d2d4");
    run.send("quit");
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.script().ended(), 2);
    EXPECT_EQ(run.output().all(), (std::vector<std::string>{featureLine, "move d2d4"}));
}

TEST(XBoardInterfaceThreadsTest, MoveReadDuringASearchStopsThatSearchAndDropsItsMove) {
    InterfaceRun run;
    // The searches wait for their scripted moves, or else for a stop. The first one (Black's answer
    // to e2e4) gets none; e7e5 arrives while it runs, and the second search plays White.
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    run.send("st 600");
    run.send("e2e4");
    ASSERT_TRUE(run.script().waitStarted(1));
    run.send("e7e5");
    ASSERT_TRUE(run.script().waitStarted(2));
    // The first search ends and its answer is dropped well within its ten minutes and the scripted
    // engine's own guard of a minute; the second one still waits for its move.
    const std::string dropped = "Engine result dropped: the game changed during the search.";
    ASSERT_TRUE(waitUntil([&] { return run.log().count(dropped) == 1; }, 30s));
    EXPECT_EQ(run.script().ended(), 1);
    run.script().setMove(2, "g1f3");
    EXPECT_EQ(run.next(), "move g1f3");
    run.send("quit");
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.output().all(), (std::vector<std::string>{featureLine, "move g1f3"}));
}

TEST(XBoardInterfaceThreadsTest, EngineThatCannotBeCreatedCostsTheLineOnly) {
    InterfaceRun run([](auto& settings) { settings.ENGINE = "no.such.Engine"; });
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    run.send("e2e4");
    run.send("go");
    run.send("quit");
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.output().all(), std::vector<std::string>{featureLine});
    EXPECT_GE(run.log().count("Unexpected Error: "), 1);
}

TEST(XBoardInterfaceThreadsTest, BuiltInEngineAnswersThroughTheLoopAndStopsOnNewAndQuit) {
    using pelworth::zandrell::clients::xboard::xbif::XBoardMove;
    using pelworth::zandrell::game::game::Game;
    EngineSettings engine;
    engine.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    engine.FIXED_DEPTH = 2;
    engine.writeSettingsToXml(EngineSettings::settingsPath("interface-builtin-engine.xml"));
    InterfaceRun run([](auto& settings) {
        settings.ENGINE = pelworth::zandrell::game::player::EngineRegistry::ZANDRELL_ENGINE;
        settings.ENGINE_SETTINGS = "interface-builtin-engine.xml";
    });
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    // Our side plays the first legal move each time; the engine's replies are entered into a record
    // of our own, which fails on any illegal one.
    Game game(pelworth::zandrell::game::board::Board(), Game::COLOR_WHITE);
    for (int ply = 0; ply < 6 && game.getCurrentGameState().gameOpen(); ++ply) {
        const auto mine = game.getCurrentLegalMoves().front();
        const std::string text = mine.getFrom() + mine.getTo();
        game.enterNextMove(mine.getSanDescription().value());
        run.send(text);
        const auto reply = run.next(60s);
        ASSERT_TRUE(reply.has_value());
        ASSERT_EQ(reply->rfind("move ", 0), 0u) << *reply;
        const std::string move = reply->substr(5);
        if (move == "O-O" || move == "O-O-O") {
            game.enterNextMove(move);
        } else {
            game.enterNextMove(XBoardMove::xBoard2Zand(move));
        }
    }
    // A long search of a replaced game, then a long search stopped by quit: neither move is written.
    ASSERT_TRUE(game.getCurrentGameState().gameOpen());
    const auto next = game.getCurrentLegalMoves().front();
    run.send("st 600");
    run.send(next.getFrom() + next.getTo());
    run.send("new");
    run.send("st 600");
    run.send("go");
    run.send("quit");
    ASSERT_TRUE(run.finish(120s));
    EXPECT_EQ(run.output().unread(), std::vector<std::string>{});
}

TEST(XBoardInterfaceThreadsTest, BuiltInEngineStopsTheSearchThatAMoveReadMadeStale) {
    EngineSettings engine;
    engine.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    engine.FIXED_DEPTH = 2;
    engine.writeSettingsToXml(EngineSettings::settingsPath("interface-builtin-stale.xml"));
    InterfaceRun run([](auto& settings) {
        settings.ENGINE = pelworth::zandrell::game::player::EngineRegistry::ZANDRELL_ENGINE;
        settings.ENGINE_SETTINGS = "interface-builtin-stale.xml";
    });
    ASSERT_EQ(run.next(), featureLine);
    run.send("new");
    // Ten minutes for Black's answer to e2e4, which e7e5 makes stale at once; White then searches
    // two plies.
    run.send("st 600");
    run.send("e2e4");
    run.send("sd 2");
    run.send("e7e5");
    const auto reply = run.next(120s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->rfind("move ", 0), 0u) << *reply;
    // The stale search ended long before its ten minutes, and its move was not written.
    ASSERT_TRUE(waitUntil(
        [&] { return run.log().count("Engine result dropped: the game changed during the search.") == 1; },
        120s));
    run.send("quit");
    ASSERT_TRUE(run.finish(120s));
    EXPECT_EQ(run.output().unread(), std::vector<std::string>{});
}

TEST(XBoardInterfaceThreadsTest, BuiltInEngineSearchesOneDepthForDepthOrTimeBelowItsLimits) {
    // The start players search for 300 seconds in 40 moves; each line below replaces that with the
    // engine's shortest search, one depth.
    EngineSettings engine;
    engine.GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES;
    engine.writeSettingsToXml(EngineSettings::settingsPath("interface-builtin-timed.xml"));
    for (const char* line : {"sd 0", "sd -1", "st 0", "st -1"}) {
        SCOPED_TRACE(line);
        InterfaceRun run([](auto& settings) {
            settings.ENGINE = pelworth::zandrell::game::player::EngineRegistry::ZANDRELL_ENGINE;
            settings.ENGINE_SETTINGS = "interface-builtin-timed.xml";
        });
        ASSERT_EQ(run.next(), featureLine);
        run.send("new");
        run.send(line);
        run.send("e2e4");
        const auto reply = run.next(120s);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->rfind("move ", 0), 0u) << *reply;
        run.send("quit");
        ASSERT_TRUE(run.finish(120s));
        int searches = 0;
        for (const auto& record : run.log().records()) {
            if (record.message.rfind("EngineStats: ", 0) == 0) {
                ++searches;
                EXPECT_EQ(record.message.rfind("EngineStats: Search depth: 1\n", 0), 0u) << record.message;
            }
        }
        EXPECT_EQ(searches, 1);
    }
}
