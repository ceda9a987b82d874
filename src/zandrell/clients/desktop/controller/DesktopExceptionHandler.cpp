#include "zandrell/clients/desktop/controller/DesktopExceptionHandler.h"

#include <mutex>
#include <utility>

#include "lib/logging/Logger.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"

namespace pelworth::zandrell::clients::desktop::controller {

namespace {

// The controller's logger: the handler logs in its name.
lib::logging::Logger& log() {
    static lib::logging::Logger& logger =
        lib::logging::Logger::getLogger("pelworth.zandrell.clients.desktop.controller.DesktopController");
    return logger;
}

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<DesktopExceptionHandler>& installedHandler() {
    static std::shared_ptr<DesktopExceptionHandler> handler;
    return handler;
}

std::terminate_handler previousTerminate = nullptr;

// Last resort for an exception that escaped a thread of others: logged, then the process ends as
// the platform ends it.
[[noreturn]] void logAndTerminate() {
    if (std::exception_ptr error = std::current_exception()) {
        log().severe(DesktopController::UNCAUGHT_EXCEPTION, error);
    }
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    std::abort();
}

} // namespace

DesktopExceptionHandler::DesktopExceptionHandler(DesktopController& owner) : owner_(owner) {}

void DesktopExceptionHandler::uncaughtException(std::thread::id /*thread*/, std::exception_ptr error) {
    log().severe(DesktopController::UNCAUGHT_EXCEPTION, error);
    DesktopController& owner = owner_;
    owner.postToGui([&owner, error] { owner.showError(DesktopController::UNCAUGHT_EXCEPTION, error); });
}

void DesktopExceptionHandler::setDefaultUncaughtExceptionHandler(
    std::shared_ptr<DesktopExceptionHandler> handler) {
    std::lock_guard lock(handlerMutex());
    installedHandler() = std::move(handler);
    static const bool terminateInstalled = [] {
        previousTerminate = std::set_terminate(&logAndTerminate);
        return true;
    }();
    (void)terminateInstalled;
}

std::shared_ptr<DesktopExceptionHandler> DesktopExceptionHandler::getDefaultUncaughtExceptionHandler() {
    std::lock_guard lock(handlerMutex());
    return installedHandler();
}

void DesktopExceptionHandler::dispatchUncaught(std::exception_ptr error) noexcept {
    try {
        if (std::shared_ptr<DesktopExceptionHandler> handler = getDefaultUncaughtExceptionHandler()) {
            handler->uncaughtException(std::this_thread::get_id(), error);
        } else {
            log().severe(DesktopController::UNCAUGHT_EXCEPTION, error);
        }
    } catch (...) {
        // The report itself failed (no task queue yet, no memory): the log line is all there is.
        try {
            log().severe(DesktopController::UNCAUGHT_EXCEPTION, error);
        } catch (...) {
        }
    }
}

} // namespace pelworth::zandrell::clients::desktop::controller
