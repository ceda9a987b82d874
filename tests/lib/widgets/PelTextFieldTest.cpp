/*
 * Feeds text to the single-line, password and multi-line fields by each route a caller has: the
 * field's own setText, the keyboard, the clipboard, the QLineEdit base class and the filter
 * itself. The routes of the single-line field are meant to end in one place, the filter, which
 * cuts an insertion to the room left and then takes or refuses it whole. Tests therefore set the
 * accepted characters and the limit before the text they judge, then read the result from the
 * field and often from the filter too. Qt needs a QApplication alive before a test builds a
 * widget.
 */
#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "lib/widgets/PelPasswordField.h"
#include "lib/widgets/PelTextArea.h"
#include "lib/widgets/PelTextField.h"

using namespace pelworth::lib::widgets;
using pelworth::lib::widgets::text::PelTextFieldFilter;

TEST(PelTextFieldTest, SetTextGoesThroughTheFilter) {
    struct Case {
        const char* name;
        QString accepted;
        int maxLength;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"accepted", "0123456789", -1, "1234", "1234"},
        {"refused text leaves the field empty", "0123456789", -1, "-5", ""},
        {"longer than the limit is cut", PelTextFieldFilter::ALL.toString(), 3, "abcdef", "abc"},
        {"line break refused", PelTextFieldFilter::ALL.toString(), -1, "a\nb", ""},
    };
    for (const auto& c : cases) {
        PelTextField field;
        // Text left from before shows that a refused setText still empties the field: "-5" under
        // digits must give "", not "old".
        field.setText("old");
        field.setAcceptedChars(c.accepted);
        field.setMaxLength(c.maxLength);
        field.setText(c.text);
        EXPECT_EQ(field.text(), c.shown) << c.name;
        // The field and its filter each give a text, and the two must agree after every setText,
        // whether it was accepted, cut or refused.
        EXPECT_EQ(field.getTextFieldFilter()->getText(), c.shown) << c.name;
        // QLineEdit::setText alone leaves the cursor at the end, so position 0 after "1234" is
        // something PelTextField has to bring about itself.
        EXPECT_EQ(field.cursorPosition(), 0) << c.name;
    }
}

TEST(PelTextFieldTest, TypingAndPastingFollowTheFilter) {
    PelTextField field;
    field.setAcceptedChars("0123456789");
    field.setMaxLength(4);
    field.show();
    field.setFocus();
    // Each key is an insertion of its own, so the refused "a" costs only itself and 1, 2 and 3
    // still go in. The same text pasted at once would be refused whole.
    QTest::keyClicks(&field, "12a3");
    EXPECT_EQ(field.text(), "123");
    // A paste is one insertion: cut to the room left (one character), which is accepted.
    QApplication::clipboard()->setText("456");
    field.paste();
    EXPECT_EQ(field.text(), "1234");
    // Full: nothing more goes in; removal is free.
    QTest::keyClicks(&field, "5");
    EXPECT_EQ(field.text(), "1234");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "123");
    // A paste with a foreign character in the room left is refused whole, at any place.
    field.setCursorPosition(1);
    // With three of four places taken there is room for one character, so it is the character
    // check that refuses "x" here, not the limit.
    QApplication::clipboard()->setText("x");
    field.paste();
    EXPECT_EQ(field.text(), "123");
    QApplication::clipboard()->setText("9");
    field.paste();
    EXPECT_EQ(field.text(), "1923");
    // The paste went in at position 1 and the cursor moved past it, as it does in a plain
    // QLineEdit.
    EXPECT_EQ(field.cursorPosition(), 2);
}

TEST(PelTextFieldTest, TypingOverASelectionRemovesItEvenWhenTheNewTextIsRefused) {
    PelTextField field;
    field.setAcceptedChars("abc");
    field.setText("abcabc");
    field.show();
    field.setFocus();
    // The arguments are start and length: this selects "bca" in "abcabc". Typing removes it first,
    // so "a" and "bc" remain as "abc" though "z" is refused.
    field.setSelection(1, 3);
    QTest::keyClicks(&field, "z");
    EXPECT_EQ(field.text(), "abc");
    field.setSelection(0, 1);
    QTest::keyClicks(&field, "c");
    EXPECT_EQ(field.text(), "cbc");
}

