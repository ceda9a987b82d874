// The built program in xboard mode, started as a child process with a home folder of its own and
// played through pipes, every move of the program checked by an independent referee.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "zandrell/ChessReferee.h"
#include "zandrell/RefereedGame.h"
#include "zandrell/Version.h"
#include "zandrell/ZandrellProcess.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"
#include "zandrell/engines/EngineSettings.h"

using namespace pelworth::tests;
using namespace std::chrono_literals;
using pelworth::zandrell::clients::xboard::controller::XBoardSettings;
using pelworth::zandrell::engines::EngineSettings;

namespace {

// Names that carry the program's version, built from it as the program builds them.
const std::string XBOARD_SETTINGS = "xboard-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";
const std::string START_LINE = "Starting Zandrell " + std::string(pelworth::zandrell::Version::TEXT) + ".";

// The program sends this line unasked, before it reads any command. A test has to read it before
// calling takeReply, which would report it as an unexpected line because it is neither a move nor
// a result.
const std::string featureLine = "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1";

std::filesystem::path settingsFolder(const std::filesystem::path& home) {
    return home / ".zandrell";
}

// Settings files for a home folder: the xboard settings (log file in that home) and an engine
// settings file searching to a small fixed depth.
XBoardSettings writeSettings(const std::filesystem::path& home,
                             const std::function<void(XBoardSettings&)>& adjust = {}, int depth = 2) {
    XBoardSettings settings;
    settings.LOG_FILE = (settingsFolder(home) / "xboard.log").string();
    if (adjust) {
        adjust(settings);
    }
    settings.writeSettingsToXml(settingsFolder(home) / XBOARD_SETTINGS);
    EngineSettings engine;
    engine.GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    engine.FIXED_DEPTH = depth;
    engine.writeSettingsToXml(settingsFolder(home) / "xboard-engine-settings.xml");
    return settings;
}

// The NAME attributes of a settings file, in file order.
std::vector<std::string> settingNames(const std::filesystem::path& file) {
    const std::string text = readText(file);
    const std::regex name("NAME=\"([A-Z_]+)\"");
    std::vector<std::string> names;
    // The iterator keeps a pointer to the regex and positions inside the text, so both must be
    // named locals that outlive the loop. A default-made iterator marks the end, and group 1 is
    // the name without its quotes.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    return names;
}

// Compares whole messages, not parts of them: "Shutdown Zandrell." with anything after it would
// not be counted. Checks for a beginning or a part use rfind or find instead.
int countOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return countOf(lines, line) > 0;
}

// Reads the program's reply to a move or "go": its move, played on the referee's board, and the
// result line that must (or may) follow it. Returns the result line when the game ended.
std::optional<std::string> takeReply(ChildProcess& program, RefereedGame& game) {
    const auto line = program.readLine(120s);
    if (!line) {
        ADD_FAILURE() << (program.timedOut() ? "no reply" : "program ended") << " after "
                      << game.moves().size() << " plies; standard error: " << program.errorText();
        return std::string("none");
    }
    if (RefereedGame::isResultLine(*line)) {
        EXPECT_TRUE(game.resultFits(*line));
        return line;
    }
    if (line->rfind("move ", 0) != 0) {
        ADD_FAILURE() << "unexpected line: " << *line;
        return std::string("none");
    }
    if (!game.play(line->substr(5))) {
        return std::string("illegal");
    }
    if (game.mustEnd()) {
        const auto end = program.readLine(60s);
        EXPECT_TRUE(end.has_value()) << "no result line after the last move";
        if (end) {
            EXPECT_TRUE(game.resultFits(*end));
        }
        return end.value_or("none");
    }
    if (game.mayEnd()) {
        // The program's repetition rule is stricter than the referee's; a result line, if any,
        // follows the move at once.
        if (const auto end = program.readLine(2s)) {
            EXPECT_TRUE(game.resultFits(*end));
            return end;
        }
    }
    return std::nullopt;
}

