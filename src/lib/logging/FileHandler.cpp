/*
 * Holds one stdio stream from construction until close(); publish, flush and close share a mutex
 * and test the stream for null, so calls after closing do nothing.
 */
#include "lib/logging/FileHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "lib/exceptions/IOException.h"
#include "lib/util/PelTools.h"

namespace pelworth::lib::logging {

FileHandler::FileHandler(const std::filesystem::path& path) : path_(path) {
    // Only a regular file: a named pipe would hold the start-up until someone reads it.
    const int fd = util::PelTools::openRegularFile(path_, O_WRONLY | O_APPEND | O_CREAT);
    file_ = ::fdopen(fd, "ab");
    if (file_ == nullptr) {
        // errno is saved first because close may overwrite it. No stream owns the descriptor yet,
        // so it is closed by hand.
        const int reason = errno;
        ::close(fd);
        throw exceptions::IOException(path_.string() + " (" + std::strerror(reason) + ")");
    }
}

FileHandler::~FileHandler() {
    close();
}

void FileHandler::publish(const LogRecord& record) {
    if (!isLoggable(record.level)) {
        return;
    }
    const std::string text = formatRecord(record);
    // The text is built before locking, so the mutex is held only for the write.
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }
}

void FileHandler::flush() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        std::fflush(file_);
    }
}

void FileHandler::close() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        std::fclose(file_);
        // Null marks the closed state, so the destructor can call close() again without a second
        // fclose.
        file_ = nullptr;
    }
}

} // namespace pelworth::lib::logging
