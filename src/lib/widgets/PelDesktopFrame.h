#pragma once
// The main window: a top-level frame whose content area holds, by a border layout, the desktop
// pane of internal frames in its middle. Its translatable text is the window title. Closing the
// window (title bar, or close()) goes to closeDesktop and nothing else; a subclass ends the
// application there. It also offers a Yes/No question, a message, a file-open chooser with a type
// filter, centring an internal frame and closing all internal frames. Built hidden.
// GUI thread only.

#include <QCloseEvent>
#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <optional>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelBorderLayout;
class PelDesktopPane;
class PelInternalFrame;

class PelDesktopFrame : public PelTranslatable<QMainWindow> {
    Q_OBJECT

public:
    // A hidden window with its desktop pane; keys "undefText" and "undefToolTip", text flag on,
    // tool-tip flag off.
    explicit PelDesktopFrame(QWidget* parent = nullptr);

    // A modal Yes/No question with the question icon, no owner window: true only for Yes (No and
    // closing the dialog give false).
    virtual bool showQuestionDialog(const QString& title, const QString& question);
    // A modal information message owned by this window, with one OK button.
    virtual void showMessage(const QString& message);

    // The window title.
    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
    // The window has no tool tip: setting does nothing, the tool tip is always "".
    void setToolTipTranslation(const QString& text) override;
    QString getToolTipTranslation() const override;

    // A modal open-file chooser owned by this window, starting in folder (an empty name or a folder
    // that does not exist leaves the chooser's default), showing folders and the files with the
    // extension in any letter case under the description. The chosen file, or none when the user
    // cancels or closes the chooser.
    virtual std::optional<QString> getFileToOpen(const QString& folder, const QString& extension,
                                                 const QString& description);
    // The desktop pane (owned by the window).
    virtual PelDesktopPane* getDesktop() const;
    // The end of the main window: closeAllFrames, then, with an event, the window's normal closing
    // (the window hides). Called once for each closing of the window; subclasses end the
    // application here.
    virtual void closeDesktop(QCloseEvent* event);
    // Closes every internal frame of the desktop pane once, in the pane's order: a PelInternalFrame
    // through closePelFrame, any other frame by its close action. A frame deleted by the closing of
    // an earlier one is skipped; no frame is touched after its own closing.
    virtual void closeAllFrames();
    // Moves the frame to ((pane width - frame width) / 2, (pane height - frame height) / 2), each
    // halved with truncation toward zero (negative for a frame larger than the pane).
    virtual void centerFrame(PelInternalFrame* frame);

    // The layout of the content area.
    PelBorderLayout* getBorderLayout() const { return borderLayout_; }

protected:
    // The window-closing event: closeDesktop(event) and nothing else.
    void closeEvent(QCloseEvent* event) override;
    // A modal file chooser owned by this window (our own dialog, not the platform's) for opening or
    // saving, with that file mode, starting in folder (an empty name or a folder that does not exist
    // leaves the chooser's default), showing the name filter (empty: none set). The chosen file, or
    // none when the user cancels or closes the chooser.
    std::optional<QString> chooseFile(QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                                      const QString& folder, const QString& nameFilter);

private:
    void initGUI();

    PelBorderLayout* borderLayout_ = nullptr;
    PelDesktopPane* desktop_ = nullptr;
};

} // namespace pelworth::lib::widgets
