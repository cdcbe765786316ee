// The designers' rules without widgets: ruler ticks, dragging inside a section, the label dialog.
#include "DesignerRules.h"

#include <gtest/gtest.h>

using namespace tamdesk::formdesigner;

TEST(RulerTicks, CentimetresAndInchesOn96And120PixelsPerInch)
{
    // At 96 pixels to the inch a centimetre is 37.8 pixels, and ticks fall every fifth of it,
    // truncated: 7.56 gives 7, 15.12 gives 15, 37.8 gives 37; each whole centimetre is long.
    const auto cm = rulerTicks(RulerUnit::Centimetres, 96, 60);
    std::vector<int> positions;
    for (const auto& tick : cm)
        positions.push_back(tick.position);
    EXPECT_EQ(positions, (std::vector<int>{0, 7, 15, 22, 30, 37, 45, 52}));
    EXPECT_TRUE(cm[0].isLong);
    EXPECT_EQ(cm[0].number, -1);
    EXPECT_TRUE(cm[5].isLong);
    EXPECT_EQ(cm[5].number, 1);

    // Inch ticks come every twelfth (96 / 12 = 8 pixels), long but unnumbered at the half inch
    // (48), numbered at each inch (96); no tick reaches the 200-pixel length itself.
    const auto inches = rulerTicks(RulerUnit::Inches, 96, 200);
    EXPECT_EQ(inches[1].position, 8);
    EXPECT_TRUE(inches[6].isLong);
    EXPECT_EQ(inches[6].position, 48);
    EXPECT_EQ(inches[6].number, -1);
    EXPECT_EQ(inches[12].position, 96);
    EXPECT_EQ(inches[12].number, 1);
    EXPECT_EQ(inches.back().position, 192);
    EXPECT_EQ(rulerTicks(RulerUnit::Inches, 120, 200)[1].position, 10);
}

TEST(DragTarget, AnElementNeverLeavesItsSection)
{
    struct Case {
        QPoint delta;
        std::optional<QPoint> target;
    };
    // The label spans x 100 to 150 and y 10 to 31 in a 300 by 100 section, and a move fails once
    // any edge leaves it: dx 150 puts the right edge at 300 and passes, 151 fails; dy 69 puts the
    // bottom at 100 and passes, 70 fails; dy -11 puts the top at -1.
    const QRect label(100, 10, 50, 21);
    const QSize section(300, 100);
    const Case cases[] = {
        {{10, 5}, QPoint(110, 15)}, {{150, 0}, QPoint(250, 10)}, {{151, 0}, std::nullopt},
        {{-100, 0}, QPoint(0, 10)}, {{-101, 0}, std::nullopt},  {{0, 69}, QPoint(100, 79)},
        {{0, 70}, std::nullopt},    {{0, -11}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta.x() * 1000 + c.delta.y());
        EXPECT_EQ(dragTarget(label, c.delta, section), c.target);
    }
}

TEST(LabelDialog, NumberFieldsKeepTheirValueWhenLeftWithoutANumber)
{
    // A text that is not a whole number falls back to the given value; a sign is accepted, and " 7
    // " is kept as typed, blanks included.
    EXPECT_EQ(numberFieldOnExit("12x", 40), "40");
    EXPECT_EQ(numberFieldOnExit("-5", 40), "-5");
    EXPECT_EQ(numberFieldOnExit(" 7 ", 40), " 7 ");
    EXPECT_EQ(numberFieldOnExit("", 3), "3");
}

TEST(LabelDialog, StartsOnTheLabelsCodeOrItsFreeText)
{
    struct Case {
        const char* text;
        int item;
        const char* freeText;
    };
    // A leading code starts the dialog on its zero-based item (09 is item 8, 12 item 11) with no
    // free text; otherwise the whole text is free text and no item is chosen (-1).
    const Case cases[] = {
        {"09- Client name", 8, ""}, {"12 Main Street", 11, ""}, {"Total", -1, "Total"},
        {"99 Rue Principale", -1, "99 Rue Principale"}, {"00", -1, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto start = labelDialogStart({c.text, 50, 2, 0, 10, LabelStyle::Bold}, 33);
        EXPECT_EQ(start.codeItem, c.item);
        EXPECT_EQ(start.values.fieldText, c.freeText);
        EXPECT_EQ(start.values.style, 1);
        EXPECT_EQ(start.values.posX, "50");
    }
}

TEST(LabelDialog, ValuesApplyHoweverTheDialogCloses)
{
    const LabelState label{"Label", 50, 2, 0, 10, LabelStyle::Normal};
    // With no free text, the chosen code's text becomes the label's text.
    LabelDialogValues values{"", "09- Client name", "120", "30", "0", 14, 1};
    LabelState result = applyLabelDialog(label, values);
    EXPECT_EQ(result.text, "09- Client name");
    EXPECT_EQ(QPoint(result.left, result.top), QPoint(120, 30));
    EXPECT_EQ(result.size, 14);
    EXPECT_EQ(result.style, LabelStyle::Bold);

    values.fieldText = "Total due";
    values.width = "abc";
    values.style = 2;
    result = applyLabelDialog(label, values);
    EXPECT_EQ(result.text, "Total due");
    EXPECT_EQ(result.width, 0);
    EXPECT_EQ(result.style, LabelStyle::Underline);

    // A position that is not a number keeps the old position, width and style, but not the old text
    // and size.
    values.posY = "3x";
    values.width = "90";
    result = applyLabelDialog({"Old", 5, 6, 70, 10, LabelStyle::Bold}, values);
    EXPECT_EQ(result.text, "Total due");
    EXPECT_EQ(result.size, 14);
    EXPECT_EQ(QPoint(result.left, result.top), QPoint(5, 6));
    EXPECT_EQ(result.width, 70);
    EXPECT_EQ(result.style, LabelStyle::Bold);

    // Underline wins when both are ticked.
    EXPECT_EQ(styleOf(true, true), LabelStyle::Underline);
    EXPECT_EQ(styleOf(true, false), LabelStyle::Bold);
}
