#pragma once
// HistoryFrame: the internal frame of the main window that shows the game record as PGN text,
// read-only and without a title. GUI thread only.

#include <QString>

#include "lib/widgets/PelInternalFrame.h"
#include "lib/widgets/PelTextArea.h"

namespace pelworth::zandrell::clients::desktop::gui::history {

class HistoryFrame : public lib::widgets::PelInternalFrame {
    Q_OBJECT

public:
    // Preferred and initial size of the frame.
    static constexpr int FRAME_WIDTH = 600;
    static constexpr int FRAME_HEIGHT = 250;

    // A hidden, packed frame with an empty text; its title is never translated.
    explicit HistoryFrame(QWidget* parent = nullptr);

    // The text becomes pgn, whole, shown from its first line.
    virtual void setPGN(const QString& pgn);

    // The text area holding the PGN text (owned by the frame).
    lib::widgets::PelTextArea* getTextArea() const { return engineStats; }

private:
    void initGUI();

    // Holds the PGN text; the text area scrolls its own text.
    lib::widgets::PelTextArea* engineStats = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui::history
