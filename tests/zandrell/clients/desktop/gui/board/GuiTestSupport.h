#pragma once
// Shared by the board, settings, about and setup dialog tests: the desktop controller set up once
// per process (settings with defaults, resources from the working folder, logging to the
// temporary home only), a log collector, and a driver for modal dialogs that acts on the next one
// from a timer, so no test ever blocks on exec().

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lib/logging/Handler.h"
#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/controller/DesktopSettings.h"

namespace pelworth::tests::desktop {

// The desktop controller started once per process as the program starts it (settings file in the
// temporary home, written first with the console log off; resources from the working folder; the
// main window shown; the default game launched), with the process end replaced by nothing.
inline zandrell::clients::desktop::controller::DesktopController& initDesktopController() {
    using zandrell::clients::desktop::controller::DesktopController;
    using zandrell::clients::desktop::controller::DesktopSettings;
    static const bool started = [] {
        DesktopSettings settings;
        settings.LOG_TO_CONSOLE = false;
        settings.writeSettingsToXml(DesktopController::desktopSettingsFile());
        DesktopController::setProcessEnd([](int) {});
        return DesktopController::getInstance().init({});
    }();
    EXPECT_TRUE(started);
    return DesktopController::getInstance();
}

// Collects the records of one logger (and below).
using LogCollector = pelworth::tests::LogRecorder;

// Keeps a collector attached for a scope.
class ScopedLogCollector {
public:
    explicit ScopedLogCollector(const std::string& loggerName)
        : collector_(std::make_shared<LogCollector>()), logger_(lib::logging::Logger::getLogger(loggerName)) {
        logger_.addHandler(collector_);
    }
    ~ScopedLogCollector() { logger_.removeHandler(collector_); }
    LogCollector& operator*() const { return *collector_; }
    LogCollector* operator->() const { return collector_.get(); }

private:
    std::shared_ptr<LogCollector> collector_;
    lib::logging::Logger& logger_;
};

// Acts on the next modal dialog: a timer looks for the application's active modal widget and,
// once there is one, calls action with it (the action closes it). Gives up after about five
// seconds of event-loop time, so a dialog that never comes fails the test instead of hanging.
class ModalDriver : public QObject {
public:
    explicit ModalDriver(std::function<void(QWidget*)> action) : action_(std::move(action)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer_.stop();
                ++seen_;
                action_(modal);
            } else if (++ticks_ > 500) {
                timer_.stop();
            }
        });
        timer_.start();
    }
    // How many dialogs the driver acted on (0 or 1).
    int seen() const { return seen_; }

private:
    std::function<void(QWidget*)> action_;
    QTimer timer_;
    int ticks_ = 0;
    int seen_ = 0;
};

} // namespace pelworth::tests::desktop
