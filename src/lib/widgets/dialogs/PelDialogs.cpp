/*
 * Each function builds its dialog on the stack and blocks in exec, so the dialog is destroyed
 * before the caller gets its answer.
 */
#include "lib/widgets/dialogs/PelDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace pelworth::lib::widgets::dialogs {

std::optional<QString> PelDialogs::showInputLine(QWidget* parent, const QString& message,
                                                 const QString& initial) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(message);
    dialog.setTextValue(initial);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Accepting an empty line returns an empty string, which stays distinct from the nullopt of a
    // cancel.
    return dialog.textValue();
}

void PelDialogs::showMessage(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Information, QString(), message, QMessageBox::Ok, parent);
    box.exec();
}

bool PelDialogs::showYesNoDialog(QWidget* parent, const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    // Makes Escape answer No explicitly, so dismissing the question cannot count as consent.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace pelworth::lib::widgets::dialogs
