// Settings objects and their settings file: the exact file text, the read back, the lenient rules
// of the reader, the failures and what they keep, and the start-up read that writes the defaults.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "lib/controller/PelControllerSettings.h"
#include "lib/controller/PelSettings.h"
#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/exceptions/SAXException.h"
#include "lib/exceptions/TransformerException.h"
#include "lib/logging/Handler.h"
#include "lib/logging/Logger.h"
#include "lib/util/PelTools.h"
#include "support/LogRecorder.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib;
using controller::PelControllerSettings;
using controller::PelSettings;
using controller::PelSettingsException;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::tests::writeAll;

namespace {

// A front-end's settings: keys of all four kinds, a key without description member, and
// LOG_TO_CONSOLE declared again over the base's.
struct FrontSettings : PelControllerSettings {
    // The default is negative and differs from the DEPTH values the tests put into files (such as
    // 5, 8, 12, 99), so finding -7 after a read shows that the file did not change the member.
    std::int32_t DEPTH = -7;
    std::string DEPTH_DOC = "Search depth.";
    std::string ENGINE = "pelworth.zandrell.engines.zandrell.ZandrellEngine";
    std::string ENGINE_DOC = "Engine class.";
    // This hides the base's member of the same name, so the object holds two flags for one key.
    // Their defaults differ, false here and true in the base, and the file carries just this
    // class's value.
    bool LOG_TO_CONSOLE = false;
    std::string LOG_TO_CONSOLE_DOC = "Console log (off for xboard).";
    // The text mixes characters the writer must escape inside a quoted attribute (<, & and the
    // double quote) with two it leaves as they are (> and the apostrophe). expectedFrontFile holds
    // the escaped form.
    std::string NOTE = "a<b & \"c\" 'd'>";
    double RATIO = 0.25;
    std::string RATIO_DOC = "Ratio.";
    // SCALE and TINY are written with an exponent, as 1.2E7 and 1.0E-4, while RATIO is written
    // plainly as 0.25, so the three defaults together fix both number forms of the writer.
    double SCALE = 1.2e7;
    std::string SCALE_DOC = "Scale.";
    double TINY = 1.0e-4;
    std::string TINY_DOC = "Tiny.";

