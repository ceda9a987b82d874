#pragma once
// The settings every front-end extends: logging (level, file, file and console switches) and
// resources (language, skin). The logging set-up and the resources read these members; a
// front-end's settings class derives from this one and declares its own keys in its constructor.

#include <string>

#include "lib/controller/PelSettings.h"

namespace pelworth::lib::controller {

class PelControllerSettings : public PelSettings {
public:
    // Sets the defaults below; touches no file. projectName is the name of the program ("zandrell"),
    // logFileName the name of the log file inside <home>/.<projectName>/ ("desktop.log").
    PelControllerSettings(const std::string& projectName, const std::string& logFileName);

    // Level name for the logging set-up (ALL ... OFF, any letter case; anything else means ALL).
    std::string LOG_LEVEL = "INFO";
    std::string LOG_LEVEL_DOC = "Loglevel.";
    // The log file: <home> "/." <project name> "/" <log file name>, joined with "/".
    std::string LOG_FILE;
    std::string LOG_FILE_DOC = "Logfile.";
    bool LOG_TO_FILE = true;
    std::string LOG_TO_FILE_DOC = "Do log into file.";
    bool LOG_TO_CONSOLE = true;
    std::string LOG_TO_CONSOLE_DOC = "Do log to console.";
    std::string RES_LANGUAGE = "en";
    std::string RES_LANGUAGE_DOC = "Language";
    std::string RES_SKIN = "default";
    std::string RES_SKIN_DOC = "GUI Resource skin";
    // Only feeds the LOG_FILE default.
    std::string PROJECT_NAME;
    std::string PROJECT_NAME_DOC = "Project Name (do not change!)";
};

} // namespace pelworth::lib::controller
