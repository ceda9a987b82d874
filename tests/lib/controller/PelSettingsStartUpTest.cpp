// The start-up read of a settings file (read, or keep an unreadable file as .bak and write the
// defaults) when it is not alone: several programs starting at once on the same file, a start
// ended between keeping the file and replacing it, a disk that takes no more, and names that are
// not plain files. The programs are forked children of the test, released together.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lib/controller/PelControllerSettings.h"
#include "lib/controller/PelSettings.h"
#include "lib/exceptions/BaseException.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib;
using controller::PelControllerSettings;
using controller::PelSettings;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::tests::writeAll;

namespace {

// A front-end's settings with a redeclared key, as the xboard mode has.
struct StartSettings : PelControllerSettings {
    std::int32_t DEPTH = -7;
    std::string DEPTH_DOC = "Search depth.";
    bool LOG_TO_CONSOLE = false;
    std::string LOG_TO_CONSOLE_DOC = "Console log.";

    StartSettings() : PelControllerSettings("zandrell", "xboard.log") {
        declareSetting("DEPTH", &StartSettings::DEPTH, &StartSettings::DEPTH_DOC);
        declareSetting("LOG_TO_CONSOLE", &StartSettings::LOG_TO_CONSOLE, &StartSettings::LOG_TO_CONSOLE_DOC);
    }
    bool baseLogToConsole() const { return static_cast<const PelControllerSettings&>(*this).LOG_TO_CONSOLE; }
};

// What one start in a child ended with.
enum Ended { READ = 0, FAILED = 1, REPLACED = 2, WRONG_VALUES = 3 };

int startOnce(const std::filesystem::path& file) {
    StartSettings settings;
    try {
        const auto outcome =
            settings.readSettingsOrWriteDefaults(file, [](const PelSettings::Replacement&) {});
        // Read or written, the object holds what a read of the defaults' file gives: the base's
        // LOG_TO_CONSOLE from the one element too.
        if (settings.DEPTH != -7 || settings.baseLogToConsole()) {
            return WRONG_VALUES;
        }
        if (outcome == PelSettings::LoadOutcome::DefaultsWritten && settings.getReplacement()) {
            return REPLACED;
        }
        return READ;
    } catch (...) {
        const std::string text = exceptions::BaseException::chainText(std::current_exception()) + "\n";
        [[maybe_unused]] auto ignored = ::write(2, text.data(), text.size());
        return FAILED;
    }
}

// Forks count children that each run body once they are released, releases them all at the same
// moment and returns their exit statuses (128 + the signal for a child ended by one).
std::vector<int> runAtOnce(int count, const std::function<int()>& body) {
    int gate[2];
    if (::pipe(gate) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char released = 0;
            [[maybe_unused]] auto ignored = ::read(gate[0], &released, 1); // the end of file releases
            ::_exit(body());
        }
        if (child > 0) {
            children.push_back(child);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    EXPECT_EQ(children.size(), static_cast<std::size_t>(count));
    return statuses;
}

// The names beside the file that start with its name and ".bak".
std::vector<std::string> backupsOf(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(file.filename().string() + ".bak", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

std::string defaultsText(const std::filesystem::path& scratch) {
    StartSettings().writeSettingsToXml(scratch);
    return readAll(scratch);
}

// The warning a child tells, sent through a pipe; the child may be ended right after.
class TellChannel {
public:
    TellChannel() {
        if (::pipe(fds_) != 0) {
            ADD_FAILURE() << "no pipe";
        }
    }
    ~TellChannel() {
        closeWrite();
        ::close(fds_[0]);
    }
    // In the child: the tell that sends the warning, then runs then.
    PelSettings::Tell tell(std::function<void()> then = {}) {
        return [this, then](const PelSettings::Replacement& replacement) {
            const std::string warning = replacement.warning() + "\n";
            [[maybe_unused]] auto ignored = ::write(fds_[1], warning.data(), warning.size());
            if (then) {
                then();
            }
        };
    }
    // In the parent, once the child has ended: what it told.
    std::string told() {
        closeWrite();
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    void closeWrite() {
        if (fds_[1] >= 0) {
            ::close(fds_[1]);
            fds_[1] = -1;
        }
    }
    int fds_[2] = {-1, -1};
};

class PelSettingsStartUpTest : public ::testing::Test {
protected:
    std::filesystem::path folder = TempHome::makeFolder("start-up");
    std::filesystem::path file = folder / "front-0.4.xml";
    std::string defaults = defaultsText(TempHome::makeFolder("defaults") / "front-0.4.xml");
    const std::string broken = "<SETTINGS><SETTING NAME=\"DEPTH\" VALUE=\"4x\" TYPE=\"int\"/></SETTINGS>";

    void clearFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove_all(entry.path());
        }
    }
};

} // namespace

// A first start of several programs at once: each reads or writes the defaults, none fails, none
// takes the other's fresh file for an unreadable one.
TEST_F(PelSettingsStartUpTest, ProgramsStartedTogetherOnAFreshFolderNeitherFailNorKeepABackup) {
    constexpr int ROUNDS = 150;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(folder);
        const std::filesystem::path inNewFolder = folder / "sub" / "front-0.4.xml";
        for (const int ended : runAtOnce(round % 2 == 0 ? 2 : 3, [&] { return startOnce(inNewFolder); })) {
            ASSERT_EQ(ended, READ) << "1 failed, 2 replaced, 3 wrong values";
        }
        ASSERT_EQ(readAll(inNewFolder), defaults);
        ASSERT_TRUE(backupsOf(inNewFolder).empty());
    }
}

// An unreadable file already there, several programs at once: it is kept exactly once, byte for
// byte, and each program either kept it or read the defaults another one wrote.
TEST_F(PelSettingsStartUpTest, ProgramsStartedTogetherOnAnUnreadableFileKeepItExactlyOnce) {
    constexpr int ROUNDS = 150;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        clearFolder();
        writeAll(file, broken);
        int replaced = 0;
        for (const int ended : runAtOnce(round % 2 == 0 ? 2 : 3, [&] { return startOnce(file); })) {
            ASSERT_TRUE(ended == READ || ended == REPLACED) << ended << ": 1 failed, 3 wrong values";
            replaced += ended == REPLACED ? 1 : 0;
        }
        ASSERT_GE(replaced, 1);
        ASSERT_EQ(backupsOf(file), std::vector<std::string>{"front-0.4.xml.bak"});
        ASSERT_EQ(readAll(PelSettings::backupPathFor(file)), broken);
        ASSERT_EQ(readAll(file), defaults);
    }
}