    // The base builds LOG_FILE from these two arguments: the folder .zandrell under the home
    // folder, then xboard.log. The first one is also the value of PROJECT_NAME.
    FrontSettings() : PelControllerSettings("zandrell", "xboard.log") {
        using S = FrontSettings;
        // Declaration order is not the file order: each class's keys are written by name.
        declareSetting("TINY", &S::TINY, &S::TINY_DOC);
        declareSetting("SCALE", &S::SCALE, &S::SCALE_DOC);
        declareSetting("RATIO", &S::RATIO, &S::RATIO_DOC);
        // Without a description member the key is still written, with DESCRIPTION="".
        declareSetting("NOTE", &S::NOTE);
        // Declaring the key again moves it into this class's group of keys. The base's group then
        // leaves it out, so the file has one LOG_TO_CONSOLE element and not two.
        declareSetting("LOG_TO_CONSOLE", &S::LOG_TO_CONSOLE, &S::LOG_TO_CONSOLE_DOC);
        declareSetting("ENGINE", &S::ENGINE, &S::ENGINE_DOC);
        declareSetting("DEPTH", &S::DEPTH, &S::DEPTH_DOC);
    }
    // The base's member of the redeclared key.
    bool baseLogToConsole() const { return static_cast<const PelControllerSettings&>(*this).LOG_TO_CONSOLE; }
};

// The engine side: settings straight on PelSettings, one more class level below.
struct EngineLikeSettings : PelSettings {
    std::int32_t GAME_MODE = 0;
    std::string GAME_MODE_DOC = "Game mode.";
    EngineLikeSettings() {
        declareSetting("GAME_MODE", &EngineLikeSettings::GAME_MODE, &EngineLikeSettings::GAME_MODE_DOC);
    }
};
struct DeeperSettings : EngineLikeSettings {
    double FIXED_TIME_PER_MOVE = 1000.0;
    std::string FIXED_TIME_PER_MOVE_DOC = "ms per move.";
    // The name begins with the whole of FIXED_TIME_PER_MOVE, so the order of the two keys depends
    // on comparing S with the end of the shorter name.
    std::int32_t FIXED_TIME_PER_MOVES_MOVE_COUNT = 40;
    DeeperSettings() {
        // The longer name is declared first on purpose of the order check: sorted keys put it
        // second, so a table kept in declaration order would be noticed.
        declareSetting("FIXED_TIME_PER_MOVES_MOVE_COUNT", &DeeperSettings::FIXED_TIME_PER_MOVES_MOVE_COUNT);
        declareSetting("FIXED_TIME_PER_MOVE", &DeeperSettings::FIXED_TIME_PER_MOVE,
                       &DeeperSettings::FIXED_TIME_PER_MOVE_DOC);
    }
};

// The elements are pasted in as they are and must bring their own line ends, as those from
// element() do. Passing broken text is allowed and gives a broken file.
std::string settingsFile(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SETTINGS>\n" + elements + "</SETTINGS>\n";
}

// Nothing is escaped here: a quote, < or & in an argument goes into the XML as it stands, so
// callers pass text that is already valid in an attribute. The type is free text too, which lets a
// test use one the reader does not know.
std::string element(const std::string& name, const std::string& value, const std::string& type,
                    const std::string& description = "") {
    return "    <SETTING NAME=\"" + name + "\" VALUE=\"" + value + "\" DESCRIPTION=\"" + description +
           "\" TYPE=\"" + type + "\" />\n";
}

// LOG_FILE's default lies under the home folder, so the expected file text has to be built at run
// time and cannot be one fixed string.
std::string home() {
    return pelworth::lib::util::PelTools::getUserHomeFolder();
}

// The text of the file written by FrontSettings with its defaults.
std::string expectedFrontFile() {
    // The order is part of what is checked: first the keys of FrontSettings by name, DEPTH to
    // TINY, then the base's by name, LOG_FILE to RES_SKIN. LOG_TO_CONSOLE stands in the first
    // group with the subclass's value and description.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SETTINGS>\n"
           "    <SETTING NAME=\"DEPTH\" VALUE=\"-7\" DESCRIPTION=\"Search depth.\" TYPE=\"int\" />\n"
           "    <SETTING NAME=\"ENGINE\" VALUE=\"pelworth.zandrell.engines.zandrell.ZandrellEngine\" "
           "DESCRIPTION=\"Engine class.\" TYPE=\"String\" />\n"
           "    <SETTING NAME=\"LOG_TO_CONSOLE\" VALUE=\"false\" DESCRIPTION=\"Console log (off for "
           "xboard).\" "
           "TYPE=\"boolean\" />\n"
           "    <SETTING NAME=\"NOTE\" VALUE=\"a&lt;b &amp; &quot;c&quot; 'd'>\" DESCRIPTION=\"\" "
           "TYPE=\"String\" />\n"
           "    <SETTING NAME=\"RATIO\" VALUE=\"0.25\" DESCRIPTION=\"Ratio.\" TYPE=\"double\" />\n"
           "    <SETTING NAME=\"SCALE\" VALUE=\"1.2E7\" DESCRIPTION=\"Scale.\" TYPE=\"double\" />\n"
           "    <SETTING NAME=\"TINY\" VALUE=\"1.0E-4\" DESCRIPTION=\"Tiny.\" TYPE=\"double\" />\n"
           "    <SETTING NAME=\"LOG_FILE\" VALUE=\"" +
           home() +
           "/.zandrell/xboard.log\" DESCRIPTION=\"Logfile.\" TYPE=\"String\" />\n"
           "    <SETTING NAME=\"LOG_LEVEL\" VALUE=\"INFO\" DESCRIPTION=\"Loglevel.\" TYPE=\"String\" />\n"
           "    <SETTING NAME=\"LOG_TO_FILE\" VALUE=\"true\" DESCRIPTION=\"Do log into file.\" "
           "TYPE=\"boolean\" />\n"
           "    <SETTING NAME=\"PROJECT_NAME\" VALUE=\"zandrell\" DESCRIPTION=\"Project Name (do not "
           "change!)\" "
           "TYPE=\"String\" />\n"
           "    <SETTING NAME=\"RES_LANGUAGE\" VALUE=\"en\" DESCRIPTION=\"Language\" TYPE=\"String\" />\n"
           "    <SETTING NAME=\"RES_SKIN\" VALUE=\"default\" DESCRIPTION=\"GUI Resource skin\" "
           "TYPE=\"String\" />\n"
           "</SETTINGS>\n";
}

// Runs the read and returns the PelSettingsException it raised (fails the test when none).
PelSettingsException readFailure(PelSettings& settings, const std::filesystem::path& file) {
    try {
        // Only PelSettingsException is caught. An exception of another type passes through to the
        // test framework, which reports it as a failure of the running test.
        settings.readSettingsFromXml(file);
    } catch (const PelSettingsException& e) {
        return e;
    }
    // ADD_FAILURE marks the test as failed without leaving the function, which still has to return
    // a value. The caller's own checks then run against the placeholder exception.
    ADD_FAILURE() << "no PelSettingsException for " << file;
    return PelSettingsException("none");
}

// The kind name of an exception behind a pointer.
std::string kindOf(std::exception_ptr error) {
    // Rethrowing is the way to look at the object behind an exception_ptr. The pointer must not be
    // null, since std::rethrow_exception requires one that holds an exception.
    try {
        std::rethrow_exception(error);
    } catch (const exceptions::BaseException& e) {
        return std::string(e.kind());
    } catch (...) {
        // An exception outside the BaseException family has no kind(). The question mark equals no
        // kind name a test expects, so the comparison in the caller fails.
        return "?";
    }
}

// Keeps the messages of the records that reach the settings logger.
class PelSettingsTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test. Members are initialised in the
    // order they are declared, so folder has to stay above file, which is derived from it.
    std::filesystem::path folder = TempHome::makeFolder("settings");
    // This is only a name: no file exists under it until a test writes one.
    std::filesystem::path file = folder / "front-0.4.xml";
};

} // namespace

