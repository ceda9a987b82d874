#include "zandrell/clients/desktop/controller/DesktopApplication.h"

#include "zandrell/clients/desktop/controller/DesktopExceptionHandler.h"

namespace pelworth::zandrell::clients::desktop::controller {

namespace {

// The toolkit keeps references to the argument count and vector for the application's life.
int& argumentCount() {
    static int count = 1;
    return count;
}

char** argumentVector() {
    static char name[] = "zandrell";
    static char* vector[] = {name, nullptr};
    return vector;
}

} // namespace

DesktopApplication::DesktopApplication(const std::vector<std::string>& /*arguments*/)
    : QApplication(argumentCount(), argumentVector()) {}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    DesktopExceptionHandler::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace pelworth::zandrell::clients::desktop::controller
