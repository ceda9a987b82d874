#pragma once
// DesktopApplication: the application object of the desktop mode. It is the toolkit's application
// with one addition: an exception that escapes an event handler on the GUI thread is caught where
// the event is dispatched and handed to the uncaught-exception handler (DesktopExceptionHandler),
// and the event loop goes on. Make exactly one, on the main thread, before any window; the program
// makes it through start, which first makes sure there is a display to open windows on.

#include <QApplication>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelworth::zandrell::clients::desktop::controller {

class DesktopApplication : public QApplication {
    Q_OBJECT

public:
    // The line that says there is no display; the console engine is named as the way that needs none.
    static constexpr const char* NO_DISPLAY =
        "no display found: the desktop needs a graphical display (DISPLAY or WAYLAND_DISPLAY) that it can "
        "open; `zandrell xboard`, the console engine, needs none";

    // The application; the toolkit sees only the program name, never the command line (which
    // chooses the front-end and nothing else).
    explicit DesktopApplication(const std::vector<std::string>& arguments = {});

    // NO_DISPLAY when the environment names no display and no toolkit platform (QT_QPA_PLATFORM
    // unset or empty, DISPLAY and WAYLAND_DISPLAY unset or empty); none otherwise. Looks at the
    // environment only.
    static std::optional<std::string> displayProblem();

    // The application, made only when a display can be had: with displayProblem, or when the
    // toolkit's platform cannot start (the toolkit would abort the process), NO_DISPLAY is written
    // as one line to err and the process ends with status 1 (at once, in the second case: the
    // toolkit cannot go on). The toolkit's own notes made while it starts are passed on once it has
    // started. Returns null only in the first case. Main thread, once.
    static std::unique_ptr<DesktopApplication> start(const std::vector<std::string>& arguments,
                                                     std::ostream& err);

    // The toolkit's dispatch of the event; an exception escaping it goes to the handler and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace pelworth::zandrell::clients::desktop::controller
