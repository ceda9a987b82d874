// The engine contract without threads: move times of the timed game modes, the timer's wait, the
// result record, the settings object and its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lib/controller/PelSettingsException.h"
#include "support/TempHome.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/engines/EngineTimer.h"
#include "zandrell/engines/zandrell/ZandrellEngine.h"

namespace {

using pelworth::tests::TempHome;
using pelworth::zandrell::engines::Engine;
using pelworth::zandrell::engines::EngineResult;
using pelworth::zandrell::engines::EngineSettings;
using pelworth::zandrell::engines::EngineTimer;
using pelworth::zandrell::engines::zandrell::ZandrellEngine;
using pelworth::zandrell::game::move::MoveInput;

// moveTimeSeconds depends on the settings alone. Mode 1 takes the fixed time per move, mode 2
// divides the seconds by the move count in whole numbers, and both then subtract TIME_HOLE. The
// other modes give no value, which means no time limit. A result of zero or less is returned as it
// is, not raised to a minimum.
TEST(EngineTest, MoveTimeOfEachGameMode) {
    struct Case {
        int mode, perMove, seconds, count;
        double hole;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 300, 40, 0.1, std::nullopt},
        {3, 10, 300, 40, 0.1, std::nullopt},
        {-1, 10, 300, 40, 0.1, std::nullopt},
        {1, 10, 300, 40, 0.1, 9.9},
        {2, 10, 300, 40, 0.1, 6.9}, // 300 / 40 = 7 whole seconds
        {2, 10, 100, 40, 0.1, 1.9}, // 100 / 40 = 2
        {2, 10, 300, 0, 0.1, 7.4},  // a whole-game time: a fortieth of what is left, not truncated
        {2, 10, 300, -3, 0.1, 7.4},
        {2, 10, 59, 0, 0.1, 1.375},
        {2, 10, 4, 0, 0.1, 0.0}, // nothing left to think: the search stops after its first depth
        {2, 10, 0, 0, 0.1, -0.1},
        {2, 10, 30, 40, 0.1, -0.1}, // less than a second per move
        {1, 0, 300, 40, 0.1, -0.1},
    };
    for (const Case& c : cases) {
        EngineSettings settings;
        settings.GAME_MODE = c.mode;
        settings.FIXED_TIME_PER_MOVE = c.perMove;
        settings.FIXED_TIME_PER_MOVES_SECONDS = c.seconds;
        settings.FIXED_TIME_PER_MOVES_MOVE_COUNT = c.count;
        settings.TIME_HOLE = c.hole;
        const std::optional<double> seconds = Engine::moveTimeSeconds(settings);
        // Must come before the comparison: after it, a value in seconds implies a value in
        // expected, so both can be dereferenced.
        ASSERT_EQ(seconds.has_value(), c.expected.has_value()) << c.mode;
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *c.expected) << c.mode << " " << c.seconds << "/" << c.count;
        }
    }
}

// Seconds are multiplied by 1000 and the fraction is cut off: 0.0015 s is 1.5 ms and becomes 1.
// Negative times become 0, so -0.1 does not turn into a wait of -100.
TEST(EngineTest, TimerWaitIsTruncatedToWholeMilliseconds) {
    auto engine = std::make_shared<ZandrellEngine>();
    EXPECT_EQ(EngineTimer(engine, 9.9).getSleepMilliseconds(), 9900);
    EXPECT_EQ(EngineTimer(engine, 6.9).getSleepMilliseconds(), 6900);
    EXPECT_EQ(EngineTimer(engine, 1.9).getSleepMilliseconds(), 1900);
    EXPECT_EQ(EngineTimer(engine, 0.0015).getSleepMilliseconds(), 1);
    EXPECT_EQ(EngineTimer(engine, -0.1).getSleepMilliseconds(), 0);
    // Calls run directly on the test's own thread, so the flag can be checked as soon as it
    // returns.
    EngineTimer(engine, 0.0).run(); // wakes at once and clears the flag
    EXPECT_FALSE(engine->isRunning());
}

