#pragma once
// BoardFrame: the internal frame of the main window that holds the board view. It is packed around
// a board view of 360 by 360 pixels and resizable (the board follows the frame's size). Its title is
// the game header, which the main window sets; it is never translated. GUI thread only.

#include <QWidget>

#include "lib/widgets/PelInternalFrame.h"
#include "zandrell/clients/desktop/gui/board/BoardPanel.h"

namespace pelworth::zandrell::clients::desktop::gui {
class Desktop;
}

namespace pelworth::zandrell::clients::desktop::gui::board {

class BoardFrame : public lib::widgets::PelInternalFrame {
    Q_OBJECT

public:
    // The board view's preferred side.
    static constexpr int BOARD_SIDE = 360;

    // A hidden frame whose board view hands entered moves to mainWindow (kept as desktop; not owned;
    // may be null, then the view only draws). Throws PelResourcesException when the piece set cannot
    // be loaded.
    explicit BoardFrame(Desktop* mainWindow, QWidget* parent = nullptr);

    // The board view (owned by the frame).
    virtual BoardPanel* getBoardPanel() const;

private:
    void initGUI();
    void initZandGui();

    BoardPanel* boardPanel = nullptr;
    Desktop* desktop = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui::board
