#pragma once
// XBoardShutdownHook: the xboard mode's action at process exit: the controller's endApp, which logs
// "Shutdown Zandrell.". Registered once by XBoardController::init; runs once, after main returns.

namespace pelworth::zandrell::clients::xboard::controller {

class XBoardController;

class XBoardShutdownHook {
public:
    // A hook for the controller (not owned; the controller lives as long as the process).
    explicit XBoardShutdownHook(XBoardController& controller);
    virtual ~XBoardShutdownHook() = default;

    // Calls the controller's endApp.
    virtual void run();

    // Arranges for hook.run() to be called once when the process exits normally (after main returns
    // or exit is called). Takes ownership of the hook. Only the first registration of the process
    // takes effect; later ones are dropped. Main thread.
    static void registerAtExit(XBoardShutdownHook* hook);

private:
    XBoardController& controller_;
};

} // namespace pelworth::zandrell::clients::xboard::controller
