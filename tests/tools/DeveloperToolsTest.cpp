// The developer tools perft and search, run as the built programs: their flags and options are
// taken wherever they stand among the arguments, and a mistyped one is refused with the usage.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/ChildProcess.h"

namespace {

using pelworth::tests::ChildProcess;

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::filesystem::path tool(const char* name) {
    return std::filesystem::path(PEL_BINARY_DIR) / name;
}

struct ToolRun {
    std::vector<std::string> out;
    std::string err;
    std::optional<int> status;
};

ToolRun run(const char* name, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{tool(name).string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(tool(name), argv);
    program.closeInput();
    ToolRun result;
    while (const auto line = program.readLine()) {
        result.out.push_back(*line);
    }
    result.status = program.waitForExit();
    result.err = program.errorText();
    return result;
}

} // namespace

TEST(DeveloperToolsTest, PerftTakesItsFlagInAnyPosition) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    const Case cases[] = {
        {{START, "3"}, "8902"},
        {{"--engine", START, "3"}, "8902"},
        {{START, "--engine", "3"}, "8902"},
        {{START, "3", "--engine"}, "8902"},
        {{"--divide", START, "1"}, "b1a3: 1"},
        {{START, "1", "--divide"}, "b1a3: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ToolRun result = run("perft", c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        ASSERT_FALSE(result.out.empty());
        EXPECT_EQ(result.out.front(), c.firstLine);
    }
    // The divided counts add up to the total on the line after the empty one.
    const ToolRun divided = run("perft", {START, "2", "--divide"});
    ASSERT_GE(divided.out.size(), 22u);
    EXPECT_EQ(divided.out[20], "");
    EXPECT_EQ(divided.out[21], "400");
}

TEST(DeveloperToolsTest, MistypedArgumentsEndWithTheUsageAndStatusTwo) {
    struct Case {
        const char* tool;
        std::vector<std::string> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {"perft", {START, "3", "--engnie"}, "perft: unknown option: --engnie"},
        {"perft", {"--divide", START, "3", "--engine"}, "perft: --divide and --engine cannot be combined"},
        {"perft", {START}, "perft: expected a FEN and a depth"},
        {"perft", {START, "3", "4"}, "perft: expected a FEN and a depth"},
        {"perft", {START, "-1"}, "perft: bad depth: -1"},
        {"search", {START, "1", "--thread", "2"}, "search: unknown option: --thread"},
        {"search", {START, "1", "--threads"}, "search: a number must follow --threads"},
        {"search", {START}, "search: expected a FEN and a depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + testing::PrintToString(c.arguments));
        const ToolRun result = run(c.tool, c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.empty());
        EXPECT_EQ(result.err.rfind(c.problem + "\n", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("usage: " + std::string(c.tool) + " "), std::string::npos) << result.err;
    }
}

TEST(DeveloperToolsTest, SearchTakesItsOptionsInAnyPosition) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{{START, "1", "--threads", "1"},
                                                                       {"--threads", "1", START, "1"},
                                                                       {START, "--quiescence", "0", "1"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const ToolRun result = run("search", arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        bool selected = false;
        for (const auto& line : result.out) {
            selected = selected || line.rfind("Selected: ", 0) == 0;
        }
        EXPECT_TRUE(selected);
        EXPECT_NE(result.out.front().find("Search depth: 1"), std::string::npos) << result.out.front();
    }
}
