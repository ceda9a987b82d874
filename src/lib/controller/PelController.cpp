/*
 * Sets up a front-end from its settings and turns a failed set-up into one line of text.
 * initController stores the settings, then builds logging, then resources; text and GUI file
 * requests go to the resources, and using either too early throws NullPointerException.
 * autoLogging wraps file failures in an exception whose message is just the cause's kind, and
 * startUpFailureText relies on that convention to find the telling cause.
 */
#include "lib/controller/PelController.h"

#include <filesystem>
#include <system_error>

#include "lib/controller/PelControllerException.h"
#include "lib/exceptions/BaseException.h"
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

namespace {

// The message of one of our exceptions; none for another kind or one without a message.
std::optional<std::string> messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const exceptions::BaseException& e) {
        return e.getMessage();
    } catch (...) {
    }
    return std::nullopt;
}

// The empty result for foreign exceptions cannot equal a wrapper's non-empty message, so
// startUpFailureText does not look past such a wrapper.
std::string kindOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const exceptions::BaseException& e) {
        return std::string(e.kind());
    } catch (...) {
    }
    return "";
}

// What the outermost wrapper says was being done with a file; "" when it says nothing of a file.
std::string actionOf(const std::string& kind, const std::string& message) {
    // This pairs with the text autoLogging gives its wrapper; changing either alone loses the
    // "cannot open log file" wording.
    if (kind == "PelControllerException" && (message == "IOException" || message == "SecurityException")) {
        return "cannot open log file";
    }
    if (kind == "PelSettingsException") {
        return message == "TransformerException" ? "cannot write settings file" : "cannot read settings file";
    }
    return "";
}

} // namespace

std::optional<std::string> PelController::homeFolderProblem() {
    const std::string home = util::PelTools::getUserHomeFolder();
    if (home.empty()) {
        return std::string(
            "cannot find the home folder: HOME is not set (or empty) and the user account names "
            "none; set HOME to the folder where .zandrell is to be kept");
    }
    std::error_code error;
    // The error_code form reports failure without throwing. An unreadable path yields a status
    // that does not count as existing, so the next branch reports the system's reason for it too.
    const auto status = std::filesystem::status(home, error);
    if (!std::filesystem::exists(status)) {
        const std::string reason = error ? error.message() : std::string("No such file or directory");
        return "cannot use the home folder " + home + ": " + reason;
    }
    if (!std::filesystem::is_directory(status)) {
        return "cannot use the home folder " + home + ": Not a directory";
    }
    return std::nullopt;
}

std::string PelController::startUpFailureText(std::exception_ptr error) {
    if (!error) {
        return exceptions::BaseException::oneLine(error);
    }
    // Taken from the outermost exception, since only the wrapper tells what was being done; the
    // cause further down supplies the file and reason.
    const std::string action = actionOf(kindOf(error), messageOf(error).value_or(""));
    // Down the chain past the wrappers that only name the kind of their cause.
    std::exception_ptr telling = error;
    // The limit guarantees an end even if the chain is very long or circular.
    for (int depth = 0; depth < 64; ++depth) {
        const std::exception_ptr cause = exceptions::BaseException::causeOf(telling);
        const std::optional<std::string> message = messageOf(telling);
        // Stops at the first exception that says something of its own. PelControllerException
        // "IOException" caused by an IOException is passed over, and the IOException's message is
        // used.
        if (!cause || !message || *message != kindOf(cause)) {
            break;
        }
        telling = cause;
    }
    // Nothing was passed over, so the outermost exception already carries the useful text.
    if (telling == error) {
        return exceptions::BaseException::oneLine(error);
    }
    const std::string message = messageOf(telling).value_or(exceptions::BaseException::oneLine(telling));
    // The framework's file failures read "<file> (<system's reason>)".
    const std::size_t open = message.rfind(" (");
    // The order of tests matters: finding " (" proves the message is not empty before back() is
    // called. The last test demands that the first parenthesis after the opening one is the final
    // character, so nested or repeated parentheses in the reason are left alone.
    if (!action.empty() && open != std::string::npos && open > 0 && message.back() == ')' &&
        message.find_first_of("()", open + 2) == message.size() - 1) {
        // For "/x/y.log (No such file or directory)", open is 8 and the length 36, so the reason
        // is the 25 characters from index 10. The result is "cannot open log file /x/y.log: No
        // such file or directory".
        return action + " " + message.substr(0, open) + ": " +
               message.substr(open + 2, message.size() - open - 3);
    }
    // Messages of another shape, such as autoLogging's sentence about an empty LOG_FILE, are
    // passed on whole.
    return message;
}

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

