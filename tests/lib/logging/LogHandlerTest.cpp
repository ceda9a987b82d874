#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/logging/ConsoleHandler.h"
#include "lib/logging/FileHandler.h"
#include "lib/logging/Logger.h"
#include "lib/logging/PelLoggingConsoleFormatter.h"
#include "lib/logging/PelLoggingFileFormatter.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib::logging;
using pelworth::lib::exceptions::IOException;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;

namespace {

// Splits at line feeds; a final line feed adds no empty entry, so "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Flushes, because a stream must not go from writing to reading without a flush or a seek, then
// reads from the start in blocks of up to 256 bytes. The position is left at the end.
std::string readStream(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

class LogHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { Logger::resetAll(); }
    void TearDown() override { Logger::resetAll(); }
};

const std::regex
    fileLine(R"(^[A-Z][a-z]{2} \d{1,2}, \d{4} \d{1,2}:\d{2}:\d{2} [AP]M\t\[([A-Z]+)\]\t\[([^\]]+)\]\t(.*)$)");

} // namespace

TEST_F(LogHandlerTest, RecordsOfTheHierarchyReachTheFileInTheFileLayout) {
    const auto file = TempHome::makeFolder("log") / "desktop.log";
    auto& app = Logger::getLogger("pelworth");
    app.setLevel(Level::INFO);
    auto handler = std::make_shared<FileHandler>(file);
    handler->setFormatter(std::make_shared<PelLoggingFileFormatter>());
    handler->setLevel(Level::INFO);
    app.addHandler(handler);

    Logger::getLogger("pelworth.zandrell.clients.xboard.controller.XBoardController")
        .info("Starting Zandrell 0.4.");
    Logger::getLogger("pelworth.zandrell.game.GameController").fine("not at INFO");
    Logger::getLogger("pelworth.zandrell.game.GameController").severe("Unexpected error");
    Logger::getLogger("elsewhere.Other").severe("outside the application logger");

    const auto written = lines(readAll(file));
    ASSERT_EQ(written.size(), 2u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(written[0], m, fileLine)) << written[0];
    EXPECT_EQ(m[1], "INFO");
    EXPECT_EQ(m[2], "pelworth.zandrell.clients.xboard.controller.XBoardController");
    EXPECT_EQ(m[3], "Starting Zandrell 0.4.");
    ASSERT_TRUE(std::regex_match(written[1], m, fileLine)) << written[1];
    EXPECT_EQ(m[1], "SEVERE");
    EXPECT_EQ(m[3], "Unexpected error");
}

TEST_F(LogHandlerTest, ATenMillionCharacterRecordCostsTheFileAFewKilobytes) {
    const auto file = TempHome::makeFolder("log") / "huge.log";
    auto handler = std::make_shared<FileHandler>(file);
    handler->setFormatter(std::make_shared<PelLoggingFileFormatter>());
    auto& log = Logger::getLogger("pelworth.t.Huge");
    log.addHandler(handler);
    const std::string line(10'000'000, 'e');
    log.info("Getting from XBoard <- " + line,
             std::make_exception_ptr(IOException("Unable to parse XBoard (move) command: " + line)));
    log.info("after");
    Logger::resetAll();
    EXPECT_LT(std::filesystem::file_size(file), 4096u);
    const auto written = lines(readAll(file));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NE(written[0].find(" ... (9999023 more characters)"), std::string::npos);
    EXPECT_NE(written[1].find(" ... (9999052 more characters)"), std::string::npos);
    EXPECT_NE(written[2].find("\tafter"), std::string::npos);
}

TEST_F(LogHandlerTest, FileIsAppendedToNeverEmptied) {
    const auto file = TempHome::makeFolder("log") / "xboard.log";
    { std::ofstream(file) << "earlier run\n"; }
    // Each round opens the file anew with a new handler, and resetAll closes it. Opening with
    // truncation would leave only "[INFO] run 1".
    for (int run = 0; run < 2; ++run) {
        auto handler = std::make_shared<FileHandler>(file);
        handler->setFormatter(std::make_shared<PelLoggingConsoleFormatter>());
        auto& log = Logger::getLogger("pelworth.t.Append");
        log.addHandler(handler);
        log.info("run " + std::to_string(run));
        Logger::resetAll();
    }
    EXPECT_EQ(readAll(file), "earlier run\n[INFO] run 0\n[INFO] run 1\n");
}

