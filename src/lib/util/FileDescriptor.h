#pragma once
// Owns an open file descriptor and closes it when it goes, so that a reader that fails part-way
// leaves no descriptor open.

#include <unistd.h>

namespace pelworth::lib::util {

class FileDescriptor {
public:
    // Takes ownership of fd (a negative value owns nothing).
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int get() const noexcept { return fd_; }

private:
    int fd_;
};

} // namespace pelworth::lib::util
