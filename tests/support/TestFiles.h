#pragma once
// Whole-file reading and writing for tests that check the exact bytes a class puts in a file, or hand
// it a file of their own.

#include <filesystem>
#include <string>

namespace pelworth::tests {

// The whole content of the file, byte for byte; empty if it cannot be opened.
std::string readAll(const std::filesystem::path& path);

// Replaces the file's content with the text, byte for byte (creates the file if absent).
void writeAll(const std::filesystem::path& path, const std::string& text);

} // namespace pelworth::tests