// Starts the program in the home folder and reads its first line, the feature line; null, with a
// failure that shows what came instead, when that line is not the expected one.
std::unique_ptr<ChildProcess> startGreeted(const std::filesystem::path& home,
                                           std::vector<std::string> arguments = {"xboard"},
                                           const std::string& feature = featureLine) {
    auto program = startZandrell(home, std::move(arguments));
    const auto greeting = program->readLine();
    if (greeting != feature) {
        ADD_FAILURE() << "first line: " << greeting.value_or("(none)")
                      << "; standard error: " << program->errorText();
        return nullptr;
    }
    return program;
}

// Ends the session with "quit": the program writes nothing more, closes its output and ends with
// status 0.
void quit(ChildProcess& program) {
    program.writeLine("quit");
    EXPECT_EQ(program.readLine(), std::nullopt) << "a line after quit";
    EXPECT_FALSE(program.timedOut()) << "the output stayed open after quit";
    EXPECT_EQ(program.waitForExit(), 0);
}

class ZandrellXBoardEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ChessReferee::available()) {
            GTEST_SKIP() << "the referee " << ChessReferee::stockfishPath()
                         << " is not installed (./dev installs it)";
        }
    }

    // A new home folder with the settings written (adjusted), and the program started in it and
    // greeted; null (and a failure) when it did not greet.
    std::unique_ptr<ChildProcess> startWithSettings(const std::function<void(XBoardSettings&)>& adjust = {}) {
        home_ = newHome();
        writeSettings(home_, adjust);
        return startGreeted(home_);
    }
    // The log messages of the program started last.
    std::vector<std::string> log() const { return logMessages(logFile()); }
    std::filesystem::path logFile() const { return settingsFolder(home_) / "xboard.log"; }

    // The home folder of the program started last.
    std::filesystem::path home_;
};

} // namespace

TEST_F(ZandrellXBoardEndToEndTest, FirstRunWritesTheSettingsFilesAndLogsToTheLogFileOnly) {
    home_ = newHome();
    {
        auto program = startGreeted(home_);
        ASSERT_TRUE(program);
        quit(*program);
        EXPECT_EQ(program->errorText(), "");
    }
    EXPECT_EQ(settingNames(settingsFolder(home_) / XBOARD_SETTINGS),
              (std::vector<std::string>{"ENGINE", "ENGINE_SETTINGS", "LOG_TO_CONSOLE", "XBOARD_FEATURES",
                                        "LOG_FILE", "LOG_LEVEL", "LOG_TO_FILE", "PROJECT_NAME",
                                        "RES_LANGUAGE", "RES_SKIN"}));
    const std::string settingsText = readText(settingsFolder(home_) / XBOARD_SETTINGS);
    EXPECT_NE(settingsText.find("NAME=\"LOG_TO_CONSOLE\" VALUE=\"false\""), std::string::npos)
        << settingsText;
    EXPECT_NE(settingsText.find("VALUE=\"" + (settingsFolder(home_) / "xboard.log").string() + "\""),
              std::string::npos);
    EXPECT_EQ(settingNames(settingsFolder(home_) / "xboard-engine-settings.xml"),
              (std::vector<std::string>{"FIXED_DEPTH", "FIXED_TIME_PER_MOVE",
                                        "FIXED_TIME_PER_MOVES_MOVE_COUNT", "FIXED_TIME_PER_MOVES_SECONDS",
                                        "GAME_MODE", "MAX_DEPTH", "MAX_QUIESCENCE_DEPTH", "TIME_HOLE"}));

    const auto log = this->log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), START_LINE);
    EXPECT_EQ(log[1], "Sending to xboard -> " + featureLine);
    EXPECT_TRUE(contains(log, "Getting from XBoard <- quit"));
    EXPECT_EQ(log.back(), "Shutdown Zandrell.");
    EXPECT_EQ(countOf(log, "Shutdown Zandrell."), 1);

    // The next run reads the files instead of writing them again.
    std::string edited = settingsText;
    edited.replace(edited.find("myname=&quot;Zandrell&quot;"), 27, "myname=&quot;Edited&quot;");
    writeText(settingsFolder(home_) / XBOARD_SETTINGS, edited);
    auto again = startGreeted(home_, {"xboard"}, "feature myname=\"Edited\" sigint=0 sigterm=0 done=1");
    ASSERT_TRUE(again);
    quit(*again);
    EXPECT_EQ(readText(settingsFolder(home_) / XBOARD_SETTINGS), edited);
}