// The selected move is handed out as a pointer, null when the search found none, so callers must
// test it before use. The statistics text can be replaced after construction.
TEST(EngineTest, ResultRecord) {
    std::vector<MoveInput> moves = {MoveInput("e2", "e4"), MoveInput("d2", "d4")};
    EngineResult result(MoveInput("e2", "e4"), moves, "stats");
    ASSERT_NE(result.getSelectedMove(), nullptr);
    EXPECT_EQ(result.getSelectedMove()->getTo(), "e4");
    EXPECT_EQ(result.getCalculatedMoves().size(), 2u);
    EXPECT_EQ(result.getEngineStats(), "stats");
    result.setEngineStats("other");
    EXPECT_EQ(result.getEngineStats(), "other");
    EngineResult none(std::nullopt, {}, "");
    EXPECT_EQ(none.getSelectedMove(), nullptr);
}

// Pins the defaults that the file tests below rely on, such as a FIXED_DEPTH of 6, and the
// description texts exactly as they are spelled. The keys come back in alphabetical order, without
// their _DOC partners.
TEST(EngineSettingsTest, DefaultsAndDescriptions) {
    EngineSettings s;
    EXPECT_EQ(s.GAME_MODE, 2);
    EXPECT_EQ(s.FIXED_DEPTH, 6);
    EXPECT_EQ(s.FIXED_TIME_PER_MOVE, 10);
    EXPECT_EQ(s.FIXED_TIME_PER_MOVES_SECONDS, 300);
    EXPECT_EQ(s.FIXED_TIME_PER_MOVES_MOVE_COUNT, 40);
    EXPECT_DOUBLE_EQ(s.TIME_HOLE, 0.1);
    EXPECT_EQ(s.MAX_DEPTH, 30);
    EXPECT_EQ(s.MAX_QUIESCENCE_DEPTH, 10);
    EXPECT_EQ(s.FIXED_DEPTH_DOC, "Fixd search depth (Game Mode 0)");
    EXPECT_EQ(s.TIME_HOLE_DOC, "Time in Seconds to decrease from calculated move time");
    EXPECT_EQ(s.getKeys(),
              (std::vector<std::string>{"FIXED_DEPTH", "FIXED_TIME_PER_MOVE",
                                        "FIXED_TIME_PER_MOVES_MOVE_COUNT", "FIXED_TIME_PER_MOVES_SECONDS",
                                        "GAME_MODE", "MAX_DEPTH", "MAX_QUIESCENCE_DEPTH", "TIME_HOLE"}));
}

TEST(EngineSettingsTest, FileTextListsTheKeysInOrderWithTypesAndDescriptions) {
    EngineSettings s;
    const std::string xml = s.getXMLDump();
    std::size_t at = 0;
    for (const char* key :
         {"FIXED_DEPTH", "FIXED_TIME_PER_MOVE\"", "FIXED_TIME_PER_MOVES_MOVE_COUNT",
          "FIXED_TIME_PER_MOVES_SECONDS", "GAME_MODE", "MAX_DEPTH", "MAX_QUIESCENCE_DEPTH", "TIME_HOLE"}) {
        // Each search starts at the previous hit, so a key that came too early in the text would
        // not be found. The closing quote after FIXED_TIME_PER_MOVE keeps it from matching the two
        // longer keys that begin the same way.
        const std::size_t found = xml.find(std::string("NAME=\"") + key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_NE(xml.find("NAME=\"TIME_HOLE\" VALUE=\"0.1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("DESCRIPTION=\"Moves to do in N Seconds (Game Mode 2)\""), std::string::npos);
    EXPECT_NE(xml.find("TYPE=\"double\""), std::string::npos);
    // The _DOC members appear only as DESCRIPTION attributes, not as settings of their own.
    EXPECT_EQ(xml.find("_DOC"), std::string::npos);
}

// Values and descriptions are both copied. Changing the copy afterwards must leave the source
// alone, and the copy's dump must show its own new value, 9, rather than the source's 3.
TEST(EngineSettingsTest, CloneIsIndependent) {
    EngineSettings s;
    s.GAME_MODE = 0;
    s.FIXED_DEPTH = 3;
    s.TIME_HOLE = 0.5;
    s.GAME_MODE_DOC = "changed";
    auto copy = s.clone();
    EXPECT_EQ(copy->GAME_MODE, 0);
    EXPECT_EQ(copy->FIXED_DEPTH, 3);
    EXPECT_DOUBLE_EQ(copy->TIME_HOLE, 0.5);
    EXPECT_EQ(copy->GAME_MODE_DOC, "changed");
    copy->FIXED_DEPTH = 9;
    EXPECT_EQ(s.FIXED_DEPTH, 3);
    EXPECT_EQ(copy->getXMLDump().find("NAME=\"FIXED_DEPTH\" VALUE=\"9\"") != std::string::npos, true);
}

// Gives each test a settings file named after the test, so tests in this class do not read each
// other's files. The file is removed beforehand, because a leftover would be loaded in place of
// the defaults.
class EngineSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = "engine-test-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".xml";
        path_ = EngineSettings::settingsPath(name_);
        std::filesystem::remove(path_);
    }
    std::string name_;
    std::filesystem::path path_;
};

