/*
 * Implements the text pair as a sink and a constant, so a text that was set cannot be read back.
 */
#include "lib/widgets/PelMenuBar.h"

namespace pelworth::lib::widgets {

PelMenuBar::PelMenuBar(QWidget* parent) : PelTranslatable<QMenuBar>(false, parent) {}

void PelMenuBar::setTextTranslation(const QString& text) {
    static_cast<void>(text);
}

QString PelMenuBar::getTextTranslation() const {
    return QStringLiteral("");
}

} // namespace pelworth::lib::widgets
