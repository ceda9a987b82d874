/*
 * Sets up logging and resources from a settings object and then answers lookups of translations
 * and GUI resources. initController must come first: it keeps a pointer to the caller's settings,
 * which must outlive their use here, and builds the rest from them. The later calls reach this
 * state through two checks that throw if it is missing. A change of language writes to the same
 * settings object and replaces the resources.
 */
#include "lib/controller/PelController.h"

#include <filesystem>
#include <system_error>

#include "lib/controller/PelControllerException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/NullPointerException.h"
#include "lib/logging/ConsoleHandler.h"
#include "lib/logging/FileHandler.h"
#include "lib/logging/Logger.h"
#include "lib/logging/PelLoggingConsoleFormatter.h"
#include "lib/logging/PelLoggingFileFormatter.h"
#include "lib/util/PelTools.h"

namespace pelworth::lib::controller {

using exceptions::IOException;
using exceptions::NullPointerException;
using logging::Logger;

PelResources& PelController::requireResources() const {
    if (!resources) {
        throw NullPointerException("controller not initialised: no resources");
    }
    return *resources;
}

PelControllerSettings& PelController::requireSettings() const {
    if (controllerSettings == nullptr) {
        throw NullPointerException("controller not initialised: no settings");
    }
    return *controllerSettings;
}

// The pointer is set first because both steps read the settings through it. Logging comes before
// the resources, so the handlers are in place while these are loaded.
void PelController::initController(PelControllerSettings& settings) {
    controllerSettings = &settings;
    autoLogging();
    autoResources();
}

void PelController::autoResources() {
    const PelControllerSettings& settings = requireSettings();
    resources = std::make_unique<PelResources>(settings.RES_LANGUAGE, settings.RES_SKIN);
}

void PelController::autoLogging() {
    // The members of this class on purpose: a subclass may redeclare LOG_TO_CONSOLE.
    const PelControllerSettings& settings = requireSettings();
    // Handlers are added anew on each call, so the loggers are reset first to keep a second call
    // from doubling the output.
    Logger::resetAll();
    Logger& application = Logger::getLogger(APPLICATION_LOGGER);
    const logging::Level level = util::PelTools::getLevelByString(settings.LOG_LEVEL);
    application.setLevel(level);

    if (settings.LOG_TO_FILE) {
        std::shared_ptr<logging::FileHandler> handler;
        // The inner try turns a path error from absolute() into an IOException, so that it takes
        // the same way out as a failure to open the file. Callers see a PelControllerException
        // with the cause attached.
        try {
            try {
                handler = std::make_shared<logging::FileHandler>(std::filesystem::absolute(settings.LOG_FILE));
            } catch (const std::filesystem::filesystem_error& e) {
                throw IOException(std::string(e.what()), std::current_exception());
            }
        } catch (const IOException&) {
            throw PelControllerException("IOException", std::current_exception());
        }
        handler->setFormatter(std::make_shared<logging::PelLoggingFileFormatter>());
        handler->setLevel(level);
        application.addHandler(handler);
    }
    if (settings.LOG_TO_CONSOLE) {
        auto handler = std::make_shared<logging::ConsoleHandler>(stderr);
        handler->setFormatter(std::make_shared<logging::PelLoggingConsoleFormatter>());
        handler->setLevel(level);
        application.addHandler(handler);
    }
}

void PelController::setLanguage(const std::string& language) {
    PelControllerSettings& settings = requireSettings();
    settings.RES_LANGUAGE = language;
    // The new object is built before the old one is replaced. If that throws, the old resources
    // stay in use although the settings already name the new language.
    resources = std::make_unique<PelResources>(language, settings.RES_SKIN);
}

// No key and an unknown key both give an empty result. A text that is found is returned as a copy,
// so it stays valid after setLanguage.
std::optional<std::string> PelController::getStrictTranslation(std::optional<std::string_view> key) {
    if (!key) {
        return std::nullopt;
    }
    const auto& table = requireResources().getTranslationsProperties();
    const auto found = table.find(*key);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string PelController::getTranslation(std::string_view key) {
    if (auto text = getStrictTranslation(key)) {
        return std::move(*text);
    }
    // An unknown key is shown with a marker in front instead of failing, so the gap is visible in
    // the text.
    return std::string(MISSING_TRANSLATION) + std::string(key);
}

std::string PelController::loadGuiResource(const std::string& name) { return requireResources().loadGuiResource(name); }

std::string PelController::getGuiResource(const std::string& name) { return requireResources().getGuiResource(name); }

} // namespace pelworth::lib::controller
