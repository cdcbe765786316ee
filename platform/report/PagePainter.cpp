#include "report/PagePainter.h"

#include "report/FontTable.h"
#include "report/StoredTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace tamdesk::report {

namespace {
// Design units to the device, and the point-size factor that makes a font its true size there.
struct Mapping {
    double scale;
    double fontScale;
    bool measuringPixels; // the device's pixels are those text is measured in
    QRectF operator()(const QRectF& r) const
    {
        return QRectF(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale);
    }
    QPointF operator()(const QPointF& p) const { return p * scale; }
};

class Painting {
public:
    Painting(QPainter& painter, Mapping map) : painter_(painter), map_(map) {}

    void text(const PageItem& item)
    {
        if (!(item.font == font_)) {
            font_ = item.font;
            painter_.setFont(FontTable::font(item.font, map_.fontScale));
        }
        if (item.clipped) {
            painter_.save();
            painter_.setClipRect(map_(item.rect), Qt::IntersectClip);
            drawLine(item);
            painter_.restore();
        } else {
            drawLine(item);
        }
    }

    void shape(const PageItem& item)
    {
        QPen pen(Qt::black, item.penWidth * map_.scale);
        pen.setCapStyle(Qt::FlatCap);
        painter_.setPen(pen);
        const QRectF r = map_(item.rect);
        switch (item.shape) {
        case ShapeKind::HorizontalLine: {
            const double y = r.top() + r.height() / 2;
            painter_.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            break;
        }
        case ShapeKind::VerticalLine: {
            const double x = r.left() + r.width() / 2;
            painter_.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
            break;
        }
        case ShapeKind::Rectangle:
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(r);
            break;
        case ShapeKind::TopAndBottom:
            painter_.drawLine(r.topLeft(), r.topRight());
            painter_.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
        painter_.setPen(Qt::black);
    }

    void picture(const PageItem& item) { painter_.drawImage(map_(item.rect), item.picture); }

    void richText(const PageItem& item)
    {
        // Laid out as the layout measured it (on the measuring device), then scaled to the device.
        StoredTextDocument document;
        document.documentLayout()->setPaintDevice(FontTable::measureDevice());
        document.setDefaultFont(FontTable::font(item.font));
        document.setDocumentMargin(0);
        document.setHtml(item.text);
        const QSizeF measured = item.rect.size() * FontTable::measureScale;
        document.setTextWidth(measured.width());
        const double toDevice = map_.scale / FontTable::measureScale;
        painter_.save();
        painter_.translate(map_(item.rect.topLeft()));
        painter_.scale(toDevice, toDevice);
        document.drawContents(&painter_, QRectF(QPointF(0, 0), measured));
        painter_.restore();
        font_ = FontSpec{QString()};
    }

private:
    // A text's glyphs as layout shaped them, where the device's pixels are the measuring device's;
    // elsewhere the text is shaped for the device.
    void drawLine(const PageItem& item)
    {
        const ShapedText* line = item.shaped.shaped.get();
        if (map_.measuringPixels && line && line->text == item.text && line->font == item.font) {
            // On the 64th of a pixel that drawing a string starts from, so that every glyph lands
            // where the device's own shaping would put it.
            const QPointF device = map_(item.origin);
            const QPointF origin(std::trunc(device.x() * 64) / 64, std::trunc(device.y() * 64) / 64);
            painter_.drawGlyphRun(origin, line->run);
        } else {
            painter_.drawText(map_(item.origin), item.text);
        }
    }

    QPainter& painter_;
    Mapping map_;
    FontSpec font_{QString()};
};
} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, int deviceDpi, double scale)
{
    painter.save();
    painter.setPen(Qt::black);
    const bool measuringPixels = deviceDpi == qRound(96 * FontTable::measureScale) && scale == FontTable::measureScale;
    Painting painting(painter, Mapping{scale, scale * 96.0 / deviceDpi, measuringPixels});
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: painting.text(item); break;
        case PageItem::Kind::Shape: painting.shape(item); break;
        case PageItem::Kind::Picture: painting.picture(item); break;
        case PageItem::Kind::RichText: painting.richText(item); break;
        }
    }
    painter.restore();
}

} // namespace tamdesk::report
