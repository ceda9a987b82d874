// The built program in xboard mode, started as a child process, in the start-up cases that must
// lose nothing and explain themselves: an unreadable settings file, no home folder, no settings
// folder, an empty log file setting, and several programs started at once on one home.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "zandrell/StartUpCases.h"
#include "zandrell/Version.h"
#include "zandrell/ZandrellProcess.h"

using namespace pelworth::tests;

namespace {

// Names that carry the program's version, built from it as the program builds them.
const std::string XBOARD_SETTINGS = "xboard-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";
const std::string START_LINE = "Starting Zandrell " + std::string(pelworth::zandrell::Version::TEXT) + ".";

} // namespace

TEST(ZandrellStartUpTest, AnUnreadableSettingsFileIsToldAtOnceLoggedAndKept) {
    const auto home = newHome();
    const auto settings = home / ".zandrell" / XBOARD_SETTINGS;
    const std::string users = "<SETTINGS><SETTING NAME=\"LOG_LEVEL\" VALUE=\"FINE\" TYPE=\"String\"/>";
    writeText(settings, users);
    auto program = startZandrell(home);
    EXPECT_EQ(program->readLine(), "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1");
    program->writeLine("quit");
    EXPECT_EQ(program->waitForExit(), 0);

    // One line on standard error, naming both files; the same line in the log, once.
    const std::string error = program->errorText();
    ASSERT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    const std::string warning = error.substr(0, error.size() - 1);
    EXPECT_EQ(warning.rfind("Settings file " + settings.string() + " could not be read (", 0), 0u) << warning;
    EXPECT_NE(warning.find("kept it as " + settings.string() + ".bak and wrote the defaults."),
              std::string::npos)
        << warning;
    const auto log = logMessages(home / ".zandrell" / "xboard.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), warning), 1);
    EXPECT_EQ(log.at(0), warning);
    EXPECT_EQ(log.at(1), START_LINE);
    // Nothing lost: the user's file is beside the defaults, byte for byte.
    EXPECT_EQ(readText(settings.string() + ".bak"), users);
}

TEST(ZandrellStartUpTest, WithoutAHomeFolderItSaysSoInOneLineAndWritesNothing) {
    const std::set<std::string> rootBefore = rootFolderNames();
    for (const NoHomeCase& c : noHomeCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.launcher;
        arguments.push_back(zandrellBinary().string());
        arguments.push_back("xboard");
        ChildProcess program(arguments.front(), arguments, c.environment);
        program.writeLine("quit");
        // Not even the feature line: nothing started.
        EXPECT_EQ(program.readLine(), std::nullopt);
        EXPECT_EQ(program.waitForExit(), 1);
        EXPECT_EQ(program.errorText(), c.error);
        for (const auto& folder : c.notCreated) {
            EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
        }
    }
    EXPECT_EQ(rootFolderNames(), rootBefore);
    if (!canRunAsOtherUser()) {
        GTEST_SKIP() << "HOME unset and empty are left out: they need root and setpriv";
    }
}

namespace {

const std::string FEATURES = "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1";

// The names in the settings folder that are backups (".bak" in them).
std::vector<std::string> backupsIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".bak") != std::string::npos) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Starts count programs on the same home at once and ends each with "quit"; every one must come up
// and end well. Returns what each wrote on standard error.
std::vector<std::string> startTogether(const std::filesystem::path& home, int count) {
    std::vector<std::unique_ptr<ChildProcess>> programs;
    for (int i = 0; i < count; ++i) {
        programs.push_back(startZandrell(home));
    }
    std::vector<std::string> errors;
    for (auto& program : programs) {
        program->writeLine("quit");
        EXPECT_EQ(program->readLine(), FEATURES);
        EXPECT_EQ(program->waitForExit(), 0);
        errors.push_back(program->errorText());
    }
    return errors;
}

} // namespace

// Two or three programs started together on a fresh home: none fails, none keeps a backup of
// another's fresh file.
TEST(ZandrellStartUpTest, ProgramsStartedTogetherOnAFreshHomeAllStartAndKeepNoBackup) {
    constexpr int ROUNDS = 40;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto home = newHome();
        for (const std::string& error : startTogether(home, 2 + round % 2)) {
            EXPECT_EQ(error, "");
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(home / ".zandrell" / XBOARD_SETTINGS));
        EXPECT_TRUE(std::filesystem::is_regular_file(home / ".zandrell" / "xboard-engine-settings.xml"));
        EXPECT_EQ(backupsIn(home / ".zandrell"), std::vector<std::string>{});
        if (HasFailure()) {
            break;
        }
    }
}

