/*
 * Hooks the button's clicked signal to the panel's okAction; Qt drops the connection when the
 * button or the listener is destroyed, and the referenced panel must outlive both.
 */
#include "zandrell/clients/desktop/gui/settings/EngineSettingsOkListener.h"

#include "zandrell/clients/desktop/gui/settings/EngineSettingsPanel.h"

namespace pelworth::zandrell::clients::desktop::gui::settings {

EngineSettingsOkListener::EngineSettingsOkListener(EngineSettingsPanel& panel, QAbstractButton& button)
    : QObject(&button), panel_(panel) {
    connect(&button, &QAbstractButton::clicked, this, &EngineSettingsOkListener::actionPerformed);
}

void EngineSettingsOkListener::actionPerformed() {
    panel_.okAction();
}

} // namespace pelworth::zandrell::clients::desktop::gui::settings
