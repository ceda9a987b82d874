/*
 * Checks how PelResources reads property tables and finds translations and GUI files. A lookup
 * goes first to the file system, relative to the working folder, and then to the copies in
 * PelBuiltInResources. The tests steer it by writing files into a WorkingFolder and by adding
 * built-in entries, which remain for the rest of the process and therefore have names of their
 * own. Two tests instead read the real resources folder below PEL_SOURCE_DIR, so the source tree
 * has to be there when they run. Expected failures are compared as text, because the text shows
 * which place failed and why.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lib/controller/PelBuiltInResources.h"
#include "lib/controller/PelResources.h"
#include "lib/controller/PelResourcesException.h"
#include "lib/controller/WorkingFolder.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IllegalArgumentException.h"
#include "support/NonRegularFiles.h"

using pelworth::lib::controller::PelBuiltInResources;
using pelworth::lib::controller::PelResources;
using pelworth::lib::controller::PelResourcesException;
using pelworth::lib::exceptions::BaseException;
using pelworth::lib::exceptions::IllegalArgumentException;
using pelworth::lib::exceptions::IOException;
using pelworth::tests::WorkingFolder;

namespace {

// Turns a failure into a string to compare. Only PelResourcesException is caught; another type
// passes through and makes the test fail. "no failure" cannot be mistaken for a real one, whose
// text begins with the class name.
template <typename F> std::string failureOf(F&& f) {
    try {
        f();
    } catch (const PelResourcesException& e) {
        return e.toString();
    }
    return "no failure";
}

} // namespace

// ---- property-table format

TEST(PelResourcesPropertiesTest, EntriesCommentsAndSeparators) {
    using Table = std::map<std::string, std::string>;
    // The texts are C++ literals, so a doubled backslash is one for the parser: "\\t" reaches it
    // as a backslash and a t, while "\n" is a real line end.
    struct Case {
        const char* name;
        std::string text;
        Table expected;
    };
    // A backslash at the line end joins lines: in "k=one \", "    two\", "three" the blank before
    // the backslash stays and the leading blanks of the next line go, giving "one twothree". Two
    // backslashes are one escaped backslash, so the line ends there and l=b is an entry of its
    // own. Input bytes are Latin-1 and values UTF-8: E9 becomes C3 A9. The two escapes D83D and
    // DE00 are a surrogate pair and must become one character of four bytes, not two of three.
    const Case cases[] = {
        {"equals, colon and blank separate",
         "a=1\nb:2\nc 3\nd = 4\ne\t:\t5\n",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}},
        {"only the first separator counts",
         "k==v\nl=a=b\nm : :x\n",
         {{"k", "=v"}, {"l", "a=b"}, {"m", ":x"}}},
        {"key alone has an empty value", "alone\nempty=\n", {{"alone", ""}, {"empty", ""}}},
        {"comments and blank lines",
         "# a comment\n! another\n   # indented\n\n  \t\nk=v # not a comment\n",
         {{"k", "v # not a comment"}}},
        {"leading blanks of a line, trailing blanks of a value kept", "   k=v  \n", {{"k", "v  "}}},
        {"line ends of every kind", "a=1\r\nb=2\rc=3\nd=4", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"continued lines drop the next line's leading blanks",
         "k=one \\\n    two\\\r\n\tthree\n",
         {{"k", "one twothree"}}},
        {"an even number of backslashes does not continue", "k=a\\\\\nl=b\n", {{"k", "a\\"}, {"l", "b"}}},
        {"a comment does not continue", "# c \\\nk=v\n", {{"k", "v"}}},
        {"a continuation may start with #", "k=a\\\n#b\n", {{"k", "a#b"}}},
        {"backslash at the very end", "k=v\\", {{"k", "v"}}},
        {"escapes", "k=\\t\\n\\r\\f\\q\\\\\n", {{"k", "\t\n\r\fq\\"}}},
        {"escaped separators in a key",
         "a\\=b=c\nd\\ e:f\ng\\:h i\n",
         {{"a=b", "c"}, {"d e", "f"}, {"g:h", "i"}}},
        {"unicode escapes as UTF-8",
         "k=\\u0041\\u00e9\\u20AC\\uD83D\\uDE00\n",
         {{"k", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}}},
        {"Latin-1 bytes as UTF-8", "k=caf\xE9 \xA3\n", {{"k", "caf\xC3\xA9 \xC2\xA3"}}},
        {"a later key replaces an earlier one", "k=1\nk=2\n", {{"k", "2"}}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        const auto table = PelResources::parseProperties(c.text);
        // Copied into an ordered map so that the comparison does not depend on the container
        // parseProperties returns. Comparing whole tables also catches entries that should not be
        // there.
        EXPECT_EQ(Table(table.begin(), table.end()), c.expected) << c.name;
    }
}

TEST(PelResourcesPropertiesTest, MalformedUnicodeEscapeIsRefused) {
    // Three ways to lack four hex digits: a wrong digit, a line end after two, and the end of the
    // text, where the parser must not read on. The whole table is refused, not only the entry.
    for (const char* text : {"k=\\u12G4\n", "k=\\u12\n", "k=\\u"}) {
        try {
            PelResources::parseProperties(text);
            FAIL() << text;
        } catch (const IllegalArgumentException& e) {
            EXPECT_EQ(e.toString(), "IllegalArgumentException: Malformed \\uxxxx encoding.");
        }
    }
}

// ---- the shipped table and the built-in copies

TEST(PelResourcesShippedTest, ShippedTableHoldsEveryKeyWithItsEnglishText) {
    // The order counts as well as the content, since it is compared with the order in the file. A
    // new key has to be added here at its place, and the table size of 47 expected further below
    // changes with it.
    const std::pair<const char*, const char*> expected[] = {
        {"ApplicationTitle", "Zandrell"},
        {"Menu.File", "File"},
        {"Menu.File.NewGame", "New Game"},
        {"Menu.File.LoadGame", "Load"},
        {"Menu.File.SaveGame", "Save"},
        {"Menu.File.Quit", "Quit"},
        {"Menu.Game", "Game"},
        {"Menu.Game.Settings", "Settings"},
        {"Menu.Game.TakeBack", "Take back move"},
        {"Menu.Game.TakeOver", "Make next move"},
        {"Menu.Help", "Help"},
        {"Menu.Help.About", "About"},
        {"Common.HumanPlayerName", "Human player"},
        {"Common.Ok", "Ok"},
        {"Common.Cancel", "Cancel"},
        {"Common.Save", "Save"},
        {"Common.King", "King"},
        {"Common.Queen", "Queen"},
        {"Common.Knight", "Knight"},
        {"Common.Bishop", "Bishop"},
        {"Common.Rook", "Rook"},
        {"Common.Pawn", "Pawn"},
        {"Common.Promotion", "Promotion"},
        {"Common.SelectPromotion", "Please select your promotion!"},
        {"Setup.Title.NewGame", "New game"},
        {"Setup.Title.SetupGame", "Setup game"},
        {"Setup.Human", "H"},
        {"Setup.Engine", "E"},
        {"Setup.PlayerWhite", "White"},
        {"Setup.PlayerBlack", "Black"},
        {"Setup.Fen", "Fen"},
        {"Setup.EngineSettings", "Engine settings"},
        {"Setup.ContinueGame", "Continue game"},
        {"Setup.NewGame", "Start new game"},
        {"EngineSettings.Title", "Engine settings"},
        {"EngineSettings.GameMode", "Game mode"},
        {"EngineSettings.FixedDepth", "Fixed depth"},
        {"EngineSettings.FixedTimePerMove", "Fixed time per move"},
        {"EngineSettings.FixedTimePerGame", "Fixed time per x moves"},
        {"EngineSettings.Sec", "Sec."},
        {"EngineSettings.Moves", "Moves"},
        {"Engine.Title", "Engine"},
        {"Engine.MoveNow", "Move now!"},
        {"About.Title", "About"},
        {"About.GPL", "GPL"},
        {"About.About", "About"},
        {"About.Changelog", "Changelog"},
    };
    // Binary, so that the line ends arrive as they are stored. If the file cannot be opened the
    // text is empty, the loop is skipped and the size check below fails.
    std::ifstream in(std::string(PEL_SOURCE_DIR) + "/resources/translations/translations.properties",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();

    // In file order, every line ended by CR LF, groups separated by empty lines.
    std::vector<std::string> keysInOrder;
    std::size_t start = 0;
    // Steps from one CR LF to the next. For "A=1", CR LF, CR LF, "B=2", CR LF, start goes 0, 5, 7:
    // the line at 5 is empty and only separates groups. A last line without CR LF ends the test at
    // once, since there would be no end to cut at.
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "last line without CR LF";
        const std::string line = text.substr(start, end - start);
        // Finds a lone carriage return or line feed, which the search for the pair passes over.
        ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        if (!line.empty()) {
            // Cuts at the first equals sign. A line with another separator would be taken whole as
            // its key and fail the comparison below.
            keysInOrder.push_back(line.substr(0, line.find('=')));
        }
        start = end + 2;
    }
    const auto table = PelResources::parseProperties(text);
    ASSERT_EQ(table.size(), std::size(expected));
    // Both sizes are needed: a key written twice counts once in the table but twice in this list.
    ASSERT_EQ(keysInOrder.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(keysInOrder[i], expected[i].first);
        auto found = table.find(expected[i].first);
        ASSERT_NE(found, table.end()) << expected[i].first;
        EXPECT_EQ(found->second, expected[i].second);
    }
    // The empty line between groups is checked at one place, between the Help menu and the Common
    // texts.
    EXPECT_NE(text.find("Menu.Help.About=About\r\n\r\nCommon."), std::string::npos);
}

TEST(PelResourcesShippedTest, EveryFileBelowResourcesIsBuiltInByteForByte) {
    const std::filesystem::path root(PEL_SOURCE_DIR);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "resources")) {
        // Built-in names are paths from the source root with forward slashes, such as
        // "resources/translations/translations.properties", so the name is brought into that form
        // first.
        const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        // Folders, names beginning with a dot and backup files ending in "~" are passed over and
        // need no built-in copy.
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".") ||
            name.ends_with("~")) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const auto builtIn = PelBuiltInResources::find(name);
        // Has to be fatal, because the next line reads the value.
        ASSERT_TRUE(builtIn.has_value()) << name << " is not built in (re-run the build to embed it)";
        EXPECT_EQ(std::string(*builtIn), bytes.str()) << name;
    }
    // Without this an empty resources folder would pass, as the loop would have compared nothing.
    EXPECT_GE(files, 1);
    EXPECT_FALSE(PelBuiltInResources::find("resources/translations/missing.properties"));
    // Names are matched with their case, even where the file system would not care.
    EXPECT_FALSE(PelBuiltInResources::find("Resources/translations/translations.properties"));
}

// ---- translation tables: file system first, then built in

TEST(PelResourcesTranslationsTest, BuiltInTableWhenTheWorkingFolderHasNone) {
    WorkingFolder cwd;
    PelResources resources("en", "default");
    // The two-argument constructor reads nothing; the first call of getTranslationsProperties
    // loads the table. A missing table therefore shows up only there.
    EXPECT_FALSE(resources.isTranslationsLoaded());
    const auto& table = resources.getTranslationsProperties();
    EXPECT_TRUE(resources.isTranslationsLoaded());
    EXPECT_EQ(table.at("Menu.File"), "File");
    EXPECT_EQ(table.size(), 47u);
}

TEST(PelResourcesTranslationsTest, FileSystemTableWinsAlsoWhenItLacksKeys) {
    WorkingFolder cwd;
    cwd.write("resources/translations/translations.properties", "Menu.File=Datei\r\n");
    PelResources resources("en", "default");
    const auto& table = resources.getTranslationsProperties();
    EXPECT_EQ(table.at("Menu.File"), "Datei");
    // The built-in table has Menu.Game, but it is not consulted for single keys once a table was
    // found in the file system.
    EXPECT_EQ(table.count("Menu.Game"), 0u);
}

TEST(PelResourcesTranslationsTest, LanguageFileBeforeTheCommonOneInEachPlace) {
    // One round of the lookup: the files to lay out, the language asked for and the text that must
    // win.
    struct Case {
        const char* name;
        const char* language;
        const char* fsLanguageFile; // the language of the file-system language file, if any
        bool fsCommon;
        const char* expected;
    };
    // Built in there is always the shipped common table ("File"); "xq" also has a built-in table.
    PelBuiltInResources::add("resources/translations/translations_xq.properties", "Menu.File=builtin-xq\n");
    // The place counts more than the language. The order is file system language file, file system
    // common file, built-in language file, built-in common file. So "xq" with a common file on
    // disk gets "fs-common" although a built-in table for "xq" exists, and gets "builtin-xq" only
    // when the disk has nothing but a file for "de".
    const Case cases[] = {
        {"file system language file", "de", "de", true, "fs-de"},
        {"file system common file for another language", "fr", "de", true, "fs-common"},
        {"file system common file before a built-in language file", "xq", nullptr, true, "fs-common"},
        {"built-in language file", "xq", "de", false, "builtin-xq"},
        {"built-in common file", "de", nullptr, false, "File"},
    };
    for (const auto& c : cases) {
        // A new folder for each round; a common file left from an earlier round would win over the
        // built-in tables in the last two cases.
        WorkingFolder cwd;
        if (c.fsLanguageFile != nullptr) {
            const std::string language = c.fsLanguageFile;
            cwd.write("resources/translations/translations_" + language + ".properties",
                      "Menu.File=fs-" + language + "\n");
        }
        if (c.fsCommon) {
            cwd.write("resources/translations/translations.properties", "Menu.File=fs-common\n");
        }
        PelResources resources(c.language, "default");
        EXPECT_EQ(resources.getTranslationsProperties().at("Menu.File"), c.expected) << c.name;
    }
}

TEST(PelResourcesTranslationsTest, UnreadableFileSystemTableFallsBackToTheBuiltInOne) {
    WorkingFolder cwd;
    // The file exists but its escape is malformed, so parsing fails. That counts like a missing
    // file and leads on to the built-in table.
    cwd.write("resources/translations/translations.properties", "Menu.File=\\uZZZZ\n");
    PelResources resources("en", "default");
    EXPECT_EQ(resources.getTranslationsProperties().at("Menu.File"), "File");

    WorkingFolder folderInstead;
    // A folder with the name of the table: the path exists, but there is no text to read.
    std::filesystem::create_directories("resources/translations/translations.properties");
    PelResources again("en", "default");
    EXPECT_EQ(again.getTranslationsProperties().at("Menu.File"), "File");

    // A named pipe is not waited for, and stays.
    WorkingFolder pipeInstead;
    std::filesystem::create_directories("resources/translations");
    // Opening a pipe for reading normally blocks until a writer comes, and here none ever does. An
    // attempt to read it like a file would hang the test and not fail it.
    ASSERT_TRUE(pelworth::tests::makeNamedPipe("resources/translations/translations.properties"));
    PelResources third("en", "default");
    EXPECT_EQ(third.getTranslationsProperties().at("Menu.File"), "File");
    EXPECT_EQ(pelworth::tests::kindAt("resources/translations/translations.properties"), "named pipe");
}

TEST(PelResourcesTranslationsTest, TableFoundNowhereNamesBothFailuresAndIsTriedAgain) {
    WorkingFolder cwd;
    PelResources resources("en", "default");
    // The four-argument form loads at once; its prefix is built in nowhere.
    EXPECT_EQ(failureOf([] { PelResources("res", "nothing", "en", "default"); }),
              "PelResourcesException: File: PelResourcesException: Translations file not found "
              "(res/translations/nothing.properties) Jar: PelResourcesException: Translations file not found "
              "with classloader (resources/translations/nothing.properties)");

    // Now the language file exists but is malformed. The File half changes to the parser's
    // failure, while the Jar half stays as it was, so the cause on disk is not hidden by the
    // failed fallback.
    cwd.write("res/translations/nothing_en.properties", "k=\\u12\n");
    EXPECT_EQ(failureOf([] { PelResources("res", "nothing", "en", "default"); }),
              "PelResourcesException: File: IllegalArgumentException: Malformed \\uxxxx encoding. Jar: "
              "PelResourcesException: Translations file not found with classloader "
              "(resources/translations/nothing.properties)");

    cwd.write("res/translations/nothing_en.properties", "k=v\n");
    // The same arguments as in the two failed attempts: a failure is not remembered, and a
    // corrected file is picked up.
    PelResources found("res", "nothing", "en", "default");
    EXPECT_TRUE(found.isTranslationsLoaded());
    EXPECT_EQ(found.getTranslationsProperties().at("k"), "v");
}

TEST(PelResourcesTranslationsTest, SetLanguageLoadsAtOnceAndKeepsTheOldTableOnFailure) {
    WorkingFolder cwd;
    cwd.write("res/translations/t_de.properties", "k=de\n");
    cwd.write("res/translations/t_fr.properties", "k=fr\n");
    PelResources resources("res", "t", "de", "default");
    EXPECT_EQ(resources.getTranslationsProperties().at("k"), "de");
    // Loads the new table during the call and not at the next lookup, so a failure reaches the
    // caller of setLanguage.
    resources.setLanguage("fr");
    EXPECT_EQ(resources.getLanguage(), "fr");
    EXPECT_EQ(resources.getTranslationsProperties().at("k"), "fr");
    // With this file gone there is no table for "de" in either place, as no common "t" table
    // exists. The call must throw, and "fr" must still answer afterwards, which requires replacing
    // the old table only after the new one has been read.
    std::filesystem::remove("res/translations/t_de.properties");
    EXPECT_NE(failureOf([&] { resources.setLanguage("de"); }).find(" Jar: "), std::string::npos);
    EXPECT_EQ(resources.getTranslationsProperties().at("k"), "fr");
}

// ---- GUI files

TEST(PelResourcesGuiTest, TextOfAFileSystemFileHasEveryLineEndedByLineFeed) {
    WorkingFolder cwd;
    // CR LF, a lone CR and a line feed each end a line, so the first text has four lines. A
    // missing last line end is added but never doubled, and an empty file stays empty, because it
    // has no line to end.
    const std::pair<std::string, std::string> cases[] = {
        {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour\n"},
        {"ends with a line end\n", "ends with a line end\n"},
        {"\n\n", "\n\n"},
        {"", ""},
    };
    // One object serves all the cases; the file is rewritten under it, so each load has to read it
    // again.
    PelResources resources("en", "default");
    for (const auto& [bytes, expected] : cases) {
        cwd.write("resources/gui/default/credits.txt", bytes);
        EXPECT_EQ(resources.loadGuiResource("credits.txt"), expected);
    }
}

TEST(PelResourcesGuiTest, BuiltInFileWhenTheFileSystemHasNoneOrCannotReadIt) {
    // Has CR LF and no line end at the end, to show that built-in text goes through the same
    // conversion as a file's.
    PelBuiltInResources::add("resources/gui/testskin/about.txt", "built\r\nin");
    WorkingFolder cwd;
    PelResources resources("en", "testskin");
    EXPECT_EQ(resources.loadGuiResource("about.txt"), "built\nin\n");
    // A folder in the file system cannot be read as a file: the built-in copy answers.
    std::filesystem::create_directories("resources/gui/testskin/about.txt");
    // The object is the same as before the folder was made, so the choice between file and
    // built-in copy is made anew on each call.
    EXPECT_EQ(resources.loadGuiResource("about.txt"), "built\nin\n");
    // Nor a named pipe, which is not waited for; read through its locator it fails at once.
    WorkingFolder pipeInstead;
    std::filesystem::create_directories("resources/gui/testskin");
    ASSERT_TRUE(pelworth::tests::makeNamedPipe("resources/gui/testskin/about.txt"));
    EXPECT_EQ(resources.loadGuiResource("about.txt"), "built\nin\n");
    // getGuiResource still points at the pipe, since something exists at that path, and a locator
    // has no second place to fall back to. loadGuiResource tries both places itself and so
    // succeeds one line above.
    EXPECT_EQ(failureOf([&] { PelResources::readLocator(resources.getGuiResource("about.txt")); }),
              "PelResourcesException: GUI file load failed");
    // A readable file in the file system wins, and is read anew on every call.
    WorkingFolder other;
    // The object was made in an earlier working folder. Its relative paths are resolved at each
    // call, so it finds the file here.
    other.write("resources/gui/testskin/about.txt", "file 1");
    EXPECT_EQ(resources.loadGuiResource("about.txt"), "file 1\n");
    other.write("resources/gui/testskin/about.txt", "file 2");
    EXPECT_EQ(resources.loadGuiResource("about.txt"), "file 2\n");
}

TEST(PelResourcesGuiTest, MissingEverywhereReportsTheBuiltInFailure) {
    WorkingFolder cwd;
    PelResources resources("en", "default");
    // Text loading reports only the failure of the last place tried, unlike getGuiResource, whose
    // message holds both.
    EXPECT_EQ(failureOf([&] { resources.loadGuiResource("none.txt"); }),
              "PelResourcesException: GUI Resource file not found with classloader "
              "(resources/gui/default/none.txt)");
}

TEST(PelResourcesGuiTest, LocatorPointsAtTheFileSystemFirstThenTheBuiltInCopy) {
    // The length is given because the data contains a zero byte, where a plain literal would end.
    // Reading it back compares all five bytes.
    PelBuiltInResources::add("resources/gui/testskin/pieces.bin", std::string("GIF\0\x01", 5));
    WorkingFolder cwd;
    PelResources resources("en", "testskin");

    const std::string builtIn = resources.getGuiResource("pieces.bin");
    EXPECT_EQ(builtIn, "builtin:resources/gui/testskin/pieces.bin");
    EXPECT_EQ(PelResources::readLocator(builtIn), std::string("GIF\0\x01", 5));

    cwd.write("resources/gui/testskin/pieces.bin", "from file\r\n");
    const std::string file = resources.getGuiResource("pieces.bin");
    // The locator of a file is absolute, so it still points to the same file after the working
    // folder has changed.
    EXPECT_EQ(file,
              "file:" + (std::filesystem::current_path() / "resources/gui/testskin/pieces.bin").string());
    // The locator gives the bytes as they are, line ends untouched.
    EXPECT_EQ(PelResources::readLocator(file), "from file\r\n");
}

TEST(PelResourcesGuiTest, LocatorMissingEverywhereNamesBothFailures) {
    WorkingFolder cwd;
    PelResources resources("en", "default");
    EXPECT_EQ(failureOf([&] { resources.getGuiResource("none.gif"); }),
              "PelResourcesException: File: PelResourcesException: GUI file not found "
              "(resources/gui/default/none.gif) "
              "Jar: PelResourcesException: GUI file not found in Jar (resources/gui/default/none.gif)");
    // A locator is accepted only with a scheme known to readLocator, and a well-formed built-in
    // one still fails when no such entry exists. Only the failure itself is required here, not its
    // wording.
    EXPECT_NE(failureOf([] { PelResources::readLocator("http://example.org/x"); }), "no failure");
    EXPECT_NE(failureOf([] { PelResources::readLocator("builtin:resources/gui/default/none.gif"); }),
              "no failure");
    try {
        // A locator can outlive its file. The message is the same as for the pipe above, so the
        // reason has to be looked for in the cause.
        PelResources::readLocator("file:" + (cwd.path() / "gone.gif").string());
        FAIL();
    } catch (const PelResourcesException& e) {
        EXPECT_EQ(e.toString(), "PelResourcesException: GUI file load failed");
        // Has to be called inside the handler, as current_exception is null once the handler has
        // ended.
        EXPECT_NE(BaseException::chainText(std::current_exception()).find("Caused by: IOException: "),
                  std::string::npos);
    }
}
