#include "report/PagePainter.h"

#include "report/FontTable.h"

#include <QPainter>
#include <QTextDocument>

namespace tamdesk::report {

namespace {
void paintText(QPainter& painter, const PageItem& item, int deviceDpi)
{
    painter.setFont(FontTable::deviceFont(item.font, deviceDpi));
    if (item.clipped) {
        painter.save();
        painter.setClipRect(item.rect, Qt::IntersectClip);
        painter.drawText(item.origin, item.text);
        painter.restore();
    } else {
        painter.drawText(item.origin, item.text);
    }
}

void paintShape(QPainter& painter, const PageItem& item)
{
    QPen pen(Qt::black, item.penWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QRectF& r = item.rect;
    switch (item.shape) {
    case ShapeKind::HorizontalLine: {
        const double y = r.top() + r.height() / 2;
        painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        break;
    }
    case ShapeKind::VerticalLine: {
        const double x = r.left() + r.width() / 2;
        painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        break;
    }
    case ShapeKind::Rectangle:
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        break;
    case ShapeKind::TopAndBottom:
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    }
    painter.setPen(Qt::black);
}

void paintRichText(QPainter& painter, const PageItem& item, int deviceDpi)
{
    QTextDocument document;
    document.setDefaultFont(FontTable::deviceFont(item.font, deviceDpi));
    document.setDocumentMargin(0);
    document.setHtml(item.text);
    document.setTextWidth(item.rect.width());
    painter.save();
    painter.translate(item.rect.topLeft());
    document.drawContents(&painter, QRectF(QPointF(0, 0), item.rect.size()));
    painter.restore();
}
} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, int deviceDpi, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: paintText(painter, item, deviceDpi); break;
        case PageItem::Kind::Shape: paintShape(painter, item); break;
        case PageItem::Kind::Picture: painter.drawImage(item.rect, item.picture); break;
        case PageItem::Kind::RichText: paintRichText(painter, item, deviceDpi); break;
        }
    }
    painter.restore();
}

} // namespace tamdesk::report
