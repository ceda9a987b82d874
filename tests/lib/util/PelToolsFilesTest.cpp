// The file tools against what a user or a full disk may put in their way: named pipes, device
// nodes, links that lead nowhere or in a loop, every temporary name taken, a save killed part-way.
// Nothing may wait for ever, nothing that is not a regular file may be replaced, and every
// refusal names the file and the reason.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/TransformerException.h"
#include "lib/logging/FileHandler.h"
#include "lib/util/PelTools.h"
#include "lib/util/PelToolsXML.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib;
using pelworth::tests::kindAt;
using pelworth::tests::makeDeviceNode;
using pelworth::tests::makeNamedPipe;
using pelworth::tests::namesIn;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::tests::writeAll;
using util::PelTools;
namespace fs = std::filesystem;

namespace {

// Something put at a path; false when it cannot be made here (a device node without root).
struct Obstacle {
    std::string name;
    std::function<bool(const fs::path&)> make;
    // The reason in brackets after the path.
    std::string reason;
};

std::vector<Obstacle> notRegularFiles() {
    return {
        {"named pipe", makeNamedPipe, "Not a regular file: a named pipe"},
        {"device node", makeDeviceNode, "Not a regular file: a character device"},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "Is a directory"},
        {"link to a named pipe",
         [](const fs::path& p) {
             fs::create_symlink(p.filename().string() + ".pipe", p);
             return makeNamedPipe(p.string() + ".pipe");
         },
         "Not a regular file: a named pipe"},
    };
}

std::vector<Obstacle> linksToNothing() {
    return {
        {"link loop",
         [](const fs::path& p) {
             fs::create_symlink(p.filename().string() + ".other", p);
             fs::create_symlink(p.filename(), p.string() + ".other");
             return true;
         },
         "Too many levels of symbolic links"},
        {"link to itself",
         [](const fs::path& p) {
             fs::create_symlink(p.filename(), p);
             return true;
         },
         "Too many levels of symbolic links"},
    };
}

// The message of the IOException the call throws; "no exception" when it throws none.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const exceptions::BaseException& e) {
        return e.getMessage().value_or("");
    }
    return "no exception";
}

// What each entry of the folder is.
std::map<std::string, std::string> kindsIn(const fs::path& folder) {
    std::map<std::string, std::string> kinds;
    for (const std::string& name : namesIn(folder)) {
        kinds[name] = kindAt(folder / name);
    }
    return kinds;
}

} // namespace

// Every reader of a user's file: a named pipe or a device is refused at once instead of holding
// the open (or the read) for ever, and stays as it was.
TEST(PelToolsFilesTest, ReadersRefuseWhatIsNoRegularFileWithoutWaiting) {
    struct Reader {
        std::string name;
        std::function<void(const fs::path&)> read;
    };
    const std::vector<Reader> readers = {
        {"readRegularFile", [](const fs::path& p) { PelTools::readRegularFile(p); }},
        {"readTextFile", [](const fs::path& p) { PelTools::readTextFile(p); }},
        {"loadXmlFile", [](const fs::path& p) { util::PelToolsXML::loadXmlFile(p); }},
    };
    std::vector<Obstacle> cases = notRegularFiles();
    for (Obstacle& loop : linksToNothing()) {
        cases.push_back(std::move(loop));
    }
    cases.push_back({"dangling link",
                     [](const fs::path& p) {
                         fs::create_symlink("missing.xml", p);
                         return true;
                     },
                     "No such file or directory"});
    bool skipped = false;
    for (const Reader& reader : readers) {
        for (const Obstacle& c : cases) {
            SCOPED_TRACE(reader.name + " of a " + c.name);
            const fs::path folder = TempHome::makeFolder("read-" + reader.name);
            const fs::path file = folder / "settings.xml";
            if (!c.make(file)) {
                skipped = true;
                continue;
            }
            const auto before = kindsIn(folder);
            EXPECT_EQ(refusal([&] { reader.read(file); }), file.string() + " (" + c.reason + ")");
            EXPECT_EQ(kindsIn(folder), before);
        }
    }
    // A regular file behind a link reads as ever.
    const fs::path folder = TempHome::makeFolder("read-through-link");
    writeAll(folder / "real.txt", "a\r\nb");
    fs::create_symlink("real.txt", folder / "link.txt");
    EXPECT_EQ(PelTools::readTextFile(folder / "link.txt"), "a\nb\n");
    EXPECT_EQ(PelTools::readRegularFile(folder / "link.txt"), "a\r\nb");
    if (skipped) {
        GTEST_SKIP() << "the device node cases need root";
    }
}

