/*
 * Sends text through a filter object that holds the length limit and the accepted characters. All
 * constructors meet in init, which takes the given filter or creates one and attaches it before
 * the initial text is set, so that text passes through it too.
 */
#include "lib/widgets/PelPasswordField.h"

namespace pelworth::lib::widgets {

using text::PelTextFieldFilter;

PelPasswordField::PelPasswordField(QWidget* parent) : QLineEdit(parent) {
    init(nullptr, QString());
}

PelPasswordField::PelPasswordField(int columns, QWidget* parent) : QLineEdit(parent), columns_(columns) {
    init(nullptr, QString());
}

PelPasswordField::PelPasswordField(const QString& initial, QWidget* parent) : QLineEdit(parent) {
    init(nullptr, initial);
}

PelPasswordField::PelPasswordField(const QString& initial, int columns, QWidget* parent)
    : QLineEdit(parent), columns_(columns) {
    init(nullptr, initial);
}

PelPasswordField::PelPasswordField(PelTextFieldFilter* document, const QString& initial, int columns,
                                   QWidget* parent)
    : QLineEdit(parent), columns_(columns) {
    init(document, initial);
}

void PelPasswordField::init(PelTextFieldFilter* document, const QString& initial) {
    setEchoMode(QLineEdit::Password);
    textFieldFilter_ = document != nullptr ? document : new PelTextFieldFilter(this);
    // A filter that already has a parent keeps it and must stay alive while this field uses it,
    // since the other methods dereference it without a null check.
    if (textFieldFilter_->parent() == nullptr) {
        textFieldFilter_->setParent(this);
    }
    textFieldFilter_->attach(this);
    if (!initial.isEmpty()) {
        setText(initial);
    }
}

void PelPasswordField::setMaxLength(int maxLength) {
    textFieldFilter_->setMaxLength(maxLength);
}

void PelPasswordField::setAcceptedChars(const QString& acceptedChars) {
    textFieldFilter_->setAcceptedCharacters(acceptedChars);
}

int PelPasswordField::getMaxLength() const {
    return textFieldFilter_->getMaxLength();
}

QString PelPasswordField::getAcceptedChars() const {
    return textFieldFilter_->getAcceptedCharacters();
}

void PelPasswordField::setText(const QString& t) {
    // When the filter reports another field, replacing through it could change the wrong text, so
    // this field is then set directly.
    if (textFieldFilter_->getField() == this) {
        textFieldFilter_->replace(0, textFieldFilter_->getLength(), t);
    } else {
        QLineEdit::setText(t);
    }
    // The end is measured on text() rather than t, because the filter may have kept less than it
    // was given.
    setCursorPosition(static_cast<int>(text().size()));
}

} // namespace pelworth::lib::widgets
