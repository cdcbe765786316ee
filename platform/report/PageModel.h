#pragma once
// The page model: what one printed page holds, as positioned items in design units from the page's
// top-left corner. Preview, printer, PDF and the export hook all read pages of this form. Each item
// remembers the band and design item that produced it (ids of the report definition).
#include "report/FontSpec.h"
#include "report/ShapedText.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QDataStream;

namespace tamdesk::report {

enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle, TopAndBottom };

struct PageItem {
    enum class Kind { Text, Shape, Picture, RichText };
    Kind kind = Kind::Text;
    QRectF rect;           // the clip box of a text, the frame of a shape or picture
    QPointF origin;        // a text's baseline start, placed by layout from its alignment
    QString text;          // plain text, or HTML for rich text
    FontSpec font;
    int alignment = 0;     // Qt::Alignment of the design item
    bool clipped = false;  // the text is wider than its box and is cut at the box
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 1.0; // design units
    QImage picture;
    int band = -1;         // id of the producing band in the report definition
    int item = -1;         // id of the producing item within that band
    ShapedTextRef shaped;  // a text's glyphs as layout shaped them, when it could

    friend bool operator==(const PageItem&, const PageItem&) = default;
};

struct Page {
    int number = 0;        // 1-based
    QSizeF size;           // design units, as printed (landscape already turned)
    int progressPercent = 0; // share of the master rows laid out when the page ended
    std::vector<PageItem> items;

    friend bool operator==(const Page&, const Page&) = default;
};

QDataStream& operator<<(QDataStream& out, const Page& page);
QDataStream& operator>>(QDataStream& in, Page& page);

} // namespace tamdesk::report
