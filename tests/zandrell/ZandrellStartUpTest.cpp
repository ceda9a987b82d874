// The built program in xboard mode, started as a child process, in the start-up cases that must
// lose nothing and explain themselves: an unreadable settings file, no home folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "zandrell/StartUpCases.h"
#include "zandrell/ZandrellProcess.h"

using namespace pelworth::tests;

TEST(ZandrellStartUpTest, AnUnreadableSettingsFileIsToldAtOnceLoggedAndKept) {
    const auto home = newHome();
    const auto settings = home / ".zandrell" / "xboard-0.4.xml";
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
    EXPECT_EQ(log.at(1), "Starting Zandrell 0.4.");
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
