/*
 * Uses the label's own text as the translatable text, so no second copy is kept here.
 */
#include "lib/widgets/PelLabel.h"

namespace pelworth::lib::widgets {

PelLabel::PelLabel(QWidget* parent) : PelTranslatable<QLabel>(true, parent) {}

void PelLabel::setTextTranslation(const QString& text) {
    setText(text);
}

QString PelLabel::getTextTranslation() const {
    return text();
}

} // namespace pelworth::lib::widgets
