// The built program in desktop mode, run as a child process on the offscreen platform with a home
// folder of its own: a start-up that fails reports one line on standard error and ends with a
// failure status; a start-up that works keeps running (its event loop) until it is ended.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TempHome.h"
#include "zandrell/ChildProcess.h"
#include "zandrell/StartUpCases.h"
#include "zandrell/Version.h"
#include "zandrell/clients/desktop/controller/DesktopApplication.h"

using pelworth::tests::ChildProcess;
using pelworth::tests::TempHome;
using pelworth::zandrell::clients::desktop::controller::DesktopApplication;

namespace {

// Names that carry the program's version, built from it as the program builds them.
const std::string DESKTOP_SETTINGS = "desktop-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";
const std::string START_LINE = "Starting Zandrell " + std::string(pelworth::zandrell::Version::TEXT) + ".";

std::filesystem::path zandrellBinary() {
    return std::filesystem::path(PEL_BINARY_DIR) / "zandrell";
}

std::map<std::string, std::string> environmentFor(const std::filesystem::path& home) {
    return {{"HOME", home.string()}, {"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", home.string()}};
}

// The lines of the text that are not the toolkit's own notes.
std::string withoutToolkitNotes(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (line.rfind("QStandardPaths:", 0) != 0 && line.find("propagateSizeHints") == std::string::npos) {
            out += line;
        }
        start = end;
    }
    return out;
}

} // namespace

TEST(DesktopProgramTest, AFailedStartUpEndsWithStatusOneAfterItsOneLineReport) {
    const std::filesystem::path home = TempHome::makeFolder("failing-home");
    std::ofstream(home / ".zandrell") << "a file where the settings folder belongs";
    ChildProcess program(zandrellBinary(), {}, environmentFor(home));
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(withoutToolkitNotes(program.errorText()),
              "cannot write settings file " + (home / ".zandrell" / DESKTOP_SETTINGS).string() +
                  ": cannot make the folder " + (home / ".zandrell").string() + ": Not a directory\n");
}

TEST(DesktopProgramTest, WithoutADisplayItSaysSoInOneLineAndEndsWithStatusOne) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> display;
    };
    const Case cases[] = {
        {"no display and no platform named",
         {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
        {"a platform that does not exist", {{"QT_QPA_PLATFORM", "no-such-platform"}}},
        {"an X display that cannot be opened",
         {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":4242"}, {"WAYLAND_DISPLAY", ""}}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path home = TempHome::makeFolder("no-display-home");
        std::map<std::string, std::string> environment = c.display;
        environment["HOME"] = home.string();
        environment["XDG_RUNTIME_DIR"] = home.string();
        ChildProcess program(zandrellBinary(), {zandrellBinary().string()}, environment);
        EXPECT_EQ(program.waitForExit(), 1) << c.name;
        EXPECT_EQ(program.errorText(), std::string(DesktopApplication::NO_DISPLAY) + "\n") << c.name;
        // Nothing written: the settings are read after the display is found.
        EXPECT_FALSE(std::filesystem::exists(home / ".zandrell")) << c.name;
    }
}

TEST(DesktopProgramTest, WithoutAHomeFolderItSaysSoInOneLineAndWritesNothing) {
    const std::set<std::string> rootBefore = pelworth::tests::rootFolderNames();
    for (const pelworth::tests::NoHomeCase& c : pelworth::tests::noHomeCases()) {
        std::vector<std::string> arguments = c.launcher;
        arguments.push_back(zandrellBinary().string());
        std::map<std::string, std::string> environment = c.environment;
        environment["QT_QPA_PLATFORM"] = "offscreen";
        ChildProcess program(arguments.front(), arguments, environment);
        EXPECT_EQ(program.waitForExit(), 1) << c.name;
        EXPECT_EQ(program.errorText(), c.error) << c.name;
        for (const auto& folder : c.notCreated) {
            EXPECT_FALSE(std::filesystem::exists(folder)) << c.name << ": " << folder;
        }
    }
    EXPECT_EQ(pelworth::tests::rootFolderNames(), rootBefore);
    if (!pelworth::tests::canRunAsOtherUser()) {
        GTEST_SKIP() << "HOME unset and empty are left out: they need root and setpriv";
    }
}

TEST(DesktopProgramTest, AWorkingStartUpWritesTheSettingsAndRunsItsEventLoop) {
    const std::filesystem::path home = TempHome::makeFolder("working-home");
    ChildProcess program(zandrellBinary(), {}, environmentFor(home));
    // The program writes its settings and its start lines, builds the default game (which writes
    // the engine settings), then waits for the user.
    const std::filesystem::path engineSettings = home / ".zandrell" / "engine-settings.xml";
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((program.errorText().find("Appending Uncaught Exception handling ...") == std::string::npos ||
            !std::filesystem::exists(engineSettings)) &&
           std::chrono::steady_clock::now() < guard && !program.waitForExit(std::chrono::milliseconds(20))) {
    }
    EXPECT_NE(program.errorText().find("[INFO] " + START_LINE + "\n"), std::string::npos)
        << program.errorText();
    EXPECT_TRUE(std::filesystem::exists(home / ".zandrell" / DESKTOP_SETTINGS));
    EXPECT_TRUE(std::filesystem::exists(engineSettings));
    // Still running: nothing ended it.
    EXPECT_FALSE(program.waitForExit(std::chrono::milliseconds(200)).has_value());
}