void PelController::initController(PelControllerSettings& settings) {
    // Stored first because both calls below read the settings through requireSettings.
    controllerSettings = &settings;
    autoLogging();
    autoResources();
}

void PelController::autoResources() {
    const PelControllerSettings& settings = requireSettings();
    // Language and skin are read at this moment; a later change to RES_SKIN takes effect only when
    // the resources are built again.
    resources = std::make_unique<PelResources>(settings.RES_LANGUAGE, settings.RES_SKIN);
}

void PelController::autoLogging() {
    // The members of this class on purpose: a subclass may redeclare LOG_TO_CONSOLE.
    const PelControllerSettings& settings = requireSettings();
    // Without the reset, a second call would add further handlers and each record would be written
    // more than once.
    Logger::resetAll();
    Logger& application = Logger::getLogger(APPLICATION_LOGGER);
    const logging::Level level = util::PelTools::getLevelByString(settings.LOG_LEVEL);
    application.setLevel(level);

    if (settings.LOG_TO_FILE) {
        std::shared_ptr<logging::FileHandler> handler;
        try {
            if (settings.LOG_FILE.empty()) {
                // There is no absolute form of an empty path: name the setting and where it is set.
                const std::string file = settings.getSettingsFile().string();
                throw IOException("cannot open log file: the setting LOG_FILE" +
                                  (file.empty() ? std::string() : " in " + file) + " is empty");
            }
            try {
                handler =
                    std::make_shared<logging::FileHandler>(std::filesystem::absolute(settings.LOG_FILE));
            } catch (const std::filesystem::filesystem_error& e) {
                // Turned into an IOException so that the outer catch wraps path failures the same
                // way as the empty setting above.
                throw IOException(std::string(e.what()), std::current_exception());
            }
        } catch (const IOException&) {
            // The text must stay equal to the cause's kind, or startUpFailureText would stop here
            // and report only this word.
            throw PelControllerException("IOException", std::current_exception());
        }
        handler->setFormatter(std::make_shared<logging::PelLoggingFileFormatter>());
        handler->setLevel(level);
        application.addHandler(handler);
    }
    // Reached only once the file handler is in place or switched off; a log file failure leaves
    // without a console handler.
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
    // The new resources are complete before the assignment releases the old ones, so pointers from
    // getResources are invalid afterwards.
    resources = std::make_unique<PelResources>(language, settings.RES_SKIN);
}

std::optional<std::string> PelController::getStrictTranslation(std::optional<std::string_view> key) {
    if (!key) {
        return std::nullopt;
    }
    const auto& table = requireResources().getTranslationsProperties();
    const auto found = table.find(*key);
    if (found == table.end()) {
        return std::nullopt;
    }
    // Returned as a copy, so the text outlives a change of language.
    return found->second;
}

std::string PelController::getTranslation(std::string_view key) {
    // Goes through the virtual lookup, so a subclass that overrides it changes this result too. An
    // entry with empty text counts as found and gives no marker.
    if (auto text = getStrictTranslation(key)) {
        return std::move(*text);
    }
    return std::string(MISSING_TRANSLATION) + std::string(key);
}

std::string PelController::loadGuiResource(const std::string& name) {
    return requireResources().loadGuiResource(name);
}

std::string PelController::getGuiResource(const std::string& name) {
    return requireResources().getGuiResource(name);
}

} // namespace pelworth::lib::controller
