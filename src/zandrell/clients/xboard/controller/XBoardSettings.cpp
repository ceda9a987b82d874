/*
 * Binds this mode's settings to the names they are declared under and can load a file over their
 * defaults.
 */
#include "zandrell/clients/xboard/controller/XBoardSettings.h"

#include "zandrell/game/player/EngineRegistry.h"

namespace pelworth::zandrell::clients::xboard::controller {

XBoardSettings::XBoardSettings()
    : PelControllerSettings("zandrell", "xboard.log"), ENGINE(game::player::EngineRegistry::ZANDRELL_ENGINE) {
    declareSetting("ENGINE", &XBoardSettings::ENGINE, &XBoardSettings::ENGINE_DOC);
    declareSetting("ENGINE_SETTINGS", &XBoardSettings::ENGINE_SETTINGS, &XBoardSettings::ENGINE_SETTINGS_DOC);
    declareSetting("LOG_TO_CONSOLE", &XBoardSettings::LOG_TO_CONSOLE, &XBoardSettings::LOG_TO_CONSOLE_DOC);
    declareSetting("XBOARD_FEATURES", &XBoardSettings::XBOARD_FEATURES, &XBoardSettings::XBOARD_FEATURES_DOC);
}

// The delegated constructor has set the defaults and declared the keys before the file is read, so
// the read has a complete object to fill.
XBoardSettings::XBoardSettings(const std::filesystem::path& file) : XBoardSettings() {
    readSettingsFromXml(file);
}

} // namespace pelworth::zandrell::clients::xboard::controller
