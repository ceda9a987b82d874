#include "zandrell/Zandrell.h"

#include <iostream>
#include <optional>

#include "lib/controller/PelController.h"
#include "zandrell/clients/desktop/controller/DesktopApplication.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/xboard/controller/XBoardController.h"

namespace pelworth::zandrell {

int Zandrell::main(const std::vector<std::string>& arguments) {
    if (chooseFrontEnd(arguments) == FrontEnd::XBoard) {
        return clients::xboard::controller::XBoardController::getInstance().init(arguments) ? 0 : 1;
    }
    return startDesktop(arguments);
}

// The desktop branch: the application object, DesktopController::getInstance().init(arguments),
// then the GUI event loop until Quit or the closing of the main window (status 0). No display, no
// home folder, or a failed start-up, has reported itself in one line on standard error and ends
// with status 1. The home folder is looked at before the toolkit starts, so that nothing at all is
// written without one.
int Zandrell::startDesktop(const std::vector<std::string>& arguments) {
    using clients::desktop::controller::DesktopApplication;
    if (const std::optional<std::string> problem = lib::controller::PelController::homeFolderProblem()) {
        std::cerr << *problem << std::endl;
        return 1;
    }
    const auto application = DesktopApplication::start(arguments, std::cerr);
    if (!application) {
        return 1;
    }
    if (!clients::desktop::controller::DesktopController::getInstance().init(arguments)) {
        return 1;
    }
    return application->exec();
}

} // namespace pelworth::zandrell
