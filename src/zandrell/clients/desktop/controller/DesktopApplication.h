#pragma once
// DesktopApplication: the application object of the desktop mode. It is the toolkit's application
// with one addition: an exception that escapes an event handler on the GUI thread is caught where
// the event is dispatched and handed to the uncaught-exception handler (DesktopExceptionHandler),
// and the event loop goes on. Make exactly one, on the main thread, before any window.

#include <QApplication>
#include <string>
#include <vector>

namespace pelworth::zandrell::clients::desktop::controller {

class DesktopApplication : public QApplication {
    Q_OBJECT

public:
    // The application; the toolkit sees only the program name, never the command line (which
    // chooses the front-end and nothing else).
    explicit DesktopApplication(const std::vector<std::string>& arguments = {});

    // The toolkit's dispatch of the event; an exception escaping it goes to the handler and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace pelworth::zandrell::clients::desktop::controller
