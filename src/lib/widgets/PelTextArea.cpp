/*
 * Loads new text, then moves the cursor before scrolling, because ensureCursorVisible follows the
 * cursor's position.
 */
#include "lib/widgets/PelTextArea.h"

#include <QTextCursor>

namespace pelworth::lib::widgets {

PelTextArea::PelTextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void PelTextArea::setText(const QString& t) {
    setPlainText(t);
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
}

} // namespace pelworth::lib::widgets
