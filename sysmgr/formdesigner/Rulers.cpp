/*
 * Draws the horizontal and vertical rulers from the tick list rulerTicks computes. Each paint
 * fills the widget with its palette's Window colour inside a black border, then draws each tick
 * and number; the constructors set a yellow Window colour, which shows unless the owner gives the
 * ruler another palette, as the design sheet does with white. A ruler's position value decides the
 * drawing: the default top or left position draws ticks from the edge facing the sheet, short or
 * long by the tick's flag, while the other position draws from the outer edge with lengths from
 * outerTickLength, counting ticks from 0.
 */
#include "Rulers.h"

#include <QPainter>

namespace tamdesk::formdesigner {

namespace {

// The length of a tick that does not face the sheet: longer at every half inch and whole inch (or
// centimetre and two).
int outerTickLength(RulerUnit unit, int i, bool vertical)
{
    // With twelve ticks to the inch, index 12, 24 and so on is a whole inch (18 pixels) and index
    // 6, 18 a half inch (12). With a tick every two millimetres, index 5 is a centimetre and index
    // 10 two centimetres; only the horizontal ruler lengthens the two-centimetre ticks.
    if (unit == RulerUnit::Inches)
        return i % 12 == 0 ? 18 : i % 6 == 0 ? 12 : 6;
    if (!vertical && i % 10 == 0)
        return 18;
    return i % 5 == 0 ? 12 : 6;
}

void fill(QWidget& ruler, QPainter& painter)
{
    painter.fillRect(ruler.rect(), ruler.palette().color(QPalette::Window));
    painter.setPen(Qt::black);
    // The border is drawn one pixel inside the right and bottom edges so it lies within the
    // widget.
    painter.drawRect(ruler.rect().adjusted(0, 0, -1, -1));
}

} // namespace

THFrRUL::THFrRUL(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    resize(200, 33);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
}

void THFrRUL::setPosition(THZPosition position)
{
    if (position_ != position) {
        position_ = position;
        update();
    }
}

void THFrRUL::setUnitOfMeasure(RulerUnit unit)
{
    if (unit_ != unit) {
        unit_ = unit;
        update();
    }
}

void THFrRUL::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fill(*this, painter);
    int i = 0;
    for (const RulerTick& tick : rulerTicks(unit_, logicalDpiX(), width())) {
        if (position_ == THZPosition::posTop)
            painter.drawLine(tick.position, height(), tick.position, tick.isLong ? 18 : 27);
        else
            painter.drawLine(tick.position, 1, tick.position, outerTickLength(unit_, i, false));
        if (tick.number >= 0)
            painter.drawText(QPoint(tick.position + (unit_ == RulerUnit::Inches ? 3 : 2), 9 + painter.fontMetrics().ascent()),
                             QString::number(tick.number));
        ++i;
    }
}

TVFrRUL::TVFrRUL(QWidget* parent) : QWidget(parent)
{
    resize(33, 200);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
}

void TVFrRUL::setPosition(TVTPosition position)
{
    if (position_ != position) {
        position_ = position;
        update();
    }
}

void TVFrRUL::setUnitOfMeasure(RulerUnit unit)
{
    if (unit_ != unit) {
        unit_ = unit;
        update();
    }
}

void TVFrRUL::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fill(*this, painter);
    int i = 0;
    for (const RulerTick& tick : rulerTicks(unit_, logicalDpiY(), height())) {
        if (position_ == TVTPosition::posLeft)
            painter.drawLine(width(), tick.position, tick.isLong ? 18 : 27, tick.position);
        else
            painter.drawLine(1, tick.position, outerTickLength(unit_, i, true), tick.position);
        if (tick.number >= 0)
            painter.drawText(QPoint(12, tick.position - 16 + painter.fontMetrics().ascent()), QString::number(tick.number));
        ++i;
    }
}

} // namespace tamdesk::formdesigner
