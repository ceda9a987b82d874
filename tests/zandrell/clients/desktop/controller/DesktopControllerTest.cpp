// The desktop controller on the GUI thread: start-up and its failures, the settings files of the
// first run, entering moves (refused, answered by an engine, ending the game), the game-end
// announcements, take-back, save and load, and the error dialog. The window is a recording one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/PelException.h"
#include "lib/logging/Level.h"
#include "lib/widgets/ModalDriver.h"
#include "support/TestFiles.h"
#include "zandrell/Version.h"
#include "zandrell/clients/desktop/controller/DesktopTestSupport.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/player/PlayerHuman.h"
#include "zandrell/game/player/PlayerTools.h"

using namespace pelworth::zandrell::clients::desktop::testsupport;
using pelworth::lib::logging::Level;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::zandrell::clients::desktop::controller::DesktopController;
using pelworth::zandrell::clients::desktop::controller::DesktopSettings;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::player::PlayerTools;

namespace {

using Names = std::vector<std::string>;

// Names that carry the program's version, built from it as the program builds them.
const std::string DESKTOP_SETTINGS = "desktop-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";
// Serves as the anchor in the log file: one test looks for later entries from its position on,
// another checks that a warning stands before it.
const std::string START_LINE = "Starting Zandrell " + std::string(pelworth::zandrell::Version::TEXT) + ".";

// The lines of a message.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the very end adds no empty line, but an empty line in the middle counts:
    // "a\n\nb\n" gives three entries. The checks for exactly three lines in the save and load
    // tests rest on this.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The text of the failure with which the PGN reader refuses the file.
std::string readerText(const std::filesystem::path& file) {
    // Runs the reader directly on the same file, so the load test compares the controller's reason
    // with the reader's own words instead of a copy that has to be kept in step.
    try {
        pelworth::zandrell::game::pgn::PGN::importFirstPGN(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    // Reached only when the reader accepts the file; the marker then shows up in the failed
    // comparison instead of an empty string.
    return "(read)";
}

// The NAME attributes of a settings file, in order.
std::vector<std::string> keysOf(const std::filesystem::path& file) {
    const std::string text = readAll(file);
    // Matches only capitals and underscores. A key with a digit or a small letter would be left
    // out of the list, and the comparison with getKeys() would then fail.
    const std::regex name("NAME=\"([A-Z_]+)\"");
    std::vector<std::string> keys;
    // The iterator refers to both the text and the regex without copying them, so both are named
    // locals that outlive the loop. A default-constructed iterator marks the end.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        // Group 1 is the name between the quotes, without NAME= around it.
        keys.push_back((*it)[1]);
    }
    return keys;
}

// Captures standard error while it lives.
class CapturedError {
public:
    // Installing the new buffer returns the previous one, which is kept in old_ for the
    // destructor.
    CapturedError() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    // The destructor body runs before the members are destroyed, so std::cerr has its old buffer
    // back before text_ goes away. Without this, later output would be written to a dead buffer.
    ~CapturedError() { std::cerr.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    // Must stay declared before old_: members are built in this order, and the initializer of old_
    // already uses this stream's buffer.
    std::stringstream text_;
    std::streambuf* old_;
};

// The one line standard error holds, checked to be the warning that the settings file could not be
// read and was kept as .bak; "" when it is not.
std::string replacementWarning(const CapturedError& error, const std::filesystem::path& file) {
    // The checks here are EXPECTs, so a wrong wording is recorded and the function still goes on.
    // Callers assert that the result is not empty before they search the log for it.
    const std::string text = error.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // Guards the substr below: with an empty text, size() - 1 would wrap around. It also makes
    // sure that the character cut off is a newline.
    if (text.empty() || text.back() != '\n') {
        return "";
    }
    const std::string warning = text.substr(0, text.size() - 1);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this wording. The reason inside the parentheses is left open.
    EXPECT_EQ(warning.rfind("Settings file " + file.string() + " could not be read (", 0), 0u) << warning;
    EXPECT_NE(warning.find("kept it as " + file.string() + ".bak and wrote the defaults."), std::string::npos)
        << warning;
    return warning;
}

// Builds a game between two named humans from any position. The caller owns it until it is moved
// into launchNewGame. The names differ from the default "Human player", so a header shows which
// game it was made from.
std::unique_ptr<GameController> humansGame(const std::string& fen) {
    auto game = std::make_unique<GameController>(PlayerTools::createPlayerHuman("White human"),
                                                 PlayerTools::createPlayerHuman("Black human"), fen);
    return game;
}

// The usual initial position, White to move with all castling rights.
const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

} // namespace

// Pins the key names with their order, the default values and the documentation texts, then sends
// changed values through a file and back.
TEST(DesktopSettingsTest, KeysDefaultsAndTheFileRoundTrip) {
    const DesktopSettings defaults;
    EXPECT_EQ(defaults.getKeys(),
              (std::vector<std::string>{"DEFAULT_ENGINE_NAME", "DEFAULT_ENGINE_SETTINGS",
                                        "DEFAULT_GAME_BLACK_ENGINE", "DEFAULT_GAME_WHITE_ENGINE", "LOG_FILE",
                                        "LOG_LEVEL", "LOG_TO_CONSOLE", "LOG_TO_FILE", "PROJECT_NAME",
                                        "RES_LANGUAGE", "RES_SKIN"}));
    EXPECT_FALSE(defaults.DEFAULT_GAME_WHITE_ENGINE);
    EXPECT_TRUE(defaults.DEFAULT_GAME_BLACK_ENGINE);
    EXPECT_EQ(defaults.DEFAULT_ENGINE_NAME, "pelworth.zandrell.engines.zandrell.ZandrellEngine");
    EXPECT_EQ(defaults.DEFAULT_ENGINE_SETTINGS, "engine-settings.xml");
    // The default path lies under the temporary home, so the log of a test run lands there.
    EXPECT_EQ(defaults.LOG_FILE, (TempHome::path() / ".zandrell" / "desktop.log").string());
    EXPECT_EQ(defaults.DEFAULT_GAME_WHITE_ENGINE_DOC, "Is white default an engine.");
    EXPECT_EQ(defaults.DEFAULT_GAME_BLACK_ENGINE_DOC, "Is black default an engine.");
    EXPECT_EQ(defaults.DEFAULT_ENGINE_NAME_DOC, "Default engine name");
    EXPECT_EQ(defaults.DEFAULT_ENGINE_SETTINGS_DOC, "Engine Settings File");

    const std::filesystem::path file = TempHome::makeFolder("desktop-settings") / "desktop.xml";
    DesktopSettings changed;
    // Each value is set to something other than its default. If reading ignored the file and kept
    // the defaults, all three checks after the round trip would fail.
    changed.DEFAULT_GAME_WHITE_ENGINE = true;
    changed.DEFAULT_GAME_BLACK_ENGINE = false;
    changed.DEFAULT_ENGINE_NAME = "other.Engine";
    changed.writeSettingsToXml(file);
    const DesktopSettings read(file);
    EXPECT_TRUE(read.DEFAULT_GAME_WHITE_ENGINE);
    EXPECT_FALSE(read.DEFAULT_GAME_BLACK_ENGINE);
    EXPECT_EQ(read.DEFAULT_ENGINE_NAME, "other.Engine");
    // The constructor that takes a path throws for a missing file; it does not fall back to the
    // defaults by itself.
    EXPECT_THROW(DesktopSettings(file.parent_path() / "missing.xml"),
                 pelworth::lib::controller::PelSettingsException);
}

TEST(DesktopControllerTest, FirstRunWritesBothSettingsFilesAndStartsHumanAgainstEngine) {
    // Removes the files that earlier tests left behind. Only with the folder gone does init() have
    // to create it and both settings files.
    std::filesystem::remove_all(zandrellFolder());
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    EXPECT_EQ(keysOf(DesktopController::desktopSettingsFile()), DesktopSettings().getKeys());
    EXPECT_EQ(DesktopController::desktopSettingsFile(), zandrellFolder() / DESKTOP_SETTINGS);
    const std::filesystem::path engineFile = zandrellFolder() / "engine-settings.xml";
    ASSERT_TRUE(std::filesystem::exists(engineFile));
    // The keys come from a fresh EngineSettings object, so a new engine setting needs no change
    // here, but it has to reach the file in the same order.
    EXPECT_EQ(keysOf(engineFile), pelworth::zandrell::engines::EngineSettings().getKeys());
    const std::string log = readAll(zandrellFolder() / "desktop.log");
    const std::size_t starting = log.find(START_LINE);
    // Has to be an assertion that stops the test, because the position is used as the starting
    // point of the next search.
    ASSERT_NE(starting, std::string::npos) << log;
    EXPECT_NE(log.find("Appending Uncaught Exception handling ...", starting), std::string::npos) << log;

    // Human player (White, to move) against the built-in engine: the board opens, nothing searches.
    EXPECT_EQ(desktop.window().names(), (Names{"newGameStarted", "openInterface"}));
    EXPECT_TRUE(desktop.window().isVisible());
    EXPECT_EQ(desktop.controller().getGameHeader(), "Human player   -   Zandrell Engine 3");
    // White is -1 and Black is 1: the take-back test reads 1 when one half-move has been played.
    EXPECT_EQ(desktop.game().getCurrentColorToMove(), -1);
    EXPECT_EQ(desktop.controller().getSettings()->DEFAULT_GAME_BLACK_ENGINE, true);
    // An empty list means that no end of the process was requested during start-up.
    EXPECT_TRUE(desktop.statuses.empty());
    EXPECT_EQ(desktop.controller().getDesktop(), &desktop.window());
}

// Each case damages the environment in its own way, starts a desktop and expects init() to return
// false, with one line on standard error and status 1.
TEST(DesktopControllerTest, AFailedStartUpReportsOneLineAndEndsWithAFailureStatus) {
    // The one line names the file and the system's reason.
    struct Case {
        const char* name;
        // Runs just before the desktop of its case is created, not when the table is built, so one
        // case's damage cannot disturb the other.
        std::function<void()> spoil;
        std::string report;
    };
    const Case cases[] = {
        {"settings folder cannot be made",
         [] {
             // A plain file takes the folder's name. Creating a folder there then fails with "Not
             // a directory", the reason the report has to end with.
             std::filesystem::remove_all(zandrellFolder());
             std::ofstream(zandrellFolder()) << "a file where the folder belongs";
         },
         "cannot write settings file " + DesktopController::desktopSettingsFile().string() +
             ": cannot make the folder " + zandrellFolder().string() + ": Not a directory"},
        {"log file cannot be opened",
         [] {
             // The valid file must be written first, since the next line reads it. Only the log
             // path and the console flag are then changed, which leaves the unopenable log as the
             // reason for the failure.
             writeSettings(DesktopSetup{});
             DesktopSettings settings(DesktopController::desktopSettingsFile());
             settings.LOG_FILE = (zandrellFolder() / "no-such-folder" / "desktop.log").string();
             settings.LOG_TO_CONSOLE = false;
             settings.writeSettingsToXml(DesktopController::desktopSettingsFile());
         },
         "cannot open log file " + (zandrellFolder() / "no-such-folder" / "desktop.log").string() +
             ": No such file or directory"},
    };
    for (const Case& c : cases) {
        c.spoil();
        StartedDesktop desktop;
        // Declared after the desktop and so destroyed before it: standard error is back in place
        // when the desktop is torn down.
        CapturedError error;
        EXPECT_FALSE(desktop.init()) << c.name;
        // Compares the whole captured text, so a second line or any stray output fails as well.
        EXPECT_EQ(error.text(), c.report + "\n") << c.name;
        EXPECT_EQ(desktop.statuses, std::vector<int>{1}) << c.name;
        EXPECT_EQ(desktop.controller().getCurrentGameController(), nullptr) << c.name;
        // Also removes the plain file that the first case put in the folder's place. The checks
        // above are EXPECTs, so this clean-up is reached even after one of them fails.
        std::filesystem::remove_all(zandrellFolder());
    }
}

TEST(DesktopControllerTest, AnUnreadableSettingsFileIsToldAtOnceLoggedAndKept) {
    writeSettings(DesktopSetup{});
    const std::filesystem::path file = DesktopController::desktopSettingsFile();
    // The root element is never closed, so this is not well-formed XML. The one setting in it says
    // "yes" for White's engine, which lets the last check tell the defaults from a half-read file.
    const std::string users =
        "<SETTINGS><SETTING NAME=\"DEFAULT_GAME_WHITE_ENGINE\" VALUE=\"yes\" TYPE=\"boolean\"/>";
    // Overwrites the good file. Binary mode keeps the bytes as they are, because the .bak copy is
    // later compared with this exact string.
    std::ofstream(file, std::ios::binary) << users;
    StartedDesktop desktop;
    CapturedError error;
    ASSERT_TRUE(desktop.init());
    // One line on standard error before logging exists, naming both files; the same in the log.
    const std::string warning = replacementWarning(error, file);
    ASSERT_FALSE(warning.empty());
    const std::string log = readAll(zandrellFolder() / "desktop.log");
    const std::size_t logged = log.find(
        "[WARNING]\t[pelworth.zandrell.clients.desktop.controller.DesktopController]\t" + warning + "\n");
    // The log line must carry the same text that went to standard error, under the controller's
    // logger name and closed by a newline.
    EXPECT_NE(logged, std::string::npos) << log;
    // The warning arises before there is a log, yet it has to stand ahead of the start line once
    // the log is written.
    EXPECT_LT(logged, log.find(START_LINE));
    // The user's file is kept; the defaults are in force.
    EXPECT_EQ(readAll(file.string() + ".bak"), users);
    EXPECT_FALSE(desktop.controller().getSettings()->DEFAULT_GAME_WHITE_ENGINE);
}

// The engine settings file of the default engine player is read once logging is set up; an
// unreadable one is told on standard error too, like the desktop's own file.
TEST(DesktopControllerTest, AnUnreadableEngineSettingsFileIsToldOnStandardErrorAndInTheLog) {
    writeSettings(DesktopSetup{});
    const std::filesystem::path file =
        pelworth::zandrell::engines::EngineSettings::settingsPath("engine-settings.xml");
    // Well-formed XML this time; what cannot be read is the value "four" for a setting of type
    // int.
    const std::string users =
        "<SETTINGS><SETTING NAME=\"FIXED_DEPTH\" VALUE=\"four\" TYPE=\"int\"/></SETTINGS>";
    std::ofstream(file, std::ios::binary) << users;
    StartedDesktop desktop;
    CapturedError error;
    ASSERT_TRUE(desktop.init());
    // The desktop's own settings file is valid here, so the single line that is allowed must be
    // about the engine file.
    const std::string warning = replacementWarning(error, file);
    ASSERT_FALSE(warning.empty());
    const std::string log = readAll(zandrellFolder() / "desktop.log");
    // The logger name is that of EngineSettings, which tells this warning apart from the one about
    // the desktop's file.
    EXPECT_NE(log.find("[WARNING]\t[pelworth.zandrell.engines.EngineSettings]\t" + warning + "\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(readAll(file.string() + ".bak"), users);
}

TEST(DesktopControllerTest, EndAppEndsWithStatusZeroAndLeavesTheGame) {
    writeSettings(DesktopSetup{});
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    // Called without an argument, which gives status 0. The desktop records the status instead of
    // leaving the process, so the test can go on and close the window too.
    DesktopController::endApp();
    EXPECT_EQ(desktop.statuses, std::vector<int>{0});
    EXPECT_EQ(desktop.handler->count(Level::INFO, "Shutdown Zandrell.", false), 1);
    // Closing the main window ends the same way.
    desktop.window().close();
    // The list grows from {0} to {0, 0}: closing the window makes a request of its own.
    EXPECT_EQ(desktop.statuses, (std::vector<int>{0, 0}));
}

TEST(DesktopControllerTest, TheEventLoopEndsWithTheStatusOfEndApp) {
    writeSettings(DesktopSetup{});
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    // The process end of the program itself: the event loop returns the status.
    DesktopController::setProcessEnd(nullptr);
    // A zero timer fires only once exec() is running. Calling endApp before that would have no
    // loop to end, and exec() would then keep waiting.
    QTimer::singleShot(0, [] { DesktopController::endApp(3); });
    EXPECT_EQ(QCoreApplication::exec(), 3);
    QTimer::singleShot(0, [&] { desktop.window().close(); });
    // The loop is started a second time; 0 after the earlier 3 shows that the old status does not
    // stick.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(DesktopControllerTest, TwoHumansNeverStartASearch) {
    DesktopSetup setup;
    setup.blackEngine = false;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    EXPECT_EQ(desktop.controller().getGameHeader(), "Human player   -   Human player");
    // Drops the calls made during start-up, so the list below holds only what the two moves
    // caused.
    desktop.window().calls.clear();
    desktop.controller().enterMove(MoveInput("e2", "e4"));
    desktop.controller().enterMove(MoveInput("e7", "e5"));
    // Every accepted move reopens the board for the other human; no closeInterface or
    // engineIsComputing comes in between.
    EXPECT_EQ(desktop.window().names(), (Names{"enteredMoveAcceptedHumanTurn", "openInterface",
                                               "enteredMoveAcceptedHumanTurn", "openInterface"}));
    EXPECT_EQ(plies(desktop.game()), 2u);
    EXPECT_EQ(desktop.game().getCalculatingEngine(), nullptr);
    EXPECT_EQ(desktop.controller().getLastMove().getTo(), "e5");
}

TEST(DesktopControllerTest, AnIllegalMoveIsOnlyRejected) {
    writeSettings(DesktopSetup{});
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    desktop.window().calls.clear();
    const std::string fen = desktop.game().getFEN();
    // Three kinds of refusal: a pawn move of three squares, a move of a black pawn while White is
    // to move, and a move that ends on its own square.
    for (const MoveInput& move : {MoveInput("e2", "e5"), MoveInput("e7", "e5"), MoveInput("a1", "a1")}) {
        desktop.controller().enterMove(move);
    }
    EXPECT_EQ(desktop.window().names(),
              (Names{"enteredMoveRejected", "enteredMoveRejected", "enteredMoveRejected"}));
    // The FEN also covers the side to move, the castling rights and the counters, so a refused
    // move must leave none of them changed.
    EXPECT_EQ(desktop.game().getFEN(), fen);
    EXPECT_EQ(desktop.handler->lines().size(), 0u);
}

TEST(DesktopControllerTest, GameEndsAreLoggedAndAnnouncedAsTheTableSays) {
    struct Case {
        const char* name;
        const char* fen;
        // The list may hold more moves than the game needs, since the loop below stops entering
        // them once the end is announced.
        std::vector<MoveInput> moves;
        const char* log;
        const char* result;
    };
    const Case cases[] = {
        {"White mates",
         "k7/8/1K6/8/8/8/8/6Q1 w - - 0 1",
         {{"g1", "g8"}},
         "Game finished. White mates!",
         "1-0 {White mates}"},
        {"Black mates",
         START,
         {{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}},
         "Game finished. Black mates!",
         "0-1 {Black mates}"},
        {"stalemate",
         "k7/8/8/2Q5/8/8/8/K7 w - - 0 1",
         {{"c5", "b6"}},
         "Game finished. Remis by stale mate!",
         "1/2-1/2 {Draw by Stale Mate}"},
        {"three times the same board",
         START,
         {{"g1", "f3"},
          {"g8", "f6"},
          {"f3", "g1"},
          {"f6", "g8"},
          {"g1", "f3"},
          {"g8", "f6"},
          {"f3", "g1"},
          {"f6", "g8"},
          {"g1", "f3"},
          {"g8", "f6"},
          {"f3", "g1"},
          {"f6", "g8"}},
         "Game finished. Remis by 3 times board repetition!",
         "1/2-1/2 {Draw by position repetition 3}"},
    };
    DesktopSetup setup;
    setup.blackEngine = false;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    for (const Case& c : cases) {
        // All cases share one desktop; launching a game replaces the one before it, including the
        // game that has just ended.
        desktop.controller().launchNewGame(humansGame(c.fen));
        // Cleared after the launch, so the count of announcements starts at 0 for this case and
        // the loop below does not stop at once.
        desktop.window().calls.clear();
        for (const MoveInput& move : c.moves) {
            // For the repetition case: counting the position at the start, the initial board
            // stands for the third time after the eighth entry, and the other four are skipped.
            // The test does not depend on the exact entry at which the game ends.
            if (desktop.window().count("announceGameEnd") == 0) {
                desktop.controller().enterMove(move);
            }
        }
        // The last move entered: the position is shown, then the end is announced.
        const Names names = desktop.window().names();
        // Must stop the test when there are fewer than two calls, because names.end() - 2 would
        // otherwise point before the beginning.
        ASSERT_GE(names.size(), 2u) << c.name;
        EXPECT_EQ(Names(names.end() - 2, names.end()),
                  (Names{"enteredMoveAcceptedHumanTurn", "announceGameEnd"}))
            << c.name;
        EXPECT_EQ(desktop.window().count("announceGameEnd"), 1) << c.name;
        EXPECT_EQ(desktop.window().last("announceGameEnd"), c.result) << c.name;
        // The handler is not cleared between cases. The count of 1 still holds because every case
        // logs a different sentence.
        EXPECT_EQ(desktop.handler->count(Level::INFO, c.log, false), 1) << c.name;
    }
}

TEST(DesktopControllerTest, AnEngineThatCannotStartAfterAHumanMoveIsReportedAndTheBoardOpens) {
    DesktopSetup setup;
    // No engine is registered under this name. Black is the engine side by default, so start-up
    // leaves White to move and the failure comes only with the first move.
    setup.engineName = "no.such.Engine";
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    // The header names the engine player through a new engine: it cannot be had.
    EXPECT_EQ(desktop.controller().getGameHeader(), "");
    EXPECT_EQ(desktop.handler->count(Level::SEVERE, "Unexpected error", true), 1);
    desktop.window().calls.clear();

    desktop.controller().enterMove(MoveInput("e2", "e4"));
    // The board is closed for the engine's turn and must be opened again when the engine fails;
    // otherwise the user could do nothing more after the message.
    EXPECT_EQ(desktop.window().names(), (Names{"closeInterface", "enteredMoveAcceptedEngineTurn",
                                               "engineIsComputing", "openInterface", "showMessage"}));
    const std::string message = desktop.window().last("showMessage").value_or("");
    EXPECT_EQ(message.rfind("The engine could not be started!\nUnable to create engine instance: ", 0), 0u)
        << message;
    EXPECT_EQ(desktop.handler->count(Level::SEVERE, "Unexpected error:", true), 1);
    // The move stands.
    EXPECT_EQ(plies(desktop.game()), 1u);
}

TEST(DesktopControllerTest, AnUnknownDefaultEngineNotToMoveIsToldAtStartUpWithTheMessageOfAMove) {
    {
        // The block ends the first desktop before the settings for the next ones are written.
        DesktopSetup setup;
        setup.engineName = "no.such.Engine";
        writeSettings(setup);
        StartedDesktop desktop;
        ASSERT_TRUE(desktop.init());
        // Told at once; the board stays open for White's move.
        EXPECT_EQ(desktop.window().names(),
                  (Names{"newGameStarted", "openInterface", "openInterface", "showMessage"}));
        const std::string atStart = desktop.window().last("showMessage").value_or("");
        EXPECT_EQ(
            atStart,
            "The engine could not be started!\nUnable to create engine instance: No engine registered as: "
            "no.such.Engine");
        EXPECT_NE(readAll(zandrellFolder() / "desktop.log").find("Unexpected error:"), std::string::npos);
        // The same message as after the first move.
        desktop.window().calls.clear();
        desktop.controller().enterMove(MoveInput("e2", "e4"));
        EXPECT_EQ(desktop.window().last("showMessage").value_or(""), atStart);
    }
    // Two humans, or a known engine, are told nothing.
    for (const bool blackEngine : {false, true}) {
        DesktopSetup fine;
        fine.blackEngine = blackEngine;
        writeSettings(fine);
        StartedDesktop again;
        ASSERT_TRUE(again.init());
        EXPECT_EQ(again.window().names(), (Names{"newGameStarted", "openInterface"})) << blackEngine;
    }
}

TEST(DesktopControllerTest, AnUnknownDefaultEngineToMoveAtStartGivesAMessageNotADeadBoard) {
    DesktopSetup setup;
    // Now the side to move at start-up is the missing engine, so unlike in the test above the
    // board has been closed by the time the failure is reported.
    setup.whiteEngine = true;
    setup.engineName = "no.such.Engine";
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    // The closing and reopening around the failed start come after the normal opening; the message
    // is last.
    EXPECT_EQ(desktop.window().names(),
              (Names{"newGameStarted", "openInterface", "closeInterface", "openInterface", "showMessage"}));
    EXPECT_EQ(desktop.handler->lines().size(), 0u); // logged during init, before the recording handler
    const std::string log = readAll(zandrellFolder() / "desktop.log");
    EXPECT_NE(log.find("Unexpected error:"), std::string::npos);
    // A missing engine is no reason to end the program: no status was recorded, and init()
    // returned true.
    EXPECT_TRUE(desktop.statuses.empty());
}

TEST(DesktopControllerTest, TakeBackTakesOneHalfMoveAndOpensTheBoard) {
    DesktopSetup setup;
    setup.blackEngine = false;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    desktop.controller().enterMove(MoveInput("e2", "e4"));
    desktop.controller().enterMove(MoveInput("e7", "e5"));
    desktop.window().calls.clear();
    desktop.controller().takeBackMove();
    EXPECT_EQ(plies(desktop.game()), 1u);
    // Two half-moves less one leaves White's first move, so Black (1) is to move. In a game
    // against an engine, too, one call stands for one half-move, not a pair.
    EXPECT_EQ(desktop.game().getCurrentColorToMove(), 1);
    desktop.controller().takeBackMove();
    // At the first position the record stays as it is; the window refreshes all the same.
    desktop.controller().takeBackMove();
    EXPECT_EQ(plies(desktop.game()), 0u);
    // Three calls give three identical pairs, although the third had nothing left to take back.
    EXPECT_EQ(desktop.window().names(), (Names{"moveTakenBack", "openInterface", "moveTakenBack",
                                               "openInterface", "moveTakenBack", "openInterface"}));
}

TEST(DesktopControllerTest, SaveWritesThePGNTextOrSaysItFailed) {
    DesktopSetup setup;
    setup.blackEngine = false;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    desktop.controller().enterMove(MoveInput("e2", "e4"));
    desktop.window().calls.clear();
    const std::filesystem::path folder = TempHome::makeFolder("saved");
    // Reading this same path back shows that the name is used as given: no extension is added and
    // the blanks do no harm.
    const std::filesystem::path file = folder / "game without extension";
    desktop.controller().saveGame(file);
    EXPECT_EQ(desktop.window().last("showMessage"), "Game saved.");
    EXPECT_EQ(readAll(file), desktop.controller().getPGN());
    EXPECT_NE(readAll(file).find("1.e4"), std::string::npos);

    const std::string before = desktop.game().getFEN();
    const std::filesystem::path unwritable = folder / "missing folder" / "game.pgn";
    // The parent folder does not exist, and saving does not create it.
    desktop.controller().saveGame(unwritable);
    desktop.controller().saveGame(folder); // a folder is no file
    EXPECT_EQ(desktop.window().names(), (Names{"showMessage", "showMessage", "showMessage"}));
    // "Save failed!", then the file, then the system's reason.
    const std::vector<std::string> missing = linesOf(desktop.window().calls[1].text);
    ASSERT_EQ(missing.size(), 3u) << desktop.window().calls[1].text;
    EXPECT_EQ(missing[0], "Save failed!");
    EXPECT_EQ(missing[1], unwritable.string());
    EXPECT_NE(missing[2].find("No such file or directory"), std::string::npos) << missing[2];
    const std::vector<std::string> onFolder = linesOf(desktop.window().calls[2].text);
    ASSERT_EQ(onFolder.size(), 3u) << desktop.window().calls[2].text;
    EXPECT_EQ(onFolder[0], "Save failed!");
    EXPECT_EQ(onFolder[1], folder.string());
    EXPECT_NE(onFolder[2].find("Is a directory"), std::string::npos) << onFolder[2];
    EXPECT_EQ(desktop.game().getFEN(), before);
    // Both failures are logged as well as shown; the successful save adds nothing to this count.
    EXPECT_EQ(desktop.handler->count(Level::SEVERE, "Save failed!", true), 2);
}

TEST(DesktopControllerTest, LoadMakesTheFirstGameCurrentOrLeavesTheGameOnTheBoard) {
    DesktopSetup setup;
    setup.blackEngine = false;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    desktop.controller().enterMove(MoveInput("d2", "d4"));
    // Kept only to compare addresses. The controller owns the game, so the pointer must not be
    // followed once another game has been loaded.
    GameController* playing = desktop.controller().getCurrentGameController();
    const std::filesystem::path folder = TempHome::makeFolder("load");
    std::ofstream(folder / "empty.pgn") << "";
    // After 1.e4 e5 the queen still stands on d1 and cannot reach f7, so the text looks like PGN
    // but its second move is illegal.
    std::ofstream(folder / "broken.pgn") << "[White \"a\"]\n\n1.e4 e5 2.Qxf7 Kxf7\n";
    // The tag is never closed and no moves follow.
    std::ofstream(folder / "not-a-game.pgn") << "[White \"a\"\n";

    desktop.window().calls.clear();
    for (const char* name : {"missing.pgn", "empty.pgn", "broken.pgn", "not-a-game.pgn"}) {
        const std::filesystem::path file = folder / name;
        desktop.controller().loadGame(file);
        // "Load failed!", then the file, then the reason: the system's for a file that does not
        // open, the reader's text for a game that does not read.
        const std::vector<std::string> lines = linesOf(desktop.window().last("showMessage").value_or(""));
        // Exactly three lines also means that the reason itself must fit on one line. The
        // assertion protects the indexing below.
        ASSERT_EQ(lines.size(), 3u) << name;
        EXPECT_EQ(lines[0], "Load failed!") << name;
        EXPECT_EQ(lines[1], file.string()) << name;
        // For the missing file the reason comes from the system, so it is only required to be
        // there; the other three must match the reader word for word.
        if (std::string(name) != "missing.pgn") {
            EXPECT_EQ(lines[2], readerText(file)) << name;
        } else {
            EXPECT_FALSE(lines[2].empty());
        }
        // The same object, not just an equal position: a failed load must not replace the game at
        // any point.
        EXPECT_EQ(desktop.controller().getCurrentGameController(), playing) << name;
    }
    EXPECT_EQ(desktop.window().count("showMessage"), 4);
    EXPECT_EQ(desktop.window().count("gameLoaded"), 0);
    int severe = 0;
    for (const auto& line : desktop.handler->lines()) {
        // The && binds tighter than the conditional, so a line adds 1 only when both its level and
        // its beginning match.
        severe += line.level == Level::SEVERE && line.message.starts_with("Load failed!") ? 1 : 0;
    }
    EXPECT_EQ(severe, 4);

    // Two games in one file. The header and the three half-moves checked below fit only the first,
    // as the second has a single move. The "*" marks a game without a result, which can therefore
    // be continued.
    std::ofstream(folder / "two.pgn") << "[White \"Anna\"]\n[Black \"Bert\"]\n\n1.e4 e5 2.Nf3 *\n\n"
                                      << "[White \"Carl\"]\n[Black \"Dora\"]\n\n1.d4 *\n";
    desktop.window().calls.clear();
    desktop.controller().loadGame(folder / "two.pgn");
    EXPECT_EQ(desktop.window().names(), (Names{"gameLoaded", "openInterface"}));
    EXPECT_NE(desktop.controller().getCurrentGameController(), playing);
    EXPECT_EQ(desktop.controller().getGameHeader(), "Anna   -   Bert");
    EXPECT_EQ(plies(desktop.game()), 3u);
    EXPECT_EQ(desktop.game().getCalculatingEngine(), nullptr);
    // The loaded game is played on.
    desktop.controller().enterMove(MoveInput("b8", "c6"));
    EXPECT_EQ(plies(desktop.game()), 4u);
}

TEST(DesktopControllerTest, ReadingTheGameForTheWindow) {
    DesktopSetup setup;
    setup.blackEngine = false;
    writeSettings(setup);
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    desktop.controller().launchNewGame(humansGame("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    // A white pawn one step from the last rank is a promotion; the king move on the next line is
    // not.
    EXPECT_TRUE(desktop.controller().isPromotionMove(MoveInput("a7", "a8")));
    EXPECT_FALSE(desktop.controller().isPromotionMove(MoveInput("e1", "e2")));
    EXPECT_EQ(desktop.controller().getCurrentBoard().getBoardArray(),
              desktop.game().getCurrentBoard().getBoardArray());
    // A game set up from a FEN has no moves yet, and asking for the last one throws instead of
    // giving an empty move.
    EXPECT_THROW(desktop.controller().getLastMove(), pelworth::zandrell::game::GameControllerException);
    EXPECT_EQ(desktop.controller().getGameHeader(), "White human   -   Black human");
    EXPECT_NE(desktop.controller().getPGN().find("[White \"White human\"]"), std::string::npos);
    // Default players follow the settings: both humans here, named by the translation.
    EXPECT_EQ(desktop.controller().getDefaultWhitePlayer()->getPlayerName(), "Human player");
    EXPECT_EQ(desktop.controller().getDefaultBlackPlayer()->getPlayerName(), "Human player");
    // The engine player can be had even though both sides are human by default.
    EXPECT_EQ(desktop.controller().getDefaultPlayerEngine()->getPlayerName(), "Zandrell Engine 3");
}

TEST(DesktopControllerTest, TheErrorDialogAsksForABugReportWithTheTrace) {
    writeSettings(DesktopSetup{});
    StartedDesktop desktop;
    ASSERT_TRUE(desktop.init());
    // One exception holds another, so the trace needs two lines: the outer one first, then its
    // cause after "Caused by:".
    const std::exception_ptr error = std::make_exception_ptr(pelworth::lib::exceptions::PelException(
        "outer", std::make_exception_ptr(pelworth::lib::exceptions::IOException("inner"))));
    const std::string text = DesktopController::errorReportText(error);
    EXPECT_EQ(text, std::string("Please enter a bug report at ") + DesktopController::BUG_REPORT_ADDRESS +
                        "  \nwith a short description and the error stack trace.\n\n" +
                        "PelException: outer\nCaused by: IOException: inner\n");

    QString title;
    QString shown;
    QWidget* parent = nullptr;
    bool modal = false;
    // Has to be set up before showError, which does not return while the modal dialog is open. The
    // values are copied out here because the dialog may be gone afterwards.
    pelworth::tests::whenModal([&](QWidget* d) {
        title = d->windowTitle();
        parent = d->parentWidget();
        modal = d->isModal();
        if (auto* area = d->findChild<QPlainTextEdit*>("errorText")) {
            shown = area->toPlainText();
        }
        // Closes the dialog from inside its own loop; without this the test would wait forever for
        // a user.
        static_cast<QDialog*>(d)->accept();
    });
    desktop.controller().showError("not shown", error);
    EXPECT_EQ(title, "Uncaught Exception!");
    // The dialog shows just the report text; the message passed as the first argument does not
    // appear in it.
    EXPECT_EQ(shown.toStdString(), text);
    // Over the last top-level window shown: the main window here.
    EXPECT_EQ(parent, &desktop.window());
    EXPECT_TRUE(modal);
}
