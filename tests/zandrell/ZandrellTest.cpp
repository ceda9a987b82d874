/*
 * Checks inside the test process, without starting the program, which front end an argument list
 * selects and that the version constants match the version read from the source tree's
 * CMakeLists.txt at run time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "zandrell/Version.h"
#include "zandrell/Zandrell.h"

using pelworth::zandrell::Version;
using pelworth::zandrell::Zandrell;

TEST(ZandrellTest, AnArgumentEqualToXBoardInAnyCaseChoosesTheConsoleEngine) {
    struct Case {
        std::vector<std::string> arguments;
        Zandrell::FrontEnd frontEnd;
    };
    // The whole argument has to match, at any position: "xboard2", "--xboard" and "xboar" stay
    // Desktop, so a prefix or substring search would fail here.
    const Case cases[] = {
        {{}, Zandrell::FrontEnd::Desktop},
        {{"-x", "foo"}, Zandrell::FrontEnd::Desktop},
        {{"xboard2"}, Zandrell::FrontEnd::Desktop},
        {{"--xboard"}, Zandrell::FrontEnd::Desktop},
        {{"xboar"}, Zandrell::FrontEnd::Desktop},
        {{""}, Zandrell::FrontEnd::Desktop},
        {{"xboard"}, Zandrell::FrontEnd::XBoard},
        {{"XBoard"}, Zandrell::FrontEnd::XBoard},
        {{"XBOARD"}, Zandrell::FrontEnd::XBoard},
        {{"foo", "xboard"}, Zandrell::FrontEnd::XBoard},
        {{"-x", "foo", "xBoArD", "bar"}, Zandrell::FrontEnd::XBoard},
    };
    for (const auto& c : cases) {
        // Quotes keep an empty argument, shown as "", distinct from an empty list, which shows
        // nothing.
        std::string shown;
        for (const auto& a : c.arguments) {
            shown += "\"" + a + "\" ";
        }
        EXPECT_EQ(Zandrell::chooseFrontEnd(c.arguments), c.frontEnd) << shown;
    }
}

TEST(ZandrellTest, VersionIsTheOneInTheFileNamesAndTheStartLine) {
    // The generated version is the project's, as the top CMakeLists.txt states it, and the entry's
    // name for it is the same value.
    std::ifstream in(std::filesystem::path(PEL_SOURCE_DIR) / "CMakeLists.txt");
    std::ostringstream text;
    text << in.rdbuf();
    // Needs a name of its own because the match results point into this string. If the file cannot
    // be opened it is empty, and the assertion below stops the test.
    const std::string cmake = text.str();
    std::smatch project;
    // The version must be digits and dots ending at a space or ")", so "1.2-rc" does not match.
    ASSERT_TRUE(std::regex_search(cmake, project, std::regex(R"(project\(Zandrell VERSION ([0-9.]+)[ )])")))
        << "no project(Zandrell VERSION ...) in the top CMakeLists.txt";
    EXPECT_EQ(Version::TEXT, project[1].str());
    EXPECT_EQ(Zandrell::VERSION, Version::TEXT);
}
