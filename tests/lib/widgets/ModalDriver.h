#pragma once
// Drives the modal dialogs of the widget tests: whenModal(action) runs action on the next modal
// dialog as soon as its event loop shows it (the test's call that opens the dialog is still
// blocked in it). The action answers the dialog (clicks a button, rejects it, closes it).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace pelworth::tests {

inline void whenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer();
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(action));
    QObject::connect(timer, &QTimer::timeout, [timer, shared] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        (*shared)(modal);
    });
    timer->start(5);
}

} // namespace pelworth::tests