// Two or three programs started together on an unreadable settings file: it is kept once, byte for
// byte; a program either says so or reads the defaults another one wrote, and none fails.
TEST(ZandrellStartUpTest, ProgramsStartedTogetherOnAnUnreadableFileKeepItOnce) {
    constexpr int ROUNDS = 40;
    const std::string users = "<SETTINGS><SETTING NAME=\"LOG_LEVEL\" VALUE=\"FINE\" TYPE=\"String\"/>";
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto home = newHome();
        const auto settings = home / ".zandrell" / XBOARD_SETTINGS;
        writeText(settings, users);
        int told = 0;
        for (const std::string& error : startTogether(home, 2 + round % 2)) {
            if (!error.empty()) {
                ++told;
                EXPECT_EQ(error.rfind("Settings file " + settings.string() + " could not be read (", 0), 0u)
                    << error;
                EXPECT_NE(error.find("kept it as " + settings.string() + ".bak and wrote the defaults.\n"),
                          std::string::npos)
                    << error;
                EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
            }
        }
        EXPECT_GE(told, 1);
        EXPECT_EQ(backupsIn(home / ".zandrell"), std::vector<std::string>{XBOARD_SETTINGS + ".bak"});
        EXPECT_EQ(readText(settings.string() + ".bak"), users);
        if (HasFailure()) {
            break;
        }
    }
}

// The engine settings file is read once logging is set up; an unreadable one is told on standard
// error as well as in the log, like the front-end's own file.
TEST(ZandrellStartUpTest, AnUnreadableEngineSettingsFileIsToldOnStandardErrorAndInTheLog) {
    const auto home = newHome();
    const auto engineSettings = home / ".zandrell" / "xboard-engine-settings.xml";
    const std::string users =
        "<SETTINGS><SETTING NAME=\"FIXED_DEPTH\" VALUE=\"four\" TYPE=\"int\"/></SETTINGS>";
    writeText(engineSettings, users);
    auto program = startZandrell(home);
    EXPECT_EQ(program->readLine(), FEATURES);
    program->writeLine("quit");
    EXPECT_EQ(program->waitForExit(), 0);
    const std::string error = program->errorText();
    ASSERT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    const std::string warning = error.substr(0, error.size() - 1);
    EXPECT_EQ(warning.rfind("Settings file " + engineSettings.string() + " could not be read (", 0), 0u)
        << warning;
    EXPECT_NE(warning.find("kept it as " + engineSettings.string() + ".bak and wrote the defaults."),
              std::string::npos)
        << warning;
    const auto log = logMessages(home / ".zandrell" / "xboard.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), warning), 1);
    EXPECT_EQ(readText(engineSettings.string() + ".bak"), users);
}

namespace {

// A home folder in which .zandrell cannot be made, and how the program is started on it.
struct NoFolderCase {
    std::string name;
    std::filesystem::path home;
    std::vector<std::string> launcher; // before the program and its argument
    std::string reason;
    bool removeAfter = false; // made outside the test's temporary home
};

// A folder of its own below the system's temporary folder that every user may enter.
std::filesystem::path openFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    std::filesystem::permissions(
        pattern, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                     std::filesystem::perms::others_exec);
    return pattern;
}

// Runs the launcher's command and says whether it ended well.
bool runs(const std::vector<std::string>& command) {
    ChildProcess probe(command.front(), command, {});
    probe.closeInput();
    return probe.waitForExit() == 0;
}

} // namespace

