#include "lib/logging/FileHandler.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "lib/exceptions/IOException.h"

namespace pelworth::lib::logging {

FileHandler::FileHandler(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    if (std::filesystem::is_directory(path_, error)) {
        throw exceptions::IOException(path_.string() + " (Is a directory)");
    }
    file_ = std::fopen(path_.c_str(), "ab");
    if (file_ == nullptr) {
        const int reason = errno;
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
        file_ = nullptr;
    }
}

} // namespace pelworth::lib::logging
