// The PGN reader under an address-space limit (RLIMIT_AS), in a forked child: running out of memory
// is told as what it is, with the game's number, never as a bad move; and a read that keeps only
// the first game fits where keeping every game does not. And the peak memory of a child that loads
// the first game of a large file: a block and a game, not the file's text. The sanitizers reserve
// far more address space than any limit leaves, end the process on a failed allocation instead of
// throwing, and keep freed memory aside, so these tests skip under them; ./dev test runs them in a
// build without sanitizers.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lib/exceptions/BaseException.h"
#include "support/ChildRun.h"
#include "support/TempHome.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNReader.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PEL_NO_ADDRESS_SPACE_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PEL_NO_ADDRESS_SPACE_LIMIT 1
#endif
#endif

namespace pelworth::zandrell::game::pgn {
namespace {

// A size of this process in kB from /proc/self/status ("VmSize", "VmRSS", "VmHWM"), or 0.
std::size_t statusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return static_cast<std::size_t>(std::strtoull(line.c_str() + name.size() + 1, nullptr, 10));
        }
    }
    return 0;
}

// This process's address space in bytes, or 0.
[[maybe_unused]] rlim_t addressSpaceInUse() {
    return static_cast<rlim_t>(statusKilobytes("VmSize")) * 1024;
}

// runInChild with the child's address space allowed to grow by extra bytes only.
[[maybe_unused]] std::string readUnderAddressSpaceLimit(rlim_t extra,
                                                        const std::function<std::string()>& read) {
    return pelworth::tests::runInChild([&] {
        // One malloc arena for all threads: a thread's own arena reserves 64 MB of address space, and
        // a thread that gets none under the limit takes a mapping of its own for every allocation.
        ::mallopt(M_ARENA_MAX, 1);
        const rlim_t inUse = addressSpaceInUse();
        const rlimit limit{inUse + extra, inUse + extra};
        if (inUse == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            return std::string("setrlimit failed");
        }
        return read();
    });
}

// 6,000 games of up to 120 plies (40 distinct random games, repeated): a few MB of text, several
// hundred MB as game records.
[[maybe_unused]] const std::string& largeText() {
    static const std::string text = [] {
        std::mt19937 random(4711);
        std::vector<std::string> games;
        for (int i = 0; i < 40; ++i) {
            GameController game;
            testsupport::playRandomGame(game, random, 120);
            games.push_back(PGN::exportPGN(game));
        }
        std::string all;
        for (int i = 0; i < 6000; ++i) {
            all += games[static_cast<std::size_t>(i % 40)] + "\n\n";
        }
        return all;
    }();
    return text;
}

// Room for the thread stacks of the reader's workers (at most 16 of 8 MB) and the games being
// played, far less than every game kept.
constexpr rlim_t LIMIT = 200u << 20;

TEST(PGNReaderMemoryLimit, RunningOutOfMemoryIsToldAsSuchWithTheGame) {
#ifdef PEL_NO_ADDRESS_SPACE_LIMIT
    GTEST_SKIP() << "no address-space limit under a sanitizer";
#else
    const std::string& text = largeText();
    const std::string said = readUnderAddressSpaceLimit(
        LIMIT, [&] { return "read " + std::to_string(PGN::importPGN(text).size()) + " games"; });
    EXPECT_EQ(said.rfind("PGNException: Out of memory while reading game ", 0), 0u) << said;
    EXPECT_NE(said.find("Caused by: std::exception: std::bad_alloc"), std::string::npos) << said;
    for (const char* badMove : {"Unreadable", "No unique move", "Illegal move"}) {
        EXPECT_EQ(said.find(badMove), std::string::npos) << said;
    }
#endif
}

TEST(PGNReaderMemoryLimit, KeepingTheFirstGameFitsWhereKeepingEveryGameDoesNot) {
#ifdef PEL_NO_ADDRESS_SPACE_LIMIT
    GTEST_SKIP() << "no address-space limit under a sanitizer";
#else
    const std::string& text = largeText();
    const std::string said = readUnderAddressSpaceLimit(LIMIT, [&] {
        return "read " + std::to_string(testsupport::sanMoves(*PGN::importFirstPGN(text)).size()) + " plies";
    });
    GameController first;
    std::mt19937 random(4711);
    testsupport::playRandomGame(first, random, 120);
    EXPECT_EQ(said, "read " + std::to_string(first.getGame().getHistoryMoves().size()) + " plies");
    // A broken last game still fails the read there, as the text's own fault.
    const std::string broken = text + "[White \"X\"]\n\n1.e4 e5 2.Ke3 *\n";
    const std::string failed =
        readUnderAddressSpaceLimit(LIMIT, [&] { return PGN::importFirstPGN(broken) ? "read" : "none"; });
    EXPECT_EQ(failed.rfind("GameIllegalMoveException: ", 0), 0u) << failed;
    EXPECT_NE(failed.find("(game 6001, line "), std::string::npos) << failed;
#endif
}

// A file of 64 MB: 7,000 games, each a tag of 9,000 characters and a short game, the last one
// broken. The first game of it loads in a child whose peak resident size grows by far less than
// the file (the block, the games being played, the worker threads), and the broken game is still
// found; reading the whole text first grew it by more than the file.
TEST(PGNReaderMemoryLimit, LoadingTheFirstGameOfAFileNeedsABlockNotTheFile) {
#ifdef PEL_NO_ADDRESS_SPACE_LIMIT
    GTEST_SKIP() << "no fair peak memory under a sanitizer";
#else
    const auto file = tests::TempHome::makeFolder("pgn-peak") / "large.pgn";
    {
        const std::string event(9000, 'e');
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 7000; ++i) {
            out << "[Event \"" << event << "\"]\r\n[White \"W" << i
                << "\"]\r\n\r\n1.e4 e5 2.Nf3 Nc6 3.Bb5 *\r\n\r\n";
        }
        out << "[White \"X\"]\r\n\r\n1.e4 e5 2.Ke3 *\r\n";
    }
    const std::size_t fileKilobytes = std::filesystem::file_size(file) / 1024;
    ASSERT_GT(fileKilobytes, 60u * 1024);
    const auto peak = [&](const std::function<void()>& read) {
        return pelworth::tests::runInChild([&] {
            // The peak so far is the parent's: start it again at the resident size now.
            std::ofstream("/proc/self/clear_refs") << "5";
            const std::size_t before = statusKilobytes("VmRSS");
            if (statusKilobytes("VmHWM") > before + 1024) {
                return std::string("no reset of the peak");
            }
            std::string said;
            try {
                read();
                said = "read";
            } catch (const GameControllerException& e) {
                said = e.toString();
            }
            return std::to_string(statusKilobytes("VmHWM") - before) + " " + said;
        });
    };
    const std::string first = peak([&] { PGN::importFirstPGN(file); });
    if (first.find("no reset") != std::string::npos) {
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    }
    const std::size_t grown = std::strtoull(first.c_str(), nullptr, 10);
    EXPECT_LT(grown, 24u * 1024) << first;
    EXPECT_NE(first.find("GameIllegalMoveException: "), std::string::npos) << first;
    EXPECT_NE(first.find("(game 7001, line 35003: \"Ke3\")"), std::string::npos) << first;
    // The whole text first, as the load did before: the file's size and more.
    const std::string whole = peak([&] { PGN::importFirstPGN(PGNReader::readAll(file)); });
    EXPECT_GT(std::strtoull(whole.c_str(), nullptr, 10), fileKilobytes) << whole;
    EXPECT_EQ(whole.substr(whole.find(' ')), first.substr(first.find(' ')));
#endif
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