// A .zandrell folder that cannot be made: the one line names the folder and the system's reason,
// not the settings file's absence (a file in the folder's place: ZandrellXBoardEndToEndTest).
TEST(ZandrellStartUpTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    std::vector<NoFolderCase> cases;
    std::vector<std::string> skipped;
    {
        // A read-only file system over the home folder, in a mount namespace of the program's own.
        const auto home = newHome();
        const std::string mount = "mount -t tmpfs -o ro none \"$1\"";
        if (std::filesystem::exists("/usr/bin/unshare") &&
            runs({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", mount, "sh", home.string()})) {
            cases.push_back({"a read-only file system",
                             home,
                             {"/usr/bin/unshare", "-rm", "/bin/sh", "-c", mount + " && exec \"$2\" \"$3\"",
                              "sh", home.string()},
                             "Read-only file system"});
        } else {
            skipped.push_back("read-only file system (no unshare with mounts)");
        }
    }
    if (canRunAsOtherUser()) {
        cases.push_back({"a home folder the user may not write", openFolder("not-writable"),
                         asUser(UNKNOWN_USER, false), "Permission denied", true});
    } else if (::geteuid() != 0) {
        const auto home = newHome();
        std::filesystem::permissions(home,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        cases.push_back({"a home folder the user may not write", home, {}, "Permission denied"});
    } else {
        skipped.push_back("home folder the user may not write (root, without setpriv)");
    }
    for (const NoFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.launcher;
        arguments.push_back(zandrellBinary().string());
        arguments.push_back("xboard");
        ChildProcess program(arguments.front(), arguments, {{"HOME", c.home.string()}});
        program.writeLine("quit");
        EXPECT_EQ(program.readLine(), std::nullopt);
        EXPECT_EQ(program.waitForExit(), 1);
        const std::string folder = (c.home / ".zandrell").string();
        EXPECT_EQ(program.errorText(), "cannot write settings file " + folder + "/" + XBOARD_SETTINGS +
                                           ": cannot make the folder " + folder + ": " + c.reason + "\n");
        EXPECT_FALSE(std::filesystem::is_directory(folder));
        if (c.removeAfter) {
            std::filesystem::remove_all(c.home);
        }
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "left out: " << skipped.front() << (skipped.size() > 1 ? ", " + skipped.back() : "");
    }
}

// LOG_FILE set to an empty text: the line names the setting and the settings file it is in.
TEST(ZandrellStartUpTest, AnEmptyLogFileSettingIsNamedWithItsSettingsFile) {
    const auto home = newHome();
    const auto settings = home / ".zandrell" / XBOARD_SETTINGS;
    writeText(settings, "<SETTINGS><SETTING NAME=\"LOG_FILE\" VALUE=\"\" TYPE=\"String\"/></SETTINGS>");
    auto program = startZandrell(home);
    program->writeLine("quit");
    EXPECT_EQ(program->readLine(), std::nullopt);
    EXPECT_EQ(program->waitForExit(), 1);
    EXPECT_EQ(program->errorText(),
              "cannot open log file: the setting LOG_FILE in " + settings.string() + " is empty\n");
}

// A settings file the user may not read (nor write): kept as it is under the backup name, and a
// new file with the defaults takes its place.
TEST(ZandrellStartUpTest, AFileTheUserMayNotReadIsKeptAndReplaced) {
    if (::geteuid() == 0 && !canRunAsOtherUser()) {
        GTEST_SKIP() << "root reads every file: needs setpriv to run as another user";
    }
    const bool asOther = ::geteuid() == 0;
    const std::filesystem::path home = asOther ? openFolder("unreadable") : newHome();
    const auto settings = home / ".zandrell" / XBOARD_SETTINGS;
    const std::string users =
        "<SETTINGS><SETTING NAME=\"LOG_LEVEL\" VALUE=\"FINE\" TYPE=\"String\"/></SETTINGS>";
    writeText(settings, users);
    std::filesystem::permissions(settings, std::filesystem::perms::none);
    if (asOther) {
        for (const auto& path : {home, home / ".zandrell", settings}) {
            ASSERT_EQ(::chown(path.c_str(), UNKNOWN_USER, UNKNOWN_USER), 0) << path;
        }
    }
    std::vector<std::string> arguments = asOther ? asUser(UNKNOWN_USER, false) : std::vector<std::string>{};
    arguments.push_back(zandrellBinary().string());
    arguments.push_back("xboard");
    ChildProcess program(arguments.front(), arguments, {{"HOME", home.string()}});
    program.writeLine("quit");
    EXPECT_EQ(program.readLine(), FEATURES);
    EXPECT_EQ(program.waitForExit(), 0);
    const std::string error = program.errorText();
    EXPECT_NE(error.find("(Permission denied)), kept it as " + settings.string() +
                         ".bak and wrote the defaults.\n"),
              std::string::npos)
        << error;
    const auto backup = std::filesystem::path(settings.string() + ".bak");
    EXPECT_EQ(std::filesystem::status(backup).permissions(), std::filesystem::perms::none);
    std::filesystem::permissions(backup, std::filesystem::perms::owner_read);
    EXPECT_EQ(readText(backup), users);
    EXPECT_NE(readText(settings).find("<SETTINGS>"), std::string::npos);
    if (asOther) {
        std::filesystem::remove_all(home);
    }
}
