/*
 * Each setting is bound by name to its value and description members in the default constructor,
 * which the file constructor runs first and then overlays with the XML file.
 */
#include "zandrell/clients/desktop/controller/DesktopSettings.h"

#include "zandrell/game/player/EngineRegistry.h"

namespace pelworth::zandrell::clients::desktop::controller {

DesktopSettings::DesktopSettings()
    : PelControllerSettings("zandrell", "desktop.log"),
      DEFAULT_ENGINE_NAME(game::player::EngineRegistry::ZANDRELL_ENGINE) {
    // Pointers to members, not addresses, are registered, so a declaration is not tied to this one
    // object.
    declareSetting("DEFAULT_GAME_WHITE_ENGINE", &DesktopSettings::DEFAULT_GAME_WHITE_ENGINE,
                   &DesktopSettings::DEFAULT_GAME_WHITE_ENGINE_DOC);
    declareSetting("DEFAULT_GAME_BLACK_ENGINE", &DesktopSettings::DEFAULT_GAME_BLACK_ENGINE,
                   &DesktopSettings::DEFAULT_GAME_BLACK_ENGINE_DOC);
    declareSetting("DEFAULT_ENGINE_NAME", &DesktopSettings::DEFAULT_ENGINE_NAME,
                   &DesktopSettings::DEFAULT_ENGINE_NAME_DOC);
    declareSetting("DEFAULT_ENGINE_SETTINGS", &DesktopSettings::DEFAULT_ENGINE_SETTINGS,
                   &DesktopSettings::DEFAULT_ENGINE_SETTINGS_DOC);
}

DesktopSettings::DesktopSettings(const std::filesystem::path& file) : DesktopSettings() {
    // The keys are already declared here, because the delegated constructor has finished.
    readSettingsFromXml(file);
}

} // namespace pelworth::zandrell::clients::desktop::controller
