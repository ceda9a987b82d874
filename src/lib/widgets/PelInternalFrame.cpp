/*
 * Keeps the window flags and size limits of a desktop-pane window in step with three switches. The
 * button setters store their switch and rebuild the whole flag set in updateButtons, while
 * setResizable, pack and setSize all go through applySize. Closing by the close action relies on
 * the delete-on-close attribute, whereas pelClose hides and schedules deletion itself.
 */
#include "lib/widgets/PelInternalFrame.h"

#include "lib/widgets/PelBorderLayout.h"
#include "lib/widgets/dialogs/PelDialogs.h"

namespace pelworth::lib::widgets {

PelInternalFrame::PelInternalFrame(QWidget* parent)
    : PelTranslatable<QMdiSubWindow>(true, parent), contentPane_(new QWidget),
      borderLayout_(new PelBorderLayout(contentPane_)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(contentPane_);
    updateButtons();
    hide();
}

bool PelInternalFrame::showQuestionDialog(const QString& title, const QString& question) {
    return dialogs::PelDialogs::showYesNoDialog(nullptr, title, question);
}

void PelInternalFrame::showMessage(const QString& message) {
    dialogs::PelDialogs::showMessage(this, message);
}

void PelInternalFrame::setTextTranslation(const QString& text) {
    setWindowTitle(text);
}

QString PelInternalFrame::getTextTranslation() const {
    return windowTitle();
}

void PelInternalFrame::setToolTipTranslation(const QString& /*text*/) {}

QString PelInternalFrame::getToolTipTranslation() const {
    return QString("");
}

void PelInternalFrame::setPelTitle(const QString& title) {
    setWindowTitle(title);
}

// No close event is sent on this path, so a subclass that refuses closing in closeEvent cannot
// stop it.
void PelInternalFrame::pelClose() {
    hide();
    deleteLater();
}

void PelInternalFrame::initPelFrame() {
    show();
}

void PelInternalFrame::closePelFrame() {
    close();
}

void PelInternalFrame::setClosable(bool closable) {
    closable_ = closable;
    updateButtons();
}

void PelInternalFrame::setMaximizable(bool maximizable) {
    maximizable_ = maximizable;
    updateButtons();
}

void PelInternalFrame::setResizable(bool resizable) {
    resizable_ = resizable;
    // Reapplying the current size either pins the frame to it or lifts the earlier limits.
    applySize(size());
}

void PelInternalFrame::updateButtons() {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closable_) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (maximizable_) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    // setWindowFlags can hide a widget, so visibility is read first and a hidden frame stays
    // hidden.
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible) {
        show();
    }
}

void PelInternalFrame::setPreferredSize(const QSize& size) {
    preferredSize_ = size;
    updateGeometry();
}

QSize PelInternalFrame::sizeHint() const {
    // A default QSize is -1 x -1 and thus invalid, but 0 x 0 is valid and counts as set.
    return preferredSize_.isValid() ? preferredSize_ : QMdiSubWindow::sizeHint();
}

void PelInternalFrame::pack() {
    applySize(sizeHint());
}

void PelInternalFrame::setSize(int width, int height) {
    applySize(QSize(width, height));
}

void PelInternalFrame::applySize(const QSize& size) {
    // Limits left by an earlier setFixedSize would clamp resize: a frame fixed at 300 x 200, then
    // made resizable, could not grow to 400 x 300.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    if (!resizable_) {
        setFixedSize(size);
    }
}

} // namespace pelworth::lib::widgets
