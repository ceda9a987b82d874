// Replays every fuzz target over its seed corpus (tests/fuzz/corpus/<name>/) and over every input
// that once made it fail (tests/fuzz/regressions/<name>/), so a fault found by fuzzing stays found
// in the ordinary test suite, with or without the fuzz build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;
using pelworth::tests::fuzz::FuzzFailure;

// Lists the regular files directly inside one target's folder. A missing folder gives an empty
// list, so a target needs no regressions folder; the caller decides whether empty is an error.
std::vector<fs::path> inputsOf(const std::string& kind, const std::string& target) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(PEL_SOURCE_DIR) / "tests" / "fuzz" / kind / target;
    if (!fs::is_directory(folder)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Skips subfolders and dot files, which would otherwise be replayed as inputs.
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
            files.push_back(entry.path());
        }
    }
    // directory_iterator promises no order; sorting gives the same replay order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps line ends as stored, so the body gets the exact bytes of the saved input.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FuzzReplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplayTest, seedsAndRegressionsKeepEveryProperty) {
    const std::string target = GetParam();
    const auto body = pelworth::tests::fuzz::findTarget(target);
    // ASSERT leaves the test here, because the loop below calls body and a null pointer would
    // crash it.
    ASSERT_NE(body, nullptr) << "no fuzz target named " << target;
    pelworth::tests::fuzz::prepareProcess();

    const auto seeds = inputsOf("corpus", target);
    // EXPECT records the missing corpus but goes on, so the regressions still run.
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target;
    auto inputs = seeds;
    const auto regressions = inputsOf("regressions", target);
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    for (const fs::path& file : inputs) {
        const std::string bytes = readBytes(file);
        // The try sits inside the loop, so a failing input is reported with its file name and the
        // remaining inputs still run.
        try {
            body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const FuzzFailure& failure) {
            ADD_FAILURE() << file << ": " << failure.text;
        } catch (const std::exception& e) {
            ADD_FAILURE() << file << ": escaped exception: " << e.what();
        } catch (...) {
            ADD_FAILURE() << file << ": escaped exception of unknown kind";
        }
    }
}

// A target is replayed only if its name is listed here. The name must equal the one given to
// PEL_FUZZ_TARGET, since findTarget looks it up, and it also becomes part of the test name, where
// gtest does not accept characters such as blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest,
                         ::testing::Values("fen", "san", "pgn", "settings", "translations", "xboard"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
