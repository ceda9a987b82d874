#pragma once
// A panel: the content of every dialog and the parts of the frames. Without a layout manager the
// subclass places its widgets at fixed pixel bounds (setGeometry on each child) and the panel's
// preferred size is the area those bounds cover, unless a preferred size is set. A panel closes the
// window it sits in with pelClose: the nearest PelDialog or PelInternalFrame above it.
// GUI thread only.

#include <QLayout>
#include <QSize>
#include <QWidget>

#include "lib/widgets/PelParentControl.h"

namespace pelworth::lib::widgets {

class PelPanel : public QWidget {
    Q_OBJECT

public:
    // An empty panel without layout manager.
    explicit PelPanel(QWidget* parent = nullptr);
    // An empty panel with that layout manager (taken over by the panel; null: none).
    explicit PelPanel(QLayout* layout, QWidget* parent = nullptr);

    // Closes the window the panel sits in: the first ancestor (starting at the panel's parent, the
    // panel itself never counts) that is a PelParentControl gets pelClose. Without one nothing
    // happens.
    virtual void pelClose();
    // That ancestor, or null.
    PelParentControl* getPelParentControl() const;

    // Fixes the preferred size (what sizeHint reports, and so what a dialog is packed to); an
    // invalid size goes back to the computed one.
    void setPreferredSize(const QSize& size);
    // The preferred size: the fixed one when set; else the layout's; else, without layout, the
    // size that covers every child at its bounds (from the panel's origin).
    QSize getPreferredSize() const { return sizeHint(); }
    QSize sizeHint() const override;

private:
    QSize preferredSize_;
};

} // namespace pelworth::lib::widgets
