#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"

using namespace pelworth::lib::logging;

namespace {

using CollectingHandler = pelworth::tests::LogRecorder;

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { Logger::resetAll(); }
    void TearDown() override { Logger::resetAll(); }
};

} // namespace

TEST_F(LoggerTest, LevelIsInheritedFromTheNearestAncestor) {
    Logger::getLogger("t1").setLevel(Level::FINE);
    auto& child = Logger::getLogger("t1.a.B");
    EXPECT_EQ(child.getEffectiveLevel(), Level::FINE);
    EXPECT_TRUE(child.isLoggable(Level::FINE));
    EXPECT_FALSE(child.isLoggable(Level::FINER));
    Logger::getLogger("t1.a").setLevel(Level::SEVERE);
    EXPECT_FALSE(child.isLoggable(Level::WARNING));
    // Clearing the level makes the logger inherit again: t1.a.B now finds none on t1.a and takes
    // FINE from t1.
    Logger::getLogger("t1.a").setLevel(std::nullopt);
    EXPECT_TRUE(child.isLoggable(Level::FINE));
}

TEST_F(LoggerTest, RecordsReachTheHandlersOfAncestors) {
    auto top = std::make_shared<CollectingHandler>();
    auto mid = std::make_shared<CollectingHandler>();
    Logger::getLogger("t2").addHandler(top);
    Logger::getLogger("t2.x").addHandler(mid);
    Logger::getLogger("t2.x.C").info("hello");
    // A sibling of t2.x: its record reaches top but not mid, hence two records against one.
    Logger::getLogger("t2.y").info("other");
    ASSERT_EQ(top->records().size(), 2u);
    ASSERT_EQ(mid->records().size(), 1u);
    EXPECT_EQ(mid->records()[0].loggerName, "t2.x.C");
    EXPECT_EQ(mid->records()[0].message, "hello");
}

TEST_F(LoggerTest, DisabledCallBuildsNoText) {
    auto handler = std::make_shared<CollectingHandler>();
    auto& log = Logger::getLogger("t3");
    log.addHandler(handler);
    int built = 0;
    log.fine([&] {
        ++built;
        return std::string("expensive");
    });
    EXPECT_EQ(built, 0);
    log.setLevel(Level::ALL);
    log.fine([&] {
        ++built;
        return std::string("expensive");
    });
    EXPECT_EQ(built, 1);
    ASSERT_EQ(handler->records().size(), 1u);
}

TEST_F(LoggerTest, OffPublishesNothing) {
    auto handler = std::make_shared<CollectingHandler>();
    auto& log = Logger::getLogger("t4");
    log.addHandler(handler);
    log.setLevel(Level::OFF);
    log.severe("x");
    EXPECT_TRUE(handler->records().empty());
}
