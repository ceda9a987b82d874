/*
 * Keeps the text in the action itself but the tool tip twice, in the action for display and in
 * toolTip_ for reading back, so a direct setToolTip call leaves the getter unchanged.
 */
#include "lib/widgets/PelMenuItem.h"

namespace pelworth::lib::widgets {

PelMenuItem::PelMenuItem(QObject* parent) : PelTranslatable<QAction>(true, parent) {}

void PelMenuItem::setTextTranslation(const QString& text) {
    setText(text);
}

QString PelMenuItem::getTextTranslation() const {
    return text();
}

void PelMenuItem::setToolTipTranslation(const QString& text) {
    toolTip_ = text;
    setToolTip(text);
}

QString PelMenuItem::getToolTipTranslation() const {
    return toolTip_;
}

} // namespace pelworth::lib::widgets
