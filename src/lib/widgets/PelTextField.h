#pragma once
// A single-line text field whose document model is a PelTextFieldFilter: only the filter's
// characters, and at most its number of them, can be typed, pasted or set. setText goes through
// the model in use too, and shows the new text from its start. GUI thread only.
//
// textFieldFilter is the model the field was built with; a window may install another with
// setDocument, after which the four forwarding operations still act on textFieldFilter.

#include <QLineEdit>
#include <QPointer>
#include <QSize>
#include <QString>

#include "lib/widgets/text/PelTextFieldFilter.h"

namespace pelworth::lib::widgets {

class PelTextField : public QLineEdit {
    Q_OBJECT

public:
    // An empty field with a fresh filter (all characters, no limit).
    explicit PelTextField(QWidget* parent = nullptr);
    // The same, asking for room for the given number of columns (0: the toolkit's width).
    explicit PelTextField(int columns, QWidget* parent = nullptr);
    // A field holding the initial text, put in through the fresh filter.
    explicit PelTextField(const QString& initial, QWidget* parent = nullptr);
    PelTextField(const QString& initial, int columns, QWidget* parent = nullptr);
    // A field on the given model (null: a fresh filter); the field becomes the model's Qt parent
    // when it has none. The initial text goes in through that model.
    PelTextField(text::PelTextFieldFilter* document, const QString& initial, int columns,
                 QWidget* parent = nullptr);

    // Enabled and editable when on, disabled and read-only when off.
    virtual void setState(bool on);
    // Forward to textFieldFilter (not to a model installed later).
    virtual void setMaxLength(int maxLength);
    virtual void setAcceptedChars(const QString& acceptedChars);
    virtual int getMaxLength() const;
    virtual QString getAcceptedChars() const;

    // Replaces the whole text by t through the model in use (so the filter applies: a refused
    // text leaves the field empty, a long one is cut to the limit), then puts the cursor at 0.
    // Hides QLineEdit::setText, which bypasses the model.
    void setText(const QString& t);

    // Installs another model: the field shows its text and every later edit goes through it. The
    // field becomes the model's Qt parent when it has none.
    void setDocument(text::PelTextFieldFilter* document);
    // The model in use.
    text::PelTextFieldFilter* getDocument() const { return document_; }
    // The model the field was built with.
    text::PelTextFieldFilter* getTextFieldFilter() const { return textFieldFilter_; }

    QSize sizeHint() const override;

private:
    void init(text::PelTextFieldFilter* document, const QString& initial);

    text::PelTextFieldFilter* textFieldFilter_ = nullptr;
    QPointer<text::PelTextFieldFilter> document_;
    int columns_ = 0;
};

} // namespace pelworth::lib::widgets
