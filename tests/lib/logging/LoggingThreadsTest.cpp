#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "lib/logging/FileHandler.h"
#include "lib/logging/Logger.h"
#include "lib/logging/PelLoggingFileFormatter.h"
#include "support/TempHome.h"

using namespace pelworth::lib::logging;
using pelworth::tests::TempHome;

// Records from the main, GUI and engine threads share one formatter and one file: every line
// arrives whole.
TEST(LoggingThreadsTest, RecordsFromManyThreadsArriveAsWholeLines) {
    Logger::resetAll();
    const auto file = TempHome::makeFolder("log") / "threads.log";
    auto handler = std::make_shared<FileHandler>(file);
    handler->setFormatter(std::make_shared<PelLoggingFileFormatter>());
    auto& app = Logger::getLogger("pelworth");
    app.setLevel(Level::ALL);
    app.addHandler(handler);

    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            auto& log = Logger::getLogger("pelworth.t.Worker" + std::to_string(t));
            for (int i = 0; i < perThread; ++i) {
                log.fine([&] { return "thread " + std::to_string(t) + " record " + std::to_string(i); });
            }
        });
    }
    // Levels change while records flow.
    for (int i = 0; i < 50; ++i) {
        Logger::getLogger("pelworth.t")
            .setLevel(i % 2 == 0 ? std::optional<Level>(Level::FINEST) : std::nullopt);
    }
    for (auto& w : workers) {
        w.join();
    }
    Logger::resetAll();

    std::ifstream in(file);
    const std::regex line(
        R"(^[A-Z][a-z]{2} \d{1,2}, \d{4} \d{1,2}:\d{2}:\d{2} [AP]M\t\[FINE\]\t\[pelworth\.t\.Worker(\d)\]\tthread (\d) record \d+$)");
    int count = 0;
    for (std::string text; std::getline(in, text); ++count) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        EXPECT_EQ(m[1], m[2]);
    }
    EXPECT_EQ(count, threads * perThread);
}