TEST_F(PelSettingsTest, ControllerSettingsDefaultsAndKeyOrder) {
    PelControllerSettings settings("zandrell", "desktop.log");
    EXPECT_EQ(settings.LOG_FILE, TempHome::path().string() + "/.zandrell/desktop.log");
    EXPECT_EQ(settings.LOG_LEVEL, "INFO");
    EXPECT_TRUE(settings.LOG_TO_FILE);
    // The base logs to the console by default. Several tests rely on this: a false in the base's
    // member after a read can only have come from the file.
    EXPECT_TRUE(settings.LOG_TO_CONSOLE);
    EXPECT_EQ(settings.PROJECT_NAME, "zandrell");
    EXPECT_EQ(settings.getKeys(),
              (std::vector<std::string>{"LOG_FILE", "LOG_LEVEL", "LOG_TO_CONSOLE", "LOG_TO_FILE",
                                        "PROJECT_NAME", "RES_LANGUAGE", "RES_SKIN"}));
    EXPECT_FALSE(std::filesystem::exists(TempHome::path() / ".zandrell" / "desktop.log")); // touches no file
}

TEST_F(PelSettingsTest, WriteGivesTheExactFileText) {
    FrontSettings settings;
    // The text is compared as a whole, so a change in indentation, attribute order, escaping or
    // number form shows up here even if the reader would still accept the file.
    settings.writeSettingsToXml(file);
    EXPECT_EQ(readAll(file), expectedFrontFile());
}

TEST_F(PelSettingsTest, KeyOrderFollowsTheClassChainThenNames) {
    // Most derived class first; within one class by character code ("FIXED_TIME_PER_MOVE" before
    // "FIXED_TIME_PER_MOVES_MOVE_COUNT"), whatever the declaration order.
    EXPECT_EQ(
        DeeperSettings().getKeys(),
        (std::vector<std::string>{"FIXED_TIME_PER_MOVE", "FIXED_TIME_PER_MOVES_MOVE_COUNT", "GAME_MODE"}));
    // All seven keys of FrontSettings come before those of the base, although D, E and N to T
    // would be mixed with L, P and R in one common sort.
    EXPECT_EQ(FrontSettings().getKeys(),
              (std::vector<std::string>{"DEPTH", "ENGINE", "LOG_TO_CONSOLE", "NOTE", "RATIO", "SCALE", "TINY",
                                        "LOG_FILE", "LOG_LEVEL", "LOG_TO_FILE", "PROJECT_NAME",
                                        "RES_LANGUAGE", "RES_SKIN"}));
}

TEST_F(PelSettingsTest, ReadBackRestoresEveryKindAndBothRedeclaredMembers) {
    FrontSettings written;
    // The smallest int has no positive counterpart: 2147483648 does not fit in 32 bits, so the
    // reader has to take the minus sign into account while it converts.
    written.DEPTH = std::numeric_limits<std::int32_t>::min();
    written.RATIO = 0.1 + 0.2; // needs all 17 digits
    // This is the double nearest to zero on the negative side. Too few digits, or a reader that
    // rounds tiny numbers to zero, would lose both its value and its sign.
    written.SCALE = -std::numeric_limits<double>::denorm_min();
    written.TINY = std::numeric_limits<double>::max();
    // An XML parser turns a plain line break or tab inside an attribute into a space, so these two
    // come back unchanged only if the file holds them as character references.
    written.ENGINE = "line one\nline\ttwo & <three>";
    written.LOG_LEVEL = "fine";
    // Descriptions are data as well: the changed text goes into the DESCRIPTION attribute and
    // replaces the default of the object that reads the file.
    written.RES_SKIN_DOC = "Changed description";
    written.writeSettingsToXml(file);

    FrontSettings read;
    // Both members are set to true before the read, so that the false expected further down must
    // come from the file and not from a default.
    read.LOG_TO_CONSOLE = true;
    // The cast is needed because read.LOG_TO_CONSOLE names the subclass's member, which hides the
    // one in the base.
    static_cast<PelControllerSettings&>(read).LOG_TO_CONSOLE = true;
    read.readSettingsFromXml(file);
    // Doubles are compared for exact equality here, not within a tolerance: writing and reading
    // must give back the same value.
    EXPECT_EQ(read.DEPTH, written.DEPTH);
    EXPECT_EQ(read.RATIO, written.RATIO);
    EXPECT_EQ(read.SCALE, written.SCALE);
    EXPECT_TRUE(std::signbit(read.SCALE));
    EXPECT_EQ(read.TINY, written.TINY);
    EXPECT_EQ(read.ENGINE, written.ENGINE);
    EXPECT_EQ(read.NOTE, written.NOTE);
    EXPECT_EQ(read.LOG_LEVEL, "fine");
    EXPECT_EQ(read.RES_SKIN_DOC, "Changed description");
    // The file holds LOG_TO_CONSOLE once, false from the subclass; both members take it.
    EXPECT_FALSE(read.LOG_TO_CONSOLE);
    EXPECT_FALSE(read.baseLogToConsole());
}

