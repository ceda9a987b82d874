/*
 * Starts a program with its three standard streams on pipes and exchanges text with it under time
 * limits. Reading and waiting both go through pump, which moves bytes from the output pipes into
 * out_ and error_; readLine then cuts lines from out_. Standard error is collected only while one
 * of those calls runs, so errorText is complete only once waitForExit has seen the end and drained
 * the pipes.
 */
#include "zandrell/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pelworth::tests {

namespace {

// Setting -1 makes a second call harmless; without it, a later close could hit an unrelated file
// that was given the same number.
void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) {
    // A child whose input pipe closes must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    // All strings and pointer arrays are built before the fork, so the child need not allocate
    // memory between fork and exec.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        // An inherited entry is dropped when its name is overridden, so the child never gets two
        // entries for one name such as HOME.
        if (environment.count(entry.substr(0, eq)) == 0) {
            env.push_back(entry);
        }
    }
    for (const auto& [name, value] : environment) {
        env.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string path = program.string();

    int inPipe[2];
    int outPipe[2];
    int errPipe[2];
    // With O_CLOEXEC the original pipe ends vanish at exec while the dup2 copies stay open.
    // Otherwise the child would hold the writing end of its own input and never see that input
    // end.
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // The child starts with the signal dispositions a shell would give it.
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        ::dup2(inPipe[0], 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::execve(path.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; the parent sees this text in errorText() and exit status
        // 127.
        const char message[] = "exec failed\n";
        [[maybe_unused]] auto ignored = ::write(2, message, sizeof message - 1);
        ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    in_ = inPipe[1];
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
}

ChildProcess::~ChildProcess() {
    closeFd(in_);
    // A child already reaped must not be signalled, as its process id may belong to another
    // process by now. The waitpid after the kill leaves no zombie.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    closeFd(outFd_);
    closeFd(errFd_);
}

// A pipe may take only part of the bytes, so the loop goes on from done. With SIGPIPE ignored, a
// child that closed its input shows as a failed write and gives false.
bool ChildProcess::writeRaw(const std::string& bytes) {
    size_t done = 0;
    while (in_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return in_ >= 0;
}

bool ChildProcess::writeLine(const std::string& line) {
    return writeRaw(line + "\n");
}

void ChildProcess::closeInput() {
    closeFd(in_);
}

void ChildProcess::closeOutput() {
    closeFd(outFd_);
    outClosed_ = true;
}

// Reads at most one buffer from each open pipe. It also returns false when both pipes are closed
// or poll is interrupted, so callers check the clock themselves.
bool ChildProcess::pump(std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2];
    nfds_t count = 0;
    if (!outClosed_) {
        fds[count++] = {outFd_, POLLIN, 0};
    }
    if (!errClosed_) {
        fds[count++] = {errFd_, POLLIN, 0};
    }
    if (count == 0) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    const int wait =
        deadline > now
            ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count())
            : 0;
    const int ready = ::poll(fds, count, wait);
    if (ready <= 0) {
        return false;
    }
    char buffer[65536];
    for (nfds_t i = 0; i < count; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        const bool isOut = fds[i].fd == outFd_;
        // End of file makes the pipe readable with 0 bytes; marking it closed keeps later polls
        // from waking on it at once.
        if (n <= 0) {
            (isOut ? outClosed_ : errClosed_) = true;
        } else {
            (isOut ? out_ : error_).append(buffer, static_cast<size_t>(n));
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit) {
    timedOut_ = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Buffered lines are served first, even after the output has closed: with "ab\ncd" in
        // out_, "ab" is returned and "cd" stays for pendingOutput().
        const auto end = out_.find('\n');
        if (end != std::string::npos) {
            std::string line = out_.substr(0, end);
            out_.erase(0, end + 1);
            return line;
        }
        if (outClosed_) {
            return std::nullopt;
        }
        if (!pump(deadline) && std::chrono::steady_clock::now() >= deadline) {
            timedOut_ = true;
            return std::nullopt;
        }
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    // A child can be reaped only once, so the status is kept for later calls and for the
    // destructor.
    if (status_) {
        return status_;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Collect what is left in the pipes.
            while (!(outClosed_ && errClosed_) &&
                   pump(std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
            }
            // Exit status 1 gives 1; an end by SIGKILL (9) gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        // Keep the pipes drained so the child never blocks on a full pipe while ending.
        if (!pump(std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)))) {
            // Once both pipes are closed, pump returns at once, and this sleep keeps the loop from
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

} // namespace pelworth::tests