// A start ended after the unreadable file was kept and the user told, before the defaults were
// written: the user's file is still in place and the next start tells it again, using the same
// backup.
TEST_F(PelSettingsStartUpTest, AStartEndedBeforeTheDefaultsAreWrittenIsToldAgainByTheNext) {
    writeAll(file, broken);
    TellChannel channel;
    const std::vector<int> ended = runAtOnce(1, [&] {
        return StartSettings().readSettingsOrWriteDefaults(file, channel.tell([] { std::raise(SIGKILL); })) ==
               PelSettings::LoadOutcome::ReadFromFile;
    });
    ASSERT_EQ(ended, std::vector<int>{128 + SIGKILL});
    const std::string told = channel.told();
    EXPECT_NE(told.find("kept it as " + PelSettings::backupPathFor(file).string()), std::string::npos)
        << told;
    // Nothing replaced yet: the file and its backup are the user's, the very same file.
    EXPECT_EQ(readAll(file), broken);
    EXPECT_EQ(readAll(PelSettings::backupPathFor(file)), broken);

    StartSettings next;
    std::vector<std::string> toldNext;
    EXPECT_EQ(next.readSettingsOrWriteDefaults(
                  file, [&](const PelSettings::Replacement& r) { toldNext.push_back(r.warning()); }),
              PelSettings::LoadOutcome::DefaultsWritten);
    ASSERT_EQ(toldNext.size(), 1u);
    EXPECT_EQ(toldNext[0] + "\n", told);
    EXPECT_EQ(backupsOf(file), std::vector<std::string>{"front-0.4.xml.bak"});
    EXPECT_EQ(readAll(PelSettings::backupPathFor(file)), broken);
    EXPECT_EQ(readAll(file), defaults);
}