TEST_F(PelSettingsTest, RedeclaredKeyEditedInAnyCaseReachesBothMembers) {
    // Letter case does not matter for the word true, whichever way it is mixed.
    for (const std::string value : {"true", "TRUE", "True", "tRuE"}) {
        writeAll(file, settingsFile(element("LOG_TO_CONSOLE", value, "boolean", "edited")));
        FrontSettings settings;
        settings.readSettingsFromXml(file);
        EXPECT_TRUE(settings.LOG_TO_CONSOLE) << value;
        EXPECT_TRUE(settings.baseLogToConsole()) << value;
        // The description goes to the nearest description member only.
        EXPECT_EQ(settings.LOG_TO_CONSOLE_DOC, "edited");
        // The base's description keeps its own default, unlike the base's value, which follows the
        // element.
        EXPECT_EQ(static_cast<PelControllerSettings&>(settings).LOG_TO_CONSOLE_DOC, "Do log to console.");
    }
}

TEST_F(PelSettingsTest, ReaderRulesForFilesItAccepts) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const FrontSettings&)> check;
    };
    // One untouched object serves as the reference for several cases. It is declared before the
    // table because the lambdas hold a reference to it.
    const FrontSettings defaults;
    const std::vector<Case> cases = {
        {"empty SETTINGS changes nothing", "<SETTINGS/>",
         [&](const FrontSettings& s) {
             EXPECT_EQ(s.DEPTH, defaults.DEPTH);
             EXPECT_EQ(s.ENGINE, defaults.ENGINE);
             EXPECT_EQ(s.LOG_LEVEL, defaults.LOG_LEVEL);
         }},
        {"other root name, nested elements",
         "<ROOT><GROUP><SETTING NAME=\"DEPTH\" VALUE=\"5\" TYPE=\"int\"/></GROUP>"
         "<SETTING NAME=\"RES_SKIN\" VALUE=\"dark\" TYPE=\"String\"/></ROOT>",
         [](const FrontSettings& s) {
             // The reader finds SETTING elements at different depths and under a root of another
             // name: DEPTH sits inside GROUP, RES_SKIN directly under ROOT, and both are applied.
             EXPECT_EQ(s.DEPTH, 5);
             EXPECT_EQ(s.RES_SKIN, "dark");
             EXPECT_EQ(s.RES_SKIN_DOC, ""); // a missing DESCRIPTION reads as ""
         }},
        {"TYPE in other letter case",
         settingsFile(element("DEPTH", "12", "INT") + element("LOG_TO_FILE", "false", "Boolean") +
                      element("ENGINE", "x.Y", "STRING") + element("RATIO", "2.5", "Double")),
         [](const FrontSettings& s) {
             // The type names match without regard to letter case, while the keys here are spelled
             // exactly as declared.
             EXPECT_EQ(s.DEPTH, 12);
             EXPECT_FALSE(s.LOG_TO_FILE);
             EXPECT_EQ(s.ENGINE, "x.Y");
             EXPECT_EQ(s.RATIO, 2.5);
         }},
        {"boolean yes, 1 and empty are false",
         settingsFile(element("LOG_TO_FILE", "yes", "boolean") + element("LOG_TO_CONSOLE", "1", "boolean")),
         [](const FrontSettings& s) {
             // LOG_TO_FILE starts as true, so yes has actively switched it off. A boolean never
             // raises a number error: text other than the word true counts as false.
             EXPECT_FALSE(s.LOG_TO_FILE);
             EXPECT_FALSE(s.LOG_TO_CONSOLE);
             EXPECT_FALSE(s.baseLogToConsole());
         }},
        {"unknown NAME changes nothing", settingsFile(element("NO_SUCH_KEY", "12a", "int", "x")),
         [&](const FrontSettings& s) { EXPECT_EQ(s.getXMLDump(), defaults.getXMLDump()); }},
        {"unknown TYPE changes only the description", settingsFile(element("DEPTH", "3", "long", "New doc.")),
         [](const FrontSettings& s) {
             // The value 3 is dropped because the type is not known, yet the description of the
             // same element is still taken over, and no exception is raised.
             EXPECT_EQ(s.DEPTH, -7);
             EXPECT_EQ(s.DEPTH_DOC, "New doc.");
         }},
        {"missing keys keep their defaults, later duplicates win",
         settingsFile(element("DEPTH", "1", "int") + element("DEPTH", "2", "int")),
         [&](const FrontSettings& s) {
             // Elements are applied in the order of the document: DEPTH becomes 1, then 2.
             EXPECT_EQ(s.DEPTH, 2);
             EXPECT_EQ(s.LOG_FILE, defaults.LOG_FILE);
         }},
        {"int into a double member widens", settingsFile(element("RATIO", "-3", "int")),
         [](const FrontSettings& s) { EXPECT_EQ(s.RATIO, -3.0); }},
        {"int range ends and number forms",
         settingsFile(element("DEPTH", "-2147483648", "int") + element("SCALE", "1e3", "double") +
                      element("TINY", "-.5", "double")),
         [](const FrontSettings& s) {
             // The double forms are wider than the writer's own: 1e3 without a decimal point and
             // -.5 without a leading zero are both accepted.
             EXPECT_EQ(s.DEPTH, std::numeric_limits<std::int32_t>::min());
             EXPECT_EQ(s.SCALE, 1000.0);
             EXPECT_EQ(s.TINY, -0.5);
         }},
        {"entity references are left alone",
         "<!DOCTYPE SETTINGS [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<SETTINGS><SETTING NAME=\"NOTE\" VALUE=\"&x;\" TYPE=\"String\"/></SETTINGS>",
         [](const FrontSettings& s) { EXPECT_EQ(s.NOTE, "&x;"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file, c.text);
        // A new object for each case keeps values read by an earlier case from reaching the next
        // one.
        FrontSettings settings;
        // If the read throws, the assertion leaves the whole test, so the cases after it do not
        // run.
        ASSERT_NO_THROW(settings.readSettingsFromXml(file));
        c.check(settings);
    }
}

TEST_F(PelSettingsTest, BadFilesRaiseTheKindAndKeepEarlierElements) {
    struct Case {
        const char* name;
        std::string text; // written unless null-named "missing"
        std::string kind;
        // True means that DEPTH was already changed to 99 when the read failed. It is false for
        // the files that are not well-formed XML and for the missing one.
        bool depthSetBeforeFailure;
    };
    // This valid element stands in front of the failing one. In the unclosed root case it is
    // present too, yet DEPTH stays -7: the text must parse as a whole before any value is applied,
    // whereas a conversion error comes while values are being applied.
    const std::string first = element("DEPTH", "99", "int");
    // Three stages fail with different kinds: opening the file gives IOException, parsing it gives
    // SAXException, and applying an element gives NumberFormatException for text that is no number
    // of its type or IllegalArgumentException when the type does not fit the member.
    const std::vector<Case> cases = {
        {"missing", "", "IOException", false},
        {"empty file", "", "SAXException", false},
        {"blanks only", "  \n ", "SAXException", false},
        {"not XML", "LOG_LEVEL=INFO\n", "SAXException", false},
        {"unclosed root", "<SETTINGS>" + first, "SAXException", false},
        {"two roots", "<SETTINGS/><SETTINGS/>", "SAXException", false},
        {"text after the root", "<SETTINGS/>junk", "SAXException", false},
        {"int with letters", settingsFile(first + element("DEPTH", "12a", "int")), "NumberFormatException",
         true},
        {"int with plus sign", settingsFile(first + element("DEPTH", "+1", "int")), "NumberFormatException",
         true},
        {"int out of range", settingsFile(first + element("DEPTH", "2147483648", "int")),
         "NumberFormatException", true},
        {"empty int", settingsFile(first + element("DEPTH", "", "int")), "NumberFormatException", true},
        {"double word", settingsFile(first + element("RATIO", "half", "double")), "NumberFormatException",
         true},
        {"double with comma", settingsFile(first + element("RATIO", "0,5", "double")),
         "NumberFormatException", true},
        {"boolean for a text member", settingsFile(first + element("ENGINE", "true", "boolean")),
         "IllegalArgumentException", true},
        {"double for an int member", settingsFile(first + element("DEPTH", "1.5", "double")),
         "IllegalArgumentException", true},
        {"text for a boolean member", settingsFile(first + element("LOG_TO_FILE", "false", "String")),
         "IllegalArgumentException", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path target = folder / (std::string(c.name) + ".xml");
        // The one case of kind IOException gets no file, so its target does not exist when it is
        // read.
        if (c.kind != "IOException") {
            writeAll(target, c.text);
        }
        FrontSettings settings;
        const PelSettingsException error = readFailure(settings, target);
        // The message is optional, so it must be known to be present before it is dereferenced
        // below.
        ASSERT_TRUE(error.getMessage().has_value());
        // The message repeats the kind name of the cause: for DEPTH="12a" both are
        // NumberFormatException.
        EXPECT_EQ(*error.getMessage(), c.kind);
        ASSERT_TRUE(error.getCause());
        EXPECT_EQ(kindOf(error.getCause()), c.kind);
        // The read is not all-or-nothing: elements before the failing one are applied.
        EXPECT_EQ(settings.DEPTH, c.depthSetBeforeFailure ? 99 : -7);
        // The file is left as it was.
        if (c.kind != "IOException") {
            EXPECT_EQ(readAll(target), c.text);
        }
    }
}

TEST_F(PelSettingsTest, AFolderIsNoSettingsFile) {
    FrontSettings settings;
    // A folder exists but cannot be read as a file, so it fails like a missing file and not like
    // one with bad XML.
    EXPECT_EQ(*readFailure(settings, folder).getMessage(), "IOException");
}

TEST_F(PelSettingsTest, WriteCreatesMissingFoldersAndReportsAnUnwritableTarget) {
    FrontSettings settings;
    // Three levels are missing under folder, so the writer has to create the whole chain and not
    // just the last parent.
    const std::filesystem::path deep = folder / "a" / "b" / "c" / "settings.xml";
    settings.writeSettingsToXml(deep);
    EXPECT_EQ(readAll(deep), expectedFrontFile());

    // A plain file where the folder should be: the folder cannot be made, the save fails.
    writeAll(folder / "plain", "x");
    try {
        settings.writeSettingsToXml(folder / "plain" / "settings.xml");
        FAIL() << "no exception";
    } catch (const PelSettingsException& e) {
        // toString() joins the exception's own kind and its message, and the message is the kind
        // of the cause.
        EXPECT_EQ(e.toString(), "PelSettingsException: TransformerException");
        EXPECT_EQ(kindOf(e.getCause()), "TransformerException");
    }
    EXPECT_EQ(readAll(folder / "plain"), "x");
}

TEST_F(PelSettingsTest, WriteReplacesEarlierContent) {
    // The old content is longer than the settings text. If the writer did not cut the file to its
    // new length, a tail of x characters would remain after </SETTINGS>.
    writeAll(file, std::string(10000, 'x'));
    FrontSettings().writeSettingsToXml(file);
    EXPECT_EQ(readAll(file), expectedFrontFile());
}

TEST_F(PelSettingsTest, DumpIsTheDocumentOnOneLine) {
    FrontSettings settings;
    const std::string dump = settings.getXMLDump();
    EXPECT_EQ(dump.find('\n'), std::string::npos);
    EXPECT_TRUE(dump.starts_with(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SETTINGS><SETTING NAME=\"DEPTH\" VALUE=\"-7\""))
        << dump;
    // The same elements as the file, without the indentation.
    std::string withoutIndent;
    // The expected dump is derived from the expected file, so the two forms cannot drift apart.
    // Each line loses its indentation and its line end, and " />" becomes "/>".
    std::istringstream lines(expectedFrontFile());
    for (std::string line; std::getline(lines, line);) {
        // This needs a line with at least one character that is not a space. On a blank line
        // find_first_not_of gives npos and substr throws; the expected text has no such line.
        line = line.substr(line.find_first_not_of(' '));
        if (line.ends_with(" />")) {
            line.replace(line.size() - 3, 3, "/>");
        }
        withoutIndent += line;
    }
    EXPECT_EQ(dump, withoutIndent);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PelSettingsTest, CopiesKeepTheirOwnKeyTable) {
    FrontSettings original;
    original.DEPTH = 42;
    // The copy must reach its own members through its key table. The steps below write through the
    // copy and read into a third object to show that it works alone.
    FrontSettings copy = original;
    EXPECT_EQ(copy.getXMLDump(), original.getXMLDump());
    copy.writeSettingsToXml(file);
    FrontSettings read;
    read.readSettingsFromXml(file);
    EXPECT_EQ(read.DEPTH, 42);

    // A copy sliced to the base class knows only the base's keys and members.
    PelControllerSettings sliced = original;
    // Slicing copies just the base part of the object, so the table has to shrink with it.
    // LOG_TO_CONSOLE, which FrontSettings had moved to its own group, is among the base's keys
    // again.
    EXPECT_EQ(sliced.getKeys(), PelControllerSettings("zandrell", "xboard.log").getKeys());
    sliced.readSettingsFromXml(file);
    // The base's member is copied as true, its default, and the file holds the subclass's false,
    // so the read has reached the sliced object.
    EXPECT_FALSE(sliced.LOG_TO_CONSOLE);

    // Assignment copies values, not the table.
    FrontSettings assigned;
    // The target already has a table for its own members from its constructor, and that one stays
    // in use.
    assigned = original;
    EXPECT_EQ(assigned.DEPTH, 42);
    EXPECT_EQ(assigned.getKeys(), original.getKeys());
}

TEST_F(PelSettingsTest, BadDeclarationsAreRejected) {
    struct Bad : PelSettings {
        std::int32_t A = 0;
        std::int32_t B = 0;
        std::string A_DOC;
        // A is declared first in all variants, so the second declaration is the one that must be
        // refused.
        explicit Bad(int which) {
            declareSetting("A", &Bad::A);
            if (which == 0) {
                declareSetting("A", &Bad::B); // same name twice in one class
            } else if (which == 1) {
                // A was declared without a description member, so nothing has registered A_DOC
                // yet: the name itself is what makes it unacceptable as a key.
                declareSetting("A_DOC", &Bad::A_DOC);
            } else {
                declareSetting("", &Bad::B);
            }
        }
    };
    for (int which = 0; which < 3; ++which) {
        // The check runs inside declareSetting, so the exception comes out of the constructor and
        // no object with a bad table comes into being.
        EXPECT_THROW(Bad{which}, exceptions::IllegalArgumentException) << which;
    }
}

// ------------------------------------------------------------ read, or write the defaults

class ReadOrDefaultsTest : public PelSettingsTest {
protected:
    void SetUp() override {
        // getLogger returns a shared logger that outlives the fixture, so what is attached here
        // must be taken off again in TearDown.
        logger.addHandler(handler);
        // With the level at ALL the logger itself holds back no record, whatever level it had
        // before.
        logger.setLevel(logging::Level::ALL);
    }
    void TearDown() override {
        logger.removeHandler(handler);
        logger.setLevel(std::nullopt);
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> found;
        for (const auto& record : handler->records()) {
            // Because lower levels are let through as well, the warnings have to be picked out
            // before they are counted.
            if (record.level == logging::Level::WARNING) {
                found.push_back(record.message);
            }
        }
        return found;
    }
    // The name must be the one PelSettings logs under. With another name the recorder would stay
    // empty, and tests that expect no warning would pass without proving anything.
    logging::Logger& logger = logging::Logger::getLogger("pelworth.lib.controller.PelSettings");
    std::shared_ptr<pelworth::tests::LogRecorder> handler = std::make_shared<pelworth::tests::LogRecorder>();
};

TEST_F(ReadOrDefaultsTest, MissingFileIsWrittenWithDefaults) {
    // The folder new does not exist either, so the start-up read has to create it before it can
    // write the defaults.
    const std::filesystem::path target = folder / "new" / "front-0.4.xml";
    FrontSettings settings;
    EXPECT_EQ(settings.readSettingsOrWriteDefaults(target), PelSettings::LoadOutcome::DefaultsWritten);
    EXPECT_EQ(readAll(target), expectedFrontFile());
    EXPECT_FALSE(std::filesystem::exists(PelSettings::backupPathFor(target)));
    // A missing file is the normal first start: nothing of the user's is replaced, so there is no
    // backup, no warning and no Replacement record.
    EXPECT_TRUE(warnings().empty());
    EXPECT_FALSE(settings.getReplacement().has_value());
    // The next start reads it.
    FrontSettings again;
    EXPECT_EQ(again.readSettingsOrWriteDefaults(target), PelSettings::LoadOutcome::ReadFromFile);
}

TEST_F(ReadOrDefaultsTest, ReadableFileIsReadAndLeftAlone) {
    const std::string text =
        settingsFile(element("DEPTH", "8", "int") + element("LOG_TO_CONSOLE", "true", "boolean"));
    writeAll(file, text);
    FrontSettings settings;
    EXPECT_EQ(settings.readSettingsOrWriteDefaults(file), PelSettings::LoadOutcome::ReadFromFile);
    EXPECT_EQ(settings.DEPTH, 8);
    EXPECT_TRUE(settings.baseLogToConsole());
    // The file names two keys only. If the start had saved the settings again, the other keys
    // would have been added and the text would differ.
    EXPECT_EQ(readAll(file), text);
    EXPECT_FALSE(std::filesystem::exists(PelSettings::backupPathFor(file)));
}

TEST_F(ReadOrDefaultsTest, UnreadableFileIsKeptAsBakBeforeTheDefaultsReplaceIt) {
    // In the first case DEPTH and ENGINE are valid and are applied before RATIO fails, so the
    // defaults must be put back. In the second, 90 characters end within the first element: 50 for
    // the XML line and the root, then 40 of the element, which stops after the letters DESC.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"typo in a number", settingsFile(element("DEPTH", "4", "int") + element("ENGINE", "mine", "String") +
                                          element("RATIO", "0.3x", "double"))},
        {"broken XML", settingsFile(element("DEPTH", "4", "int")).substr(0, 90)},
        {"empty", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The cases share one recorder and one file name. Without clearing the warnings the count
        // of one would fail from the second case on, and with the old backup still there the next
        // would go to .bak.1.
        handler->clear();
        std::filesystem::remove(PelSettings::backupPathFor(file));
        writeAll(file, text);
        FrontSettings settings;
        EXPECT_EQ(settings.readSettingsOrWriteDefaults(file), PelSettings::LoadOutcome::DefaultsWritten);
        // Nothing the user wrote is lost: the old file is beside the new one, byte for byte.
        EXPECT_EQ(readAll(PelSettings::backupPathFor(file)), text);
        EXPECT_FALSE(std::filesystem::exists(PelSettings::backupPathFor(file, 1)));
        EXPECT_EQ(readAll(file), expectedFrontFile());
        // The object holds the defaults, not the values read before the failure.
        EXPECT_EQ(settings.DEPTH, -7);
        EXPECT_EQ(settings.ENGINE, FrontSettings().ENGINE);
        const std::vector<std::string> logged = warnings();
        // This must stop the test when it fails, since logged[0] is used next.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(file.string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(PelSettings::backupPathFor(file).string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("PelSettingsException"), std::string::npos) << logged[0];
        // Recorded for a front-end that reads its settings before logging exists: the same text, on
        // one line.
        ASSERT_TRUE(settings.getReplacement().has_value());
        EXPECT_EQ(settings.getReplacement()->file, file);
        EXPECT_EQ(settings.getReplacement()->backup, PelSettings::backupPathFor(file));
        EXPECT_EQ(settings.getReplacement()->warning(), logged[0]);
        EXPECT_EQ(logged[0].find('\n'), std::string::npos) << logged[0];
        // A later start that reads the file records nothing.
        EXPECT_EQ(settings.readSettingsOrWriteDefaults(file), PelSettings::LoadOutcome::ReadFromFile);
        EXPECT_FALSE(settings.getReplacement().has_value());
    }
}

