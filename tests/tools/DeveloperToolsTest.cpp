// The developer tools perft and search, run as the built programs: their flags and options are
// taken wherever they stand among the arguments; a mistyped one, a number out of its range and a
// FEN that the game refuses are refused with the usage and status 2; a position without a move is
// named mate or stalemate.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/ChildProcess.h"

namespace {

using pelworth::tests::ChildProcess;

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string EMPTY_BOARD = "8/8/8/8/8/8/8/8 w - - 0 1";
// The message without the tool's name: the cases put "perft: " or "search: " in front, so both
// tools must pass on the same text.
const std::string NO_WHITE_KING = "Invalid FEN: position '8/8/8/8/8/8/8/8': no white king on the board";
// White to move could take the black king.
const std::string KING_IN_CHECK = "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1";
// Only the placement field is quoted here, not the side to move or the counters that follow it in
// the FEN.
const std::string KING_IN_CHECK_TEXT =
    "Invalid FEN: the side not to move is in check in '4k3/4Q3/8/8/8/8/8/4K3'";

std::filesystem::path tool(const char* name) {
    return std::filesystem::path(PEL_BINARY_DIR) / name;
}

struct ToolRun {
    std::vector<std::string> out;
    std::string err;
    // An empty status equals no number, so a run without an exit status fails every comparison
    // with 0 or 2.
    std::optional<int> status;
};

// Runs the tool to its end and gathers what it printed. The path is passed twice, as the program
// to start and as argv[0], so the given arguments begin at argv[1].
ToolRun run(const char* name, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{tool(name).string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(tool(name), argv);
    program.closeInput();
    ToolRun result;
    // Output is read until no line is left before the exit is awaited: a program that fills a pipe
    // nobody reads would block and never exit.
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
    // Without --divide the first line is the total, 8902 leaves at depth 3, and --engine must give
    // the same number. With --divide it is the first move with its own count, which at depth 1 is
    // 1.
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
        // ASSERT rather than EXPECT, because front() on an empty vector is undefined.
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
    // The values 0 and 1025 lie just outside the two ends of the thread range. "--thread" shows
    // that a shortened option is not accepted, and "-1" that a negative number is reported as a
    // bad value, not as an unknown option. The FEN with side 'x' has four fields, enough to pass
    // the field count, so the side itself is what gets refused.
    const Case cases[] = {
        {"perft", {START, "3", "--engnie"}, "perft: unknown option: --engnie"},
        {"perft", {"--divide", START, "3", "--engine"}, "perft: --divide and --engine cannot be combined"},
        {"perft", {START}, "perft: expected a FEN and a depth"},
        {"perft", {START, "3", "4"}, "perft: expected a FEN and a depth"},
        {"perft", {START, "-1"}, "perft: bad depth: -1"},
        {"search", {START, "1", "--thread", "2"}, "search: unknown option: --thread"},
        {"search", {START, "1", "--threads"}, "search: a number must follow --threads"},
        {"search", {START}, "search: expected a FEN and a depth"},
        {"search", {START, "1", "--threads", "0"}, "search: --threads must be from 1 to 1024: 0"},
        {"search", {"--threads", "1025", START, "1"}, "search: --threads must be from 1 to 1024: 1025"},
        {"search", {START, "1", "--quiescence", "-1"}, "search: --quiescence must be 0 or more: -1"},
        {"search", {START, "0"}, "search: bad depth: 0"},
        // A FEN the game refuses, with the game's own text.
        {"perft", {EMPTY_BOARD, "1"}, "perft: " + NO_WHITE_KING},
        {"search", {EMPTY_BOARD, "1"}, "search: " + NO_WHITE_KING},
        {"perft", {KING_IN_CHECK, "1"}, "perft: " + KING_IN_CHECK_TEXT},
        {"search", {KING_IN_CHECK, "1"}, "search: " + KING_IN_CHECK_TEXT},
        {"perft",
         {"4k3/8/8/8/8/8/8/4K3 x - -", "1"},
         "perft: Invalid FEN: side to move 'x' is neither w nor b"},
        {"search",
         {"4k3/8/8/8/8/8/8/4K3 w", "1"},
         "search: Invalid FEN: six fields needed (or four without the move counters), found 2 in "
         "'4k3/8/8/8/8/8/8/4K3 w'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + testing::PrintToString(c.arguments));
        const ToolRun result = run(c.tool, c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.empty());
        // rfind with position 0 matches only at the start of the text. The added line break makes
        // the problem the whole first line, so extra words after it fail the test.
        EXPECT_EQ(result.err.rfind(c.problem + "\n", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("usage: " + std::string(c.tool) + " "), std::string::npos) << result.err;
    }
}

TEST(DeveloperToolsTest, SearchTakesItsOptionsInAnyPosition) {
    // The option and its number stand after, before and between the FEN and the depth; the number
    // must not be taken for the depth.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{START, "1", "--threads", "1"},
                                                                       {"--threads", "1", START, "1"},
                                                                       {START, "--quiescence", "0", "1"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const ToolRun result = run("search", arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        bool selected = false;
        for (const auto& line : result.out) {
            // The answer may stand on any line of the output, so one match anywhere is enough.
            selected = selected || line.rfind("Selected: ", 0) == 0;
        }
        EXPECT_TRUE(selected);
        EXPECT_NE(result.out.front().find("Search depth: 1"), std::string::npos) << result.out.front();
    }
}

TEST(DeveloperToolsTest, SearchSaysWhyAPositionHasNoMove) {
    struct Case {
        std::string fen;
        std::string line;
    };
    // Moving the queen one file turns mate into stalemate: on g7 she checks the king on h8 and is
    // guarded from g6, while on f7 she gives no check but covers g8, g7 and h7. The last two cases
    // show the same with White to move.
    const Case cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "Selected: (none): checkmate, Black to move has no legal move"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "Selected: (none): stalemate, Black to move has no legal move"},
        {"8/8/8/8/8/5k2/5q2/7K w - - 0 1", "Selected: (none): stalemate, White to move has no legal move"},
        {"8/8/8/8/8/5k2/6q1/7K w - - 0 1", "Selected: (none): checkmate, White to move has no legal move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        const ToolRun result = run("search", {c.fen, "3"});
        EXPECT_EQ(result.status, 0) << result.err;
        // The whole output is compared: although depth 3 is asked for, the reason is the only
        // line, with no search statistics before it.
        EXPECT_EQ(result.out, std::vector<std::string>{c.line});
        EXPECT_EQ(result.err, "");
    }
    // perft counts no leaf below such a position.
    const ToolRun mate = run("perft", {cases[0].fen, "2"});
    // The first case is the mate. Having no move to count is a valid result, so the status is 0
    // and not the 2 of a refused FEN.
    EXPECT_EQ(mate.status, 0) << mate.err;
    ASSERT_FALSE(mate.out.empty());
    EXPECT_EQ(mate.out.front(), "0");
}
