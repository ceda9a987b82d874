#pragma once
// Start-up cases of the built program that need no chess: a home folder that cannot be had, run as
// a child process. Without HOME the account's entry is the home folder, so those cases run the
// program under a user id that has no entry (or the "nobody" account, whose home does not exist):
// that needs root and setpriv, and the cases are left out otherwise. Nothing must be written, in
// the root folder least of all.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <pwd.h>
#include <set>
#include <string>
#include <vector>

#include "support/TempHome.h"

namespace pelworth::tests {

// A user id without an entry in the account database.
constexpr uid_t UNKNOWN_USER = 54321;

// One way of starting the program without a usable home folder.
struct NoHomeCase {
    std::string name;
    // The program to run and its arguments (before the program's own), for example setpriv.
    std::vector<std::string> launcher;
    std::map<std::string, std::string> environment;
    // The line the program must write.
    std::string error;
    // Folders that must not appear.
    std::vector<std::filesystem::path> notCreated;
};

inline bool canRunAsOtherUser() {
    return ::geteuid() == 0 && std::filesystem::exists("/usr/bin/setpriv") &&
           ::getpwuid(UNKNOWN_USER) == nullptr;
}

inline std::vector<std::string> asUser(uid_t user, bool withoutHome) {
    std::vector<std::string> launcher;
    if (withoutHome) {
        launcher = {"/usr/bin/env", "-u", "HOME"};
    }
    const std::string id = std::to_string(user);
    launcher.insert(launcher.end(), {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
    return launcher;
}

inline std::vector<NoHomeCase> noHomeCases() {
    const std::filesystem::path missing = TempHome::makeFolder("no-home") / "missing";
    const std::filesystem::path aFile = TempHome::makeFolder("file-home") / "file";
    std::ofstream(aFile) << "not a folder";
    const std::string noHome =
        "cannot find the home folder: HOME is not set (or empty) and the user account names "
        "none; set HOME to the folder where .zandrell is to be kept\n";
    std::vector<NoHomeCase> cases = {
        {"HOME names a folder that does not exist",
         {},
         {{"HOME", missing.string()}},
         "cannot use the home folder " + missing.string() + ": No such file or directory\n",
         {missing}},
        {"HOME names a file",
         {},
         {{"HOME", aFile.string()}},
         "cannot use the home folder " + aFile.string() + ": Not a directory\n",
         {}},
    };
    if (canRunAsOtherUser()) {
        cases.push_back(
            {"HOME unset, no account entry", asUser(UNKNOWN_USER, true), {}, noHome, {"/.zandrell"}});
        cases.push_back({"HOME empty, no account entry",
                         asUser(UNKNOWN_USER, false),
                         {{"HOME", ""}},
                         noHome,
                         {"/.zandrell"}});
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody != nullptr && nobody->pw_dir != nullptr && !std::filesystem::exists(nobody->pw_dir)) {
            cases.push_back({"HOME unset, the account's home does not exist",
                             asUser(nobody->pw_uid, true),
                             {},
                             "cannot use the home folder " + std::string(nobody->pw_dir) +
                                 ": No such file or directory\n",
                             {nobody->pw_dir, "/.zandrell"}});
        }
    }
    return cases;
}

// The names in the root folder.
inline std::set<std::string> rootFolderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

} // namespace pelworth::tests
