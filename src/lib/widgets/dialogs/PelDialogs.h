#pragma once
// The small modal dialogs of the widget layer: an input line, an information message and a Yes/No
// question. Each blocks its caller until it closes while the event loop goes on (work posted to
// the GUI thread still runs). GUI thread only.

#include <QString>
#include <QWidget>
#include <optional>

namespace pelworth::lib::widgets::dialogs {

class PelDialogs {
public:
    PelDialogs() = default;

    // An input dialog over parent (null: none) with the message and a text line filled with
    // initial: the entered text, or none when the dialog is cancelled or closed.
    static std::optional<QString> showInputLine(QWidget* parent, const QString& message,
                                                const QString& initial);
    // An information message over parent (information icon, default title, one OK button).
    static void showMessage(QWidget* parent, const QString& message);
    // A Yes/No question over parent with the title and the question icon: true only for Yes (No and
    // closing the dialog give false).
    static bool showYesNoDialog(QWidget* parent, const QString& title, const QString& question);
};

} // namespace pelworth::lib::widgets::dialogs
