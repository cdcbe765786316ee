#include "report/ShapedText.h"

#include "report/FontTable.h"

#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <utility>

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
    QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return nullptr;
    // Each glyph's advance becomes its place in the same list: the sum of the advances before it.
    QList<QPointF> positions = raw_.advancesForGlyphIndexes(glyphs);
    double x = 0;
    for (QPointF& position : positions)
        position = QPointF(std::exchange(x, x + position.x()), 0);
    auto shaped = std::make_shared<ShapedText>();
    shaped->text = text;
    shaped->font = spec_;
    shaped->width = x;
    shaped->rawFont = raw_;
    shaped->glyphs = std::move(glyphs);
    shaped->positions = std::move(positions);
    return shaped;
}

} // namespace tamdesk::report
