/*
 * Widget-free rules for the layout designers: the ruler's ticks, the bounds check of a drag, the
 * whole-number rule of the label dialog's number fields, and the conversion between a label and
 * that dialog's values. The dialogs call numberFieldOnExit, labelDialogStart and applyLabelDialog,
 * and applyLabelDialog reads back what labelDialogStart filled in.
 */
#include "DesignerRules.h"

#include "kit/core/WholeNumber.h"

#include <cmath>

namespace tamdesk::formdesigner {

std::vector<RulerTick> rulerTicks(RulerUnit unit, double pixelsPerInch, int length)
{
    const bool inches = unit == RulerUnit::Inches;
    // Twelve ticks an inch, cut to whole pixels; five ticks (two millimetres each) a centimetre.
    const float step = inches ? float(int(pixelsPerInch) / 12) : float(pixelsPerInch * 0.07874015748031496);
    // In inches, a long tick falls each half inch and a number each inch; in centimetres, both
    // fall each fifth tick, one centimetre.
    const int longEvery = inches ? 6 : 5;
    const int numberEvery = inches ? 12 : 5;
    std::vector<RulerTick> ticks;
    // Below 12 pixels an inch the integer division gives 0, and a zero step would never end the
    // loop.
    if (step <= 0)
        return ticks;
    float position = 0;
    // Positions add up in float and are truncated, so a 7.56-pixel step puts ticks at 0, 7, 15, 22
    // and so on; the tick at 0 is long but never numbered.
    for (int i = 0; position < float(length); ++i, position += step) {
        RulerTick tick{int(std::trunc(position)), i % longEvery == 0};
        if (i > 0 && i % numberEvery == 0)
            tick.number = i / numberEvery;
        ticks.push_back(tick);
    }
    return ticks;
}

std::optional<QPoint> dragTarget(const QRect& element, QPoint delta, QSize section)
{
    const QPoint target = element.topLeft() + delta;
    // The whole element must stay inside the section, and an out-of-bounds drag is refused rather
    // than clamped; e.g. a 50-wide element at x 10 moved by -20 gives -10, so nullopt.
    if (target.x() < 0 || target.x() + element.width() > section.width() || target.y() < 0
        || target.y() + element.height() > section.height())
        return std::nullopt;
    return target;
}

QString numberFieldOnExit(const QString& text, int remembered)
{
    return kitcore::wholeInt(text) ? text : QString::number(remembered);
}

LabelDialogStart labelDialogStart(const LabelState& label, int codeCount)
{
    LabelDialogStart start;
    // The first two characters must read as a code from 1 to codeCount; a code of 3 selects item
    // 2.
    const auto code = kitcore::wholeNumber(label.text.left(2), {1, codeCount});
    // A number that is no code of the list keeps the text as free text, so that opening and
    // closing the dialog never empties a label.
    if (code)
        start.codeItem = int(*code) - 1;
    else
        start.values.fieldText = label.text;
    start.values.posX = QString::number(label.left);
    start.values.posY = QString::number(label.top);
    start.values.width = QString::number(label.width);
    start.values.size = label.size;
    start.values.style = int(label.style);
    return start;
}

LabelState applyLabelDialog(const LabelState& label, const LabelDialogValues& values)
{
    LabelState result = label;
    result.size = values.size;
    // Typed text wins over the chosen code.
    result.text = values.fieldText.isEmpty() ? values.selectedCode : values.fieldText;
    const auto left = kitcore::wholeInt(values.posX);
    const auto top = kitcore::wholeInt(values.posY);
    // If either position is not a whole number, only size and text change; width and style keep
    // the label's values.
    if (!left || !top)
        return result;
    result.left = *left;
    result.top = *top;
    result.width = kitcore::wholeInt(values.width).value_or(0);
    // The indices follow the combo order Normal, Bold, Underline; any other index, -1 included,
    // gives Normal.
    result.style = values.style == 1 ? LabelStyle::Bold : values.style == 2 ? LabelStyle::Underline : LabelStyle::Normal;
    return result;
}

LabelStyle styleOf(bool bold, bool underline)
{
    // Underline wins when both flags are set.
    return underline ? LabelStyle::Underline : bold ? LabelStyle::Bold : LabelStyle::Normal;
}

} // namespace tamdesk::formdesigner
