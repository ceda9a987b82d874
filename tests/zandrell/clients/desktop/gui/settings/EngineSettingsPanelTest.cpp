// The engine settings panel: what it shows of a settings object, what Ok and Cancel do with it,
// the digit-only fields, and Ok refusing fields without a 32-bit number as a whole.

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#include "lib/widgets/PelDialog.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/clients/desktop/gui/settings/EngineSettingsPanel.h"
#include "zandrell/engines/EngineSettings.h"

namespace {

using pelworth::lib::widgets::PelDialog;
using pelworth::lib::widgets::PelTextField;
using pelworth::tests::desktop::initDesktopController;
using pelworth::tests::desktop::ModalDriver;
using pelworth::zandrell::clients::desktop::gui::settings::EngineSettingsPanel;
using pelworth::zandrell::engines::EngineSettings;

// Takes its numbers in the same order as expectValues() below, so a test can set up and check an
// object with matching rows of arguments.
EngineSettings settingsOf(int mode, int depth, int perMove, int seconds, int moves) {
    EngineSettings s;
    s.GAME_MODE = mode;
    s.FIXED_DEPTH = depth;
    s.FIXED_TIME_PER_MOVE = perMove;
    s.FIXED_TIME_PER_MOVES_SECONDS = seconds;
    s.FIXED_TIME_PER_MOVES_MOVE_COUNT = moves;
    return s;
}

// Uses EXPECT rather than ASSERT, so one wrong field does not hide the state of the other four.
void expectValues(const EngineSettings& s, int mode, int depth, int perMove, int seconds, int moves) {
    EXPECT_EQ(s.GAME_MODE, mode);
    EXPECT_EQ(s.FIXED_DEPTH, depth);
    EXPECT_EQ(s.FIXED_TIME_PER_MOVE, perMove);
    EXPECT_EQ(s.FIXED_TIME_PER_MOVES_SECONDS, seconds);
    EXPECT_EQ(s.FIXED_TIME_PER_MOVES_MOVE_COUNT, moves);
}

// The panel shown in a dialog, as the main window shows it (not modal here, so nothing blocks). The
// dialog is on the heap: closing it deletes it once the event loop runs.
struct ShownPanel {
    // The panel writes into settings on Ok, so the object has to outlive this struct; the tests
    // declare it first for that reason. Members are built in declaration order, so panel must stay
    // above dialog, whose constructor is given it.
    explicit ShownPanel(EngineSettings& settings)
        : panel(new EngineSettingsPanel(settings)),
          dialog(new PelDialog(nullptr, QStringLiteral("Engine settings"), false, panel)) {
        dialog->show();
    }
    // If the event loop has already deleted the closed dialog, the QPointer is null and the delete
    // does nothing; otherwise the dialog goes here.
    ~ShownPanel() { delete dialog.data(); }
    // A copy would share the dialog, and whichever was destroyed first would delete it under the
    // other.
    ShownPanel(const ShownPanel&) = delete;
    ShownPanel& operator=(const ShownPanel&) = delete;
    // True while the dialog is shown.
    bool isShown() const { return !dialog.isNull() && dialog->isVisible(); }
    // A plain pointer that does not turn null as dialog does, so use it only while the dialog
    // lives.
    EngineSettingsPanel* panel;
    QPointer<PelDialog> dialog;
};

// Clicks a radio button on its indicator (a click beside its text misses it).
void clickRadio(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button.height() / 2));
}

