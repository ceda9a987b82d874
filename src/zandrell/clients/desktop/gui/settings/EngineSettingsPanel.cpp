/*
 * Shows the values of one settings object in widgets and writes them back only on Ok. The
 * constructor first builds the widgets with initGUI and then fills them with initPEL, which needs
 * them to exist and also keeps the pointer that okAction writes through. Between opening and Ok
 * the edits live in the widgets alone. The two listeners bring button clicks to okAction and
 * cancelAction, and okAction passes each field through parseNumber before it touches the object.
 */
#include "zandrell/clients/desktop/gui/settings/EngineSettingsPanel.h"

#include <QMessageBox>
#include <limits>

#include "lib/widgets/text/PelTextFieldFilter.h"
#include "zandrell/clients/desktop/gui/WidgetPlacer.h"
#include "zandrell/clients/desktop/gui/settings/EngineSettingsCancelListener.h"
#include "zandrell/clients/desktop/gui/settings/EngineSettingsOkListener.h"

namespace pelworth::zandrell::clients::desktop::gui::settings {

using engines::EngineSettings;
using lib::widgets::PelButton;
using lib::widgets::PelLabel;
using lib::widgets::PelRadioButton;
using lib::widgets::PelTextField;

EngineSettingsPanel::EngineSettingsPanel(EngineSettings& settings, QWidget* parent) : PelPanel(parent) {
    initGUI();
    initPEL(settings);
}

void EngineSettingsPanel::initGUI() {
    // The children sit at fixed pixel positions, so the panel must be large enough for the
    // outermost ones: lblMoves ends at x = 384 + 69 = 453 and the buttons end at y = 217 + 22 =
    // 239.
    setPreferredSize(QSize(473, 263));
    resize(473, 263);
    lblGameMode =
        WidgetPlacer::place<PelLabel>(this, "Game Mode", "EngineSettings.GameMode", 38, 11, 220, 15);
    btnFixedDepth = WidgetPlacer::place<PelRadioButton>(this, "Fixed depth", "EngineSettings.FixedDepth", 52,
                                                        32, 253, 19);
    btnFixedTimeMove = WidgetPlacer::place<PelRadioButton>(
        this, "Fixed time per move", "EngineSettings.FixedTimePerMove", 52, 51, 253, 19);
    btnFixedTimeGame = WidgetPlacer::place<PelRadioButton>(
        this, "Fixed time per game", "EngineSettings.FixedTimePerGame", 52, 70, 248, 19);
    lblFixedDepth =
        WidgetPlacer::place<PelLabel>(this, "Fixed depth", "EngineSettings.FixedDepth", 38, 113, 158, 15);
    txtFixedDepth = WidgetPlacer::placeField(this, 215, 110, 55, 22);
    lblFixedTimePerMove = WidgetPlacer::place<PelLabel>(this, "Fixed time per move",
                                                        "EngineSettings.FixedTimePerMove", 38, 142, 171, 15);
    txtFixedTimePerMove = WidgetPlacer::placeField(this, 215, 139, 55, 22);
    lblSeconds1 = WidgetPlacer::place<PelLabel>(this, "Sec.", "EngineSettings.Sec", 282, 142, 48, 15);
    lblFixedTimePerGame = WidgetPlacer::place<PelLabel>(this, "Fixed time per x moves",
                                                        "EngineSettings.FixedTimePerGame", 38, 171, 171, 15);
    txtFixedTimePerMoves = WidgetPlacer::placeField(this, 215, 167, 55, 24);
    pelLabel1 = WidgetPlacer::place<PelLabel>(this, "Sec.", "EngineSettings.Sec", 282, 171, 42, 15);
    txtFixedTimeMoveCount = WidgetPlacer::placeField(this, 324, 168, 48, 22);
    lblMoves = WidgetPlacer::place<PelLabel>(this, "Moves", "EngineSettings.Moves", 384, 171, 69, 15);
    btnOk = WidgetPlacer::place<PelButton>(this, "Ok", "Common.Save", 38, 217, 130, 22);
    btnCancel = WidgetPlacer::place<PelButton>(this, "Cancel", "Common.Cancel", 290, 217, 130, 22);

    // A QButtonGroup is exclusive by default: checking one mode unchecks the others, so at most
    // one branch in okAction can apply.
    gameModeGroup = new QButtonGroup(this);
    gameModeGroup->addButton(btnFixedDepth);
    gameModeGroup->addButton(btnFixedTimeMove);
    gameModeGroup->addButton(btnFixedTimeGame);
    // The listener pointers are not kept, because each listener becomes a Qt child of its button
    // and is deleted with it.
    new EngineSettingsOkListener(*this, *btnOk);
    new EngineSettingsCancelListener(*this, *btnCancel);
}

void EngineSettingsPanel::initPEL(EngineSettings& settings) {
    engineSettings = &settings;
    // The filters are installed before the setText calls below, so the initial numbers go through
    // the same digit check as typed text.
    for (PelTextField* field :
         {txtFixedDepth, txtFixedTimePerMove, txtFixedTimePerMoves, txtFixedTimeMoveCount}) {
        auto* filter = new lib::widgets::text::PelTextFieldFilter(field);
        filter->setAcceptedCharacters(QString::fromLatin1(DIGITS));
        field->setDocument(filter);
    }
    switch (settings.GAME_MODE) {
    case EngineSettings::GAME_MODE_FIXED_DEPTH:
        btnFixedDepth->setChecked(true);
        break;
    case EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE:
        btnFixedTimeMove->setChecked(true);
        break;
    case EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES:
        btnFixedTimeGame->setChecked(true);
        break;
    // An unknown mode checks no button; okAction then leaves GAME_MODE as it is unless the user
    // picks one.
    default:
        break;
    }
    // A negative number has a minus sign, which the filter refuses: that field stays empty.
    txtFixedDepth->setText(QString::number(settings.FIXED_DEPTH));
    txtFixedTimePerMove->setText(QString::number(settings.FIXED_TIME_PER_MOVE));
    txtFixedTimePerMoves->setText(QString::number(settings.FIXED_TIME_PER_MOVES_SECONDS));
    txtFixedTimeMoveCount->setText(QString::number(settings.FIXED_TIME_PER_MOVES_MOVE_COUNT));
}

// Builds the number digit by digit in 64 bits and tests the limit after each digit. The value
// before a step is thus at most 2147483647, and ten times that plus 9 cannot overflow.
// "2147483647" is accepted, "2147483648" fails at its last digit, and "007" gives 7.
std::optional<int32_t> EngineSettingsPanel::parseNumber(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const QChar c : text) {
        // Compares with the ASCII digits instead of using QChar::isDigit, which also accepts
        // digits of other scripts; for those, subtracting '0' would not give 0 to 9.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(value);
}

// Works in two passes over one table: the first parses the fields into values, the second stores
// them, so index i must mean the same entry in both.
void EngineSettingsPanel::okAction() {
    struct Entry {
        PelTextField* field;
        QString name;
        int32_t EngineSettings::*member;
    };
    // The last two fields share one row label, so the label beside each field is appended to tell
    // them apart in the message: untranslated, "Fixed time per x moves Sec." and "Fixed time per x
    // moves Moves".
    const Entry entries[] = {
        {txtFixedDepth, lblFixedDepth->text(), &EngineSettings::FIXED_DEPTH},
        {txtFixedTimePerMove, lblFixedTimePerMove->text(), &EngineSettings::FIXED_TIME_PER_MOVE},
        {txtFixedTimePerMoves, lblFixedTimePerGame->text() + QLatin1Char(' ') + pelLabel1->text(),
         &EngineSettings::FIXED_TIME_PER_MOVES_SECONDS},
        {txtFixedTimeMoveCount, lblFixedTimePerGame->text() + QLatin1Char(' ') + lblMoves->text(),
         &EngineSettings::FIXED_TIME_PER_MOVES_MOVE_COUNT},
    };
    // Every number is read before anything is set, so a bad field leaves the object as it was.
    int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int32_t> value = parseNumber(entries[i].field->text());
        if (!value) {
            QMessageBox::warning(this, QString(),
                                 entries[i].name + QStringLiteral(": please enter a number from 0 to ") +
                                     QString::number(std::numeric_limits<int32_t>::max()) +
                                     QStringLiteral("."));
            // The warning box blocks until it is closed, and then the cursor goes to the first bad
            // field. Later fields are not checked until the next Ok.
            entries[i].field->setFocus();
            return;
        }
        values[i] = *value;
    }
    // There is no final else: with no button checked the stored mode stays.
    if (btnFixedDepth->isChecked()) {
        engineSettings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    } else if (btnFixedTimeMove->isChecked()) {
        engineSettings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
    } else if (btnFixedTimeGame->isChecked()) {
        engineSettings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES;
    }
    for (int i = 0; i < 4; ++i) {
        engineSettings->*(entries[i].member) = values[i];
    }
    pelClose();
}

// Nothing has to be rolled back, since the settings object is written only in okAction.
void EngineSettingsPanel::cancelAction() {
    pelClose();
}

} // namespace pelworth::zandrell::clients::desktop::gui::settings
