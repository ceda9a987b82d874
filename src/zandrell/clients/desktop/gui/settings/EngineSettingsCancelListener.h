#pragma once
// EngineSettingsCancelListener: forwards a click of the engine settings panel's Cancel button to
// EngineSettingsPanel::cancelAction. The button owns it (Qt child). GUI thread only.

#include <QAbstractButton>
#include <QObject>

namespace pelworth::zandrell::clients::desktop::gui::settings {

class EngineSettingsPanel;

class EngineSettingsCancelListener : public QObject {
    Q_OBJECT

public:
    // Listens to button's clicks; button becomes the Qt parent.
    EngineSettingsCancelListener(EngineSettingsPanel& panel, QAbstractButton& button);

    // Calls the panel's cancelAction.
    void actionPerformed();

private:
    EngineSettingsPanel& panel_;
};

} // namespace pelworth::zandrell::clients::desktop::gui::settings
