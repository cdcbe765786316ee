#include "DesignerRules.h"

#include <cmath>

namespace tamdesk::formdesigner {

std::vector<RulerTick> rulerTicks(RulerUnit unit, double pixelsPerInch, int length)
{
    const bool inches = unit == RulerUnit::Inches;
    // Twelve ticks an inch, cut to whole pixels; five ticks (two millimetres each) a centimetre.
    const float step = inches ? float(int(pixelsPerInch) / 12) : float(pixelsPerInch * 0.07874015748031496);
    const int longEvery = inches ? 6 : 5;
    const int numberEvery = inches ? 12 : 5;
    std::vector<RulerTick> ticks;
    if (step <= 0)
        return ticks;
    float position = 0;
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
    if (target.x() < 0 || target.x() + element.width() > section.width() || target.y() < 0
        || target.y() + element.height() > section.height())
        return std::nullopt;
    return target;
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString numberFieldOnExit(const QString& text, int remembered)
{
    return wholeNumber(text) ? text : QString::number(remembered);
}

LabelDialogStart labelDialogStart(const LabelState& label, int codeCount)
{
    LabelDialogStart start;
    bool isNumber = false;
    const int code = label.text.left(2).toInt(&isNumber);
    // A number that is no code of the list keeps the text as free text, so that opening and
    // closing the dialog never empties a label.
    if (isNumber && code >= 1 && code <= codeCount)
        start.codeItem = code - 1;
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
    result.text = values.fieldText.isEmpty() ? values.selectedCode : values.fieldText;
    const auto left = wholeNumber(values.posX);
    const auto top = wholeNumber(values.posY);
    if (!left || !top)
        return result;
    result.left = *left;
    result.top = *top;
    result.width = wholeNumber(values.width).value_or(0);
    result.style = values.style == 1 ? LabelStyle::Bold : values.style == 2 ? LabelStyle::Underline : LabelStyle::Normal;
    return result;
}

LabelStyle styleOf(bool bold, bool underline)
{
    return underline ? LabelStyle::Underline : bold ? LabelStyle::Bold : LabelStyle::Normal;
}

} // namespace tamdesk::formdesigner
