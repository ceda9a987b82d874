#pragma once
// A dialog around one panel: the content sits in the middle of a border layout and the dialog is
// packed to the panel's preferred size when it is built. Its translatable text is the title, and
// its text flag starts off: a dialog keeps the title it was given unless its owner turns the flag
// on. A panel inside closes it with pelClose.
//
// Ownership: create a dialog with new (an owner makes it the dialog's Qt parent). pelClose hides it
// and schedules its deletion (deleteLater), so after a modal exec() the object is still there for
// the code that opened it; it goes when control is back in the event loop. A dialog on the stack
// or in a unique_ptr is safe too: its deletion, if still pending, is dropped when it is destroyed.
// GUI thread only.

#include <QDialog>
#include <QString>

#include "lib/widgets/PelParentControl.h"
#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelBorderLayout;
class PelPanel;

class PelDialog : public PelTranslatable<QDialog>, public PelParentControl {
    Q_OBJECT

public:
    // A hidden dialog with that owner (null: none), title and modality; the content (null: none)
    // placed in the middle, then packed. Keys "undefText" and "undefToolTip", both flags off.
    PelDialog(QWidget* owner, const QString& title, bool modal, PelPanel* content);
    // No owner, title "", not modal, no content.
    PelDialog();

    // The title.
    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
    // A dialog has no tool tip: setting does nothing, the tool tip is always "".
    void setToolTipTranslation(const QString& text) override;
    QString getToolTipTranslation() const override;
    // Sets the title.
    virtual void setPelTitle(const QString& title);
    // Hides the dialog (a modal exec() returns here), then schedules its deletion.
    void pelClose() override;

    // The layout of the dialog's content area.
    PelBorderLayout* getBorderLayout() const { return borderLayout_; }
    // The content given at construction, or null.
    PelPanel* getContent() const { return content_; }

private:
    PelBorderLayout* borderLayout_;
    PelPanel* content_;
};

} // namespace pelworth::lib::widgets
