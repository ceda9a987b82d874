// The built program, started as a child process with a home folder of its own, against what a
// hostile user or a full disk puts in its way: a file-size limit, a named pipe or a device node
// where its settings or its log belong, the temporary files of a killed run. It must neither die
// nor wait for ever, must replace nothing that is not a regular file, and tells each failure in
// one line naming the file and the reason.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"
#include "zandrell/Version.h"
#include "zandrell/ZandrellProcess.h"

using namespace pelworth::tests;
namespace fs = std::filesystem;

namespace {

// Names that carry the program's version, built from it as the program builds them.
const std::string XBOARD_SETTINGS = "xboard-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";
const std::string DESKTOP_SETTINGS = "desktop-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";

constexpr const char* FEATURES = "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1";

// The temporary files of saves in the folder.
std::set<std::string> temporaryFilesIn(const fs::path& folder) {
    std::set<std::string> found;
    for (const std::string& name : namesIn(folder)) {
        if (name.find(".tmp-") != std::string::npos) {
            found.insert(name);
        }
    }
    return found;
}

} // namespace

// Under a file-size limit smaller than the settings file, the first run's write of the defaults
// fails with "File too large" instead of the signal ending the process (status 153): each
// front-end says so in one line naming the file, ends with status 1 and leaves no temporary file.
TEST(ZandrellFilesTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    struct Case {
        std::string frontEnd;
        std::vector<std::string> arguments;
        std::string settingsFile;
    };
    for (const Case& c :
         std::vector<Case>{{"xboard", {"xboard"}, XBOARD_SETTINGS}, {"desktop", {}, DESKTOP_SETTINGS}}) {
        SCOPED_TRACE(c.frontEnd);
        const fs::path home = newHome();
        std::vector<std::string> arguments = {"/usr/bin/prlimit", "--fsize=1024", "--",
                                              zandrellBinary().string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess program(arguments.front(), arguments,
                             {{"HOME", home.string()}, {"QT_QPA_PLATFORM", "offscreen"}});
        program.writeLine("quit");
        EXPECT_EQ(program.waitForExit(), 1);
        const fs::path settings = home / ".zandrell" / c.settingsFile;
        EXPECT_NE(program.errorText().find("cannot write settings file " + settings.string() +
                                           ": write failed: File too large\n"),
                  std::string::npos)
            << program.errorText();
        EXPECT_EQ(temporaryFilesIn(home / ".zandrell"), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(settings));
    }
}

// A named pipe or a device node where a settings file or the log belongs is not waited for: the
// program answers at once. The settings file is refused as unreadable and the defaults go on;
// the log's target ends the start-up in one line. The pipe stays a pipe and the device a device.
TEST(ZandrellFilesTest, ANamedPipeOrADeviceIsNeitherWaitedForNorReplaced) {
    struct Case {
        std::string name;
        std::function<bool(const fs::path&)> make;
        std::string kind;
        std::string reason;
    };
    bool skipped = false;
    for (const Case& c : std::vector<Case>{
             {"named pipe", makeNamedPipe, "named pipe", "Not a regular file: a named pipe"},
             {"device node", makeDeviceNode, "character device 1,3",
              "Not a regular file: a character device"},
         }) {
        SCOPED_TRACE(c.name);
        // As the settings file: told, kept, and the program plays on the defaults.
        {
            const fs::path home = newHome();
            const fs::path settings = home / ".zandrell" / XBOARD_SETTINGS;
            fs::create_directories(settings.parent_path());
            if (!c.make(settings)) {
                skipped = true;
                continue;
            }
            auto program = startZandrell(home);
            EXPECT_EQ(program->readLine(), FEATURES);
            program->writeLine("quit");
            EXPECT_EQ(program->waitForExit(), 0);
            EXPECT_NE(program->errorText().find(settings.string() + " (" + c.reason + ")"), std::string::npos)
                << program->errorText();
            std::set<std::string> kept;
            for (const std::string& name : namesIn(settings.parent_path())) {
                if (name.starts_with(XBOARD_SETTINGS) && kindAt(settings.parent_path() / name) == c.kind) {
                    kept.insert(name);
                }
            }
            EXPECT_EQ(kept.size(), 1u) << "the " << c.name << " is gone";
        }
        // As the log file: the start-up ends at once, naming it.
        {
            const fs::path home = newHome();
            auto first = startZandrell(home); // writes the settings
            first->writeLine("quit");
            ASSERT_EQ(first->waitForExit(), 0);
            const fs::path settings = home / ".zandrell" / XBOARD_SETTINGS;
            const fs::path log = home / "pipe.log";
            ASSERT_TRUE(c.make(log));
            std::string text = readText(settings);
            const std::string defaultLog = "VALUE=\"" + (home / ".zandrell" / "xboard.log").string() + "\"";
            ASSERT_NE(text.find(defaultLog), std::string::npos);
            text.replace(text.find(defaultLog), defaultLog.size(), "VALUE=\"" + log.string() + "\"");
            writeText(settings, text);

            auto program = startZandrell(home);
            program->writeLine("quit");
            EXPECT_EQ(program->readLine(), std::nullopt); // no protocol at all
            EXPECT_EQ(program->waitForExit(), 1);
            EXPECT_EQ(program->errorText(), "cannot open log file " + log.string() + ": " + c.reason + "\n");
            EXPECT_EQ(kindAt(log), c.kind);
        }
    }
    if (skipped) {
        GTEST_SKIP() << "the device node case needs root";
    }
}

// What the saves of a killed run left in the settings folder goes at the next start; the files of
// a process that still runs stay.
TEST(ZandrellFilesTest, TemporaryFilesOfAKilledRunGoAtTheNextStart) {
    const fs::path home = newHome();
    const fs::path folder = home / ".zandrell";
    const std::string ended = std::to_string(endedProcessId());
    const std::string running = "." + XBOARD_SETTINGS + ".tmp-" + std::to_string(::getpid()) + "-0";
    for (const std::string& name :
         {"." + XBOARD_SETTINGS + ".tmp-" + ended + "-0", "." + DESKTOP_SETTINGS + ".tmp-" + ended + "-2",
          ".xboard-engine-settings.xml.tmp-" + ended + "-0", running}) {
        writeText(folder / name, std::string(4096, 'x'));
    }
    auto program = startZandrell(home);
    EXPECT_EQ(program->readLine(), FEATURES);
    program->writeLine("quit");
    EXPECT_EQ(program->waitForExit(), 0);
    EXPECT_EQ(temporaryFilesIn(folder), std::set<std::string>{running});
    EXPECT_TRUE(fs::exists(folder / XBOARD_SETTINGS));
}
