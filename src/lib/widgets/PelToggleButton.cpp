/*
 * Makes a push button that stays down or up when clicked, with its translated text as the caption.
 */
#include "lib/widgets/PelToggleButton.h"

namespace pelworth::lib::widgets {

PelToggleButton::PelToggleButton(QWidget* parent) : PelTranslatable<QPushButton>(true, parent) {
    setCheckable(true);
}

void PelToggleButton::setTextTranslation(const QString& text) {
    setText(text);
}

QString PelToggleButton::getTextTranslation() const {
    return text();
}

} // namespace pelworth::lib::widgets
