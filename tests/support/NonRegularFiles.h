#pragma once
// Things a user may have put where a file is expected (a named pipe, a device node, links that lead
// nowhere or round in a loop), and the number of a process that has ended, for the tests that the
// program neither waits for them nor replaces them.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pelworth::tests {

// A named pipe at the path; false when it cannot be made.
inline bool makeNamedPipe(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// A character device node at the path with the numbers of /dev/null (1, 3): writing to it would
// lose the bytes, replacing it would turn it into a file. Only root may make one: false otherwise.
inline bool makeDeviceNode(const std::filesystem::path& path) {
    return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
}

// What is at the path, without following a link: "file", "folder", "link", "named pipe",
// "character device 1,3", "missing", ...
inline std::string kindAt(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "missing";
    }
    if (S_ISREG(info.st_mode)) {
        return "file";
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder";
    }
    if (S_ISLNK(info.st_mode)) {
        return "link";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "named pipe";
    }
    if (S_ISCHR(info.st_mode)) {
        return "character device " + std::to_string(major(info.st_rdev)) + "," +
               std::to_string(minor(info.st_rdev));
    }
    return "other";
}

// The number of a child process that has ended and been reaped: no process has it now (numbers are
// given out in turn, so it is not used again soon).
inline pid_t endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace pelworth::tests
