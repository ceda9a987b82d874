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
#include "lib/util/PelTools.h"
#include "zandrell/Version.h"
#include "zandrell/clients/xboard/controller/XBoardShutdownHook.h"
#include "zandrell/clients/xboard/xbif/XBoardInterface.h"
#include "zandrell/engines/EngineSettings.h"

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
    return engines::EngineSettings::settingsPath("xboard-" + std::string(Version::TEXT) + ".xml");
}

void XBoardController::setSettings(const XBoardSettings& settings) {
    if (settings_) {
        *settings_ = settings;
    } else {
        settings_ = std::make_unique<XBoardSettings>(settings);
    }
}

bool XBoardController::readSettings(std::ostream& err) {
    // On the first run there is no file: the defaults are written to it, and the object takes them
    // as a read of their text gives them (both LOG_TO_CONSOLE members from the file). A file that
    // cannot be read is kept beside the new one as .bak; before the defaults replace it, the user
    // is told on standard error, and logging is set up from the defaults to tell the log too, so
    // that a start that fails or ends after this point has said so in both places.
    if (!settings_) {
        settings_ = std::make_unique<XBoardSettings>();
    }
    bool loggingSetUp = false;
    settings_->readSettingsOrWriteDefaults(zandrellSettingsFile(),
                                           [&](const lib::controller::PelSettings::Replacement& replacement) {
                                               const std::string warning = replacement.warning();
                                               err << warning << std::endl;
                                               initController(*settings_);
                                               loggingSetUp = true;
                                               log.warning(warning);
                                           });
    return loggingSetUp;
}

bool XBoardController::init(const std::vector<std::string>& arguments) {
    return init(arguments, std::cin, std::cout, std::cerr);
}

bool XBoardController::init(const std::vector<std::string>& /*arguments*/, std::istream& in,
                            std::ostream& out, std::ostream& err) {
    // The interface may close its end of the pipe at any time; a reply to a closed pipe must not end
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the file-size limit must fail and be told ("File too large"), not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Without a home folder there is no place for the settings and the log: nothing is written.
    if (const std::optional<std::string> problem = PelController::homeFolderProblem()) {
        err << *problem << std::endl;
        endApp();
        return false;
    }
    // What the saves of a killed run left in the settings folder.
    lib::util::PelTools::removeStaleTemporaryFiles(zandrellSettingsFile().parent_path());
    try {
        if (!readSettings(err)) {
            initController(*settings_);
        }
        log.info("Starting Zandrell " + std::string(Version::TEXT) + ".");
        XBoardShutdownHook::registerAtExit(new XBoardShutdownHook(*this));
        xbif::XBoardInterface interface(*settings_, in, out);
        interface.playGame();
        return true;
    } catch (...) {
        err << PelController::startUpFailureText(std::current_exception()) << std::endl;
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
