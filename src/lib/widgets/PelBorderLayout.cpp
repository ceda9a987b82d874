#include "lib/widgets/PelBorderLayout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace pelworth::lib::widgets {

namespace {

QSize sizeOf(const QLayoutItem* item, bool preferred) {
    if (item == nullptr || item->isEmpty()) {
        return {0, 0};
    }
    const QSize size = preferred ? item->sizeHint() : item->minimumSize();
    return size.expandedTo(QSize(0, 0));
}

} // namespace

PelBorderLayout::PelBorderLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

PelBorderLayout::~PelBorderLayout() {
    for (QLayoutItem*& item : items_) {
        delete item;
        item = nullptr;
    }
}

void PelBorderLayout::addWidget(QWidget* widget, Position position) {
    if (widget == nullptr) {
        return;
    }
    addChildWidget(widget);
    addItem(new QWidgetItemV2(widget), position);
}

void PelBorderLayout::addItem(QLayoutItem* item) {
    addItem(item, Center);
}

void PelBorderLayout::addItem(QLayoutItem* item, Position position) {
    delete items_[position];
    items_[position] = item;
    invalidate();
}

QWidget* PelBorderLayout::widgetAt(Position position) const {
    return items_[position] != nullptr ? items_[position]->widget() : nullptr;
}

int PelBorderLayout::slotOfIndex(int index) const {
    if (index < 0) {
        return -1;
    }
    int seen = 0;
    for (int slot = 0; slot < static_cast<int>(items_.size()); ++slot) {
        if (items_[slot] != nullptr) {
            if (seen == index) {
                return slot;
            }
            ++seen;
        }
    }
    return -1;
}

int PelBorderLayout::count() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](QLayoutItem* i) { return i != nullptr; }));
}

QLayoutItem* PelBorderLayout::itemAt(int index) const {
    const int slot = slotOfIndex(index);
    return slot < 0 ? nullptr : items_[slot];
}

QLayoutItem* PelBorderLayout::takeAt(int index) {
    const int slot = slotOfIndex(index);
    if (slot < 0) {
        return nullptr;
    }
    QLayoutItem* item = items_[slot];
    items_[slot] = nullptr;
    invalidate();
    return item;
}

Qt::Orientations PelBorderLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

QSize PelBorderLayout::computeSize(bool preferred) const {
    const QSize north = sizeOf(items_[North], preferred);
    const QSize south = sizeOf(items_[South], preferred);
    const QSize east = sizeOf(items_[East], preferred);
    const QSize west = sizeOf(items_[West], preferred);
    const QSize center = sizeOf(items_[Center], preferred);
    const int width = std::max({north.width(), south.width(), west.width() + center.width() + east.width()});
    const int height =
        north.height() + south.height() + std::max({west.height(), center.height(), east.height()});
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize PelBorderLayout::sizeHint() const {
    return computeSize(true);
}

QSize PelBorderLayout::minimumSize() const {
    return computeSize(false);
}

void PelBorderLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int top = area.top();
    int bottom = area.bottom() + 1;
    int left = area.left();
    int right = area.right() + 1;
    if (QLayoutItem* item = items_[North]; item != nullptr && !item->isEmpty()) {
        const int h = std::min(sizeOf(item, true).height(), bottom - top);
        item->setGeometry(QRect(left, top, right - left, h));
        top += h;
    }
    if (QLayoutItem* item = items_[South]; item != nullptr && !item->isEmpty()) {
        const int h = std::min(sizeOf(item, true).height(), bottom - top);
        item->setGeometry(QRect(left, bottom - h, right - left, h));
        bottom -= h;
    }
    if (QLayoutItem* item = items_[West]; item != nullptr && !item->isEmpty()) {
        const int w = std::min(sizeOf(item, true).width(), right - left);
        item->setGeometry(QRect(left, top, w, bottom - top));
        left += w;
    }
    if (QLayoutItem* item = items_[East]; item != nullptr && !item->isEmpty()) {
        const int w = std::min(sizeOf(item, true).width(), right - left);
        item->setGeometry(QRect(right - w, top, w, bottom - top));
        right -= w;
    }
    if (QLayoutItem* item = items_[Center]; item != nullptr && !item->isEmpty()) {
        item->setGeometry(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
    }
}

} // namespace pelworth::lib::widgets
