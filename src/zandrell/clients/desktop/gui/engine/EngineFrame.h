#pragma once
// EngineFrame: the internal frame of the main window that shows what the engine thinks: the
// statistics and root moves of the last finished depth or search, or a short message ("Thinking
// ....", "Awaiting human move ..."), with the "Move now!" button above, which asks the search in
// progress to answer at once. The button is enabled only while an engine searches. Titled with the
// translation of "Engine.Title". GUI thread only.

#include <QString>
#include <optional>

#include "lib/widgets/PelButton.h"
#include "lib/widgets/PelInternalFrame.h"
#include "lib/widgets/PelPanel.h"
#include "lib/widgets/PelTextArea.h"
#include "zandrell/game/GameControllerResult.h"

namespace pelworth::zandrell::clients::desktop::gui::engine {

class EngineFrame : public lib::widgets::PelInternalFrame {
    Q_OBJECT

public:
    // Preferred and initial size of the frame, and the preferred sizes of its two parts.
    static constexpr int FRAME_WIDTH = 302;
    static constexpr int FRAME_HEIGHT = 385;
    static constexpr int TEXT_WIDTH = 300;
    static constexpr int TEXT_HEIGHT = 360;
    static constexpr int TOP_HEIGHT = 46;

    // A hidden, packed frame with an empty text and the button disabled; texts in English until
    // the frame is translated (button "Abort Engine", key "Engine.MoveNow"; title key
    // "Engine.Title").
    explicit EngineFrame(QWidget* parent = nullptr);

    // The text becomes the result's statistics text, a line break, then one move line per root
    // move (best first), each followed by a line break. An absent result leaves the text as it is.
    virtual void setEngineStats(const std::optional<game::GameControllerResult>& result);
    // The text becomes message, whole.
    virtual void setEngineMessage(const QString& message);
    // Enables ("Move now!" usable) or disables the button.
    virtual void setComputing(bool computing);
    // The button's action: the main window's engineMoveNow (through DesktopController).
    virtual void moveNowInvoked();

    // The text shown for a result: what setEngineStats puts into the text area.
    static QString engineStatsText(const game::GameControllerResult& result);

    // The text area and the "Move now!" button (owned by the frame).
    lib::widgets::PelTextArea* getEngineStats() const { return engineStats; }
    lib::widgets::PelButton* getMoveNowButton() const { return btnMoveNow; }

private:
    void initGUI();

    // The text area scrolls its own text: it is the frame's scroll pane too.
    lib::widgets::PelTextArea* engineStats = nullptr;
    lib::widgets::PelPanel* panelTop = nullptr;
    lib::widgets::PelButton* btnMoveNow = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui::engine
