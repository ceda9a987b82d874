/*
 * Registers the logging and resource settings under their key names, so that the PelSettings base
 * can write and read them with their descriptions.
 */
#include "lib/controller/PelControllerSettings.h"

#include "lib/util/PelTools.h"

namespace pelworth::lib::controller {

// LOG_FILE is built from the parameter, as PROJECT_NAME is declared later and not yet initialised
// here; "zandrell" and "desktop.log" give the home folder plus "/.zandrell/desktop.log".
PelControllerSettings::PelControllerSettings(const std::string& projectName, const std::string& logFileName)
    : LOG_FILE(util::PelTools::getUserHomeFolder() + "/." + projectName + "/" + logFileName),
      PROJECT_NAME(projectName) {
    using Self = PelControllerSettings;
    declareSetting("LOG_LEVEL", &Self::LOG_LEVEL, &Self::LOG_LEVEL_DOC);
    declareSetting("LOG_FILE", &Self::LOG_FILE, &Self::LOG_FILE_DOC);
    declareSetting("LOG_TO_FILE", &Self::LOG_TO_FILE, &Self::LOG_TO_FILE_DOC);
    declareSetting("LOG_TO_CONSOLE", &Self::LOG_TO_CONSOLE, &Self::LOG_TO_CONSOLE_DOC);
    declareSetting("RES_LANGUAGE", &Self::RES_LANGUAGE, &Self::RES_LANGUAGE_DOC);
    declareSetting("RES_SKIN", &Self::RES_SKIN, &Self::RES_SKIN_DOC);
    declareSetting("PROJECT_NAME", &Self::PROJECT_NAME, &Self::PROJECT_NAME_DOC);
}

} // namespace pelworth::lib::controller
