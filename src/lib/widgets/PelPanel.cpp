/*
 * Finds the closable window a panel sits in by walking up its parents, and works out the panel's
 * preferred size from a fixed size, its layout or its children's bounds, in that order.
 */
#include "lib/widgets/PelPanel.h"

#include <algorithm>

namespace pelworth::lib::widgets {

PelPanel::PelPanel(QWidget* parent) : QWidget(parent) {}

PelPanel::PelPanel(QLayout* layout, QWidget* parent) : QWidget(parent) {
    if (layout != nullptr) {
        setLayout(layout);
    }
}

PelParentControl* PelPanel::getPelParentControl() const {
    for (QWidget* c = parentWidget(); c != nullptr; c = c->parentWidget()) {
        // PelParentControl is a plain class and not a QObject, hence dynamic_cast.
        if (auto* control = dynamic_cast<PelParentControl*>(c)) {
            return control;
        }
    }
    return nullptr;
}

void PelPanel::pelClose() {
    if (PelParentControl* control = getPelParentControl()) {
        control->pelClose();
    }
}

void PelPanel::setPreferredSize(const QSize& size) {
    preferredSize_ = size;
    updateGeometry();
}

QSize PelPanel::sizeHint() const {
    if (preferredSize_.isValid()) {
        return preferredSize_;
    }
    if (layout() != nullptr) {
        return QWidget::sizeHint();
    }
    int width = 0;
    int height = 0;
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || widget->isHidden()) {
            continue;
        }
        const QRect bounds = widget->geometry();
        // Keeps the farthest right edge: children at x 10, width 80 and x 50, width 100 give 150.
        // Without visible children the size stays 0x0.
        width = std::max(width, bounds.x() + bounds.width());
        height = std::max(height, bounds.y() + bounds.height());
    }
    return {width, height};
}

} // namespace pelworth::lib::widgets
