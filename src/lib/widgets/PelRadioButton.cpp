/*
 * Passes a radio button's translated text straight to its caption, so reading the translation back
 * returns the current caption.
 */
#include "lib/widgets/PelRadioButton.h"

namespace pelworth::lib::widgets {

PelRadioButton::PelRadioButton(QWidget* parent) : PelTranslatable<QRadioButton>(true, parent) {}

void PelRadioButton::setTextTranslation(const QString& text) {
    setText(text);
}

QString PelRadioButton::getTextTranslation() const {
    return text();
}

} // namespace pelworth::lib::widgets
