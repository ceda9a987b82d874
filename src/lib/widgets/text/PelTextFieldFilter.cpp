#include "lib/widgets/text/PelTextFieldFilter.h"

#include <algorithm>

namespace pelworth::lib::widgets::text {

static_assert(PelTextFieldFilter::ALPHA.size() == 52);
static_assert(PelTextFieldFilter::ALPHA_NUMERIC.size() == 64);
static_assert(PelTextFieldFilter::ANYTHING_ELSE.size() == 129);
static_assert(PelTextFieldFilter::ALL.size() == 193);

PelTextFieldFilter::PelTextFieldFilter(QObject* parent)
    : QValidator(parent), acceptedChars_(ALL.toString()) {}

void PelTextFieldFilter::setMaxLength(int maxLength) {
    maxLength_ = maxLength;
}

void PelTextFieldFilter::setAcceptedCharacters(const QString& acceptedChars) {
    acceptedChars_ = acceptedChars;
}

int PelTextFieldFilter::getMaxLength() const {
    return maxLength_;
}

QString PelTextFieldFilter::getAcceptedCharacters() const {
    return acceptedChars_;
}

QString PelTextFieldFilter::filteredInsert(const QString& text, int offset, const QString& s,
                                           int& inserted) const {
    inserted = 0;
    if (s.isNull()) {
        return text;
    }
    QString piece = s;
    const auto length = text.size();
    if (maxLength_ != -1 && length + piece.size() > maxLength_) {
        const auto room = maxLength_ - length;
        if (room <= 0) {
            return text;
        }
        piece.truncate(room);
    }
    // The whole insertion is refused when one character is foreign; the cut comes first, so only
    // the characters that would go in are judged.
    for (const QChar c : piece) {
        if (!acceptedChars_.contains(c, Qt::CaseSensitive)) {
            return text;
        }
    }
    offset = std::clamp(offset, 0, static_cast<int>(length));
    inserted = static_cast<int>(piece.size());
    QString result = text;
    result.insert(offset, piece);
    return result;
}

int PelTextFieldFilter::insertString(int offset, const QString& s) {
    int inserted = 0;
    offset = std::clamp(offset, 0, getLength());
    const QString result = filteredInsert(content_, offset, s, inserted);
    if (inserted > 0) {
        content_ = result;
        show(offset + inserted);
    }
    return inserted;
}

void PelTextFieldFilter::remove(int offset, int length) {
    offset = std::clamp(offset, 0, getLength());
    length = std::clamp(length, 0, getLength() - offset);
    if (length == 0) {
        return;
    }
    content_.remove(offset, length);
    show(offset);
}

int PelTextFieldFilter::replace(int offset, int length, const QString& s) {
    offset = std::clamp(offset, 0, getLength());
    length = std::clamp(length, 0, getLength() - offset);
    QString removed = content_;
    removed.remove(offset, length);
    int inserted = 0;
    const QString result = filteredInsert(removed, offset, s, inserted);
    if (result != content_) {
        content_ = result;
        show(offset + inserted);
    }
    return inserted;
}

void PelTextFieldFilter::show(int cursor) {
    if (field_ && field_->text() != content_) {
        // The base operation on purpose: the fields' own setText would come back here.
        field_->QLineEdit::setText(content_);
        field_->setCursorPosition(cursor);
    }
}

void PelTextFieldFilter::attach(QLineEdit* field) {
    if (field_ == field) {
        return;
    }
    if (field_) {
        QObject::disconnect(fieldConnection_);
        if (field_->validator() == this) {
            field_->setValidator(nullptr);
        }
    }
    field_ = field;
    if (!field_) {
        return;
    }
    // The field may hold a model of ours already; that one lets go of it.
    if (auto* previous = qobject_cast<const PelTextFieldFilter*>(field_->validator());
        previous && previous != this) {
        const_cast<PelTextFieldFilter*>(previous)->attach(nullptr);
    }
    field_->setValidator(this);
    // Any change of the field's text (an accepted edit, or text set past the model) is the
    // document's text from then on.
    fieldConnection_ =
        connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { content_ = text; });
    field_->QLineEdit::setText(content_);
}

QValidator::State PelTextFieldFilter::validate(QString& input, int& pos) const {
    const QString& old = content_;
    if (input == old) {
        return Acceptable;
    }
    const int oldLength = static_cast<int>(old.size());
    const int newLength = static_cast<int>(input.size());
    const int shorter = std::min(oldLength, newLength);
    // The text after the cursor is what the edit left alone, when the cursor allows that reading;
    // otherwise the longest common tail.
    int suffix = -1;
    const int tail = newLength - pos;
    if (pos >= 0 && tail >= 0 && tail <= shorter && old.endsWith(QStringView(input).right(tail))) {
        suffix = tail;
    } else {
        suffix = 0;
        while (suffix < shorter && old[oldLength - 1 - suffix] == input[newLength - 1 - suffix]) {
            ++suffix;
        }
    }
    int prefix = 0;
    const int prefixLimit = std::min(oldLength - suffix, newLength - suffix);
    while (prefix < prefixLimit && old[prefix] == input[prefix]) {
        ++prefix;
    }
    const int removedLength = oldLength - suffix - prefix;
    const QString insertedText = input.mid(prefix, newLength - suffix - prefix);
    QString base = old;
    base.remove(prefix, removedLength);
    int inserted = 0;
    input = filteredInsert(base, prefix, insertedText.isEmpty() ? QString() : insertedText, inserted);
    pos = prefix + inserted;
    return Acceptable;
}

} // namespace pelworth::lib::widgets::text
