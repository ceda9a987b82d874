#pragma once
// An internal frame of the main window's desktop pane (the board, engine and history frames). Its
// content area has a border layout; its translatable text is the title. Built hidden, without
// close, minimize or maximize buttons and resizable; initPelFrame shows it. Closing it (its close
// button, closePelFrame or pelClose) hides it and deletes it once control is back in the event
// loop; hold it through a QPointer when it may have been closed. A panel inside closes it with
// pelClose. GUI thread only.

#include <QMdiSubWindow>
#include <QSize>
#include <QString>

#include "lib/widgets/PelParentControl.h"
#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelBorderLayout;

class PelInternalFrame : public PelTranslatable<QMdiSubWindow>, public PelParentControl {
    Q_OBJECT

public:
    // A hidden frame with an empty content area laid out by a border layout; keys "undefText" and
    // "undefToolTip", text flag on, tool-tip flag off.
    explicit PelInternalFrame(QWidget* parent = nullptr);

    // A modal Yes/No question with the question icon, no owner window: true only for Yes (No and
    // closing the dialog give false).
    virtual bool showQuestionDialog(const QString& title, const QString& question);
    // A modal information message owned by this frame, with one OK button.
    virtual void showMessage(const QString& message);

    // The title.
    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
    // A frame has no tool tip: setting does nothing, the tool tip is always "".
    void setToolTipTranslation(const QString& text) override;
    QString getToolTipTranslation() const override;
    // Sets the title.
    virtual void setPelTitle(const QString& title);
    // Hides the frame, then schedules its deletion.
    void pelClose() override;
    // Makes the frame visible.
    virtual void initPelFrame();
    // The frame's close action, as if its close button were clicked: the close event (which a
    // subclass may refuse), then hidden and deleted once control is back in the event loop.
    virtual void closePelFrame();

    // The content area (the frame's widget) and its layout.
    QWidget* getContentPane() const { return contentPane_; }
    PelBorderLayout* getBorderLayout() const { return borderLayout_; }

    // Title-bar buttons and resizing (defaults: no buttons, resizable). A frame that is not
    // resizable keeps the size it has when this is set, and the one pack or setSize gives it.
    void setClosable(bool closable);
    void setMaximizable(bool maximizable);
    void setResizable(bool resizable);
    bool isClosable() const { return closable_; }
    bool isResizable() const { return resizable_; }

    // The frame's preferred size (what pack gives it); an invalid size goes back to the computed
    // one (the content's preferred size plus the frame's decoration).
    void setPreferredSize(const QSize& size);
    QSize sizeHint() const override;
    // Sizes the frame to its preferred size.
    void pack();
    // Sizes the frame, also when it is not resizable.
    void setSize(int width, int height);
    // Places the frame at x, y of the desktop pane.
    void setLocation(int x, int y) { move(x, y); }

private:
    void updateButtons();
    void applySize(const QSize& size);

    QWidget* contentPane_;
    PelBorderLayout* borderLayout_;
    QSize preferredSize_;
    bool closable_ = false;
    bool maximizable_ = false;
    bool resizable_ = true;
};

} // namespace pelworth::lib::widgets