// Empties the field, then sends one key event per character, so the field accepts or refuses each
// character by itself. An empty text just leaves the field blank.
void retype(PelTextField& field, const QString& text) {
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

class EngineSettingsPanelTest : public ::testing::Test {
protected:
    // Runs before each test body, so the controller is set up before a test builds its first
    // panel.
    void SetUp() override { initDesktopController(); }
};

// Ok on an untouched panel must write back what was there, including a mode that has no button.
TEST_F(EngineSettingsPanelTest, ShowsModeAndNumbersAndOkWithoutChangesKeepsThem) {
    struct Case {
        int mode;
        int checkedButton; // -1: none
    };
    // Modes 5 and -1 match no radio button, so all three stay unchecked and Ok has no selection to
    // take. The mode must then survive as it was: 5 stays 5 and does not fall back to 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, -1}, {-1, -1}};
    for (const Case& c : cases) {
        EngineSettings settings = settingsOf(c.mode, 5, 10, 300, 40);
        ShownPanel shown(settings);
        EngineSettingsPanel& p = *shown.panel;
        EXPECT_EQ(p.getFixedDepthButton().isChecked(), c.checkedButton == 0) << c.mode;
        EXPECT_EQ(p.getFixedTimeMoveButton().isChecked(), c.checkedButton == 1) << c.mode;
        EXPECT_EQ(p.getFixedTimeGameButton().isChecked(), c.checkedButton == 2) << c.mode;
        EXPECT_EQ(p.getFixedDepthField().text(), "5");
        EXPECT_EQ(p.getFixedTimePerMoveField().text(), "10");
        EXPECT_EQ(p.getFixedTimePerMovesField().text(), "300");
        EXPECT_EQ(p.getFixedTimeMoveCountField().text(), "40");
        QTest::mouseClick(&p.getOkButton(), Qt::LeftButton);
        expectValues(settings, c.mode, 5, 10, 300, 40);
        // isShown() is false for a hidden dialog and for a deleted one, so the check does not
        // depend on when the deletion happens.
        EXPECT_FALSE(shown.isShown()) << c.mode;
    }
}

TEST_F(EngineSettingsPanelTest, OkTakesTheSelectedModeAndTheTypedNumbers) {
    EngineSettings settings = settingsOf(1, 5, 10, 300, 40);
    ShownPanel shown(settings);
    EngineSettingsPanel& p = *shown.panel;
    clickRadio(p.getFixedDepthButton());
    EXPECT_TRUE(p.getFixedDepthButton().isChecked());
    EXPECT_FALSE(p.getFixedTimeMoveButton().isChecked()); // the group makes them exclusive
    retype(p.getFixedDepthField(), QStringLiteral("7"));
    retype(p.getFixedTimePerMoveField(), QStringLiteral("0"));
    // The largest number a field may hold, 2^31 - 1; one more is refused in the Ok test further
    // down.
    retype(p.getFixedTimePerMovesField(), QStringLiteral("2147483647"));
    // Leading zeros are allowed and dropped: 007 is stored as 7.
    retype(p.getFixedTimeMoveCountField(), QStringLiteral("007"));
    expectValues(settings, 1, 5, 10, 300, 40); // nothing before Ok
    QTest::mouseClick(&p.getOkButton(), Qt::LeftButton);
    expectValues(settings, 0, 7, 0, 2147483647, 7);
    EXPECT_FALSE(shown.isShown());

    // Only the mode changes here, from 0 to 2; the untouched numbers must come through Ok as they
    // were.
    EngineSettings other = settingsOf(0, 5, 10, 300, 40);
    ShownPanel second(other);
    clickRadio(second.panel->getFixedTimeGameButton());
    QTest::mouseClick(&second.panel->getOkButton(), Qt::LeftButton);
    expectValues(other, 2, 5, 10, 300, 40);
}

// Both a radio button and a number are changed first, so an edit written through to the object
// early would show up here.
TEST_F(EngineSettingsPanelTest, CancelLeavesTheObjectUnchangedAfterEdits) {
    EngineSettings settings = settingsOf(2, 6, 10, 300, 40);
    ShownPanel shown(settings);
    EngineSettingsPanel& p = *shown.panel;
    clickRadio(p.getFixedDepthButton());
    retype(p.getFixedDepthField(), QStringLiteral("12"));
    QTest::mouseClick(&p.getCancelButton(), Qt::LeftButton);
    expectValues(settings, 2, 6, 10, 300, 40);
    EXPECT_FALSE(shown.isShown());
}

TEST_F(EngineSettingsPanelTest, NumberFieldsTakeDigitsOnly) {
    EngineSettings settings = settingsOf(0, 5, 10, 300, 40);
    ShownPanel shown(settings);
    EngineSettingsPanel& p = *shown.panel;
    for (PelTextField* field : {&p.getFixedDepthField(), &p.getFixedTimePerMoveField(),
                                &p.getFixedTimePerMovesField(), &p.getFixedTimeMoveCountField()}) {
        // Typed key by key, so refused characters drop out singly and the digits around them stay:
        // 1, 2, 3 and 4 remain.
        retype(*field, QStringLiteral("1a-2.3 e+4"));
        EXPECT_EQ(field->text(), "1234");
        // A pasted text with one refused character is refused whole.
        field->end(false);
        field->insert(QStringLiteral("56x7"));
        EXPECT_EQ(field->text(), "1234");
        // The refused insert left the cursor at the end, so these digits are appended to 1234.
        field->insert(QStringLiteral("567"));
        EXPECT_EQ(field->text(), "1234567");
        // setText() with a refused character does not keep the digit 8, nor the old 1234567: the
        // field ends up empty.
        field->setText(QStringLiteral("-8"));
        EXPECT_EQ(field->text(), "");
    }
}

// A stored -3 cannot be shown in a digits-only field, so the field starts blank, while the other
// numbers are still filled in.
TEST_F(EngineSettingsPanelTest, NegativeNumberLeavesItsFieldEmpty) {
    EngineSettings settings = settingsOf(0, -3, 10, 300, 40);
    ShownPanel shown(settings);
    EXPECT_EQ(shown.panel->getFixedDepthField().text(), "");
    EXPECT_EQ(shown.panel->getFixedTimePerMoveField().text(), "10");
}

TEST_F(EngineSettingsPanelTest, OkWithAFieldWithoutA32BitNumberChangesNothingAndStaysUsable) {
    struct Case {
        int field; // 0 depth, 1 time per move, 2 seconds, 3 move count
        QString text;
        QString named;
    };
    // Two ways to have no 32-bit number: an empty field, and a value too large. 2147483648 is one
    // past the limit, and the twenty nines do not fit 64 bits either.
    const Case cases[] = {
        {0, QString(), QStringLiteral("Fixed depth")},
        {1, QStringLiteral("2147483648"), QStringLiteral("Fixed time per move")},
        {2, QStringLiteral("99999999999999999999"), QStringLiteral("Fixed time per x moves Sec.")},
        {3, QString(), QStringLiteral("Fixed time per x moves Moves")},
    };
    for (const Case& c : cases) {
        EngineSettings settings = settingsOf(2, 5, 10, 300, 40);
        ShownPanel shown(settings);
        EngineSettingsPanel& p = *shown.panel;
        // The order follows Case::field, and the values array at the end of the loop must keep the
        // same order.
        PelTextField* fields[] = {&p.getFixedDepthField(), &p.getFixedTimePerMoveField(),
                                  &p.getFixedTimePerMovesField(), &p.getFixedTimeMoveCountField()};
        // Change the mode and the other fields too: none of it may be taken.
        clickRadio(p.getFixedDepthButton());
        // The other three fields get a valid 9, so the message can only be about the field under
        // test.
        for (int i = 0; i < 4; ++i) {
            retype(*fields[i], i == c.field ? c.text : QStringLiteral("9"));
        }
        QString message;
        // Has to exist before Ok is clicked: the message box is modal and holds up the click until
        // something closes it.
        ModalDriver driver([&message](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
            }
            // Closes a modal widget of another kind too, so the test cannot hang on it; message
            // then stays empty and the check on its start fails.
            modal->close();
        });
        QTest::mouseClick(&p.getOkButton(), Qt::LeftButton);
        ASSERT_EQ(driver.seen(), 1) << c.named.toStdString();
        EXPECT_TRUE(message.startsWith(c.named + QStringLiteral(": "))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("2147483647"))) << message.toStdString();
        // Neither the new mode 0 nor the valid nines were taken: fields are not stored one by one
        // up to the bad one.
        expectValues(settings, 2, 5, 10, 300, 40);
        EXPECT_TRUE(shown.isShown());
        // Still usable: mend the field and Ok takes everything.
        retype(*fields[c.field], QStringLiteral("3"));
        QTest::mouseClick(&p.getOkButton(), Qt::LeftButton);
        EXPECT_FALSE(shown.isShown());
        // The radio button clicked before the refusal is still selected, so mode 0 is taken now.
        EXPECT_EQ(settings.GAME_MODE, 0);
        for (int i = 0; i < 4; ++i) {
            // With c.field at 1, for example, the four values must be 9, 3, 9, 9.
            const int expected = i == c.field ? 3 : 9;
            const int values[] = {settings.FIXED_DEPTH, settings.FIXED_TIME_PER_MOVE,
                                  settings.FIXED_TIME_PER_MOVES_SECONDS,
                                  settings.FIXED_TIME_PER_MOVES_MOVE_COUNT};
            EXPECT_EQ(values[i], expected) << i;
        }
    }
}