TEST(PelTextFieldTest, AnInstalledModelTakesOverAndTheOldFilterIsLeftBehind) {
    PelTextField field;
    field.setText("12");
    auto* digits = new PelTextFieldFilter;
    digits->setAcceptedCharacters("0123456789");
    field.setDocument(digits);
    EXPECT_EQ(field.getDocument(), digits);
    // The field has become the parent and deletes the filter with itself, so the test must not
    // delete it.
    EXPECT_EQ(digits->parent(), &field);
    // The field shows the new model's (empty) text.
    EXPECT_EQ(field.text(), "");
    field.setText("-3");
    EXPECT_EQ(field.text(), "");
    field.setText("30");
    EXPECT_EQ(field.text(), "30");
    // The forwarding operations still reach the filter the field was built with.
    field.setMaxLength(1);
    EXPECT_EQ(field.getTextFieldFilter()->getMaxLength(), 1);
    // After setDocument, getDocument and getTextFieldFilter give different objects. A limit set
    // through the field lands on the second and leaves the installed model at -1, no limit, which
    // is why "456" passes below.
    EXPECT_EQ(digits->getMaxLength(), -1);
    field.setText("456");
    EXPECT_EQ(field.text(), "456");
}

TEST(PelTextFieldTest, ConstructorsKeepTheirInitialTextThroughTheFilter) {
    auto* digits = new PelTextFieldFilter;
    digits->setAcceptedCharacters("0123456789");
    PelTextField withModel(digits, "12x", 5);
    // A model given to the constructor becomes the field's own filter, unlike one installed later
    // by setDocument.
    EXPECT_EQ(withModel.getTextFieldFilter(), digits);
    // No limit is set, so nothing is cut and the "x" makes the filter refuse all of "12x"; the
    // valid "12" is not kept.
    EXPECT_EQ(withModel.text(), "");
    PelTextField withText("start", 10);
    EXPECT_EQ(withText.text(), "start");
    // The second argument is a column count that affects the size hint, not a length limit.
    EXPECT_EQ(withText.getMaxLength(), -1);
    EXPECT_EQ(withText.getAcceptedChars(), PelTextFieldFilter::ALL.toString());
    // Ten columns ask for more room than one.
    EXPECT_GT(PelTextField(10).sizeHint().width(), PelTextField(1).sizeHint().width());
}

TEST(PelTextFieldTest, StateSwitchesEnabledAndEditableTogether) {
    PelTextField field;
    field.setState(false);
    EXPECT_FALSE(field.isEnabled());
    EXPECT_TRUE(field.isReadOnly());
    field.setState(true);
    EXPECT_TRUE(field.isEnabled());
    EXPECT_FALSE(field.isReadOnly());
}

TEST(PelTextFieldTest, TextSetThroughTheToolkitIsFilteredToo) {
    PelTextField field;
    field.setAcceptedChars("ab");
    // QLineEdit::setText is not virtual, so a call through this reference runs the toolkit's
    // function. The filter has to be applied all the same.
    QLineEdit& plain = field;
    plain.setText("xyz");
    EXPECT_EQ(field.text(), "");
    plain.setText("abba");
    EXPECT_EQ(field.text(), "abba");
    EXPECT_EQ(field.getTextFieldFilter()->getText(), "abba");
    plain.clear();
    EXPECT_EQ(field.getTextFieldFilter()->getText(), "");
    // An insertion made on the model shows in the field.
    field.setMaxLength(3);
    field.getTextFieldFilter()->insertString(0, "abab");
    // The limit of 3 cuts "abab" to "aba" on the model, and the field follows without a call of
    // its own.
    EXPECT_EQ(field.text(), "aba");
}

TEST(PelTextFieldTest, PasswordFieldHidesItsTextAndFiltersIt) {
    PelPasswordField field;
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    field.setAcceptedChars("abc");
    field.setMaxLength(2);
    field.setText("abc");
    EXPECT_EQ(field.text(), "ab");
    // "ax" fits the limit of 2, so nothing is cut and the foreign "x" empties the field.
    field.setText("ax");
    EXPECT_EQ(field.text(), "");
    PelPasswordField initial("secret");
    EXPECT_EQ(initial.text(), "secret");
}

TEST(PelTextFieldTest, TextAreaShowsANewTextFromItsStart) {
    PelTextArea area;
    area.resize(200, 60);
    area.show();
    QString text;
    // Two hundred lines in an area 60 pixels high give the scroll bar a real range; with a short
    // text its value would be 0 anyway.
    for (int i = 0; i < 200; ++i) {
        text += QString("line %1\n").arg(i);
    }
    area.setText(text);
    EXPECT_EQ(area.text(), text);
    EXPECT_EQ(area.textCursor().position(), 0);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
    // Putting the cursor at the end first gives the second setText a position to reset.
    area.moveCursor(QTextCursor::End);
    area.setText("short");
    EXPECT_EQ(area.textCursor().position(), 0);
}
