/*
 * Builds a frame around one read-only text area and swaps that area's whole text on each setPGN.
 * The constructor makes the area through initGUI, so setPGN can use it from then on.
 */
#include "zandrell/clients/desktop/gui/history/HistoryFrame.h"

#include <QSize>

#include "lib/widgets/PelBorderLayout.h"

namespace pelworth::zandrell::clients::desktop::gui::history {

HistoryFrame::HistoryFrame(QWidget* parent) : PelInternalFrame(parent) {
    initGUI();
}

void HistoryFrame::initGUI() {
    setObjectName(QStringLiteral("historyFrame"));
    // No title: nothing for the translation walk to fill in.
    setTextTranslate(false);
    setPreferredSize(QSize(FRAME_WIDTH, FRAME_HEIGHT));
    setSize(FRAME_WIDTH, FRAME_HEIGHT);

    engineStats = new lib::widgets::PelTextArea(getContentPane());
    engineStats->setObjectName(QStringLiteral("pgnText"));
    engineStats->setReadOnly(true);
    engineStats->setMinimumSize(0, 0);
    getBorderLayout()->addWidget(engineStats, lib::widgets::PelBorderLayout::Center);
    // Packing follows the addWidget call, so the text area is already in the layout when the frame
    // is packed.
    pack();
}

void HistoryFrame::setPGN(const QString& pgn) {
    engineStats->setText(pgn);
}

} // namespace pelworth::zandrell::clients::desktop::gui::history
