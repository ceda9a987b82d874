#pragma once
// DesktopExceptionHandler: what happens to an exception that escapes a thread of the desktop mode.
// C++ cannot resume a thread after an uncaught exception, so the handler is reached from the places
// where such an exception can still be caught: the application's event dispatch (an exception out of
// an event handler, DesktopApplication::notify), the top of every thread body and posted task of
// ours (guard), and the process's terminate handler as a last resort for threads of others (which
// then still end the process). The handler logs "Uncaught Exception catched!" at severe level with
// the exception, on the thread where it arose, and posts the error dialog to the GUI thread; the
// application goes on.

#include <exception>
#include <memory>
#include <thread>

namespace pelworth::zandrell::clients::desktop::controller {

class DesktopController;

class DesktopExceptionHandler {
public:
    // A handler that reports to the owner (not owned; it outlives the handler).
    explicit DesktopExceptionHandler(DesktopController& owner);
    virtual ~DesktopExceptionHandler() = default;
    DesktopExceptionHandler(const DesktopExceptionHandler&) = delete;
    DesktopExceptionHandler& operator=(const DesktopExceptionHandler&) = delete;

    // Logs "Uncaught Exception catched!" at severe level with the error through the controller's
    // logger, then posts the owner's showError("Uncaught Exception catched!", error) to the GUI
    // thread. Any thread; returns at once.
    virtual void uncaughtException(std::thread::id thread, std::exception_ptr error);
    // The controller the handler reports to.
    DesktopController& getOwner() const noexcept { return owner_; }

    // Installs the process-wide handler (null: none), and once per process a terminate handler that
    // logs an exception escaping a thread of others before the process ends. Any thread.
    static void setDefaultUncaughtExceptionHandler(std::shared_ptr<DesktopExceptionHandler> handler);
    // The installed handler, or null. Any thread.
    static std::shared_ptr<DesktopExceptionHandler> getDefaultUncaughtExceptionHandler();
    // Hands the exception (from the calling thread) to the installed handler; without one it is
    // logged at severe level. Never throws.
    static void dispatchUncaught(std::exception_ptr error) noexcept;

    // Runs body; an exception escaping it goes to dispatchUncaught. True when body ended normally.
    template <typename Body> static bool guard(Body&& body) noexcept {
        try {
            body();
            return true;
        } catch (...) {
            dispatchUncaught(std::current_exception());
            return false;
        }
    }

private:
    DesktopController& owner_;
};

} // namespace pelworth::zandrell::clients::desktop::controller
