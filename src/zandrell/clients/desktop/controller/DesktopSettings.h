#pragma once
// DesktopSettings: the settings of the desktop mode (file "desktop-0.4.xml"): the framework's keys,
// plus which side of a new game is an engine by default, which engine kind plays and which engine
// settings file it uses. Each key is a public member with its description in the member of the
// same name ending _DOC. A plain value: copies are independent.

#include <filesystem>
#include <string>

#include "lib/controller/PelControllerSettings.h"

namespace pelworth::zandrell::clients::desktop::controller {

class DesktopSettings : public lib::controller::PelControllerSettings {
public:
    // Defaults only; touches no file. LOG_FILE defaults to <home>/.zandrell/desktop.log.
    DesktopSettings();
    // The defaults, then the file read over them. Throws PelSettingsException when the file cannot
    // be read ("IOException" when it is missing).
    explicit DesktopSettings(const std::filesystem::path& file);

    bool DEFAULT_GAME_WHITE_ENGINE = false;
    std::string DEFAULT_GAME_WHITE_ENGINE_DOC = "Is white default an engine.";
    bool DEFAULT_GAME_BLACK_ENGINE = true;
    std::string DEFAULT_GAME_BLACK_ENGINE_DOC = "Is black default an engine.";
    // The registered name of the engine kind of the default engine players (default: the
    // built-in engine).
    std::string DEFAULT_ENGINE_NAME;
    std::string DEFAULT_ENGINE_NAME_DOC = "Default engine name";
    // The engine settings file, a name inside <home>/.zandrell/.
    std::string DEFAULT_ENGINE_SETTINGS = "engine-settings.xml";
    std::string DEFAULT_ENGINE_SETTINGS_DOC = "Engine Settings File";
};

} // namespace pelworth::zandrell::clients::desktop::controller
