/*
 * Turns the press and release events of one watched view into clicks by remembering the press
 * point and comparing it at the release.
 */
#include "zandrell/clients/desktop/gui/board/BoardMouseListener.h"

#include <QEvent>
#include <QMouseEvent>

#include "zandrell/clients/desktop/gui/board/BoardPanel.h"

namespace pelworth::zandrell::clients::desktop::gui::board {

BoardMouseListener::BoardMouseListener(BoardPanel& panel) : QObject(&panel), panel_(panel) {
    panel.installEventFilter(this);
}

bool BoardMouseListener::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &panel_) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = true;
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // toPoint() rounds to whole pixels: a press at (10.2, 5) and a release at (10.4, 5) match,
        // a release at (11, 5) does not. The second press of a double click has another event
        // type, so its release finds pressed_ false.
        const bool click = pressed_ && mouse->position().toPoint() == pressedAt_;
        pressed_ = false;
        if (click) {
            panel_.rootMouseClicked(*mouse);
        }
    }
    // The event is not consumed: the view still gets it.
    return false;
}

} // namespace pelworth::zandrell::clients::desktop::gui::board
