#include "lib/widgets/PelButton.h"

namespace pelworth::lib::widgets {

PelButton::PelButton(QWidget* parent) : PelTranslatable<QPushButton>(true, parent) {}

void PelButton::setTextTranslation(const QString& text) {
    setText(text);
}

QString PelButton::getTextTranslation() const {
    return text();
}

} // namespace pelworth::lib::widgets