TEST_F(EngineSettingsPanelTest, NumbersAreDigitsUpTo2To31Minus1) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // 0042 is read as decimal, not octal. 4294967301 is 2^32 + 5, which would pass as 5 if it were
    // cut to 32 bits. The sign, the trailing space and the non-ASCII digit are refused by
    // parseNumber() itself, without help from the field's input filter.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"0042", 42},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"2147483648", std::nullopt},
        {"4294967301", std::nullopt},
        {"-1", std::nullopt},
        {"1 ", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineSettingsPanel::parseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST_F(EngineSettingsPanelTest, WidgetsCarryTheirTranslationKeys) {
    EngineSettings settings;
    EngineSettingsPanel panel(settings);
    EXPECT_EQ(panel.getFixedDepthButton().getTextTranslationKey(), "EngineSettings.FixedDepth");
    EXPECT_EQ(panel.getFixedTimeMoveButton().getTextTranslationKey(), "EngineSettings.FixedTimePerMove");
    EXPECT_EQ(panel.getFixedTimeGameButton().getTextTranslationKey(), "EngineSettings.FixedTimePerGame");
    EXPECT_EQ(panel.getOkButton().getTextTranslationKey(), "Common.Save");
    EXPECT_EQ(panel.getCancelButton().getTextTranslationKey(), "Common.Cancel");
    // The text set at construction stays until the translation walk below replaces it through the
    // key Common.Save.
    EXPECT_EQ(panel.getOkButton().text(), "Ok");
    EXPECT_EQ(panel.sizeHint(), QSize(473, 263));
    initDesktopController().translateComponents(&panel);
    EXPECT_EQ(panel.getOkButton().text(), "Save");
    EXPECT_EQ(panel.getFixedTimeGameButton().text(), "Fixed time per x moves");
}

} // namespace
