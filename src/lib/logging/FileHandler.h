#pragma once
// A handler that appends every record to one file. An existing file is continued, never emptied,
// rotated or limited in size; each record is written and flushed whole, so a crash loses nothing
// already logged and records from several threads never interleave.

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "lib/logging/Handler.h"

namespace pelworth::lib::logging {

class FileHandler : public Handler {
public:
    // Opens the file for appending, creating it when missing (its folder is not created).
    // Throws lib::exceptions::IOException naming the path and the system's reason when the file
    // cannot be opened or is no regular file (a named pipe, a device: see PelTools::openRegularFile).
    explicit FileHandler(const std::filesystem::path& path);
    ~FileHandler() override;
    FileHandler(const FileHandler&) = delete;
    FileHandler& operator=(const FileHandler&) = delete;

    // Formats and appends the record, then flushes. Never throws; a write error drops the record.
    void publish(const LogRecord& record) override;
    void flush() override;
    // Closes the file; later records are dropped.
    void close() override;

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

} // namespace pelworth::lib::logging