// The log's target: a named pipe (read by someone or not) or a device is refused, not waited for
// and not written to; a regular file is appended to.
TEST(PelToolsFilesTest, LogFileMustBeARegularFile) {
    const fs::path folder = TempHome::makeFolder("log-target");
    const fs::path pipe = folder / "pipe.log";
    ASSERT_TRUE(makeNamedPipe(pipe));
    const std::string refused = pipe.string() + " (Not a regular file: a named pipe)";
    EXPECT_EQ(refusal([&] { logging::FileHandler handler(pipe); }), refused); // nobody reads it
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(refusal([&] { logging::FileHandler handler(pipe); }), refused); // somebody does
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0); // and got nothing
    ::close(reader);
    EXPECT_EQ(kindAt(pipe), "named pipe");

    const fs::path device = folder / "device.log";
    if (makeDeviceNode(device)) {
        EXPECT_EQ(refusal([&] { logging::FileHandler handler(device); }),
                  device.string() + " (Not a regular file: a character device)");
        EXPECT_EQ(kindAt(device), "character device 1,3");
    }
    const fs::path file = folder / "x.log";
    writeAll(file, "kept\n");
    { logging::FileHandler handler(file); }
    EXPECT_EQ(readAll(file), "kept\n");
}

// A save over something that is not a regular file refuses, naming it, and replaces nothing:
// the pipe stays a pipe, the device a device, and no temporary file is left.
TEST(PelToolsFilesTest, SavingOverWhatIsNoRegularFileRefusesAndKeepsIt) {
    bool skipped = false;
    for (const Obstacle& c : notRegularFiles()) {
        SCOPED_TRACE(c.name);
        const fs::path folder = TempHome::makeFolder("save-over");
        const fs::path file = folder / "game.pgn";
        if (!c.make(file)) {
            skipped = true;
            continue;
        }
        const auto before = kindsIn(folder);
        EXPECT_EQ(refusal([&] { PelTools::replaceFileContent(file, "1. e4 e5 *\n"); }),
                  file.string() + " (" + c.reason + ")");
        EXPECT_EQ(refusal([&] {
                      util::PelToolsXML::saveXmlFile(file, *util::PelToolsXML::stringToXml("<SETTINGS/>"));
                  }),
                  file.string() + " (" + c.reason + ")");
        EXPECT_EQ(kindsIn(folder), before);
    }
    if (skipped) {
        GTEST_SKIP() << "the device node case needs root";
    }
}

// Links are followed to the file they name, also when it does not exist yet (the link stays and
// its file is created, as an editor does); a loop is refused and nothing is written.
TEST(PelToolsFilesTest, SavingThroughLinksWritesTheFileTheyNameAndRefusesALoop) {
    const fs::path folder = TempHome::makeFolder("save-links");
    // A chain of two links, relative, the last one dangling.
    fs::create_symlink("second.pgn", folder / "first.pgn");
    fs::create_symlink("games/real.pgn", folder / "second.pgn");
    fs::create_directory(folder / "games");
    PelTools::replaceFileContent(folder / "first.pgn", "new game");
    EXPECT_EQ(kindAt(folder / "first.pgn"), "link");
    EXPECT_EQ(kindAt(folder / "second.pgn"), "link");
    EXPECT_EQ(readAll(folder / "games" / "real.pgn"), "new game");
    EXPECT_EQ(namesIn(folder / "games"), std::set<std::string>{"real.pgn"});
    // And again, now that the file exists.
    PelTools::replaceFileContent(folder / "first.pgn", "second save");
    EXPECT_EQ(readAll(folder / "games" / "real.pgn"), "second save");
    EXPECT_EQ(kindAt(folder / "first.pgn"), "link");

    // An absolute dangling link into a folder that does not exist: nothing is made anywhere.
    fs::create_symlink(folder / "nowhere" / "x.pgn", folder / "lost.pgn");
    EXPECT_EQ(refusal([&] { PelTools::replaceFileContent(folder / "lost.pgn", "x"); }),
              (folder / "lost.pgn").string() + " (No such file or directory)");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(kindAt(folder / "lost.pgn"), "link");

    for (const Obstacle& c : linksToNothing()) {
        SCOPED_TRACE(c.name);
        const fs::path loopFolder = TempHome::makeFolder("save-loop");
        const fs::path file = loopFolder / "game.pgn";
        ASSERT_TRUE(c.make(file));
        const auto before = kindsIn(loopFolder);
        EXPECT_EQ(refusal([&] { PelTools::replaceFileContent(file, "x"); }),
                  file.string() + " (" + c.reason + ")");
        EXPECT_EQ(kindsIn(loopFolder), before);
    }
}

