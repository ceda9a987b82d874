#pragma once
// BoardMouseListener: the mouse listener of a board view. A completed click on the view (a button
// pressed and released at the same point) reaches BoardPanel::rootMouseClicked. Owned by the view
// (its Qt child). GUI thread only.

#include <QObject>
#include <QPoint>

class QEvent;

namespace pelworth::zandrell::clients::desktop::gui::board {

class BoardPanel;

class BoardMouseListener : public QObject {
    Q_OBJECT

public:
    // Listens to the panel's mouse events; the panel becomes the Qt parent.
    explicit BoardMouseListener(BoardPanel& panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoardPanel& panel_;
    bool pressed_ = false;
    QPoint pressedAt_;
};

} // namespace pelworth::zandrell::clients::desktop::gui::board