TEST_F(LogHandlerTest, FileThatCannotBeOpenedIsAnIOException) {
    const auto folder = TempHome::makeFolder("log");
    // Two ways to fail: the parent folder does not exist, and the path is itself a folder. The
    // message must name the path.
    for (const auto& path : {folder / "missing-folder" / "x.log", folder}) {
        try {
            FileHandler handler(path);
            FAIL() << "opened " << path;
        } catch (const IOException& e) {
            ASSERT_TRUE(e.getMessage().has_value());
            EXPECT_NE(e.getMessage()->find(path.string()), std::string::npos) << *e.getMessage();
        }
    }
}

TEST_F(LogHandlerTest, ResetClosesHandlersAndLaterRecordsAreDropped) {
    const auto file = TempHome::makeFolder("log") / "reset.log";
    auto handler = std::make_shared<FileHandler>(file);
    auto& log = Logger::getLogger("pelworth.t.Reset");
    log.addHandler(handler);
    log.info("before");
    Logger::resetAll();
    EXPECT_TRUE(log.getHandlers().empty());
    // The test's own shared_ptr keeps the handler alive after the reset, so this publishes
    // straight to a closed handler, which must drop the record without failing.
    handler->publish(LogRecord{Level::SEVERE, "x", "after close", nullptr});
    log.severe("after reset");
    EXPECT_EQ(readAll(file), "INFO: before\n");
}

TEST_F(LogHandlerTest, HandlerLevelFiltersWhatTheLoggerLetsThrough) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    auto handler = std::make_shared<ConsoleHandler>(stream);
    handler->setFormatter(std::make_shared<PelLoggingConsoleFormatter>());
    handler->setLevel(Level::WARNING);
    auto& log = Logger::getLogger("pelworth.t.Console");
    log.setLevel(Level::ALL);
    log.addHandler(handler);
    log.fine("trace");
    log.info("info");
    log.warning("careful");
    log.severe("broken");
    EXPECT_EQ(readStream(stream), "[WARNING] careful\n[SEVERE] broken\n");
    // Detach the handler before its stream is closed, or a later record could be written to a
    // closed FILE.
    Logger::resetAll();
    std::fclose(stream);
}

TEST_F(LogHandlerTest, OneRecordReachesEveryAncestorHandlerOnceWithInheritedLevel) {
    std::FILE* top = std::tmpfile();
    std::FILE* mid = std::tmpfile();
    ASSERT_TRUE(top && mid);
    auto topHandler = std::make_shared<ConsoleHandler>(top);
    auto midHandler = std::make_shared<ConsoleHandler>(mid);
    topHandler->setFormatter(std::make_shared<PelLoggingConsoleFormatter>());
    midHandler->setFormatter(std::make_shared<PelLoggingConsoleFormatter>());
    Logger::getLogger("pelworth").addHandler(topHandler);
    Logger::getLogger("pelworth.zandrell").addHandler(midHandler);
    Logger::getLogger("pelworth").setLevel(Level::FINE);

    auto& game = Logger::getLogger("pelworth.zandrell.game.Game");
    game.fine("board dump");
    game.finer("below FINE");
    // This logger is not below "pelworth.zandrell", so only the top stream gets the record.
    Logger::getLogger("pelworth.lib.util.PelTools").fine("tools");
    // A level of its own on an intermediate logger governs the loggers below it.
    Logger::getLogger("pelworth.zandrell").setLevel(Level::SEVERE);
    game.info("quiet now");

    EXPECT_EQ(readStream(top), "[FINE] board dump\n[FINE] tools\n");
    EXPECT_EQ(readStream(mid), "[FINE] board dump\n");
    Logger::resetAll();
    std::fclose(top);
    std::fclose(mid);
}
