/*
 * Lets several threads write through one XBoardOutput at the same time and checks that no line is
 * torn, lost or doubled. The output goes into a buffer that takes single characters and yields
 * after each, while a LogRecorder collects the log messages. Once the threads have been joined,
 * the written lines are compared with the log entry by entry, so text and log must share one
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "zandrell/clients/xboard/xbif/XBoardOutput.h"

using namespace pelworth::lib::logging;
using pelworth::zandrell::clients::xboard::xbif::XBoardOutput;

namespace {

// A stream buffer that hands each character on by itself, as an unbuffered console would: a writer
// that wrote a line in pieces would show up here as interleaved text.
class CharByCharBuffer : public std::streambuf {
public:
    std::string text;

protected:
    // No put area is ever set, so single characters arrive here too. The yield invites a thread
    // switch in the middle of a line. The string has no lock of its own and relies on the writer
    // to let one thread in at a time.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            text.push_back(static_cast<char>(c));
            std::this_thread::yield();
        }
        return c;
    }
    // Sends bulk writes down the same path. The conversion with to_int_type keeps a 0xff byte
    // distinct from eof, which overflow would drop.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) {
            overflow(traits_type::to_int_type(s[i]));
        }
        return n;
    }
};

} // namespace

TEST(XBoardOutputThreadsTest, LinesFromManyThreadsStayWholeAndMatchTheLogOrder) {
    // Loggers are looked up by name and outlive the test, so they are reset before and after it.
    Logger::resetAll();
    auto handler = std::make_shared<pelworth::tests::LogRecorder>();
    auto& log = Logger::getLogger("pelworth.test.XBoardOutput");
    log.addHandler(handler);

    CharByCharBuffer buffer;
    std::ostream out(&buffer);
    XBoardOutput output(out, log);

    constexpr int threads = 4;
    constexpr int linesPerThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&output, t] {
            for (int i = 0; i < linesPerThread; ++i) {
                output.writeLine("move from thread " + std::to_string(t) + " number " + std::to_string(i));
            }
        });
    }
    for (auto& w : writers) {
        w.join();
    }

    std::istringstream written(buffer.text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(written, line);) {
        lines.push_back(line);
    }
    // 4 threads with 200 lines each make 800 lines; a torn line would change this count or fail
    // the lookups below.
    ASSERT_EQ(lines.size(), size_t{threads * linesPerThread});
    std::set<std::string> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), lines.size());
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < linesPerThread; ++i) {
            EXPECT_TRUE(
                distinct.count("move from thread " + std::to_string(t) + " number " + std::to_string(i)));
        }
    }
    const std::vector<std::string> messages = handler->messages();
    ASSERT_EQ(messages.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Holds only if writing a line and logging it form one step; otherwise two threads could
        // log in one order and write in the other.
        EXPECT_EQ(messages[i], "Sending to xboard -> " + lines[i]);
    }
    Logger::resetAll();
}
