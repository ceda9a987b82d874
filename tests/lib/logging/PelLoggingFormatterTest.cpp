#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "lib/controller/PelResourcesException.h"
#include "lib/exceptions/IOException.h"
#include "lib/logging/PelLoggingConsoleFormatter.h"
#include "lib/logging/PelLoggingFileFormatter.h"

using namespace pelworth::lib::logging;
using pelworth::lib::controller::PelResourcesException;
using pelworth::lib::exceptions::IOException;

namespace {

// Runs a test in the UTC time zone, so a fixed instant has a known local form.
class UtcZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (hadZone_) {
            // Copied, because a later setenv may invalidate the pointer from getenv.
            oldZone_ = old;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Keeps an unset TZ apart from an empty one, and calls tzset so that the C library takes up
    // the restored zone.
    void TearDown() override {
        if (hadZone_) {
            ::setenv("TZ", oldZone_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    static std::chrono::system_clock::time_point at(int year, int month, int day, int hour, int minute,
                                                    int second) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        return std::chrono::system_clock::from_time_t(::timegm(&t));
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

LogRecord record(Level level, std::string logger, std::string message, std::exception_ptr thrown = nullptr) {
    LogRecord r;
    r.level = level;
    r.loggerName = std::move(logger);
    r.message = std::move(message);
    r.thrown = std::move(thrown);
    return r;
}

// Throws for real, so that the outer exception gets the inner one as its cause through
// current_exception. The returned pointer keeps the exception alive after the catch block ends.
std::exception_ptr chainedFailure() {
    try {
        try {
            throw IOException("disk gone");
        } catch (...) {
            throw PelResourcesException("GUI file load failed", std::current_exception());
        }
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

using PelLoggingFileFormatterTest = UtcZone;

TEST_F(PelLoggingFileFormatterTest, MediumDateAndTimeInEnglish) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* expected;
    };
    const Case cases[] = {
        {2026, 12, 21, 13, 59, 5, "Dec 21, 2026 1:59:05 PM"},
        {2026, 1, 2, 0, 0, 0, "Jan 2, 2026 12:00:00 AM"},  // midnight is 12 AM
        {2025, 7, 4, 12, 0, 9, "Jul 4, 2025 12:00:09 PM"}, // noon is 12 PM
        {1999, 9, 30, 11, 5, 59, "Sep 30, 1999 11:05:59 AM"},
        {2030, 5, 31, 23, 45, 1, "May 31, 2030 11:45:01 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PelLoggingFileFormatter::formatDateTime(at(c.y, c.mo, c.d, c.h, c.mi, c.s)), c.expected);
    }
}

TEST_F(PelLoggingFileFormatterTest, LineHasDateLevelSourceAndMessageSeparatedByTabs) {
    PelLoggingFileFormatter formatter;
    auto r = record(Level::INFO, "pelworth.zandrell.clients.xboard.controller.XBoardController",
                    "Starting Zandrell 0.4.");
    r.time = at(2026, 12, 21, 13, 59, 5);
    EXPECT_EQ(formatter.format(r),
              "Dec 21, 2026 1:59:05 PM\t[INFO]\t[pelworth.zandrell.clients.xboard.controller."
              "XBoardController]\tStarting Zandrell 0.4.\n");
}

TEST(PelLoggingFormatterTest, LevelsAreNamedInEnglish) {
    PelLoggingConsoleFormatter console;
    PelLoggingFileFormatter file;
    const std::pair<Level, const char*> levels[] = {
        {Level::SEVERE, "SEVERE"}, {Level::WARNING, "WARNING"}, {Level::INFO, "INFO"},
        {Level::CONFIG, "CONFIG"}, {Level::FINE, "FINE"},       {Level::FINER, "FINER"},
        {Level::FINEST, "FINEST"},
    };
    for (const auto& [level, name] : levels) {
        EXPECT_EQ(console.format(record(level, "pelworth.X", "m")), std::string("[") + name + "] m\n");
        EXPECT_NE(file.format(record(level, "pelworth.X", "m"))
                      .find(std::string("\t[") + name + "]\t[pelworth.X]\tm\n"),
                  std::string::npos);
    }
}

TEST(PelLoggingFormatterTest, ConsoleLineHasNoTime) {
    PelLoggingConsoleFormatter formatter;
    EXPECT_EQ(formatter.format(record(Level::INFO, "pelworth.A", "Shutdown Zandrell.")),
              "[INFO] Shutdown Zandrell.\n");
    // A message that holds line breaks is written as it is.
    EXPECT_EQ(formatter.format(record(Level::FINE, "pelworth.A", "board:\n  a\n")), "[FINE] board:\n  a\n\n");
}

TEST(PelLoggingFormatterTest, AttachedExceptionIsFollowedByItsChainOfCauses) {
    const std::string trace =
        "PelResourcesException: GUI file load failed\nCaused by: IOException: disk gone\n";
    PelLoggingConsoleFormatter console;
    EXPECT_EQ(console.format(record(Level::SEVERE, "pelworth.A", "Unexpected Exception, program halted !",
                                    chainedFailure())),
              "[SEVERE] Unexpected Exception, program halted !\n" + trace);

    PelLoggingFileFormatter file;
    const std::string line =
        file.format(record(Level::SEVERE, "pelworth.A", "Unexpected error", chainedFailure()));
    const std::regex layout(
        R"(^[A-Z][a-z]{2} \d{1,2}, \d{4} \d{1,2}:\d{2}:\d{2} [AP]M\t\[SEVERE\]\t\[pelworth\.A\]\tUnexpected error\n)");
    EXPECT_TRUE(std::regex_search(line, layout)) << line;
    EXPECT_TRUE(line.size() > trace.size() &&
                line.compare(line.size() - trace.size(), trace.size(), trace) == 0)
        << line;
}

TEST(PelLoggingFormatterTest, StandardAndForeignExceptionsPrintWhatIsKnown) {
    PelLoggingConsoleFormatter console;
    EXPECT_EQ(
        console.format(record(Level::SEVERE, "p", "x", std::make_exception_ptr(std::runtime_error("boom")))),
        "[SEVERE] x\nstd::exception: boom\n");
    EXPECT_EQ(console.format(record(Level::SEVERE, "p", "x", std::make_exception_ptr(42))),
              "[SEVERE] x\nunknown exception\n");
}

TEST(PelLoggingFormatterTest, TextsLongerThanAThousandCharactersAreCut) {
    const std::string a1000(1000, 'a');
    const std::string euro = "\xE2\x82\xAC"; // one character in three bytes
    std::string euros;
    for (int i = 0; i < 1001; ++i) {
        euros += euro;
    }
    std::string euros1000;
    for (int i = 0; i < 1000; ++i) {
        euros1000 += euro;
    }
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"exactly the limit", a1000, a1000},
        {"one more", a1000 + "b", a1000 + " ... (1 more characters)"},
        {"many more", a1000 + std::string(2345, 'b'), a1000 + " ... (2345 more characters)"},
        {"line breaks count as characters", std::string(1500, '\n'),
         std::string(1000, '\n') + " ... (500 more characters)"},
        // Characters, not bytes: a thousand three-byte characters are whole, and a cut never splits one.
        {"three-byte characters at the limit", euros1000, euros1000},
        {"three-byte characters past the limit", euros, euros1000 + " ... (1 more characters)"},
        // Bytes that are no character of their own count one each.
        {"stray bytes", std::string(1200, '\x80'), std::string(1000, '\x80') + " ... (200 more characters)"},
        {"cut lead byte", a1000 + "\xE2\x82", a1000 + " ... (2 more characters)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PelLoggingFileFormatter::cutText(c.text), c.expected) << c.name;
    }
}

TEST(PelLoggingFormatterTest, MessageAndEveryExceptionOfTheChainAreCutInBothLayouts) {
    const std::string huge(5000, 'x');
    const std::string cut = std::string(1000, 'x') + " ... (4000 more characters)";
    std::exception_ptr failure;
    try {
        try {
            throw IOException(huge);
        } catch (...) {
            throw PelResourcesException(huge, std::current_exception());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The one-line forms lose their ends: "PelResourcesException: " and "IOException: " come first.
    const std::string trace =
        "PelResourcesException: " + huge.substr(0, 1000 - 23) + " ... (4023 more characters)\n" +
        "Caused by: IOException: " + huge.substr(0, 1000 - 13) + " ... (4013 more characters)\n";
    PelLoggingConsoleFormatter console;
    EXPECT_EQ(console.format(record(Level::INFO, "p", huge, failure)), "[INFO] " + cut + "\n" + trace);
    PelLoggingFileFormatter file;
    const std::string line = file.format(record(Level::INFO, "p", huge, failure));
    EXPECT_NE(line.find("\t[p]\t" + cut + "\n" + trace), std::string::npos) << line.substr(0, 200);
    EXPECT_LT(line.size(), 3200u);
}
