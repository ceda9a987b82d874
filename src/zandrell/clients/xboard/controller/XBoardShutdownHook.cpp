#include "zandrell/clients/xboard/controller/XBoardShutdownHook.h"

#include <cstdlib>
#include <memory>

#include "zandrell/clients/xboard/controller/XBoardController.h"

namespace pelworth::zandrell::clients::xboard::controller {

namespace {

// The registered hook. Never destroyed: it must still be there when the exit handlers run, after
// the program's static objects may already be gone.
XBoardShutdownHook* registeredHook = nullptr;

void runRegisteredHook() {
    if (registeredHook != nullptr) {
        registeredHook->run();
    }
}

} // namespace

XBoardShutdownHook::XBoardShutdownHook(XBoardController& controller) : controller_(controller) {}

void XBoardShutdownHook::run() {
    controller_.endApp();
}

void XBoardShutdownHook::registerAtExit(XBoardShutdownHook* hook) {
    std::unique_ptr<XBoardShutdownHook> owned(hook);
    if (registeredHook != nullptr || !owned) {
        return;
    }
    registeredHook = owned.release();
    std::atexit(runRegisteredHook);
}

} // namespace pelworth::zandrell::clients::xboard::controller
