#include "lib/util/cig/PelClipboardImageGrabber.h"

#include <algorithm>
#include <cassert>
#include <iostream>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/PelException.h"
#include "lib/logging/Logger.h"

namespace pelworth::lib::util::cig {

namespace {

auto& log = logging::Logger::getLogger("pelworth.lib.util.cig.PelClipboardImageGrabber");

} // namespace

PelClipboardImageGrabber::PelClipboardImageGrabber(int sleepMillis, QObject* parent) : QObject(parent) {
    if (sleepMillis < 0) {
        throw exceptions::IllegalArgumentException("Negative pause: " + std::to_string(sleepMillis) + " ms");
    }
    pause_.setSingleShot(true);
    pause_.setInterval(sleepMillis);
    connect(&pause_, &QTimer::timeout, this, &PelClipboardImageGrabber::round);
}

void PelClipboardImageGrabber::run() {
    assert(QThread::currentThread() == thread());
    if (started_) {
        return;
    }
    started_ = true;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        failure_ = std::make_exception_ptr(
            exceptions::PelException("No GUI application: the clipboard cannot be reached"));
        log.severe("Clipboard watcher ended", failure_);
        end();
        return;
    }
    if (!running_.load()) {
        end();
        return;
    }
    pause_.start();
}

void PelClipboardImageGrabber::round() {
    try {
        lookAtClipboard();
    } catch (...) {
        failure_ = std::current_exception();
        log.severe("Clipboard watcher ended", failure_);
        end();
        return;
    }
    if (running_.load()) {
        pause_.start();
    } else {
        end();
    }
}

void PelClipboardImageGrabber::lookAtClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* content = clipboard->mimeData();
    if (content == nullptr || !content->hasImage()) {
        return;
    }
    const QImage image = qvariant_cast<QImage>(content->imageData());
    if (image.isNull()) {
        // The content stopped offering its image while it was taken: reported, next round goes on.
        std::cerr << exceptions::BaseException::chainText(std::make_exception_ptr(
                         exceptions::IOException("The clipboard content no longer offers its image")))
                  << std::flush;
        return;
    }
    clipboard->setText(QString::fromUtf8(GRABBED_TEXT));
    fireImageFound(PelClipboardImageFoundEvent(this, image));
}

void PelClipboardImageGrabber::end() {
    pause_.stop();
    finished_ = true;
}

void PelClipboardImageGrabber::addClipboardImageFoundListener(
    const std::shared_ptr<PelClipboardImageFoundListener>& listener) {
    const std::lock_guard lock(listenersMutex_);
    if (listener && std::find(clipboardImageFoundListeners_.begin(), clipboardImageFoundListeners_.end(),
                              listener) == clipboardImageFoundListeners_.end()) {
        clipboardImageFoundListeners_.push_back(listener);
    }
}

void PelClipboardImageGrabber::removeClipboardImageFoundListener(
    const std::shared_ptr<PelClipboardImageFoundListener>& listener) {
    const std::lock_guard lock(listenersMutex_);
    clipboardImageFoundListeners_.erase(
        std::remove(clipboardImageFoundListeners_.begin(), clipboardImageFoundListeners_.end(), listener),
        clipboardImageFoundListeners_.end());
}

void PelClipboardImageGrabber::fireImageFound(const PelClipboardImageFoundEvent& event) {
    std::vector<std::shared_ptr<PelClipboardImageFoundListener>> snapshot;
    {
        const std::lock_guard lock(listenersMutex_);
        snapshot = clipboardImageFoundListeners_;
    }
    for (const auto& listener : snapshot) {
        listener->ImageFound(event);
    }
}

} // namespace pelworth::lib::util::cig
