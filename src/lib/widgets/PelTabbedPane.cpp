/*
 * Keeps a tabbed pane's translated text in a field of its own; no tab title changes when it
 * arrives.
 */
#include "lib/widgets/PelTabbedPane.h"

namespace pelworth::lib::widgets {

PelTabbedPane::PelTabbedPane(QWidget* parent) : PelTranslatable<QTabWidget>(true, parent) {}

void PelTabbedPane::setTextTranslation(const QString& text) {
    componentName_ = text;
}

QString PelTabbedPane::getTextTranslation() const {
    return componentName_;
}

} // namespace pelworth::lib::widgets
