#pragma once
// EngineSettingsPanel: the dialog panel that edits one EngineSettings object in memory: the game
// mode (three exclusive radio buttons) and the four numbers that go with the modes, in fields that
// take digits only. Ok copies all five values into the object and closes the dialog, or, when a
// field holds no number of 32 bits, says which and changes nothing; Cancel closes and changes
// nothing. No file is written. GUI thread only.

#include <QButtonGroup>
#include <QString>
#include <cstdint>
#include <optional>

#include "lib/widgets/PelButton.h"
#include "lib/widgets/PelLabel.h"
#include "lib/widgets/PelPanel.h"
#include "lib/widgets/PelRadioButton.h"
#include "lib/widgets/PelTextField.h"
#include "zandrell/engines/EngineSettings.h"

namespace pelworth::zandrell::clients::desktop::gui::settings {

class EngineSettingsPanel : public lib::widgets::PelPanel {
    Q_OBJECT

public:
    // The digits the number fields accept.
    static constexpr const char* DIGITS = "0123456789";

    // A panel showing settings, which it edits in place (not owned; must outlive the panel).
    explicit EngineSettingsPanel(engines::EngineSettings& settings, QWidget* parent = nullptr);

    // Takes the game mode of the selected radio button (none selected: kept) and the four numbers,
    // then closes the dialog; all or nothing: a field without a number of 32 bits is named in a
    // message (modal, over this panel), nothing changes and the dialog stays open.
    virtual void okAction();
    // Closes the dialog; the settings object is untouched.
    virtual void cancelAction();

    // The widgets, for the window that shows the panel and for tests.
    lib::widgets::PelRadioButton& getFixedDepthButton() { return *btnFixedDepth; }
    lib::widgets::PelRadioButton& getFixedTimeMoveButton() { return *btnFixedTimeMove; }
    lib::widgets::PelRadioButton& getFixedTimeGameButton() { return *btnFixedTimeGame; }
    lib::widgets::PelTextField& getFixedDepthField() { return *txtFixedDepth; }
    lib::widgets::PelTextField& getFixedTimePerMoveField() { return *txtFixedTimePerMove; }
    lib::widgets::PelTextField& getFixedTimePerMovesField() { return *txtFixedTimePerMoves; }
    lib::widgets::PelTextField& getFixedTimeMoveCountField() { return *txtFixedTimeMoveCount; }
    lib::widgets::PelButton& getOkButton() { return *btnOk; }
    lib::widgets::PelButton& getCancelButton() { return *btnCancel; }

    // The value of a number field's text: decimal digits only, at least one, at most 2^31 - 1;
    // else none.
    static std::optional<int32_t> parseNumber(const QString& text);

private:
    void initPEL(engines::EngineSettings& settings);
    void initGUI();

    lib::widgets::PelRadioButton* btnFixedTimeMove = nullptr;
    lib::widgets::PelTextField* txtFixedDepth = nullptr;
    lib::widgets::PelLabel* lblMoves = nullptr;
    lib::widgets::PelLabel* pelLabel1 = nullptr;
    lib::widgets::PelLabel* lblSeconds1 = nullptr;
    lib::widgets::PelLabel* lblFixedDepth = nullptr;
    lib::widgets::PelLabel* lblFixedTimePerMove = nullptr;
    lib::widgets::PelLabel* lblFixedTimePerGame = nullptr;
    lib::widgets::PelTextField* txtFixedTimePerMove = nullptr;
    lib::widgets::PelTextField* txtFixedTimeMoveCount = nullptr;
    lib::widgets::PelTextField* txtFixedTimePerMoves = nullptr;
    lib::widgets::PelButton* btnOk = nullptr;
    lib::widgets::PelButton* btnCancel = nullptr;
    QButtonGroup* gameModeGroup = nullptr;
    lib::widgets::PelLabel* lblGameMode = nullptr;
    lib::widgets::PelRadioButton* btnFixedTimeGame = nullptr;
    lib::widgets::PelRadioButton* btnFixedDepth = nullptr;
    engines::EngineSettings* engineSettings = nullptr;
};

} // namespace pelworth::zandrell::clients::desktop::gui::settings