// With every temporary name of this process taken the refusal says which name, not that the file
// itself exists; the names and the file stay as they were.
TEST(PelToolsFilesTest, EveryTemporaryNameTakenNamesTheTemporaryFile) {
    const fs::path folder = TempHome::makeFolder("save-names-taken");
    const fs::path file = folder / "f.pgn";
    writeAll(file, "old");
    const std::string prefix = ".f.pgn.tmp-" + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 100; ++n) {
        writeAll(folder / (prefix + std::to_string(n)), "");
    }
    EXPECT_EQ(refusal([&] { PelTools::replaceFileContent(file, "new"); }),
              file.string() + " (cannot create the temporary file " + (folder / (prefix + "99")).string() +
                  ": File exists)");
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(namesIn(folder).size(), 101u);
    // One name free again: the save goes through it.
    fs::remove(folder / (prefix + "42"));
    PelTools::replaceFileContent(file, "new");
    EXPECT_EQ(readAll(file), "new");
    EXPECT_EQ(namesIn(folder).size(), 100u);
}

// The temporary files of saves whose process has ended go at the next save of that file, and all
// of them at a tidy-up of the folder; those of running processes, other names and anything that
// is not a regular file stay.
TEST(PelToolsFilesTest, TemporaryFilesOfEndedProcessesAreRemoved) {
    const fs::path folder = TempHome::makeFolder("save-stale");
    const std::string ended = std::to_string(pelworth::tests::endedProcessId());
    const std::string running = std::to_string(::getppid());
    writeAll(folder / "f.pgn", "old");
    for (const std::string& name : {".f.pgn.tmp-" + ended + "-0", ".f.pgn.tmp-" + ended + "-17"}) {
        writeAll(folder / name, std::string(1000, 'x'));
    }
    const std::set<std::string> kept = {
        ".f.pgn.tmp-" + running + "-0",      // its process still runs
        ".notes.txt.tmp-" + ended + "-0",    // of another file
        "f.pgn.tmp-" + ended + "-0",         // not of this naming
        ".f.pgn.tmp-" + ended + "-x",        // nor this
        ".f.pgn.tmp-0-0",                    // no process number
        ".f.pgn.tmp-" + ended + "-3.folder", // not a temporary name
    };
    for (const std::string& name : kept) {
        writeAll(folder / name, "keep");
    }
    fs::create_directory(folder / (".f.pgn.tmp-" + ended + "-5"));        // not a file
    fs::create_symlink("f.pgn", folder / (".f.pgn.tmp-" + ended + "-6")); // nor this

    PelTools::replaceFileContent(folder / "f.pgn", "new");
    std::set<std::string> expected = kept;
    expected.insert({"f.pgn", ".f.pgn.tmp-" + ended + "-5", ".f.pgn.tmp-" + ended + "-6"});
    EXPECT_EQ(namesIn(folder), expected);
    EXPECT_EQ(readAll(folder / "f.pgn"), "new");

    PelTools::removeStaleTemporaryFiles(folder); // every name
    expected.erase(".notes.txt.tmp-" + ended + "-0");
    EXPECT_EQ(namesIn(folder), expected);
    PelTools::removeStaleTemporaryFiles(folder / "missing"); // no folder: nothing happens
}

// A save killed part-way leaves the file whole (the old content or the new) and, at worst, its
// temporary file, which the next save removes.
TEST(PelToolsFilesTest, AKilledSaveLosesNothingAndLeavesNothingAfterTheNextSave) {
    const fs::path folder = TempHome::makeFolder("save-killed");
    const fs::path file = folder / "game.pgn";
    const std::string old = "old game\n";
    writeAll(file, old);
    const std::string a(2 << 20, 'a');
    const std::string b(2 << 20, 'b');
    int leftBehind = 0;
    for (int kill = 0; kill < 8; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    PelTools::replaceFileContent(file, i % 2 == 0 ? a : b);
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        // Killed while its temporary file is there (or after a generous wait, whatever it is doing).
        const fs::path temporary = folder / (".game.pgn.tmp-" + std::to_string(child) + "-0");
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(temporary) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;
        leftBehind += fs::exists(temporary) ? 1 : 0;
        const std::string content = readAll(file);
        EXPECT_TRUE(content == old || content == a || content == b) << content.size() << " bytes";
    }
    PelTools::replaceFileContent(file, old);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"game.pgn"}) << leftBehind << " left by the kills";
    EXPECT_EQ(readAll(file), old);
}
