/*
 * Relays the button's clicked signal to the panel's cancelAction through a Qt connection made in
 * the constructor. The panel is held by reference, so it must still exist whenever a click
 * arrives.
 */
#include "zandrell/clients/desktop/gui/settings/EngineSettingsCancelListener.h"

#include "zandrell/clients/desktop/gui/settings/EngineSettingsPanel.h"

namespace pelworth::zandrell::clients::desktop::gui::settings {

EngineSettingsCancelListener::EngineSettingsCancelListener(EngineSettingsPanel& panel,
                                                           QAbstractButton& button)
    : QObject(&button), panel_(panel) {
    connect(&button, &QAbstractButton::clicked, this, &EngineSettingsCancelListener::actionPerformed);
}

void EngineSettingsCancelListener::actionPerformed() {
    panel_.cancelAction();
}

} // namespace pelworth::zandrell::clients::desktop::gui::settings
