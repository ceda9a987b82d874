#pragma once
// XBoardSettings: the settings of the xboard mode (file "xboard-0.4.xml"): the framework's keys,
// plus the feature line written to the interface, the engine kind that plays both sides and the
// engine settings file. Logging to the console is off by default, so nothing but protocol lines
// reaches the interface's pipes.

#include <filesystem>
#include <string>

#include "lib/controller/PelControllerSettings.h"

namespace pelworth::zandrell::clients::xboard::controller {

class XBoardSettings : public lib::controller::PelControllerSettings {
public:
    // Defaults only; touches no file. LOG_FILE defaults to <home>/.zandrell/xboard.log.
    XBoardSettings();
    // The defaults, then the file read over them. Throws PelSettingsException when the file cannot
    // be read ("IOException" when it is missing).
    explicit XBoardSettings(const std::filesystem::path& file);

    // The engine kind that plays both sides, by its registered name (default: the built-in engine).
    std::string ENGINE;
    std::string ENGINE_DOC = "Engine";
    // The engine settings file, a name inside <home>/.zandrell/.
    std::string ENGINE_SETTINGS = "xboard-engine-settings.xml";
    std::string ENGINE_SETTINGS_DOC = "Engine settings";
    // Redeclares the framework's key: this member and the framework's both hold the file's value
    // after a read; the logging set-up reads the framework's.
    bool LOG_TO_CONSOLE = false;
    std::string LOG_TO_CONSOLE_DOC = "Do log to console.";
    // The first line written to the interface.
    std::string XBOARD_FEATURES = "feature myname=\"Zandrell\" sigint=0 sigterm=0 done=1";
    std::string XBOARD_FEATURES_DOC = "XBoard Features";
};

} // namespace pelworth::zandrell::clients::xboard::controller
