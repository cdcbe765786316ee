#include "report/PagePainter.h"

#include "report/FontTable.h"
#include "report/StoredTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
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

// The PDF writer writes a glyph's place as a move from the glyph before, in nine digits at most and
// cut beyond them (a move of 1234.5078125 pixels is written 1234.50781). Glyphs drawn as one run
// therefore stand exactly where they would have stood drawn text by text only when every move is
// written whole: then the reader adds up the same numbers either way.
bool writtenWhole(double value)
{
    value = std::abs(value);
    if (value >= 1e8)
        return false;
    static constexpr double powersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double whole = std::floor(value);
    int decimals = 9;
    for (auto digits = static_cast<long long>(whole); digits > 0; digits /= 10)
        --decimals;
    const double scaled = (value - whole) * powersOfTen[decimals];
    return scaled == std::floor(scaled);
}

// Whether a text started at `start` has its glyphs written whole along its baseline: its first
// glyph's place on the page, and each next glyph's move, on whole 64ths of a pixel. (Its height is
// written once per run, then moved by nothing, so it needs no such care.)
bool placedExactly(QPointF start, const QList<QPointF>& positions)
{
    if (positions.isEmpty() || !writtenWhole(start.x()))
        return false;
    double previous = 0;
    for (const QPointF& position : positions) {
        const double x = position.x();
        if (position.y() != 0 || x * 64 != std::floor(x * 64) || !writtenWhole(x - previous))
            return false;
        previous = x;
    }
    return true;
}

class Painting {
public:
    Painting(QPainter& painter, Mapping map) : painter_(painter), map_(map) {}

    void text(const PageItem& item)
    {
        if (const ShapedText* line = drawnAsShaped(item); line && !item.clipped) {
            addToRun(item, *line);
            return;
        }
        drawRun();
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

    // Unclipped texts that follow one another in one font on one baseline (the columns of a ledger
    // line) are drawn as one run of glyphs, each glyph where its own text would put it: the PDF
    // writer saves its state, sets the colour, opens a text object and sets the font for every run
    // it is given, and for a ledger line's short columns drawn one by one that came to a seventh of
    // the file, written and compressed page after page.
    void drawRun()
    {
        if (runGlyphs_.isEmpty())
            return;
        drawGlyphs(runStart_, runFont_, runGlyphs_, runPositions_);
        runGlyphs_.clear();
        runPositions_.clear();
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
    // One glyph run object serves every run of the page; it lets go of the lists once they are drawn,
    // so that clearing them keeps their storage for the next run.
    void drawGlyphs(QPointF start, const QRawFont& font, const QList<quint32>& glyphs, const QList<QPointF>& positions)
    {
        glyphRun_.setRawFont(font);
        glyphRun_.setGlyphIndexes(glyphs);
        glyphRun_.setPositions(positions);
        painter_.drawGlyphRun(start, glyphRun_);
        glyphRun_.setGlyphIndexes({});
        glyphRun_.setPositions({});
    }

    // A text's glyphs as layout shaped them, where the device's pixels are the measuring device's;
    // elsewhere the text is shaped for the device.
    void drawLine(const PageItem& item)
    {
        if (const ShapedText* line = drawnAsShaped(item))
            drawGlyphs(startOf(item), line->rawFont, line->glyphs, line->positions);
        else
            painter_.drawText(map_(item.origin), item.text);
    }

    const ShapedText* drawnAsShaped(const PageItem& item) const
    {
        const ShapedText* line = item.shaped.shaped.get();
        return map_.measuringPixels && line && line->text == item.text && line->font == item.font ? line : nullptr;
    }

    // On the 64th of a pixel that drawing a string starts from, so that every glyph lands where the
    // device's own shaping would put it.
    QPointF startOf(const PageItem& item) const
    {
        const QPointF device = map_(item.origin);
        return QPointF(std::trunc(device.x() * 64) / 64, std::trunc(device.y() * 64) / 64);
    }

    void addToRun(const PageItem& item, const ShapedText& line)
    {
        const QPointF start = startOf(item);
        const QList<QPointF>& positions = line.positions;
        const bool exact = placedExactly(start, positions);
        const bool joins = !runGlyphs_.isEmpty() && runExact_ && exact && start.y() == runStart_.y()
                           && item.font == runSpec_ && writtenWhole(start.x() + positions.front().x() - runEnd_);
        if (!joins) {
            drawRun();
            runStart_ = start;
            runSpec_ = item.font;
            runFont_ = line.rawFont;
            runExact_ = exact;
        }
        // Whole 64ths of a pixel added and subtracted: exact, so each glyph keeps its place.
        const QPointF offset = start - runStart_;
        runGlyphs_ += line.glyphs;
        for (const QPointF& position : positions)
            runPositions_.append(position + offset);
        runEnd_ = runPositions_.back().x() + runStart_.x();
    }

    QPainter& painter_;
    Mapping map_;
    FontSpec font_{QString()};
    QPointF runStart_;
    FontSpec runSpec_{QString()};
    QRawFont runFont_;
    bool runExact_ = false;
    double runEnd_ = 0; // where the run's last glyph starts
    QList<quint32> runGlyphs_;
    QList<QPointF> runPositions_;
    QGlyphRun glyphRun_;
};
} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, int deviceDpi, double scale)
{
    painter.save();
    painter.setPen(Qt::black);
    const bool measuringPixels = deviceDpi == qRound(96 * FontTable::measureScale) && scale == FontTable::measureScale;
    Painting painting(painter, Mapping{scale, scale * 96.0 / deviceDpi, measuringPixels});
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Kind::Text)
            painting.drawRun(); // what is drawn later lies above
        switch (item.kind) {
        case PageItem::Kind::Text: painting.text(item); break;
        case PageItem::Kind::Shape: painting.shape(item); break;
        case PageItem::Kind::Picture: painting.picture(item); break;
        case PageItem::Kind::RichText: painting.richText(item); break;
        }
    }
    painting.drawRun();
    painter.restore();
}

} // namespace tamdesk::report
