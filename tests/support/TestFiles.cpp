/*
 * Copies whole files through binary streams, so no line-end translation changes the bytes a test
 * compares or supplies.
 */
#include "support/TestFiles.h"

#include <fstream>
#include <sstream>

namespace pelworth::tests {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace pelworth::tests
