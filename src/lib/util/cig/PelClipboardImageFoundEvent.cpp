#include "lib/util/cig/PelClipboardImageFoundEvent.h"

#include <utility>

namespace pelworth::lib::util::cig {

PelClipboardImageFoundEvent::PelClipboardImageFoundEvent(QObject* source, QImage image)
    : source_(source), image_(std::move(image)) {}

} // namespace pelworth::lib::util::cig
