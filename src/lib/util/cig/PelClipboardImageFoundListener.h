#pragma once
// Receives the images a clipboard image watcher takes off the clipboard, on the GUI thread.

#include "lib/util/cig/PelClipboardImageFoundEvent.h"

namespace pelworth::lib::util::cig {

class PelClipboardImageFoundListener {
public:
    virtual ~PelClipboardImageFoundListener() = default;
    // One image was taken; the clipboard now holds the watcher's notice text. GUI thread.
    virtual void ImageFound(const PelClipboardImageFoundEvent& event) = 0;
};

} // namespace pelworth::lib::util::cig
