#include "report/ShapedText.h"

#include "report/FontTable.h"

#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace tamdesk::report {

namespace {
// Characters that shape one glyph each, advanced by the glyph's own width, with the report fonts
// (kerning off): the Latin letters, digits and signs, accented ones included. The soft hyphen is
// left out (shaping hides it), and so are control characters, combining marks and every other
// script.
bool isSimpleLine(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x250 && u != 0xAD);
    });
}

// The font as text layout uses it on the measuring device.
QRawFont measuringRawFont(const QFont& font)
{
    QTextLayout layout(QStringLiteral("x"), font, FontTable::measureDevice());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QRawFont() : runs.front().rawFont();
}
} // namespace

LineShaper::LineShaper(const FontSpec& spec, const QFont& font) : spec_(spec), raw_(measuringRawFont(font)) {}

std::shared_ptr<const ShapedText> LineShaper::shape(const QString& text) const
{
    // Underlines are drawn by the painter from its font, with the whole string.
    if (text.isEmpty() || spec_.underline || !raw_.isValid() || !isSimpleLine(text))
        return nullptr;
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return nullptr;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    auto shaped = std::make_shared<ShapedText>();
    shaped->text = text;
    shaped->font = spec_;
    shaped->width = x;
    shaped->run.setRawFont(raw_);
    shaped->run.setGlyphIndexes(glyphs);
    shaped->run.setPositions(positions);
    return shaped;
}

} // namespace tamdesk::report
