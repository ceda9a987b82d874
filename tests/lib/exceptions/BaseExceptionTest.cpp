#include <gtest/gtest.h>

#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/NumberFormatException.h"

using namespace pelworth::lib;

TEST(BaseException, OneLineFormNamesTheKindAndMessage) {
    EXPECT_EQ(exceptions::IOException("disk gone").toString(), "IOException: disk gone");
    EXPECT_EQ(exceptions::IOException().toString(), "IOException");
    EXPECT_FALSE(exceptions::IOException().getMessage().has_value());
    EXPECT_STREQ(exceptions::IOException().what(), "IOException");
}

TEST(BaseException, KindsKeepTheirFamily) {
    try {
        throw exceptions::NumberFormatException("12a");
    } catch (const exceptions::IllegalArgumentException& e) {
        // Caught through the base reference, the object still reports the kind it was thrown as.
        EXPECT_EQ(e.kind(), "NumberFormatException");
    }
}

TEST(BaseException, CauseChainIsPrinted) {
    std::exception_ptr caught;
    try {
        try {
            throw exceptions::IOException("no such file");
        } catch (...) {
            throw controller::PelSettingsException("IOException", std::current_exception());
        }
    } catch (...) {
        caught = std::current_exception();
    }
    EXPECT_EQ(exceptions::BaseException::chainText(caught),
              "PelSettingsException: IOException\nCaused by: IOException: no such file\n");
}

// With no message of its own, the exception takes the cause's whole one-line form, so
// "IOException: x" appears behind its own kind.
TEST(BaseException, CauseOnlyTakesTheCauseTextAsMessage) {
    auto cause = std::make_exception_ptr(exceptions::IOException("x"));
    EXPECT_EQ(controller::PelSettingsException(cause).toString(), "PelSettingsException: IOException: x");
}

// A text added on the way out keeps the kind, the message before it and the cause; rethrown, the
// same exception goes on.
TEST(BaseException, AppendedTextFollowsTheMessage) {
    std::exception_ptr caught;
    try {
        try {
            throw exceptions::NumberFormatException("12a",
                                                    std::make_exception_ptr(exceptions::IOException("x")));
        } catch (exceptions::BaseException& e) {
            e.appendToMessage("(line 3)");
            throw;
        }
    } catch (...) {
        caught = std::current_exception();
    }
    EXPECT_EQ(exceptions::BaseException::chainText(caught),
              "NumberFormatException: 12a (line 3)\nCaused by: IOException: x\n");
    exceptions::IOException none;
    none.appendToMessage("(line 4)");
    EXPECT_EQ(none.toString(), "IOException: (line 4)");
    EXPECT_STREQ(none.what(), "(line 4)");
}
