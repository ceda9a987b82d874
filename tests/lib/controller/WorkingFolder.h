#pragma once
// Runs a test in a fresh, empty working folder inside the temporary home, and goes back to the
// previous working folder afterwards. Resources are looked up relative to the working folder, so
// this decides what the file system offers. Test only; not thread-safe.

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempHome.h"

namespace pelworth::tests {

class WorkingFolder {
public:
    WorkingFolder() : previous_(std::filesystem::current_path()), folder_(TempHome::makeFolder("cwd")) {
        std::filesystem::current_path(folder_);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }

    // Writes a file (bytes as given) below the working folder, creating its folders.
    void write(const std::string& relative, const std::string& bytes) const {
        const auto file = folder_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

} // namespace pelworth::tests
