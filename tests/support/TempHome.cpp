/*
 * Makes one uniquely named folder, points HOME at it and keeps its path in a file-wide variable
 * that the static path() and makeFolder() read, so both need a live TempHome first.
 */
#include "support/TempHome.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pelworth::tests {

namespace {
std::filesystem::path homePath;
std::atomic<int> folderCounter{0};
} // namespace

TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zandrell-test-XXXXXX").string();
    // mkdtemp fills in the six X in place, so pattern holds the folder's real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary home folder");
    }
    homePath = pattern;
    ::setenv("HOME", pattern.c_str(), 1);
}

TempHome::~TempHome() {
    std::error_code ignored;
    std::filesystem::remove_all(homePath, ignored);
}

const std::filesystem::path& TempHome::path() {
    return homePath;
}

std::filesystem::path TempHome::makeFolder(const std::string& stem) {
    auto folder = homePath / (stem + "-" + std::to_string(folderCounter.fetch_add(1)));
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace pelworth::tests
