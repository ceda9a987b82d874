/*
 * Builds a tabbed view of three read-only texts. The constructor first lays out the tabs with
 * their translated titles, then fills the text areas; the second step writes into areas that the
 * first one creates, so the order is fixed. Titles and texts are both fetched from the
 * DesktopController singleton.
 */
#include "zandrell/clients/desktop/gui/about/AboutPanel.h"

#include <QString>
#include <QVBoxLayout>

#include "zandrell/clients/desktop/controller/DesktopController.h"

namespace pelworth::zandrell::clients::desktop::gui::about {

using lib::widgets::PelPanel;
using lib::widgets::PelTextArea;

namespace {

// A tab panel (a child of parent until it becomes a tab) holding a read-only text area that fills it.
PelPanel* textTab(QWidget* parent, PelTextArea*& area) {
    // The panel is returned for addTab, while the area goes back through the reference parameter
    // so that initPEL can fill it later.
    auto* panel = new PelPanel(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    area = new PelTextArea(panel);
    area->setReadOnly(true);
    // Long lines are not wrapped, so the horizontal bar appears when one is wider than the view.
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(area);
    return panel;
}

QString translation(const char* key) {
    return QString::fromStdString(controller::DesktopController::getInstance().getTranslation(key));
}

QString guiResource(const char* name) {
    return QString::fromStdString(controller::DesktopController::getInstance().loadGuiResource(name));
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent) : PelPanel(parent) {
    // When a lookup throws in either step, the base class part is already complete; its destructor
    // deletes the Qt children made so far.
    initGUI();
    initPEL();
}

void AboutPanel::initGUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setPreferredSize(QSize(630, 403));
    tabbedPane = new lib::widgets::PelTabbedPane(this);
    layout->addWidget(tabbedPane);
    panelAbout = textTab(tabbedPane, txtAbout);
    panelChangelog = textTab(tabbedPane, txtChangeLog);
    panelGpl = textTab(tabbedPane, txtGpl);
    tabbedPane->addTab(panelAbout, translation("About.About"));
    tabbedPane->addTab(panelChangelog, translation("About.Changelog"));
    tabbedPane->addTab(panelGpl, translation("About.GPL"));
}

void AboutPanel::initPEL() {
    txtAbout->setText(guiResource("credits.txt"));
    txtGpl->setText(guiResource("gpl.txt"));
    txtChangeLog->setText(guiResource("changelog.txt"));
}

} // namespace pelworth::zandrell::clients::desktop::gui::about
