/*
 * Checks the character sets a text field can accept and the rules for changing its text. An
 * insertion is first cut to the room left under the maximum length, then taken whole or refused
 * whole depending on its characters. Settings affect later insertions only, and removal is not
 * limited by them. The tests drive the filter directly and read the text back, with no widget
 * involved.
 */
#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QString>

#include "lib/widgets/text/PelTextFieldFilter.h"

using pelworth::lib::widgets::text::PelTextFieldFilter;

TEST(PelTextFieldFilterTest, CharacterSetsHoldWhatTheirNamesSay) {
    EXPECT_EQ(PelTextFieldFilter::ALPHA.toString(),
              PelTextFieldFilter::LOWERCASE.toString() + PelTextFieldFilter::UPPERCASE.toString());
    EXPECT_EQ(PelTextFieldFilter::ALPHA_NUMERIC.toString(),
              PelTextFieldFilter::ALPHA.toString() + PelTextFieldFilter::NUMERIC.toString());
    EXPECT_EQ(PelTextFieldFilter::ALL.toString(),
              PelTextFieldFilter::ALPHA_NUMERIC.toString() + PelTextFieldFilter::ANYTHING_ELSE.toString());
    // Made up of 52 letters, 12 numeric characters (ten digits, minus sign and point) and 129
    // others, which are 34 from ASCII and 95 for the Mac OS Roman codes 0xA1 to 0xFF.
    EXPECT_EQ(PelTextFieldFilter::ALL.size(), 193);

    // The ASCII part: every printable character that is no letter or digit, in code order, and DEL.
    QString ascii;
    // The range has 96 codes; without the 62 letters and digits 34 remain, the length compared
    // below.
    for (char16_t c = 0x20; c <= 0x7F; ++c) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z')) {
            ascii += QChar(c);
        }
    }
    EXPECT_EQ(PelTextFieldFilter::ANYTHING_ELSE.left(34).toString(), ascii);
    // No line break, tab or other control character but DEL; each character once, but for the
    // minus sign and the point, which are both numeric and ASCII punctuation.
    for (const QChar c : PelTextFieldFilter::ALL) {
        EXPECT_TRUE(c.unicode() >= 0x20) << int(c.unicode());
        const bool twice = c == QLatin1Char('-') || c == QLatin1Char('.');
        EXPECT_EQ(PelTextFieldFilter::ALL.count(c), twice ? 2 : 1) << int(c.unicode());
    }
    // Mac OS Roman 0xA1, 0xDB and 0xFF, spot-checked: degree, euro, caron.
    EXPECT_EQ(PelTextFieldFilter::ANYTHING_ELSE[34], QChar(0x00B0));
    // The Mac OS Roman part starts at index 34 with code 0xA1, so a code's index is 34 + code -
    // 0xA1. For 0xDB that is 34 + 58 = 92, and for 0xFF it is 128, the last index.
    EXPECT_EQ(PelTextFieldFilter::ANYTHING_ELSE[34 + 0xDB - 0xA1], QChar(0x20AC));
    EXPECT_EQ(PelTextFieldFilter::ANYTHING_ELSE[128], QChar(0x02C7));
}