// The disk takes the backup's name but not the defaults: the user is told of the backup all the
// same, the write's failure follows, the file stays in place, and the next start tells it again.
TEST_F(PelSettingsStartUpTest, DefaultsThatCannotBeWrittenStillTellTheBackupAndKeepTheFile) {
    writeAll(file, broken);
    TellChannel channel;
    const std::string thrown = pelworth::tests::writeWithFileSizeLimit(
        64, [&] { StartSettings().readSettingsOrWriteDefaults(file, channel.tell()); });
    EXPECT_NE(thrown.find("TransformerException"), std::string::npos) << thrown;
    EXPECT_NE(thrown.find("File too large"), std::string::npos) << thrown;
    const std::string told = channel.told();
    EXPECT_NE(told.find("could not be read ("), std::string::npos) << told;
    EXPECT_EQ(readAll(file), broken);
    EXPECT_EQ(backupsOf(file), std::vector<std::string>{"front-0.4.xml.bak"});

    StartSettings next;
    int toldNext = 0;
    EXPECT_EQ(next.readSettingsOrWriteDefaults(file, [&](const PelSettings::Replacement&) { ++toldNext; }),
              PelSettings::LoadOutcome::DefaultsWritten);
    EXPECT_EQ(toldNext, 1);
    EXPECT_EQ(backupsOf(file), std::vector<std::string>{"front-0.4.xml.bak"});
    EXPECT_EQ(readAll(file), defaults);
}

// Names that are not a plain file are kept as they are: the backup is the link or the folder
// itself, what a link leads to is never written, and the settings file becomes a plain file.
TEST_F(PelSettingsStartUpTest, ALinkOrAFolderIsKeptAsItIsAndItsTargetLeftAlone) {
    const std::filesystem::path elsewhere = TempHome::makeFolder("elsewhere") / "mine.xml";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void(const std::filesystem::path& backup)> check;
    };
    const std::vector<Case> cases = {
        {"a link to an unreadable file",
         [&] {
             writeAll(elsewhere, broken);
             std::filesystem::create_symlink(elsewhere, file);
         },
         [&](const std::filesystem::path& backup) {
             EXPECT_EQ(std::filesystem::read_symlink(backup), elsewhere);
             EXPECT_EQ(readAll(elsewhere), broken);
         }},
        {"a link that loops", [&] { std::filesystem::create_symlink(file, file); },
         [&](const std::filesystem::path& backup) {
             EXPECT_EQ(std::filesystem::read_symlink(backup), file);
         }},
        {"a folder", [&] { std::filesystem::create_directories(file / "inside"); },
         [&](const std::filesystem::path& backup) {
             EXPECT_TRUE(std::filesystem::is_directory(backup / "inside"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        c.make();
        StartSettings settings;
        int told = 0;
        EXPECT_EQ(
            settings.readSettingsOrWriteDefaults(file, [&](const PelSettings::Replacement&) { ++told; }),
            PelSettings::LoadOutcome::DefaultsWritten);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(backupsOf(file), std::vector<std::string>{"front-0.4.xml.bak"});
        c.check(PelSettings::backupPathFor(file));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(readAll(file), defaults);
    }
}

// A link that leads nowhere is a missing file: the defaults are written where it leads, as a save
// through it would, and nothing is backed up or told.
TEST_F(PelSettingsStartUpTest, ALinkThatLeadsNowhereGetsTheDefaultsWhereItLeads) {
    const std::filesystem::path target = folder / "nowhere.xml";
    std::filesystem::create_symlink(target, file);
    StartSettings settings;
    int told = 0;
    EXPECT_EQ(settings.readSettingsOrWriteDefaults(file, [&](const PelSettings::Replacement&) { ++told; }),
              PelSettings::LoadOutcome::DefaultsWritten);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(backupsOf(file).empty());
    EXPECT_EQ(std::filesystem::read_symlink(file), target);
    EXPECT_EQ(readAll(target), defaults);
}
