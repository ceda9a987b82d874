#pragma once
// AboutPanel: the dialog panel of Help > About: three tabs showing the skin's credits.txt,
// changelog.txt and gpl.txt, read-only and from their first lines. The tab titles are translated
// when the panel is built. Each text area scrolls itself (both scroll bars as needed), so it needs no
// scroll pane around it. GUI thread only.

#include "lib/widgets/PelPanel.h"
#include "lib/widgets/PelTabbedPane.h"
#include "lib/widgets/PelTextArea.h"

namespace pelworth::zandrell::clients::desktop::gui::about {

class AboutPanel : public lib::widgets::PelPanel {
    Q_OBJECT

public:
    // Builds the tabs and loads the three texts through DesktopController::getInstance(). Throws
    // PelResourcesException when a tab title or one of the texts cannot be loaded.
    explicit AboutPanel(QWidget* parent = nullptr);

    lib::widgets::PelTabbedPane& getTabbedPane() { return *tabbedPane; }
    lib::widgets::PelTextArea& getAboutText() { return *txtAbout; }
    lib::widgets::PelTextArea& getChangeLogText() { return *txtChangeLog; }
    lib::widgets::PelTextArea& getGplText() { return *txtGpl; }

private:
    void initPEL();
    void initGUI();

    lib::widgets::PelTabbedPane* tabbedPane = nullptr;
    lib::widgets::PelPanel* panelAbout = nullptr;
    lib::widgets::PelPanel* panelChangelog = nullptr;
    lib::widgets::PelTextArea* txtChangeLog = nullptr;
    lib::widgets::PelTextArea* txtGpl = nullptr;
    lib::widgets::PelTextArea* txtAbout = nullptr;
    lib::widgets::PelPanel* panelGpl = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui::about
