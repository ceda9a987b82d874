#pragma once
// EngineSettingsOkListener: forwards a click of the engine settings panel's Ok button to
// EngineSettingsPanel::okAction. The button owns it (Qt child). GUI thread only.

#include <QAbstractButton>
#include <QObject>

namespace pelworth::zandrell::clients::desktop::gui::settings {

class EngineSettingsPanel;

class EngineSettingsOkListener : public QObject {
    Q_OBJECT

public:
    // Listens to button's clicks; button becomes the Qt parent.
    EngineSettingsOkListener(EngineSettingsPanel& panel, QAbstractButton& button);

    // Calls the panel's okAction.
    void actionPerformed();

private:
    EngineSettingsPanel& panel_;
};

} // namespace pelworth::zandrell::clients::desktop::gui::settings
