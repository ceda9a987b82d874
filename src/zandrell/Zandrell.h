#pragma once
// Zandrell: the program's entry. It holds the version and picks the front-end from the command line:
// an argument equal to "xboard" in any letter case starts the console engine, anything else (or no
// argument) the desktop. The whole argument list is handed on to the chosen front-end.

#include <string>
#include <string_view>
#include <vector>

#include "lib/util/PelTools.h"
#include "zandrell/Version.h"

namespace pelworth::zandrell {

class Zandrell {
public:
    Zandrell() = delete;

    // The program's version (Version::TEXT, from the build): part of the start log line, the settings
    // file names and the window title.
    static constexpr std::string_view VERSION = Version::TEXT;

    // The two front-ends.
    enum class FrontEnd { XBoard, Desktop };
    // The front-end the arguments ask for: XBoard when one of them equals "xboard" ignoring letter
    // case; Desktop otherwise, also for an empty list. Nothing else is looked at.
    static FrontEnd chooseFrontEnd(const std::vector<std::string>& arguments) {
        return pelworth::lib::util::PelTools::isArgSet(arguments, "xboard") ? FrontEnd::XBoard
                                                                            : FrontEnd::Desktop;
    }

    // Starts the chosen front-end with the whole argument list and returns when it has ended. Returns
    // the process exit status: 0 when the front-end ran and ended normally, non-zero when its
    // start-up or run failed. Main thread.
    static int main(const std::vector<std::string>& arguments);

private:
    // The desktop mode: runs the desktop front-end to its end and returns the exit status.
    static int startDesktop(const std::vector<std::string>& arguments);
};

} // namespace pelworth::zandrell
