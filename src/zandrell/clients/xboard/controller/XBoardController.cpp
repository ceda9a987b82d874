#include "zandrell/clients/xboard/controller/XBoardController.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <ostream>

#include "lib/controller/PelControllerException.h"
#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/BaseException.h"
#include "lib/logging/Logger.h"
#include "zandrell/Zandrell.h"
#include "zandrell/clients/xboard/controller/XBoardShutdownHook.h"
#include "zandrell/clients/xboard/xbif/XBoardInterface.h"

namespace pelworth::zandrell::clients::xboard::controller {

using lib::exceptions::BaseException;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.xboard.controller.XBoardController");

} // namespace

XBoardController& XBoardController::getInstance() {
    // Made once and never destroyed: the exit hook still uses it after main has returned.
    static XBoardController* instance = new XBoardController();
    return *instance;
}

std::filesystem::path XBoardController::zandrellSettingsFile() {
    const char* home = std::getenv("HOME");
    const std::string folder = std::string(home != nullptr ? home : "") + "/.zandrell";
    return std::filesystem::path(folder) / (std::string("xboard-") + std::string(Zandrell::VERSION) + ".xml");
}

void XBoardController::setSettings(const XBoardSettings& settings) {
    if (settings_) {
        *settings_ = settings;
    } else {
        settings_ = std::make_unique<XBoardSettings>(settings);
    }
}

void XBoardController::readSettings() {
    // On the first run there is no file: the defaults are written to it and read back, so that the
    // read's rules (both LOG_TO_CONSOLE members from the file) apply to them too. A file that cannot
    // be read is kept beside the new one as .bak.
    if (!settings_) {
        settings_ = std::make_unique<XBoardSettings>();
    }
    settings_->readSettingsOrWriteDefaults(zandrellSettingsFile());
}

bool XBoardController::init(const std::vector<std::string>& arguments) {
    return init(arguments, std::cin, std::cout, std::cerr);
}

bool XBoardController::init(const std::vector<std::string>& /*arguments*/, std::istream& in, std::ostream& out,
                            std::ostream& err) {
    // The interface may close its end of the pipe at any time; a reply to a closed pipe must not end
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        readSettings();
        initController(*settings_);
        log.info("Starting Zandrell " + std::string(Zandrell::VERSION) + ".");
        XBoardShutdownHook::registerAtExit(new XBoardShutdownHook(*this));
        xbif::XBoardInterface interface(*settings_, in, out);
        interface.playGame();
        return true;
    } catch (const BaseException& e) {
        err << e.toString() << std::endl;
        log.severe("Unexpected Exception, program halted !", std::current_exception());
    } catch (...) {
        err << BaseException::oneLine(std::current_exception()) << std::endl;
        log.severe("Unexpected Exception, program halted !", std::current_exception());
    }
    endApp();
    return false;
}

void XBoardController::endApp() {
    // A failed start-up calls endApp and the exit hook calls it again: the line is logged once.
    if (!shutdownLogged_.exchange(true)) {
        log.info("Shutdown Zandrell.");
    }
}

} // namespace pelworth::zandrell::clients::xboard::controller