TEST_F(ZandrellXBoardEndToEndTest, XBoardAnywhereInTheArgumentsInAnyCaseStartsTheConsoleEngine) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"XBoard"}, {"foo", "xboard"}, {"-x", "XBOARD", "bar"}}) {
        SCOPED_TRACE(arguments[0]);
        auto program = startGreeted(newHome(), arguments);
        ASSERT_TRUE(program);
        quit(*program);
    }
}

TEST_F(ZandrellXBoardEndToEndTest, FailedStartUpPrintsOneLineAndEndsWithFailureStatus) {
    // The one line names the file and the system's reason.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        std::function<std::string(const std::filesystem::path&)> error;
    };
    const Case cases[] = {
        {"log file in a folder that does not exist",
         [](const std::filesystem::path& home) {
             writeSettings(
                 home, [&](XBoardSettings& s) { s.LOG_FILE = (home / "no-such-folder" / "x.log").string(); });
         },
         [](const std::filesystem::path& home) {
             return "cannot open log file " + (home / "no-such-folder" / "x.log").string() +
                    ": No such file or directory\n";
         }},
        {"settings folder that is a file",
         [](const std::filesystem::path& home) { writeText(settingsFolder(home), "not a folder"); },
         [](const std::filesystem::path& home) {
             return "cannot write settings file " + (settingsFolder(home) / XBOARD_SETTINGS).string() +
                    ": cannot make the folder " + settingsFolder(home).string() + ": Not a directory\n";
         }},
        {"engine settings file that can be neither read nor written",
         [](const std::filesystem::path& home) {
             writeSettings(home, [](XBoardSettings& s) { s.ENGINE_SETTINGS = "blocked/engine.xml"; });
             writeText(settingsFolder(home) / "blocked", "not a folder");
         },
         [](const std::filesystem::path& home) {
             return "cannot write settings file " +
                    (settingsFolder(home) / "blocked" / "engine.xml").string() + ": cannot make the folder " +
                    (settingsFolder(home) / "blocked").string() + ": Not a directory\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto home = newHome();
        c.prepare(home);
        auto program = startZandrell(home);
        // The protocol loop never started: not even the feature line.
        EXPECT_EQ(program->readLine(), std::nullopt);
        const auto status = program->waitForExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_NE(*status, 0);
        const std::string error = program->errorText();
        EXPECT_EQ(error, c.error(home));
        const auto logFile = settingsFolder(home) / "xboard.log";
        if (std::filesystem::exists(logFile)) {
            // Logging was set up before the failure: the failure and one shutdown line are logged.
            const auto log = logMessages(logFile);
            EXPECT_EQ(countOf(log, "Unexpected Exception, program halted !"), 1);
            EXPECT_EQ(countOf(log, "Shutdown Zandrell."), 1);
            EXPECT_EQ(log.back(), "Shutdown Zandrell.");
        }
    }
}

TEST_F(ZandrellXBoardEndToEndTest, ConsoleLoggingSwitchedOnInTheFileSendsLogLinesToStandardError) {
    auto program = startWithSettings([](XBoardSettings& s) { s.LOG_TO_CONSOLE = true; });
    ASSERT_TRUE(program);
    quit(*program);
    EXPECT_NE(program->errorText().find("[INFO] " + START_LINE + "\n"), std::string::npos)
        << program->errorText();
    EXPECT_NE(program->errorText().find("[INFO] Getting from XBoard <- quit\n"), std::string::npos);
}

TEST_F(ZandrellXBoardEndToEndTest, BadInputIsLoggedAndTheGameGoesOnUnchanged) {
    auto program = startWithSettings([](XBoardSettings& s) { s.LOG_LEVEL = "FINE"; });
    ASSERT_TRUE(program);
    for (const char* line : {"go", "e2e4", "level 40 5 0", "sd 3", "st 1", "new", "zz99", "e2", "e7e8x", "",
                             "e2e5", "level", "sd x", "st", "force", "result 1-0 {White mates}", "#"}) {
        program->writeLine(line);
    }
    program->writeLine(std::string(100000, 'x'));
    program->writeRaw(std::string("\xff\xfe\x00\x01\x80\n", 6));
    program->writeRaw("e2e4\r\n");

    ChessReferee referee;
    RefereedGame game(referee);
    game.play("e2e4");
    EXPECT_EQ(takeReply(*program, game), std::nullopt);
    // Nothing but the one move was written.
    quit(*program);

    const auto log = this->log();
    const auto text = readText(logFile());
    for (const char* line :
         {"No game started yet, line ignored: go", "No game started yet, line ignored: e2e4",
          "No game started yet, line ignored: level 40 5 0", "Move recieved, entering move: zz99",
          "IllegalMoveException: ", "XBoardMoveParsingException: ", "NumberFormatException: ",
          "Compute next move.", "Creating new game controller!"}) {
        EXPECT_TRUE(contains(log, line)) << line;
    }
    EXPECT_EQ(countOf(log, "Compute next move."), 1);
    EXPECT_NE(
        text.find("XBoardMoveParsingException: Unable to parse XBoard (move) command: e7e8x Unknown piece "
                  "description\n"),
        std::string::npos);
    EXPECT_NE(text.find("GameIllegalMoveException: Illegal move!\n"), std::string::npos);
    EXPECT_NE(text.find("FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"),
              std::string::npos);
}

TEST_F(ZandrellXBoardEndToEndTest, AHugeInputLineCostsTheLogAFewCutLinesOnly) {
    auto program = startWithSettings([](XBoardSettings& s) { s.LOG_LEVEL = "ALL"; });
    ASSERT_TRUE(program);
    program->writeLine("new");
    // Ten million characters: read as a move, it is logged as received, as entered and with the
    // failure that names it.
    program->writeLine(std::string(10'000'000, 'e'));
    quit(*program);

    EXPECT_LT(std::filesystem::file_size(logFile()), 64u * 1024u);
    const auto text = readText(logFile());
    const std::string cut = std::string(1000 - std::string("Getting from XBoard <- ").size(), 'e') +
                            " ... (" + std::to_string(10'000'000 - 977) + " more characters)\n";
    EXPECT_NE(text.find("Getting from XBoard <- " + cut), std::string::npos);
    EXPECT_NE(text.find("XBoardMoveParsingException: Unable to parse XBoard (move) command: eeee"),
              std::string::npos);
    EXPECT_NE(text.find("Getting from XBoard <- quit\n"), std::string::npos);
}

TEST_F(ZandrellXBoardEndToEndTest, EndOfInputEndsTheProgramAsQuitDoes) {
    auto program = startWithSettings();
    ASSERT_TRUE(program);
    program->writeLine("new");
    program->writeLine("e2e4");
    ChessReferee referee;
    RefereedGame game(referee);
    game.play("e2e4");
    EXPECT_EQ(takeReply(*program, game), std::nullopt);
    program->closeInput();
    EXPECT_EQ(program->waitForExit(), 0);
    EXPECT_EQ(log().back(), "Shutdown Zandrell.");
}

TEST_F(ZandrellXBoardEndToEndTest, AnInterfaceThatStopsReadingCostsNoMoreThanItsReplies) {
    auto program = startWithSettings();
    ASSERT_TRUE(program);
    program->closeOutput();
    // The replies go nowhere; the program reads on and ends normally.
    for (const char* move : {"e2e4", "d2d4"}) {
        program->writeLine("new");
        program->writeLine(move);
        const std::string reply = "Sending to xboard -> move ";
        const auto sent = [&] {
            const auto log = this->log();
            return std::count_if(log.begin(), log.end(),
                                 [&](const std::string& m) { return m.rfind(reply, 0) == 0; });
        };
        const auto before = sent();
        for (int wait = 0; wait < 6000 && sent() == before; ++wait) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(sent(), before + 1) << "no reply to " << move;
    }
    quit(*program);
    EXPECT_EQ(program->errorText(), "");
    const auto log = this->log();
    EXPECT_TRUE(contains(log, "Getting from XBoard <- quit"));
    EXPECT_EQ(log.back(), "Shutdown Zandrell.");
}

TEST_F(ZandrellXBoardEndToEndTest, QuitDuringALongSearchStopsItWithoutWritingItsMove) {
    auto program = startWithSettings();
    ASSERT_TRUE(program);
    program->writeLine("new");
    program->writeLine("st 600");
    program->writeLine("e2e4");
    // The ten-minute search is stopped, not waited for.
    quit(*program);
    const auto log = this->log();
    EXPECT_EQ(log.back(), "Shutdown Zandrell.");
    EXPECT_EQ(countOf(log, "Shutdown Zandrell."), 1);
}

TEST_F(ZandrellXBoardEndToEndTest, NewGameDuringASearchDropsTheOldGamesMove) {
    auto program = startWithSettings();
    ASSERT_TRUE(program);
    program->writeLine("new");
    program->writeLine("st 600");
    program->writeLine("e2e4");
    // The old game's Black move must not arrive: the first reply is White's first move.
    program->writeLine("new");
    program->writeLine("go");
    ChessReferee referee;
    RefereedGame game(referee);
    EXPECT_EQ(takeReply(*program, game), std::nullopt);
    quit(*program);
}

TEST_F(ZandrellXBoardEndToEndTest, PlayingWhiteAfterGoItMatesAnOpponentThatPlaysItsWorstMoves) {
    auto program = startWithSettings();
    ASSERT_TRUE(program);
    ChessReferee referee;
    RefereedGame game(referee);
    program->writeLine("new");
    program->writeLine("sd 3");
    program->writeLine("go");
    std::optional<std::string> result;
    while (!result && game.moves().size() < 200) {
        result = takeReply(*program, game);
        if (result) {
            break;
        }
        const std::string reply = referee.worstMove(game.moves());
        ASSERT_TRUE(game.play(reply));
        program->writeLine(reply);
        if (game.mustEnd()) {
            result = program->readLine();
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(game.resultFits(*result));
        }
    }
    EXPECT_EQ(result, "1-0 {White mates}") << "after " << game.moves().size() << " plies";
    EXPECT_GE(game.moves().size(), 6u);
    quit(*program);
}

TEST_F(ZandrellXBoardEndToEndTest, PlayingBlackItAnswersEveryMoveUntilTheOpponentMates) {
    auto program = startWithSettings();
    ASSERT_TRUE(program);
    ChessReferee referee;
    RefereedGame game(referee);
    program->writeLine("new");
    std::optional<std::string> result;
    while (game.moves().size() < 300) {
        const std::string move = referee.bestMove(game.moves(), 8);
        ASSERT_TRUE(game.play(move));
        program->writeLine(move);
        if (game.mustEnd()) {
            // The opponent's move ended the game: the result line, and no move.
            result = program->readLine();
            break;
        }
        result = takeReply(*program, game);
        if (result) {
            break;
        }
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(game.resultFits(*result));
    EXPECT_EQ(*result, "1-0 {White mates}") << "after " << game.moves().size() << " plies";
    quit(*program);
}
