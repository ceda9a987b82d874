#pragma once
// The desktop pane of the main window: a pane of movable internal frames, without a frame of its
// own, so its size is the area the frames move in. Its components are its internal frames in the
// order they were added; asking for a component that is not there gives an empty label instead of
// failing. GUI thread only.

#include <QLabel>
#include <QMdiArea>
#include <QWidget>
#include <memory>

namespace pelworth::lib::widgets {

class PelDesktopPane : public QMdiArea {
    Q_OBJECT

public:
    explicit PelDesktopPane(QWidget* parent = nullptr);
    ~PelDesktopPane() override;

    // Adds the internal frame at the end of the component list (the pane becomes its parent).
    void add(QMdiSubWindow* frame);
    // The number of internal frames.
    int getComponentCount() const;
    // Internal frame number n (0 <= n < getComponentCount()); for any other n an empty label that
    // belongs to the pane and is shown nowhere.
    QWidget* getComponent(int n) const;

private:
    std::unique_ptr<QLabel> emptyLabel_;
};

} // namespace pelworth::lib::widgets
