#pragma once
// A window that a panel inside it can close (a dialog or an internal frame): panels walk up their
// parents to the nearest one and call pelClose. GUI thread only.

namespace pelworth::lib::widgets {

class PelParentControl {
public:
    virtual ~PelParentControl() = default;

    // Closes this window.
    virtual void pelClose() = 0;
};

} // namespace pelworth::lib::widgets
