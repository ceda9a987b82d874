#pragma once
// Runs a piece of a test in a forked child, for limits and signals that must not touch the test
// process (RLIMIT_FSIZE, RLIMIT_AS, ...). The child ends with _exit, so no clean-up of the test
// process runs in it; only code that raises its own exceptions belongs there.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "lib/exceptions/BaseException.h"

namespace pelworth::tests {

// What run returned in the child, or the chain text of what it threw ("IOException: ...\nCaused
// by: ..."); "child ended abnormally" when the child did not end by itself.
inline std::string runInChild(const std::function<std::string()>& run) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string said;
        try {
            said = run();
        } catch (...) {
            said = lib::exceptions::BaseException::chainText(std::current_exception());
        }
        for (std::size_t sent = 0; sent < said.size();) {
            const ssize_t n = ::write(channel[1], said.data() + sent, said.size() - sent);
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
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child ended abnormally";
    }
    return said;
}

} // namespace pelworth::tests
