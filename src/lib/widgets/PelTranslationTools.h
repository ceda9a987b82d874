#pragma once
// The translation walk over a window's widget tree: every translatable widget (PelTranslator) at
// or below the given object receives the translations of its keys from the controller. The walk
// passes through every child widget (plain panels, scroll panes and the like included) and, in
// menus and menu bars, through their actions (the menu items) and the menus behind them.
// GUI thread only.

#include <QObject>

#include "lib/controller/PelController.h"

namespace pelworth::lib::widgets {

class PelTranslationTools {
public:
    PelTranslationTools() = delete;

    // For the object and everything below it: a translatable widget whose text flag is on gets
    // setTextTranslation(controller.getTranslation(text key)), then, if its tool-tip flag is on,
    // setToolTipTranslation(controller.getTranslation(tool-tip key)). Each object is visited once
    // per walk, children in their order. A null object does nothing. Throws PelResourcesException
    // when the translation table cannot be loaded (widgets visited before keep their new texts).
    static void translateComponents(controller::PelController& controller, QObject* component);
};

} // namespace pelworth::lib::widgets
