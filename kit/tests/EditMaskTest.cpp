/*
 * Checks EditMask against tables of masks and texts. It covers firstInvalid, which finds the first
 * required position a text fails; the options and per-position fitting parsed from a mask; and the
 * conversion from a stored value to the editor's text and back. Each mask string holds a pattern,
 * then, after semicolons, whether literals are saved and the blank character.
 */
#include "kit/EditMask.h"

#include <gtest/gtest.h>

using tamdesk::kit::EditMask;

TEST(EditMask, MaskCheckFindsTheFirstWrongRequiredPosition)
{
    struct Case {
        const char* mask;
        const char* text;
        // Position of the first failing character in the text, counted from zero.
        int expected; // -1: passes
    };
    const Case cases[] = {
        {"000;1;_", "123", -1},
        {"000;1;_", "1_3", 1},
        {"000;1;_", "", -1},           // nothing entered
        {"000;1;_", "1", 1},           // positions past the end are blank
        {"000;1;_", "1 3", 1},         // a space where a digit is required
        {"!99/99/9999;1; ", "  /  /    ", -1}, // every position optional
        {"!99/99/9999;1; ", "05/01/2004", -1},
        {"LL-00;1;_", "AB-12", -1},
        {"LL-00;1;_", "A_-12", 1},
        {"LL-00;1;_", "AB-1_", 4},
        {"CC;1;_", "A ", -1},          // any character may be a space
        {"CC;1;_", "A_", 1},
        {"\\0\\0-00;1;_", "00-_1", 3}, // escaped zeros are literals
    };
    for (const auto& c : cases) {
        // firstInvalid returns an empty optional when the text passes, and value_or(-1) maps that
        // onto the table's -1.
        const auto wrong = EditMask(c.mask).firstInvalid(c.text);
        EXPECT_EQ(wrong.value_or(-1), c.expected) << c.mask << " [" << c.text << "]";
    }
}

TEST(EditMask, ParsesFieldsLiteralsAndCase)
{
    const EditMask date("!99/99/9999;1; ");
    EXPECT_TRUE(date.leadingBlanks());
    EXPECT_TRUE(date.savesLiterals());
    EXPECT_EQ(date.blank(), u' ');
    EXPECT_EQ(date.length(), 10);
    EXPECT_EQ(date.emptyText(), "  /  /    ");

    // No blank is given after ";0", so the blank is '_'. '>' upper-cases the positions after it
    // and '<' lower-cases them: fit(0,'a') gives 'A' and fit(2,'B') gives 'b'.
    const EditMask code(">LL<ll-0;0");
    EXPECT_FALSE(code.savesLiterals());
    EXPECT_EQ(code.blank(), u'_');
    EXPECT_EQ(code.emptyText(), "____-_");
    EXPECT_EQ(code.fit(0, u'a').value_or(u'?'), u'A');
    EXPECT_EQ(code.fit(2, u'B').value_or(u'?'), u'b');
    EXPECT_FALSE(code.fit(0, u'1'));
    EXPECT_FALSE(code.fit(4, u'-')); // a literal position takes nothing
    // Position 4 holds the literal '-', so the nearest editable positions are 5 after it and 3
    // before it.
    EXPECT_EQ(code.nextEditable(4), 5);
    EXPECT_EQ(code.previousEditable(4), 3);
}

TEST(EditMask, EditTextAndValueConvertBothWays)
{
    struct Case {
        const char* mask;
        const char* value;
        const char* editText;
        const char* valueBack;
    };
    const Case cases[] = {
        {"!99/99/9999;1; ", "05/01/2004", "05/01/2004", "05/01/2004"},
        {"!99/99/9999;1; ", "05012004", "05/01/2004", "05/01/2004"},
        {"!99/99/9999;1; ", "", "  /  /    ", ""},
        {"!9999-99-99;1; ", "2004-01-05", "2004-01-05", "2004-01-05"},
        {"000-000;0;_", "123456", "123-456", "123456"},
        {"000-000;0;_", "12", "12_-___", "12    "},
        {"00/00;1;_", "1x/22", "1_/22", "1 /22"}, // a character that does not fit becomes a blank
    };
    // With ";0" literals are not saved and blanks come back as spaces: "12" is shown as "12_-___"
    // and read back as "12" plus four spaces. "05012004" is laid into the editable positions
    // around the literals.
    for (const auto& c : cases) {
        const EditMask m(c.mask);
        EXPECT_EQ(m.toEditText(c.value), c.editText) << c.mask << " " << c.value;
        EXPECT_EQ(m.valueOf(c.editText), c.valueBack) << c.mask << " " << c.editText;
    }
}
