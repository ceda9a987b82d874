#pragma once
// Runs a file write in a forked child whose files may grow to a few bytes only (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write past the limit fails with "File too large" instead of ending
// the child). For tests that a write which fails part-way loses nothing. Only for code that raises
// the system's own exceptions; the child ends with _exit, so no clean-up of the test process runs
// in it.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "lib/exceptions/BaseException.h"

namespace pelworth::tests {

// What the write threw in the child, as its chain text ("IOException: ...\nCaused by: ..."); "" when
// it threw nothing; "child ended abnormally" when the child did not end by itself.
inline std::string writeWithFileSizeLimit(rlim_t bytes, const std::function<void()>& write) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        std::string thrown;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            thrown = "setrlimit failed";
        } else {
            try {
                write();
            } catch (...) {
                thrown = lib::exceptions::BaseException::chainText(std::current_exception());
            }
        }
        for (std::size_t sent = 0; sent < thrown.size();) {
            const ssize_t n = ::write(channel[1], thrown.data() + sent, thrown.size() - sent);
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return "no fork";
    }
    std::string thrown;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        thrown.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child ended abnormally";
    }
    return thrown;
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
