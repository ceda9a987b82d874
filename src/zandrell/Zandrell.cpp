#include "zandrell/Zandrell.h"

#include <iostream>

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
// then the GUI event loop until Quit or the closing of the main window (status 0). A failed
// start-up has reported itself on standard error and ends with status 1.
int Zandrell::startDesktop(const std::vector<std::string>& arguments) {
    clients::desktop::controller::DesktopApplication application(arguments);
    if (!clients::desktop::controller::DesktopController::getInstance().init(arguments)) {
        return 1;
    }
    return application.exec();
}

} // namespace pelworth::zandrell
