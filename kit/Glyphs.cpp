/*
 * Draws the kit's button glyphs with QPainter on a 16 by 16 transparent pixmap, antialiased.
 * glyphIcon renders each glyph twice, in black for the normal state and in grey for the disabled
 * state, and puts both into one icon.
 */
#include "kit/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace tamdesk::kit {

namespace {
constexpr int side = 16;

// A triangle pointing left or right, with its base at x.
QPolygonF arrow(double x, bool right)
{
    // The tip lies 5 px past the base: arrow(11, false) has its base at x 11 from y 3 to 13 and
    // its tip at (6, 8).
    const double tip = right ? x + 5 : x - 5;
    return QPolygonF({QPointF(x, 3), QPointF(tip, 8), QPointF(x, 13)});
}

void drawGlyph(QPainter& p, Glyph glyph, const QColor& ink)
{
    p.setPen(QPen(ink, 1.5));
    p.setBrush(ink);
    switch (glyph) {
    case Glyph::Printer:
        // The paper is drawn as an outline only, the body is filled with ink, and the tray is
        // filled white over the body.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));  // paper
        p.setBrush(ink);
        p.drawRect(QRectF(1.5, 6.5, 13, 6)); // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4)); // output tray
        break;
    case Glyph::First:
        // The bar at x 4 stands 2 px left of the tip of arrow(11, false), which is at x 6.
        p.drawLine(QPointF(4, 3), QPointF(4, 13));
        p.drawPolygon(arrow(11, false));
        break;
    case Glyph::Prior:
        p.drawPolygon(arrow(10, false));
        break;
    case Glyph::Next:
        p.drawPolygon(arrow(6, true));
        break;
    case Glyph::Last:
        p.drawPolygon(arrow(5, true));
        p.drawLine(QPointF(12, 3), QPointF(12, 13));
        break;
    case Glyph::Insert:
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Delete:
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Edit:
        p.drawLine(QPointF(3, 13), QPointF(12, 4)); // pencil
        p.drawLine(QPointF(3, 13), QPointF(6, 13));
        break;
    case Glyph::Post: {
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(3, 8);
        tick.lineTo(7, 12);
        tick.lineTo(13, 4);
        p.drawPath(tick);
        break;
    }
    case Glyph::Cancel:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Glyph::Refresh: {
        p.setBrush(Qt::NoBrush);
        // Qt's arc angles are in sixteenths of a degree, counted counterclockwise from three
        // o'clock: the arc starts at 30° and sweeps 300°, leaving a 60° gap centred on the right,
        // where the arrowhead sits near the top.
        p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 300 * 16);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(10, 1.5), QPointF(14, 4.5), QPointF(9.5, 6.5)}));
        break;
    }
    }
}

QPixmap render(Glyph glyph, const QColor& ink)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGlyph(painter, glyph, ink);
    return pixmap;
}
} // namespace

QIcon glyphIcon(Glyph glyph)
{
    QIcon icon;
    icon.addPixmap(render(glyph, QColor(0, 0, 0)), QIcon::Normal);
    // The disabled image differs only in its grey ink (160, 160, 160).
    icon.addPixmap(render(glyph, QColor(160, 160, 160)), QIcon::Disabled);
    return icon;
}

} // namespace tamdesk::kit
