/*
 * Runs PelController from its settings to what comes out at the other end: log lines in a file or
 * on standard error, start-up failure texts, translated texts and GUI files. Each test fills a
 * settings object, passes it to initController and then looks at the logger "pelworth", at the
 * files or at the answers of the controller. The controller keeps the address of the settings, so
 * they are declared first and outlive it. Loggers, the HOME variable, the working folder and the
 * built-in resources belong to the whole process, so a test that changes them has to put them back
 * or use names of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "lib/controller/PelBuiltInResources.h"
#include "lib/controller/PelController.h"
#include "lib/controller/PelControllerException.h"
#include "lib/controller/PelControllerSettings.h"
#include "lib/controller/PelResourcesException.h"
#include "lib/controller/PelSettingsException.h"
#include "lib/controller/WorkingFolder.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/NullPointerException.h"
#include "lib/exceptions/SAXException.h"
#include "lib/exceptions/TransformerException.h"
#include "lib/logging/ConsoleHandler.h"
#include "lib/logging/FileHandler.h"
#include "lib/logging/Logger.h"
#include "lib/util/PelTools.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib::controller;
using namespace pelworth::lib::logging;
using pelworth::lib::exceptions::BaseException;
using pelworth::lib::exceptions::IOException;
using pelworth::lib::exceptions::NullPointerException;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::tests::WorkingFolder;

namespace {

// Settings that log to a fresh file in the temporary home and not to the console.
struct TestSettings : PelControllerSettings {
    // The base constructor places LOG_FILE in the folder .zandrell below the home folder; the body
    // then moves it to a folder made for the test. Level, language and skin keep their defaults,
    // so a test that depends on one of them sets it before initController.
    TestSettings() : PelControllerSettings("zandrell", "test.log") {
        LOG_FILE = (TempHome::makeFolder("logs") / "test.log").string();
        LOG_TO_CONSOLE = false;
    }
};

// A front-end's settings that declare LOG_TO_CONSOLE again, as the xboard settings do.
struct RedeclaringSettings : TestSettings {
    // This hides the base member and does not override it: the object holds two flags, the one the
    // TestSettings constructor set to false and this one. Code that takes a PelControllerSettings
    // reference can reach only the first, because data members are never virtual.
    bool LOG_TO_CONSOLE = true;
};

// Loggers are found by name in one store for the whole process, so handlers and levels set by one
// test would still be there in the next.
class PelControllerTest : public ::testing::Test {
protected:
    void TearDown() override { Logger::resetAll(); }

    // The logger names used in these tests begin with "pelworth", and the controller hangs its
    // handlers on that common parent, not on the single loggers. The returned vector shares
    // ownership, so the handlers stay alive while a test looks at them.
    static std::vector<std::shared_ptr<Handler>> applicationHandlers() {
        return Logger::getLogger("pelworth").getHandlers();
    }
};

// One line of the log file: time, level, logger and message, parted by tabs. Group 1 is the logger
// name without its brackets, group 2 the message. Day and hour may have one or two digits, as in
// "9:07:03 AM", and only lines of level INFO match.
const std::regex
    fileLine(R"(^[A-Z][a-z]{2} \d{1,2}, \d{4} \d{1,2}:\d{2}:\d{2} [AP]M\t\[INFO\]\t\[([^\]]+)\]\t(.*)$)");

} // namespace

TEST_F(PelControllerTest, LogLinesOfTheProgramReachTheLogFileInItsLayout) {
    TestSettings settings;
    PelController controller;
    controller.initController(settings);
    // The same address, not an equal copy: changes made to the settings later are seen by the
    // controller, which the test of a second set-up below relies on.
    EXPECT_EQ(controller.getControllerSettings(), &settings);
    Logger::getLogger("pelworth.zandrell.clients.xboard.controller.XBoardController")
        .info("Starting Zandrell 0.4.");
    // FINE is below the default level, so this record must be dropped; the last getline, which has
    // to find nothing, shows that it was.
    Logger::getLogger("pelworth.zandrell.game.game.Game").fine("dump not at INFO");

    // The file is read while the controller and its file handler still exist, so a record has to
    // be written out when it is logged. A handler that kept it in a buffer until closing would
    // fail here.
    std::istringstream lines(readAll(settings.LOG_FILE));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, fileLine)) << line;
    EXPECT_EQ(m[1], "pelworth.zandrell.clients.xboard.controller.XBoardController");
    EXPECT_EQ(m[2], "Starting Zandrell 0.4.");
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(PelControllerTest, LogLevelNamesInAnyCaseAndEverythingElseMeansAll) {
    // Upper, lower and mixed case lead to the same level. "Verbose" is no level name and gives
    // ALL, so a mistyped name logs more than wanted and does not silence the log.
    const std::pair<const char*, Level> cases[] = {
        {"INFO", Level::INFO},     {"fine", Level::FINE},     {"Finest", Level::FINEST},
        {"FINER", Level::FINER},   {"config", Level::CONFIG}, {"warning", Level::WARNING},
        {"SEVERE", Level::SEVERE}, {"off", Level::OFF},       {"all", Level::ALL},
        {"Verbose", Level::ALL},   {"", Level::ALL},
    };
    // TearDown runs only after the whole loop, so each round finds the handlers of the round
    // before. The count of 2 therefore also shows that initController removes the old ones; if it
    // only added, the second round would find 4.
    for (const auto& [name, level] : cases) {
        TestSettings settings;
        settings.LOG_LEVEL = name;
        settings.LOG_TO_CONSOLE = true;
        PelController controller;
        controller.initController(settings);
        // getLevel gives an optional. If no level had been set, the comparison would simply be
        // unequal and the test would report the name.
        EXPECT_EQ(Logger::getLogger("pelworth").getLevel(), level) << name;
        const auto handlers = applicationHandlers();
        // Fatal on purpose, since the next lines index the vector. The order is part of the check:
        // file handler first, console handler second.
        ASSERT_EQ(handlers.size(), 2u) << name;
        EXPECT_NE(dynamic_cast<FileHandler*>(handlers[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<ConsoleHandler*>(handlers[1].get()), nullptr);
        for (const auto& handler : handlers) {
            // The level has to stand on the handlers as well as on the logger. A handler left at a
            // level of its own could hold back records that the logger lets through.
            EXPECT_EQ(handler->getLevel(), level) << name;
        }
    }
}

TEST_F(PelControllerTest, SetUpResetsWhatWasThereBeforeAndCanRunAgain) {
    // A handler and a level on a logger below "pelworth". If OFF survived the set-up, what is
    // logged under "pelworth.zandrell" would never reach the log file, whatever LOG_LEVEL says.
    auto stray = std::make_shared<ConsoleHandler>();
    Logger::getLogger("pelworth.zandrell").addHandler(stray);
    Logger::getLogger("pelworth.zandrell").setLevel(Level::OFF);
    TestSettings settings;
    PelController controller;
    controller.initController(settings);
    EXPECT_TRUE(Logger::getLogger("pelworth.zandrell").getHandlers().empty());
    // Without a value the logger has no level of its own, which is different from having the level
    // ALL.
    EXPECT_FALSE(Logger::getLogger("pelworth.zandrell").getLevel().has_value());

    // Copied before the setting is overwritten in the next line; the old path is needed below to
    // look into the first file.
    const auto firstFile = settings.LOG_FILE;
    settings.LOG_FILE = (TempHome::makeFolder("logs") / "second.log").string();
    // Reads the changed LOG_FILE through the settings address kept since initController. One
    // handler afterwards means that the first file handler was replaced; with two, the message
    // would also have landed in the first file.
    controller.autoLogging();
    ASSERT_EQ(applicationHandlers().size(), 1u);
    Logger::getLogger("pelworth.X").info("to the second file");
    EXPECT_EQ(readAll(firstFile), "");
    EXPECT_NE(readAll(settings.LOG_FILE).find("\tto the second file\n"), std::string::npos);
}

TEST_F(PelControllerTest, NoFileAndNoConsoleLogsNowhereWithoutFailure) {
    TestSettings settings;
    settings.LOG_TO_FILE = false;
    PelController controller;
    controller.initController(settings);
    EXPECT_TRUE(applicationHandlers().empty());
    // Capturing starts after the set-up, so the text belongs to the one call of severe. Even the
    // highest level must not fall back to standard error when no handler is there.
    testing::internal::CaptureStderr();
    Logger::getLogger("pelworth.X").severe("nowhere");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // With LOG_TO_FILE off the file must not even be created, not just stay empty.
    EXPECT_FALSE(std::filesystem::exists(settings.LOG_FILE));
}

TEST_F(PelControllerTest, ConsoleLogGoesToStandardError) {
    TestSettings settings;
    settings.LOG_TO_FILE = false;
    settings.LOG_TO_CONSOLE = true;
    PelController controller;
    controller.initController(settings);
    testing::internal::CaptureStderr();
    Logger::getLogger("pelworth.zandrell.clients.xboard.controller.XBoardController")
        .info("Shutdown Zandrell.");
    // The console layout is shorter than that of the file: level and message, without time or
    // logger name. Standard error matters because the xboard interface speaks its protocol on
    // standard output, where a log line would be taken for an answer.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO] Shutdown Zandrell.\n");
}

TEST_F(PelControllerTest, ConsoleSwitchIsReadFromTheControllerSettingsMember) {
    RedeclaringSettings settings; // the base member says no console, the redeclared one says yes
    PelController controller;
    controller.initController(settings);
    const auto handlers = applicationHandlers();
    // Two handlers would mean that the redeclared flag had been read.
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_NE(dynamic_cast<FileHandler*>(handlers[0].get()), nullptr);
}

TEST_F(PelControllerTest, LogFileThatCannotBeOpenedIsAControllerIOException) {
    const auto folder = TempHome::makeFolder("logs");
    // Three ways to fail: the parent folder does not exist, the path is itself a folder, and there
    // is no path at all. They must look the same to the caller.
    for (const std::string& path :
         {(folder / "missing" / "desktop.log").string(), folder.string(), std::string()}) {
        TestSettings settings;
        settings.LOG_FILE = path;
        // With the console asked for as well, the check for no handlers has something to prove: a
        // console handler added before the file was opened would be left behind.
        settings.LOG_TO_CONSOLE = true;
        PelController controller;
        try {
            controller.initController(settings);
            FAIL() << "opened " << path;
        } catch (const PelControllerException& e) {
            EXPECT_EQ(e.toString(), "PelControllerException: IOException") << path;
            // The cause is an exception_ptr, whose type can only be found by throwing it again.
            // The inner catch of everything keeps a wrong type from leaving the test and reports
            // what it was.
            try {
                std::rethrow_exception(e.getCause());
            } catch (const IOException&) {
            } catch (...) {
                ADD_FAILURE() << "cause is no IOException: " << BaseException::oneLine(e.getCause());
            }
        }
        // The settings are kept; no handler was added before the failure; logging still works.
        EXPECT_EQ(controller.getControllerSettings(), &settings);
        EXPECT_TRUE(applicationHandlers().empty());
        // Logging with no handler at all must pass without an exception, because a program whose
        // set-up failed may still log on its way out.
        Logger::getLogger("pelworth.X").severe("still fine");
    }
}

// An empty LOG_FILE has no absolute form: the line names the setting and, when the values came
// from one, the settings file; nothing is opened.
TEST_F(PelControllerTest, AnEmptyLogFileNamesTheSettingAndItsSettingsFile) {
    const std::filesystem::path file = TempHome::makeFolder("settings") / "front-0.4.xml";
    // The three objects separate value from origin: this one only produces the file, fromFile gets
    // the empty value by reading it, and inMemory has it set directly. Only fromFile knows a
    // settings file, so only its failure line can name one.
    TestSettings written;
    written.LOG_FILE = "";
    written.writeSettingsToXml(file);
    TestSettings fromFile;
    fromFile.readSettingsFromXml(file);
    TestSettings inMemory;
    inMemory.LOG_FILE = "";
    // Pointers, so that initController gets the very object that read the file.
    const std::vector<std::pair<TestSettings*, std::string>> cases = {
        {&fromFile, "cannot open log file: the setting LOG_FILE in " + file.string() + " is empty"},
        {&inMemory, "cannot open log file: the setting LOG_FILE is empty"},
    };
    for (const auto& [settings, line] : cases) {
        PelController controller;
        // Holds the exception beyond its catch block. It stays null when nothing is thrown, which
        // the ASSERT below turns into a failure before the text is asked for.
        std::exception_ptr failure;
        try {
            controller.initController(*settings);
        } catch (const PelControllerException& e) {
            // The message names only the class of the cause. The line for the user therefore has
            // to be built from the cause, which startUpFailureText does.
            EXPECT_EQ(*e.getMessage(), "IOException");
            failure = std::current_exception();
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(PelController::startUpFailureText(failure), line);
        EXPECT_TRUE(applicationHandlers().empty());
    }
}

TEST_F(PelControllerTest, StartUpFailureTextNamesTheFileAndTheSystemsReason) {
    // The real failure: a log file in a folder that does not exist.
    const std::filesystem::path missing = TempHome::makeFolder("logs") / "missing" / "x.log";
    TestSettings settings;
    settings.LOG_FILE = missing.string();
    PelController controller;
    std::exception_ptr failure;
    try {
        controller.initController(settings);
    } catch (const PelControllerException&) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    // The path comes from the setting and the end of the line is the system's own text for a
    // missing file or folder.
    EXPECT_EQ(PelController::startUpFailureText(failure),
              "cannot open log file " + missing.string() + ": No such file or directory");

    // Chains as the framework builds them.
    const auto chain = [](auto outer, auto inner) {
        // Throwing inner first makes it the current exception, which the newly built outer takes
        // as its cause. That second throw leaves the inner handler and is caught by the outer one,
        // which returns it. Decltype keeps the exact class of outer, and no path runs off the end,
        // since the inner try always throws.
        try {
            try {
                throw inner;
            } catch (...) {
                throw decltype(outer)(*outer.getMessage(), std::current_exception());
            }
        } catch (...) {
            return std::current_exception();
        }
    };
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::string text;
    };
    // The cause decides the verb: a TransformerException gives "cannot write", an IOException
    // "cannot read". A message of the form "path (reason)" is split at its last bracket, so "/h/a
    // (copy).xml (Permission denied)" gives the path "/h/a (copy).xml" and the reason "Permission
    // denied". Without such a reason the text of the cause stands alone. The paths are only text
    // here; no file is touched.
    const Case cases[] = {
        {"settings file cannot be written",
         chain(PelSettingsException("TransformerException"),
               pelworth::lib::exceptions::TransformerException("/h/.zandrell/x.xml (Not a directory)")),
         "cannot write settings file /h/.zandrell/x.xml: Not a directory"},
        {"settings file cannot be read, brackets in its name",
         chain(PelSettingsException("IOException"), IOException("/h/a (copy).xml (Permission denied)")),
         "cannot read settings file /h/a (copy).xml: Permission denied"},
        {"a reason that is no file's: the failure's own text",
         chain(PelSettingsException("SAXException"),
               pelworth::lib::exceptions::SAXException("/h/x.xml: No document element found")),
         "/h/x.xml: No document element found"},
        {"a message of its own is kept", std::make_exception_ptr(PelResourcesException("File: a Jar: b")),
         "PelResourcesException: File: a Jar: b"},
        {"not one of ours", std::make_exception_ptr(std::runtime_error("boom")), "std::exception: boom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelController::startUpFailureText(c.error), c.text) << c.name;
    }
}

TEST_F(PelControllerTest, TheHomeFolderMustBeAnExistingFolder) {
    // Kept to restore HOME at the end. The checks in between are of the EXPECT kind, which go on
    // after a failure, so the restoring line is still reached; an ASSERT could leave later tests
    // with a wrong home.
    const std::string home = TempHome::path().string();
    const std::filesystem::path aFile = TempHome::makeFolder("home-file") / "file";
    // The unnamed stream is closed at the end of this statement, so the file exists before its
    // case runs.
    std::ofstream(aFile) << "not a folder";
    const std::filesystem::path missing = TempHome::path() / "no-such-home";
    struct Case {
        std::string home;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {home, std::nullopt},
        {missing.string(), "cannot use the home folder " + missing.string() + ": No such file or directory"},
        {aFile.string(), "cannot use the home folder " + aFile.string() + ": Not a directory"},
    };
    for (const Case& c : cases) {
        ::setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(PelController::homeFolderProblem(), c.problem) << c.home;
    }
    // Asking about the home folder must not create it.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // HOME empty or unset: the account's entry, the same lookup the settings' log file uses.
    passwd* entry = ::getpwuid(::getuid());
    // Copied at once: getpwuid returns a pointer to storage that a later call may overwrite, and
    // getUserHomeFolder makes the same lookup. An account without an entry gives a null pointer
    // and is expected to yield an empty path.
    const std::string account = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
    ::setenv("HOME", "", 1);
    EXPECT_EQ(pelworth::lib::util::PelTools::getUserHomeFolder(), account);
    ::unsetenv("HOME");
    EXPECT_EQ(pelworth::lib::util::PelTools::getUserHomeFolder(), account);
    ::setenv("HOME", home.c_str(), 1);
    // The constructor reads HOME when it runs, so this also shows that the restored value is in
    // use again.
    EXPECT_EQ(PelControllerSettings("zandrell", "t.log").LOG_FILE, home + "/.zandrell/t.log");
}

TEST_F(PelControllerTest, TranslationsOfKeysMissingKeysAndNone) {
    // Moves the test into an empty working folder. Otherwise a resources folder in the place where
    // the tests were started would win over the built-in table.
    WorkingFolder cwd;
    TestSettings settings;
    PelController controller;
    controller.initController(settings);
    ASSERT_NE(controller.getResources(), nullptr);
    // initController only creates the resources; the table is loaded by the first lookup that
    // needs it.
    EXPECT_FALSE(controller.getResources()->isTranslationsLoaded());
    // None is answered without loading the table.
    EXPECT_EQ(controller.getStrictTranslation(std::nullopt), std::nullopt);
    EXPECT_FALSE(controller.getResources()->isTranslationsLoaded());

    EXPECT_EQ(controller.getTranslation("Menu.File"), "File");
    EXPECT_EQ(controller.getTranslation("Engine.MoveNow"), "Move now!");
    // A missing key comes back with a mark in front, so that it shows up on the screen and does
    // not fail. Keys are case-sensitive: "menu.file" is as unknown as "No.Such.Key". The strict
    // form returns no value instead of the mark.
    EXPECT_EQ(controller.getTranslation("No.Such.Key"), "##TRANSLATION##No.Such.Key");
    EXPECT_EQ(controller.getTranslation("menu.file"), "##TRANSLATION##menu.file");
    EXPECT_EQ(controller.getTranslation(""), "##TRANSLATION##");
    EXPECT_EQ(controller.getStrictTranslation("No.Such.Key"), std::nullopt);
    EXPECT_EQ(controller.getStrictTranslation("Menu.Help"), "Help");
}

TEST_F(PelControllerTest, LanguageWithoutItsOwnTableUsesTheCommonOne) {
    WorkingFolder cwd;
    TestSettings settings;
    settings.RES_LANGUAGE = "de";
    PelController controller;
    controller.initController(settings);
    // The language stays "de" although the common table answers; the fallback chooses a file and
    // does not change the setting.
    EXPECT_EQ(controller.getResources()->getLanguage(), "de");
    EXPECT_EQ(controller.getTranslation("Menu.File"), "File");
}

TEST_F(PelControllerTest, WorkingFolderTableWinsAndSetLanguageSwitchesTables) {
    WorkingFolder cwd;
    cwd.write("resources/translations/translations.properties", "Menu.File=File\r\n");
    cwd.write("resources/translations/translations_de.properties", "Menu.File=Datei\r\n");
    TestSettings settings;
    PelController controller;
    controller.initController(settings);
    EXPECT_EQ(controller.getTranslation("Menu.File"), "File");
    // The built-in table has this key, but a table found in the working folder replaces it as a
    // whole. Entries of the two are not mixed.
    EXPECT_EQ(controller.getTranslation("Menu.Game"), "##TRANSLATION##Menu.Game");
    controller.setLanguage("de");
    // setLanguage writes into the caller's settings object. The new table is not loaded yet; the
    // next lookup does that and finds "Datei".
    EXPECT_EQ(settings.RES_LANGUAGE, "de");
    EXPECT_FALSE(controller.getResources()->isTranslationsLoaded());
    EXPECT_EQ(controller.getTranslation("Menu.File"), "Datei");
}

TEST_F(PelControllerTest, GuiFilesThroughTheControllersSkin) {
    // Nothing here takes a built-in resource out again, so it is added under a skin name used by
    // no other test of this program part.
    PelBuiltInResources::add("resources/gui/controllerskin/credits.txt", "Zandrell\r\nby us");
    WorkingFolder cwd;
    TestSettings settings;
    settings.RES_SKIN = "controllerskin";
    PelController controller;
    controller.initController(settings);
    // Text loading turns CR LF into a line feed and ends the last line, which had no line end.
    EXPECT_EQ(controller.loadGuiResource("credits.txt"), "Zandrell\nby us\n");
    EXPECT_EQ(controller.getGuiResource("credits.txt"), "builtin:resources/gui/controllerskin/credits.txt");
    try {
        // The locator looks in both places before it gives up, and the message carries both
        // reasons: "File: " for the file system, " Jar: " for the built-in copies.
        controller.getGuiResource("ChessPieces.gif");
        FAIL();
    } catch (const PelResourcesException& e) {
        EXPECT_TRUE(e.getMessage()->starts_with("File: "));
        EXPECT_NE(e.getMessage()->find(" Jar: "), std::string::npos);
    }
}

TEST_F(PelControllerTest, UseBeforeInitialisationIsAFailureNotACrash) {
    // No initController here, so neither settings nor resources are set.
    PelController controller;
    EXPECT_EQ(controller.getResources(), nullptr);
    EXPECT_THROW(controller.getTranslation("Menu.File"), NullPointerException);
    EXPECT_THROW(controller.loadGuiResource("credits.txt"), NullPointerException);
    EXPECT_THROW(controller.autoLogging(), NullPointerException);
    EXPECT_THROW(controller.setLanguage("de"), NullPointerException);
    // The one lookup that works without set-up: an absent key is answered before the resources are
    // needed.
    EXPECT_EQ(controller.getStrictTranslation(std::nullopt), std::nullopt);
}