// Each unreadable file goes to the first free name of the chain .bak, .bak.1, .bak.2, ...: no
// backup is ever replaced, whatever stands under its name.
TEST_F(ReadOrDefaultsTest, EveryUnreadableFileGetsABackupOfItsOwn) {
    // Index 0, the default, gives plain .bak without a number; from 1 on the number is added.
    EXPECT_EQ(PelSettings::backupPathFor(file), folder / "front-0.4.xml.bak");
    EXPECT_EQ(PelSettings::backupPathFor(file, 2), folder / "front-0.4.xml.bak.2");
    std::vector<std::string> broken;
    for (int i = 0; i < 3; ++i) {
        // The text differs in each round, typo 0 to typo 2, so each backup can be matched to the
        // round that made it.
        broken.push_back(settingsFile(element("DEPTH", "typo " + std::to_string(i), "int")));
        writeAll(file, broken.back());
        FrontSettings settings;
        EXPECT_EQ(settings.readSettingsOrWriteDefaults(file), PelSettings::LoadOutcome::DefaultsWritten);
        EXPECT_EQ(readAll(file), expectedFrontFile());
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readAll(PelSettings::backupPathFor(file, i)), broken[static_cast<std::size_t>(i)]) << i;
    }
    const std::vector<std::string> logged = warnings();
    ASSERT_EQ(logged.size(), 3u);
    // The words after the path make sure the name ends there, because a path alone would also
    // match the start of a longer backup name.
    EXPECT_NE(logged[2].find(PelSettings::backupPathFor(file, 2).string() + " and wrote"), std::string::npos)
        << logged[2];

    // A gap in the chain is filled first; a folder and a dangling link count as taken names.
    std::filesystem::remove(PelSettings::backupPathFor(file, 1));
    // Now .bak is a file, .bak.1 a folder with content and .bak.3 a link, which leaves .bak.2 as
    // the first free name once it is removed below.
    std::filesystem::create_directories(PelSettings::backupPathFor(file, 1) / "inside");
    // The link's target does not exist. std::filesystem::exists follows links and would call this
    // name free, which is why the check further down uses is_symlink.
    std::filesystem::create_symlink(folder / "nowhere", PelSettings::backupPathFor(file, 3));
    std::filesystem::remove(PelSettings::backupPathFor(file, 2));
    writeAll(file, "<SETTINGS");
    FrontSettings settings;
    EXPECT_EQ(settings.readSettingsOrWriteDefaults(file), PelSettings::LoadOutcome::DefaultsWritten);
    EXPECT_EQ(readAll(PelSettings::backupPathFor(file, 2)), "<SETTINGS");
    EXPECT_TRUE(std::filesystem::is_directory(PelSettings::backupPathFor(file, 1) / "inside"));
    EXPECT_TRUE(std::filesystem::is_symlink(PelSettings::backupPathFor(file, 3)));
    EXPECT_EQ(readAll(PelSettings::backupPathFor(file)), broken[0]);
}

TEST_F(ReadOrDefaultsTest, FileThatCannotBeKeptIsNotOverwritten) {
    const std::string text = settingsFile(element("DEPTH", "x", "int"));
    // A name so long that no backup name beside it is allowed.
    const std::filesystem::path longName = folder / std::string(253, 'f');
    writeAll(longName, text);
    FrontSettings settings;
    try {
        settings.readSettingsOrWriteDefaults(longName);
        FAIL() << "no exception";
    } catch (const PelSettingsException& e) {
        // The read itself fails on the number, but the exception reports the later failure to keep
        // the file, since that is what stops the defaults from being written.
        EXPECT_EQ(*e.getMessage(), "IOException");
        EXPECT_EQ(kindOf(e.getCause()), "IOException");
    }
    EXPECT_EQ(readAll(longName), text);
    EXPECT_EQ(settings.DEPTH, -7);
}
