#pragma once
// A program started by a test as a child process, talking through pipes: lines go to its standard
// input, lines come from its standard output, and its standard error is collected. The waits take
// a generous limit so that a hung child fails the test instead of hanging it; the limits are no
// timing requirement. The destructor kills and reaps a child that is still running.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pelworth::tests {

class ChildProcess {
public:
    // Starts program with the arguments (argv[0] is the program path); environment overrides are set
    // on top of this process's environment (for example HOME). Throws std::runtime_error when the
    // program cannot be started.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes the text and a line feed to the child's standard input; false when the pipe is closed.
    bool writeLine(const std::string& line);
    // Writes raw bytes to the child's standard input.
    bool writeRaw(const std::string& bytes);
    // Closes the child's standard input (the end of its input).
    void closeInput();
    // Closes the reading end of the child's standard output: its further writes fail.
    void closeOutput();

    // The next line of the child's standard output without its line end; absent at the end of its
    // output or when nothing arrived within the limit (timedOut() tells which).
    std::optional<std::string> readLine(std::chrono::milliseconds limit = std::chrono::seconds(60));
    bool timedOut() const { return timedOut_; }

    // Waits for the child to end and returns its exit status (128 + signal number when a signal
    // ended it); absent when it is still running at the limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(60));

    // Everything the child has written to standard error so far.
    const std::string& errorText() const { return error_; }
    // Output after the last line read (an unfinished line).
    const std::string& pendingOutput() const { return out_; }

private:
    // Moves whatever the two output pipes hold into the buffers; waits at most until the deadline.
    // Returns false when the deadline passed with nothing read.
    bool pump(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int in_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string error_;
    bool outClosed_ = false;
    bool errClosed_ = false;
    bool timedOut_ = false;
    std::optional<int> status_;
};

} // namespace pelworth::tests
