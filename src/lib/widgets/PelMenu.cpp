/*
 * Uses the menu's title as the translatable text, which a menu bar also shows for it.
 */
#include "lib/widgets/PelMenu.h"

namespace pelworth::lib::widgets {

PelMenu::PelMenu(QWidget* parent) : PelTranslatable<QMenu>(true, parent) {}

void PelMenu::setTextTranslation(const QString& text) {
    setTitle(text);
}

QString PelMenu::getTextTranslation() const {
    return title();
}

} // namespace pelworth::lib::widgets
