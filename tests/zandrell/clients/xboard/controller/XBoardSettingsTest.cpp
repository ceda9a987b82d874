/*
 * Checks how the console engine's settings get their defaults, are written to XML, read back and
 * handed to the controller. Much of it turns on LOG_TO_CONSOLE, which exists both in
 * XBoardSettings and in its base PelControllerSettings: the derived member hides the base one, and
 * a cast to the base reaches the other. The two differ in a new object and agree once a file has
 * been read. File tests write the defaults first, then edit that text and read it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/controller/PelSettingsException.h"
#include "support/TempHome.h"
#include "zandrell/Version.h"
#include "zandrell/clients/xboard/controller/XBoardController.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"
#include "zandrell/game/player/EngineRegistry.h"

using pelworth::lib::controller::PelControllerSettings;
using pelworth::lib::controller::PelSettingsException;
using pelworth::tests::TempHome;
using pelworth::zandrell::clients::xboard::controller::XBoardController;
using pelworth::zandrell::clients::xboard::controller::XBoardSettings;

namespace {

// Names that carry the program's version, built from it as the program builds them.
const std::string XBOARD_SETTINGS = "xboard-" + std::string(pelworth::zandrell::Version::TEXT) + ".xml";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes only the first occurrence. ASSERT_NE returns from this helper alone, so when the text is
// not found the test is marked failed but its caller carries on with the unchanged file.
void replaceIn(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = readText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of this statement, so the new text is in the file
    // before the caller reads it.
    std::ofstream(file) << text;
}

} // namespace

TEST(XBoardSettingsTest, DefaultsAreTheConsoleEnginesOwn) {
    const XBoardSettings settings;
    EXPECT_EQ(settings.ENGINE, pelworth::zandrell::game::player::EngineRegistry::ZANDRELL_ENGINE);
    EXPECT_EQ(settings.ENGINE_SETTINGS, "xboard-engine-settings.xml");
    EXPECT_EQ(settings.XBOARD_FEATURES, "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1");
    EXPECT_FALSE(settings.LOG_TO_CONSOLE);
    // The framework's member keeps its own default until a file is read.
    EXPECT_TRUE(static_cast<const PelControllerSettings&>(settings).LOG_TO_CONSOLE);
    EXPECT_EQ(settings.LOG_FILE, TempHome::path().string() + "/.zandrell/xboard.log");
    EXPECT_EQ(settings.PROJECT_NAME, "zandrell");
    EXPECT_EQ(settings.ENGINE_DOC, "Engine");
    EXPECT_EQ(settings.ENGINE_SETTINGS_DOC, "Engine settings");
    EXPECT_EQ(settings.LOG_TO_CONSOLE_DOC, "Do log to console.");
    EXPECT_EQ(settings.XBOARD_FEATURES_DOC, "XBoard Features");
}

TEST(XBoardSettingsTest, FileListsTheKeysOfThisClassFirstAndTheConsoleSwitchOnce) {
    // The four keys of the derived class come first, then those of the base, each group in
    // alphabetical order. LOG_TO_CONSOLE belongs to both and is listed only in the first group.
    EXPECT_EQ(XBoardSettings().getKeys(),
              (std::vector<std::string>{"ENGINE", "ENGINE_SETTINGS", "LOG_TO_CONSOLE", "XBOARD_FEATURES",
                                        "LOG_FILE", "LOG_LEVEL", "LOG_TO_FILE", "PROJECT_NAME",
                                        "RES_LANGUAGE", "RES_SKIN"}));
    const auto file = TempHome::makeFolder("xboard-settings") / XBOARD_SETTINGS;
    XBoardSettings().writeSettingsToXml(file);
    const std::string text = readText(file);
    EXPECT_NE(text.find("NAME=\"LOG_TO_CONSOLE\" VALUE=\"false\" DESCRIPTION=\"Do log to console.\""),
              std::string::npos)
        << text;
    // Equal first and last positions mean a single occurrence. The description "Do log to
    // console." does not disturb this, because the search is case-sensitive.
    EXPECT_EQ(text.find("LOG_TO_CONSOLE"), text.rfind("LOG_TO_CONSOLE"));
}

TEST(XBoardSettingsTest, ReadingTheFileSetsBothConsoleSwitches) {
    const auto file = TempHome::makeFolder("xboard-settings") / XBOARD_SETTINGS;
    XBoardSettings().writeSettingsToXml(file);
    {
        const XBoardSettings read(file);
        EXPECT_FALSE(read.LOG_TO_CONSOLE);
        EXPECT_FALSE(static_cast<const PelControllerSettings&>(read).LOG_TO_CONSOLE);
    }
    // The capital letters also check that the reader accepts "TRUE" as well as the "false" it
    // writes itself.
    replaceIn(file, "NAME=\"LOG_TO_CONSOLE\" VALUE=\"false\"", "NAME=\"LOG_TO_CONSOLE\" VALUE=\"TRUE\"");
    // Quotes inside the attribute value are stored as &quot;, so the search text must use the
    // escaped form; the value read back below has plain quotes again.
    replaceIn(file, "feature myname=&quot;Zandrell&quot;", "feature myname=&quot;Z2&quot;");
    const XBoardSettings read(file);
    EXPECT_TRUE(read.LOG_TO_CONSOLE);
    EXPECT_TRUE(static_cast<const PelControllerSettings&>(read).LOG_TO_CONSOLE);
    EXPECT_EQ(read.XBOARD_FEATURES, "feature myname=\"Z2\" sigint=0 sigterm=0 done=1");
}

TEST(XBoardSettingsTest, MissingFileRaisesIOException) {
    try {
        XBoardSettings settings(TempHome::makeFolder("xboard-settings") / "none.xml");
        // FAIL records the failure and returns instead of throwing, so the handler below sees only
        // what the constructor raised.
        FAIL() << "no exception";
    } catch (const PelSettingsException& e) {
        EXPECT_EQ(e.getMessage(), "IOException");
    }
}

TEST(XBoardSettingsTest, SettingsFileLiesInTheHomeFolder) {
    EXPECT_EQ(XBoardController::zandrellSettingsFile(), TempHome::path() / ".zandrell" / XBOARD_SETTINGS);
}

TEST(XBoardSettingsTest, SetSettingsKeepsTheObjectTheLoggingSetUpRefersTo) {
    // The controller is one shared instance, so the settings given to it here remain in place
    // after this test ends.
    auto& controller = XBoardController::getInstance();
    XBoardSettings first;
    first.XBOARD_FEATURES = "feature done=1";
    controller.setSettings(first);
    XBoardSettings* held = controller.getSettings();
    ASSERT_NE(held, nullptr);
    XBoardSettings second;
    second.ENGINE = "other";
    controller.setSettings(second);
    // The second call must assign into the object already held: the address stays the same while
    // the values change, so pointers taken earlier remain valid and see the new settings.
    EXPECT_EQ(controller.getSettings(), held);
    EXPECT_EQ(held->ENGINE, "other");
    // The first object's "feature done=1" must be gone, which shows that all of the second
    // object's values are taken over, including those left at their defaults.
    EXPECT_EQ(held->XBOARD_FEATURES, second.XBOARD_FEATURES);
    EXPECT_EQ(held->getKeys().size(), 10u);
}
