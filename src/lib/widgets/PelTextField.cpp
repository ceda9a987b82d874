/*
 * Binds a line edit to a filter model, so that text set by code obeys the same limits as typed
 * text. Every constructor ends in init, which installs the model before it puts in any initial
 * text. From then on setText replaces the model's content, and the model writes the result back
 * into the field.
 */
#include "lib/widgets/PelTextField.h"

#include <QFontMetrics>

namespace pelworth::lib::widgets {

using text::PelTextFieldFilter;

PelTextField::PelTextField(QWidget* parent) : QLineEdit(parent) {
    init(nullptr, QString());
}

PelTextField::PelTextField(int columns, QWidget* parent) : QLineEdit(parent), columns_(columns) {
    init(nullptr, QString());
}

PelTextField::PelTextField(const QString& initial, QWidget* parent) : QLineEdit(parent) {
    init(nullptr, initial);
}

PelTextField::PelTextField(const QString& initial, int columns, QWidget* parent)
    : QLineEdit(parent), columns_(columns) {
    init(nullptr, initial);
}

PelTextField::PelTextField(PelTextFieldFilter* document, const QString& initial, int columns, QWidget* parent)
    : QLineEdit(parent), columns_(columns) {
    init(document, initial);
}

void PelTextField::init(PelTextFieldFilter* document, const QString& initial) {
    textFieldFilter_ = document != nullptr ? document : new PelTextFieldFilter(this);
    // Must precede setText: with no model in use, the initial text would go in unfiltered.
    setDocument(textFieldFilter_);
    if (!initial.isEmpty()) {
        setText(initial);
    }
}

void PelTextField::setState(bool on) {
    setEnabled(on);
    setReadOnly(!on);
}

void PelTextField::setMaxLength(int maxLength) {
    textFieldFilter_->setMaxLength(maxLength);
}

void PelTextField::setAcceptedChars(const QString& acceptedChars) {
    textFieldFilter_->setAcceptedCharacters(acceptedChars);
}

int PelTextField::getMaxLength() const {
    return textFieldFilter_->getMaxLength();
}

QString PelTextField::getAcceptedChars() const {
    return textFieldFilter_->getAcceptedCharacters();
}

void PelTextField::setText(const QString& t) {
    // The pointer is null once the model is destroyed, and a model attached to another field must
    // not be edited from here; both cases set the text directly.
    if (document_ && document_->getField() == this) {
        document_->replace(0, document_->getLength(), t);
    } else {
        QLineEdit::setText(t);
    }
    setCursorPosition(0);
}

void PelTextField::setDocument(PelTextFieldFilter* document) {
    if (document == nullptr) {
        return;
    }
    // A model that already has a parent keeps it, so its lifetime stays with that owner.
    if (document->parent() == nullptr) {
        document->setParent(this);
    }
    document_ = document;
    document->attach(this);
}

QSize PelTextField::sizeHint() const {
    QSize hint = QLineEdit::sizeHint();
    if (columns_ > 0) {
        const QMargins margins = textMargins() + contentsMargins();
        // With 10 columns, an 'm' 9 pixels wide and no margins, the width is 10 * 9 + 4 = 94.
        hint.setWidth(columns_ * fontMetrics().horizontalAdvance(QLatin1Char('m')) + margins.left() +
                      margins.right() + 4);
    }
    return hint;
}

} // namespace pelworth::lib::widgets
