/*
 * Puts an optional panel in the middle of a border layout, sizes the dialog to it and later closes
 * it in two steps, hiding before deleting.
 */
#include "lib/widgets/PelDialog.h"

#include "lib/widgets/PelBorderLayout.h"
#include "lib/widgets/PelPanel.h"

namespace pelworth::lib::widgets {

PelDialog::PelDialog(QWidget* owner, const QString& title, bool modal, PelPanel* content)
    : PelTranslatable<QDialog>(false, owner), borderLayout_(new PelBorderLayout(this)), content_(content) {
    setWindowTitle(title);
    setModal(modal);
    if (content != nullptr) {
        borderLayout_->addWidget(content, PelBorderLayout::Center);
    }
    // Comes after the content is added, because the size is computed from what the layout holds at
    // this moment.
    adjustSize();
}

PelDialog::PelDialog() : PelDialog(nullptr, QString(""), false, nullptr) {}

void PelDialog::setTextTranslation(const QString& text) {
    setWindowTitle(text);
}

QString PelDialog::getTextTranslation() const {
    return windowTitle();
}

void PelDialog::setToolTipTranslation(const QString& /*text*/) {}

QString PelDialog::getToolTipTranslation() const {
    return QString("");
}

void PelDialog::setPelTitle(const QString& title) {
    setWindowTitle(title);
}

void PelDialog::pelClose() {
    hide();
    // Deferred because the call usually comes from a panel inside the dialog, whose code must
    // still return.
    deleteLater();
}

} // namespace pelworth::lib::widgets
