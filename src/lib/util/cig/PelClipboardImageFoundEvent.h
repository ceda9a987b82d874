#pragma once
// The event of a clipboard image watcher: an image was taken off the system clipboard.

#include <QImage>

class QObject;

namespace pelworth::lib::util::cig {

class PelClipboardImageFoundEvent {
public:
    // The watcher that took the image (not owned) and the image (a shallow Qt copy).
    PelClipboardImageFoundEvent(QObject* source, QImage image);

    // The watcher that raised the event.
    QObject* getSource() const noexcept { return source_; }
    // The image taken off the clipboard.
    const QImage& getImage() const noexcept { return image_; }

private:
    QObject* source_;
    QImage image_;
};

} // namespace pelworth::lib::util::cig
