/*
 * Assembles the frame in two steps: initGUI creates the board view and packs the frame around it,
 * then initZandGui fits the view to the resulting content area.
 */
#include "zandrell/clients/desktop/gui/board/BoardFrame.h"

#include <QSize>

#include "lib/widgets/PelBorderLayout.h"

namespace pelworth::zandrell::clients::desktop::gui::board {

BoardFrame::BoardFrame(Desktop* mainWindow, QWidget* parent) : PelInternalFrame(parent), desktop(mainWindow) {
    initGUI();
    initZandGui();
}

void BoardFrame::initGUI() {
    setObjectName(QStringLiteral("boardFrame"));
    // The title is the game header, set by the main window.
    setTextTranslate(false);
    boardPanel = new BoardPanel(desktop, getContentPane());
    boardPanel->setObjectName(QStringLiteral("boardPanel"));
    boardPanel->setPreferredSize(QSize(BOARD_SIDE, BOARD_SIDE));
    // Lets the user shrink the frame below the preferred 360 pixels.
    boardPanel->setMinimumSize(0, 0);
    getBorderLayout()->addWidget(boardPanel, lib::widgets::PelBorderLayout::Center);
    pack();
}

void BoardFrame::initZandGui() {
    // Needs the pack before it, which gives the content pane its size.
    boardPanel->resize(getContentPane()->size());
}

BoardPanel* BoardFrame::getBoardPanel() const {
    return boardPanel;
}

} // namespace pelworth::zandrell::clients::desktop::gui::board
