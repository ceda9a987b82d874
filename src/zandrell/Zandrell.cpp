#include "zandrell/Zandrell.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "zandrell/clients/xboard/controller/XBoardController.h"

namespace pelworth::zandrell {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

Zandrell::FrontEnd Zandrell::chooseFrontEnd(const std::vector<std::string>& arguments) {
    const bool xboard = std::any_of(arguments.begin(), arguments.end(),
                                    [](const std::string& argument) { return equalsIgnoreCase(argument, "xboard"); });
    return xboard ? FrontEnd::XBoard : FrontEnd::Desktop;
}

int Zandrell::main(const std::vector<std::string>& arguments) {
    if (chooseFrontEnd(arguments) == FrontEnd::XBoard) {
        return clients::xboard::controller::XBoardController::getInstance().init(arguments) ? 0 : 1;
    }
    return startDesktop(arguments);
}

// The desktop branch: DesktopController::getInstance().init(arguments), then the GUI event loop.
int Zandrell::startDesktop(const std::vector<std::string>& /*arguments*/) {
    std::cerr << "Zandrell " << VERSION << ": the desktop front-end is not part of this build yet; "
              << "start the console engine with the argument xboard." << std::endl;
    return 1;
}

} // namespace pelworth::zandrell
