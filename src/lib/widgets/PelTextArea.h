#pragma once
// A multi-line plain-text area whose new text is shown from its first line. GUI thread only.

#include <QPlainTextEdit>
#include <QString>

namespace pelworth::lib::widgets {

class PelTextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    // An empty text area.
    explicit PelTextArea(QWidget* parent = nullptr);

    // Replaces the whole text by t, then puts the cursor at the start and scrolls there.
    void setText(const QString& t);
    // The whole text.
    QString text() const { return toPlainText(); }
};

} // namespace pelworth::lib::widgets