TEST_F(EngineSettingsFileTest, PathLiesInTheProgramFolderOfHome) {
    EXPECT_EQ(path_, TempHome::path() / ".zandrell" / name_);
}

// The first construction writes the file and the second reads it. Comparing whole dumps covers
// types and descriptions as well as values.
TEST_F(EngineSettingsFileTest, MissingFileIsCreatedWithTheDefaults) {
    EngineSettings s(name_);
    ASSERT_TRUE(std::filesystem::exists(path_));
    EXPECT_EQ(s.FIXED_DEPTH, 6);
    EngineSettings again(name_);
    EXPECT_EQ(again.getXMLDump(), EngineSettings().getXMLDump());
}

TEST_F(EngineSettingsFileTest, ChangedFileIsReadBack) {
    EngineSettings changed;
    changed.GAME_MODE = 1;
    changed.FIXED_TIME_PER_MOVE = 3;
    changed.TIME_HOLE = 0.25;
    changed.writeSettingsToXml(path_);
    EngineSettings read(name_);
    EXPECT_EQ(read.GAME_MODE, 1);
    EXPECT_EQ(read.FIXED_TIME_PER_MOVE, 3);
    EXPECT_DOUBLE_EQ(read.TIME_HOLE, 0.25);
    // A setting that was not changed before writing comes back with its default.
    EXPECT_EQ(read.FIXED_DEPTH, 6);
}

// With the second argument true, the stored depth of 2 is ignored. The last check builds another
// object from the file, which proves that the file was overwritten and not only the fields in
// memory.
TEST_F(EngineSettingsFileTest, ResetWritesTheDefaultsOverTheFile) {
    EngineSettings changed;
    changed.FIXED_DEPTH = 2;
    changed.writeSettingsToXml(path_);
    EngineSettings reset(name_, true);
    EXPECT_EQ(reset.FIXED_DEPTH, 6);
    EXPECT_EQ(EngineSettings(name_).FIXED_DEPTH, 6);
}

TEST_F(EngineSettingsFileTest, UnreadableFileIsKeptAsideAndReplacedByTheDefaults) {
    // An ofstream creates the file but not its folders, so the folder has to exist first.
    std::filesystem::create_directories(path_.parent_path());
    // "x" is no int, so loading fails. The temporary stream closes at the end of this statement,
    // so the text is in the file before the constructor reads it.
    std::ofstream(path_) << "<SETTINGS><SETTING NAME=\"FIXED_DEPTH\" VALUE=\"x\" TYPE=\"int\"/></SETTINGS>";
    EngineSettings s(name_);
    EXPECT_EQ(s.FIXED_DEPTH, 6);
    EXPECT_TRUE(std::filesystem::exists(EngineSettings::backupPathFor(path_)));
    // A second load gets through as well, since the file now holds the defaults.
    EXPECT_EQ(EngineSettings(name_).FIXED_DEPTH, 6);
}

TEST_F(EngineSettingsFileTest, FileThatCannotBeWrittenRaises) {
    // the settings folder is a plain file: nothing can be written below it
    const std::string blocked = "blocked-" + name_;
    std::filesystem::create_directories(TempHome::path() / ".zandrell");
    std::ofstream(TempHome::path() / ".zandrell" / blocked) << "x";
    EXPECT_THROW(EngineSettings(blocked + "/inner.xml"), pelworth::lib::controller::PelSettingsException);
}

} // namespace
