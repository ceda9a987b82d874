#include <gtest/gtest.h>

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
        std::string shown;
        for (const auto& a : c.arguments) {
            shown += "\"" + a + "\" ";
        }
        EXPECT_EQ(Zandrell::chooseFrontEnd(c.arguments), c.frontEnd) << shown;
    }
}

TEST(ZandrellTest, VersionIsTheOneInTheFileNamesAndTheStartLine) {
    // The generated version and the entry's name for it are one value.
    EXPECT_EQ(Version::TEXT, "0.4");
    EXPECT_EQ(Zandrell::VERSION, Version::TEXT);
}
