#pragma once
// The built program started for a test: `zandrell xboard` (or other arguments) as a child process
// with a home folder of its own, and the files it keeps there.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempHome.h"
#include "zandrell/ChildProcess.h"

namespace pelworth::tests {

inline std::filesystem::path zandrellBinary() {
    return std::filesystem::path(PEL_BINARY_DIR) / "zandrell";
}
inline std::filesystem::path dovraneBinary() {
    return std::filesystem::path(PEL_BINARY_DIR) / "dovrane";
}

// A fresh home folder inside the test's temporary home.
inline std::filesystem::path newHome() {
    return TempHome::makeFolder("home");
}

inline std::unique_ptr<ChildProcess> startZandrell(const std::filesystem::path& home,
                                                   std::vector<std::string> arguments = {"xboard"}) {
    arguments.insert(arguments.begin(), zandrellBinary().string());
    return std::make_unique<ChildProcess>(zandrellBinary(), arguments,
                                          std::map<std::string, std::string>{{"HOME", home.string()}});
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The lines of a text file.
inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::istringstream in(readText(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The message part of the log lines (after the third tab), without the traces.
inline std::vector<std::string> logMessages(const std::filesystem::path& logFile) {
    std::vector<std::string> messages;
    for (const auto& line : readLines(logFile)) {
        size_t at = 0;
        int tabs = 0;
        while (tabs < 3 && (at = line.find('\t', at)) != std::string::npos) {
            ++at;
            ++tabs;
        }
        if (tabs == 3) {
            messages.push_back(line.substr(at));
        }
    }
    return messages;
}

} // namespace pelworth::tests
