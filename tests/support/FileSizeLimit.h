#pragma once
// Runs a file write in a forked child whose files may grow to a few bytes only (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write past the limit fails with "File too large" instead of ending
// the child). For tests that a write which fails part-way loses nothing. Only for code that raises
// the system's own exceptions; the child ends with _exit, so no clean-up of the test process runs
// in it.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/ChildRun.h"

namespace pelworth::tests {

// What the write threw in the child, as its chain text ("IOException: ...\nCaused by: ..."); "" when
// it threw nothing; "child ended abnormally" when the child did not end by itself.
inline std::string writeWithFileSizeLimit(rlim_t bytes, const std::function<void()>& write) {
    return runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return std::string("setrlimit failed");
        }
        write();
        return std::string();
    });
}

// The names in the folder, to show that no temporary file was left behind.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

} // namespace pelworth::tests
