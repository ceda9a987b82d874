#pragma once
// XBoardController: the controller of the xboard mode, one per process. init reads (and on the first
// run writes) the settings file <home>/.zandrell/xboard-0.4.xml, sets up logging and resources,
// registers the exit hook and runs the protocol loop on the calling thread until the interface says
// "quit" or its input ends.

#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/controller/PelController.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"

namespace pelworth::zandrell::clients::xboard::controller {

class XBoardController : public lib::controller::PelController {
public:
    // The single controller, made at the first call. Thread-safe.
    static XBoardController& getInstance();

    // The settings file: <home>/.zandrell/xboard-0.4.xml (home as PelTools::getUserHomeFolder finds it).
    static std::filesystem::path zandrellSettingsFile();

    // The whole xboard mode on standard input and output; the arguments are not looked at. Returns
    // true when the protocol loop ran to its end ("quit" or the end of input); false when start-up
    // or the loop failed: one line naming the file and the system's reason is then on standard
    // error (PelController::startUpFailureText), "Unexpected Exception, program halted !" is logged
    // at severe level and endApp has run. Without a usable home folder it writes that one line and
    // nothing else, anywhere. A settings file replaced by the defaults is reported on standard
    // error and logged as a warning before the defaults are written over it. Main thread; once per process.
    bool init(const std::vector<std::string>& arguments);
    // The same on the given streams (not owned), for tests.
    bool init(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
              std::ostream& err);

    // The settings in use; null until init has read them. The object stays at the same address for
    // the controller's life (setSettings copies into it).
    XBoardSettings* getSettings() const noexcept { return settings_.get(); }
    // Replaces the values of the settings in use with those of settings (the logging set-up keeps
    // referring to the same object); before init, makes the settings object from it.
    void setSettings(const XBoardSettings& settings);

    // Logs "Shutdown Zandrell." at information level, the first time it is called in the process
    // (after a failed start-up the exit hook calls it once more); does not end the process.
    void endApp();

private:
    XBoardController() = default;
    // Reads the settings (writing the defaults when needed). A replaced file is told on err and in
    // the log, for which logging is set up from the defaults: returns true when it was.
    bool readSettings(std::ostream& err);

    std::unique_ptr<XBoardSettings> settings_;
    std::atomic<bool> shutdownLogged_{false};
};

} // namespace pelworth::zandrell::clients::xboard::controller
