#pragma once
// A password field (a text field that shows no characters) whose document model is a
// PelTextFieldFilter, as PelTextField's is. setText goes through the model too (the toolkit's
// would bypass it) but leaves the cursor at the end. GUI thread only.

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "lib/widgets/text/PelTextFieldFilter.h"

namespace pelworth::lib::widgets {

class PelPasswordField : public QLineEdit {
    Q_OBJECT

public:
    // The five forms of PelTextField: an empty field, a column count, an initial text (put in
    // through the filter), both, and a given model (null: a fresh filter).
    explicit PelPasswordField(QWidget* parent = nullptr);
    explicit PelPasswordField(int columns, QWidget* parent = nullptr);
    explicit PelPasswordField(const QString& initial, QWidget* parent = nullptr);
    PelPasswordField(const QString& initial, int columns, QWidget* parent = nullptr);
    PelPasswordField(text::PelTextFieldFilter* document, const QString& initial, int columns,
                     QWidget* parent = nullptr);

    // Forward to the field's filter.
    virtual void setMaxLength(int maxLength);
    virtual void setAcceptedChars(const QString& acceptedChars);
    virtual int getMaxLength() const;
    virtual QString getAcceptedChars() const;

    // Replaces the whole text by t through the filter. Hides QLineEdit::setText.
    void setText(const QString& t);

    // The model the field was built with.
    text::PelTextFieldFilter* getTextFieldFilter() const { return textFieldFilter_; }

private:
    void init(text::PelTextFieldFilter* document, const QString& initial);

    text::PelTextFieldFilter* textFieldFilter_ = nullptr;
    int columns_ = 0;
};

} // namespace pelworth::lib::widgets
