/*
 * Holds the table of target bodies, the reporting of broken properties and the process set-up. In
 * the test build static initialisers fill the table through registerTarget, and findTarget reads
 * it later.
 */
#include "fuzz/support/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "lib/logging/Level.h"
#include "lib/logging/Logger.h"
#include "support/TempHome.h"

namespace pelworth::tests::fuzz {

namespace {

// A static inside a function is built on first use, so registration from another source file works
// whatever the order of static initialisation. std::less<> lets find take a string_view without
// building a string.
std::map<std::string, TargetBody, std::less<>>& targets() {
    static std::map<std::string, TargetBody, std::less<>> table;
    return table;
}

} // namespace

bool registerTarget(std::string_view name, TargetBody body) {
    // emplace keeps the first body when a name is registered twice.
    targets().emplace(std::string(name), body);
    return true;
}

TargetBody findTarget(std::string_view name) {
    const auto found = targets().find(name);
    return found == targets().end() ? nullptr : found->second;
}

void fail(const std::string& text) {
#ifdef PEL_FUZZ_LIBFUZZER
    std::fprintf(stderr, "\n==FUZZ CHECK FAILED== %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
#else
    throw FuzzFailure{text};
#endif
}

void prepareProcess() {
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef PEL_FUZZ_LIBFUZZER
        // Lives until the process exits; a crash leaves the folder behind in the temporary folder.
        static TempHome home;
#endif
        lib::logging::Logger::getRootLogger().setLevel(lib::logging::Level::OFF);
    });
}

std::string printable(std::string_view text, std::size_t limit) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so a literal \x0a in the input prints as \x5cx0a and
        // differs from a line feed, which prints as \x0a.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    if (text.size() > limit) {
        out += "...";
    }
    return out;
}

} // namespace pelworth::tests::fuzz
