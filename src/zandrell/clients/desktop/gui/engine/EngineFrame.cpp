/*
 * Builds a frame with a text area in the centre and a button strip above it, and replaces the
 * whole text whenever a result or message arrives. initGUI must run first, since the setters use
 * the widgets it creates without checking them. A button click goes through moveNowInvoked to the
 * main window; the button state is changed separately by setComputing, so showing a result does
 * not touch it.
 */
#include "zandrell/clients/desktop/gui/engine/EngineFrame.h"

#include <QSize>
#include <string>

#include "lib/widgets/PelBorderLayout.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/game/move/MoveTools.h"

namespace pelworth::zandrell::clients::desktop::gui::engine {

using lib::widgets::PelBorderLayout;

EngineFrame::EngineFrame(QWidget* parent) : PelInternalFrame(parent) {
    initGUI();
}

void EngineFrame::initGUI() {
    setObjectName(QStringLiteral("engineFrame"));
    setTextTranslation(QStringLiteral("Engine"));
    setTextTranslationKey(QStringLiteral("Engine.Title"));
    setPreferredSize(QSize(FRAME_WIDTH, FRAME_HEIGHT));
    setSize(FRAME_WIDTH, FRAME_HEIGHT);

    engineStats = new lib::widgets::PelTextArea(getContentPane());
    engineStats->setObjectName(QStringLiteral("engineStats"));
    engineStats->setReadOnly(true);
    // Keeps one move dump on one line; a long one is scrolled to instead of wrapped.
    engineStats->setLineWrapMode(QPlainTextEdit::NoWrap);
    engineStats->setMinimumSize(0, 0);
    engineStats->resize(TEXT_WIDTH, TEXT_HEIGHT);

    panelTop = new lib::widgets::PelPanel(new PelBorderLayout(), getContentPane());
    panelTop->setObjectName(QStringLiteral("panelTop"));
    panelTop->setPreferredSize(QSize(TEXT_WIDTH, TOP_HEIGHT));

    btnMoveNow = new lib::widgets::PelButton(panelTop);
    btnMoveNow->setObjectName(QStringLiteral("btnMoveNow"));
    btnMoveNow->setText(QStringLiteral("Abort Engine"));
    btnMoveNow->setTextTranslationKey(QStringLiteral("Engine.MoveNow"));
    btnMoveNow->setGeometry(12, 12, 126, 22);
    // Stays off until setComputing(true), as no search is known to run yet.
    btnMoveNow->setEnabled(false);
    // The cast holds because panelTop was constructed with a PelBorderLayout above; it must change
    // together with that layout.
    static_cast<PelBorderLayout*>(panelTop->layout())->addWidget(btnMoveNow, PelBorderLayout::Center);
    connect(btnMoveNow, &QPushButton::clicked, this, [this] { moveNowInvoked(); });

    getBorderLayout()->addWidget(engineStats, PelBorderLayout::Center);
    getBorderLayout()->addWidget(panelTop, PelBorderLayout::North);
    // Comes last so that both parts are already in the layout when the frame is packed.
    pack();
}

QString EngineFrame::engineStatsText(const game::GameControllerResult& result) {
    std::string text = result.getEngineStats();
    text += '\n';
    // Keeps the order of getCalculatedMoves; with no moves the text is the statistics and one line
    // break.
    for (const game::move::Move& move : result.getCalculatedMoves()) {
        text += game::move::MoveTools::getMoveDump(move);
        text += '\n';
    }
    return QString::fromStdString(text);
}

void EngineFrame::setEngineStats(const std::optional<game::GameControllerResult>& result) {
    if (result) {
        engineStats->setText(engineStatsText(*result));
    }
}

void EngineFrame::setEngineMessage(const QString& message) {
    engineStats->setText(message);
}

void EngineFrame::setComputing(bool computing) {
    btnMoveNow->setEnabled(computing);
}

void EngineFrame::moveNowInvoked() {
    // The main window is looked up at each click, not stored, and without one the click does
    // nothing.
    if (Desktop* desktop = controller::DesktopController::getInstance().getDesktop()) {
        desktop->engineMoveNow();
    }
}

} // namespace pelworth::zandrell::clients::desktop::gui::engine
