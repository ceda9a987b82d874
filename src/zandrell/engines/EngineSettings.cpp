/*
 * Binds the search settings to named keys and loads them from an XML file under the user's home
 * folder. Both file constructors end up in the default one, so member defaults and key
 * declarations are in place before a file is read or written. Resetting writes the file first and
 * then reads it back; otherwise the file is read, with defaults as the fallback.
 */
#include "zandrell/engines/EngineSettings.h"

#include <iostream>

#include "lib/controller/PelSettingsException.h"
#include "lib/logging/Logger.h"
#include "lib/util/PelTools.h"

namespace pelworth::zandrell::engines {

using pelworth::lib::controller::PelSettingsException;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.engines.EngineSettings");

} // namespace

EngineSettings::EngineSettings() {
    declareSettings();
}

EngineSettings::EngineSettings(const std::string& fileName, bool reset) : EngineSettings() {
    const std::string path = settingsPath(fileName);
    if (reset) {
        // Outside the try on purpose: a failed write leaves the constructor as an exception, while
        // a PelSettingsException from reading back is swallowed.
        writeSettingsToXml(path);
        try {
            readSettingsFromXml(path);
        } catch (const PelSettingsException&) {
            // reset asked for the defaults: they stay
        }
        return;
    }
    // Read once logging is set up: a file kept as .bak is told on standard error, as the front-ends'
    // own settings files are, and in the log.
    readSettingsOrWriteDefaults(path, [](const Replacement& replacement) {
        // Built once, so standard error and the log carry the same text.
        const std::string warning = replacement.warning();
        std::cerr << warning << std::endl;
        log.warning(warning);
    });
}

EngineSettings::EngineSettings(const std::string& fileName) : EngineSettings(fileName, false) {}

std::string EngineSettings::settingsPath(const std::string& fileName) {
    return lib::util::PelTools::getUserHomeFolder() + "/.zandrell/" + fileName;
}

void EngineSettings::declareSettings() {
    // These are pointers to members, not addresses inside this object, so they stay valid for
    // copies, including those made by clone(). A new setting needs its member, its _DOC text and a
    // line here.
    declareSetting("GAME_MODE", &EngineSettings::GAME_MODE, &EngineSettings::GAME_MODE_DOC);
    declareSetting("FIXED_DEPTH", &EngineSettings::FIXED_DEPTH, &EngineSettings::FIXED_DEPTH_DOC);
    declareSetting("FIXED_TIME_PER_MOVE", &EngineSettings::FIXED_TIME_PER_MOVE,
                   &EngineSettings::FIXED_TIME_PER_MOVE_DOC);
    declareSetting("FIXED_TIME_PER_MOVES_SECONDS", &EngineSettings::FIXED_TIME_PER_MOVES_SECONDS,
                   &EngineSettings::FIXED_TIME_PER_MOVES_SECONDS_DOC);
    declareSetting("FIXED_TIME_PER_MOVES_MOVE_COUNT", &EngineSettings::FIXED_TIME_PER_MOVES_MOVE_COUNT,
                   &EngineSettings::FIXED_TIME_PER_MOVES_MOVE_COUNT_DOC);
    declareSetting("TIME_HOLE", &EngineSettings::TIME_HOLE, &EngineSettings::TIME_HOLE_DOC);
    declareSetting("MAX_DEPTH", &EngineSettings::MAX_DEPTH, &EngineSettings::MAX_DEPTH_DOC);
    declareSetting("MAX_QUIESCENCE_DEPTH", &EngineSettings::MAX_QUIESCENCE_DEPTH,
                   &EngineSettings::MAX_QUIESCENCE_DEPTH_DOC);
}

} // namespace pelworth::zandrell::engines
