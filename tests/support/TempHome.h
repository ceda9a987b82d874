#pragma once
// A temporary home folder for the whole test process: HOME points into it, so no test ever reads or
// writes the user's real home. Created by the test mains before any test runs, removed at the end.

#include <filesystem>

namespace pelworth::tests {

class TempHome {
public:
    // Creates a fresh folder below the system's temporary folder and sets HOME to it.
    TempHome();
    // Removes the folder and all it holds.
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The home folder of this test process.
    static const std::filesystem::path& path();

    // A new empty folder inside the home folder, unique per call (for tests that need files).
    static std::filesystem::path makeFolder(const std::string& stem);
};

} // namespace pelworth::tests
