#include "lib/widgets/PelDesktopFrame.h"

#include <QDir>
#include <QFileDialog>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

#include "lib/widgets/PelBorderLayout.h"
#include "lib/widgets/PelDesktopPane.h"
#include "lib/widgets/PelInternalFrame.h"
#include "lib/widgets/dialogs/PelDialogs.h"
#include "lib/widgets/filechooser/PelFileFilter.h"

namespace pelworth::lib::widgets {

PelDesktopFrame::PelDesktopFrame(QWidget* parent) : PelTranslatable<QMainWindow>(true, parent) {
    initGUI();
}

void PelDesktopFrame::initGUI() {
    auto* content = new QWidget(this);
    borderLayout_ = new PelBorderLayout(content);
    desktop_ = new PelDesktopPane(content);
    borderLayout_->addWidget(desktop_, PelBorderLayout::Center);
    setCentralWidget(content);
}

bool PelDesktopFrame::showQuestionDialog(const QString& title, const QString& question) {
    return dialogs::PelDialogs::showYesNoDialog(nullptr, title, question);
}

void PelDesktopFrame::showMessage(const QString& message) {
    dialogs::PelDialogs::showMessage(this, message);
}

void PelDesktopFrame::setTextTranslation(const QString& text) {
    setWindowTitle(text);
}

QString PelDesktopFrame::getTextTranslation() const {
    return windowTitle();
}

void PelDesktopFrame::setToolTipTranslation(const QString& /*text*/) {}

QString PelDesktopFrame::getToolTipTranslation() const {
    return QString("");
}

std::optional<QString> PelDesktopFrame::getFileToOpen(const QString& folder, const QString& extension,
                                                      const QString& description) {
    return chooseFile(QFileDialog::AcceptOpen, QFileDialog::ExistingFile, folder,
                      filechooser::PelFileFilter(extension, description).toNameFilter());
}

std::optional<QString> PelDesktopFrame::chooseFile(QFileDialog::AcceptMode acceptMode,
                                                   QFileDialog::FileMode fileMode, const QString& folder,
                                                   const QString& nameFilter) {
    QFileDialog chooser(this);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(acceptMode);
    chooser.setFileMode(fileMode);
    if (!folder.isEmpty() && QDir(folder).exists()) {
        chooser.setDirectory(folder);
    }
    if (!nameFilter.isEmpty()) {
        chooser.setNameFilter(nameFilter);
    }
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = chooser.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) {
        return std::nullopt;
    }
    return files.first();
}

PelDesktopPane* PelDesktopFrame::getDesktop() const {
    return desktop_;
}

void PelDesktopFrame::closeEvent(QCloseEvent* event) {
    closeDesktop(event);
}

void PelDesktopFrame::closeDesktop(QCloseEvent* event) {
    closeAllFrames();
    if (event != nullptr) {
        QMainWindow::closeEvent(event);
    }
}

void PelDesktopFrame::closeAllFrames() {
    // Guarded pointers: closing one frame may delete others (and a closed frame may be gone).
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* frame : desktop_->subWindowList(QMdiArea::CreationOrder)) {
        frames.append(frame);
    }
    for (const QPointer<QMdiSubWindow>& frame : frames) {
        if (frame.isNull()) {
            continue;
        }
        if (auto* pelFrame = qobject_cast<PelInternalFrame*>(frame.data())) {
            pelFrame->closePelFrame();
        } else {
            frame->close();
        }
    }
}

void PelDesktopFrame::centerFrame(PelInternalFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    const int x = (desktop_->width() - frame->width()) / 2;
    const int y = (desktop_->height() - frame->height()) / 2;
    frame->move(x, y);
}

} // namespace pelworth::lib::widgets
