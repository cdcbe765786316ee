#pragma once
// A line of text shaped once into glyphs at the measuring resolution: its width places it on the
// page, and a painter whose device pixels are the measuring device's (the PDF writer) draws its
// glyphs as they are, instead of shaping the text a second time.
#include "report/FontSpec.h"

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <memory>

class QFont;

namespace tamdesk::report {

struct ShapedText {
    QString text;
    FontSpec font;
    double width = 0; // measuring-device pixels, trailing blanks included
    QRawFont rawFont;
    QList<quint32> glyphs;
    QList<QPointF> positions; // from the start of the baseline, in measuring-device pixels
};

// Shapes lines in one font on the measuring device.
class LineShaper {
public:
    LineShaper(const FontSpec& spec, const QFont& font);
    // The line's glyphs, for Latin text (letters, digits and signs, accented ones included); null
    // for any other text and in an underlined font: such text is measured and drawn as a whole
    // string.
    std::shared_ptr<const ShapedText> shape(const QString& text) const;

private:
    FontSpec spec_;
    QRawFont raw_;
};

// A page item's glyphs, shaped when the layout measured its text. They follow from the item's text
// and font, so they take no part in comparing items and are not kept with pages in a spool.
struct ShapedTextRef {
    std::shared_ptr<const ShapedText> shaped;
    friend bool operator==(const ShapedTextRef&, const ShapedTextRef&) { return true; }
};

} // namespace tamdesk::report
