#include "zandrell/clients/desktop/controller/DesktopApplication.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <ostream>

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

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// While the toolkit starts: its notes are held back, and a fatal failure (no platform, no display)
// ends the process with the one line instead of an abort.
struct StartNote {
    QtMsgType type;
    QString text;
};
std::vector<StartNote>& startNotes() {
    static std::vector<StartNote> notes;
    return notes;
}
std::ostream* startError = nullptr;

void whileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        if (startError != nullptr) {
            *startError << DesktopApplication::NO_DISPLAY << std::endl;
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The context's texts live only as long as the call: the notes keep none of them.
    static_cast<void>(context);
    startNotes().push_back({type, text});
}

} // namespace

DesktopApplication::DesktopApplication(const std::vector<std::string>& /*arguments*/)
    : QApplication(argumentCount(), argumentVector()) {}

std::optional<std::string> DesktopApplication::displayProblem() {
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return std::string(NO_DISPLAY);
}

std::unique_ptr<DesktopApplication> DesktopApplication::start(const std::vector<std::string>& arguments,
                                                              std::ostream& err) {
    if (const std::optional<std::string> problem = displayProblem()) {
        err << *problem << std::endl;
        return nullptr;
    }
    startError = &err;
    const QtMessageHandler previous = qInstallMessageHandler(whileStarting);
    auto application = std::make_unique<DesktopApplication>(arguments);
    qInstallMessageHandler(previous);
    startError = nullptr;
    for (const StartNote& note : startNotes()) {
        if (previous != nullptr) {
            previous(note.type, QMessageLogContext(), note.text);
        }
    }
    startNotes().clear();
    return application;
}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    DesktopExceptionHandler::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace pelworth::zandrell::clients::desktop::controller
