/*
 * Lists the pane's internal frames in creation order and answers an index outside that list with a
 * spare label instead of null.
 */
#include "lib/widgets/PelDesktopPane.h"

#include <QMdiSubWindow>

namespace pelworth::lib::widgets {

PelDesktopPane::PelDesktopPane(QWidget* parent) : QMdiArea(parent), emptyLabel_(std::make_unique<QLabel>()) {
    setFrameShape(QFrame::NoFrame);
}

PelDesktopPane::~PelDesktopPane() = default;

void PelDesktopPane::add(QMdiSubWindow* frame) {
    if (frame != nullptr) {
        addSubWindow(frame);
    }
}

int PelDesktopPane::getComponentCount() const {
    return static_cast<int>(subWindowList(QMdiArea::CreationOrder).size());
}

QWidget* PelDesktopPane::getComponent(int n) const {
    // Creation order keeps an index steady when the user activates another frame, which a stacking
    // order would not.
    const QList<QMdiSubWindow*> frames = subWindowList(QMdiArea::CreationOrder);
    if (n >= 0 && n < frames.size()) {
        return frames.at(n);
    }
    // The same label is returned each time, so text an earlier caller left in it is cleared first.
    emptyLabel_->setText(QString(""));
    return emptyLabel_.get();
}

} // namespace pelworth::lib::widgets