TEST(PelTextFieldFilterTest, InsertionIsCutToTheRoomLeftThenRefusedWholeForAForeignCharacter) {
    struct Case {
        const char* name;
        QString accepted;
        // -1 means no limit. Other negative values leave no room at all, like 0.
        int maxLength;
        QString before;
        int offset;
        QString insert;
        QString after;
    };
    // Two rows show the order of the steps. With a limit of 2, "12a" is cut to "12" and accepted,
    // as the letter is gone before the check; "1a3" is cut to "1a" and refused whole, so not even
    // the 1 gets in.
    const Case cases[] = {
        {"cut to the room left", PelTextFieldFilter::ALL.toString(), 3, "ab", 2, "cde", "abc"},
        {"no room left", PelTextFieldFilter::ALL.toString(), 3, "abc", 3, "d", "abc"},
        {"one foreign character refuses all", "0123456789", -1, "", 0, "12a4", ""},
        {"the cut comes before the check", "0123456789", 2, "", 0, "12a", "12"},
        {"a cut that keeps a foreign character", "0123456789", 2, "", 0, "1a3", ""},
        {"inserted at the offset", PelTextFieldFilter::ALL.toString(), -1, "ad", 1, "bc", "abcd"},
        {"case matters", "abc", -1, "", 0, "A", ""},
        {"length 0 refuses everything", PelTextFieldFilter::ALL.toString(), 0, "", 0, "a", ""},
        {"a negative length other than -1 refuses everything", PelTextFieldFilter::ALL.toString(), -5, "", 0,
         "a", ""},
        {"an empty insertion changes nothing", PelTextFieldFilter::ALL.toString(), 0, "", 0, "", ""},
        {"a null insertion changes nothing", PelTextFieldFilter::ALL.toString(), -1, "x", 0, QString(), "x"},
        {"accented e refused by default", PelTextFieldFilter::ALL.toString(), -1, "", 0,
         QString::fromUtf8("caf\u00e9"), ""},
        {"line break refused", PelTextFieldFilter::ALL.toString(), -1, "", 0, "a\nb", ""},
        {"tab refused", PelTextFieldFilter::ALL.toString(), -1, "", 0, "a\tb", ""},
        {"pound and euro accepted", PelTextFieldFilter::ALL.toString(), -1, "", 0,
         QString::fromUtf8("\u00a3 \u20ac"), QString::fromUtf8("\u00a3 \u20ac")},
    };
    for (const auto& c : cases) {
        PelTextFieldFilter filter;
        // The start text goes in while the filter still has its defaults. After the setters, the
        // row's own limit or character set could cut or refuse it.
        filter.insertString(0, c.before);
        filter.setAcceptedCharacters(c.accepted);
        filter.setMaxLength(c.maxLength);
        filter.insertString(c.offset, c.insert);
        EXPECT_EQ(filter.getText(), c.after) << c.name;
    }
}

TEST(PelTextFieldFilterTest, NewSettingsApplyToLaterInsertionsOnly) {
    PelTextFieldFilter filter;
    EXPECT_EQ(filter.getMaxLength(), -1);
    EXPECT_EQ(filter.getAcceptedCharacters(), PelTextFieldFilter::ALL.toString());
    filter.insertString(0, "abcdef");
    filter.setMaxLength(3);
    filter.setAcceptedCharacters("xyz");
    EXPECT_EQ(filter.getText(), "abcdef");
    // The text already has 6 characters against a limit of 3, so there is no room even for an
    // accepted one. The return value is the number of characters inserted.
    EXPECT_EQ(filter.insertString(6, "x"), 0);
    // Removal is unrestricted; then there is room again, for accepted characters only.
    filter.remove(1, 4);
    EXPECT_EQ(filter.getText(), "af");
    // "af" has 2 of 3 characters, which leaves room for one. The accepted x is cut off before the
    // check and cannot save the insertion.
    EXPECT_EQ(filter.insertString(1, "ax"), 0);  // cut to "a", which is refused
    EXPECT_EQ(filter.insertString(1, "xyz"), 1); // cut to "x", which is accepted
    EXPECT_EQ(filter.getText(), "axf");
}

TEST(PelTextFieldFilterTest, ReplaceRemovesEvenWhenTheNewTextIsRefused) {
    PelTextFieldFilter filter;
    filter.setAcceptedCharacters("0123456789");
    filter.insertString(0, "42");
    // Removal comes first and is not undone when the insertion fails: "-5" is refused for its
    // minus sign, but "42" is already gone. A result of 0 therefore does not mean that the text is
    // unchanged.
    EXPECT_EQ(filter.replace(0, filter.getLength(), "-5"), 0);
    EXPECT_EQ(filter.getText(), "");
}
