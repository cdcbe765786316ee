/*
 * Measures and wraps text on the font table's measuring device, and converts device pixels to
 * design units by dividing by measureScale. metrics() finds or builds one entry per font spec,
 * holding the font, its metrics, its ascent, a shaper and a line cache. line() and wrapParagraph()
 * look each line up in that spec's cache, so a repeated line is shaped only once. When shaping
 * gives null, they fall back to the font metrics' width for the whole string.
 */
#include "report/TextMeasure.h"

#include "report/FontTable.h"

#include <QTextLayout>

namespace tamdesk::report {

namespace {
constexpr double scale = FontTable::measureScale;
// Lines kept per font, so memory stays flat over any report.
constexpr std::size_t cachedLines = 4096;
}

TextMeasure::Metrics& TextMeasure::metrics(const FontSpec& spec)
{
    // Items in a row often share a font; checking the entry used last spares the linear search
    // over cache_.
    if (last_ && last_->spec == spec)
        return *last_;
    for (const auto& m : cache_)
        if (m->spec == spec)
            return *(last_ = m.get());
    const QFont font = FontTable::font(spec);
    const QFontMetricsF fontMetrics(font, FontTable::measureDevice());
    // Each entry is kept behind a unique_ptr, so last_ and the references handed out stay valid
    // when cache_ grows.
    cache_.push_back(std::make_unique<Metrics>(Metrics{spec, font, fontMetrics, fontMetrics.ascent(),
                                                       LineShaper(spec, font), ShapedLineCache(cachedLines)}));
    return *(last_ = cache_.back().get());
}

std::shared_ptr<const ShapedText> TextMeasure::shaped(Metrics& m, const QString& text)
{
    ShapedLineCache::Entry& entry = m.lines.entryFor(text);
    // A differing text means the cache missed and this entry is to be replaced. A null result is
    // stored too, so text that cannot be shaped is not tried again while it stays cached.
    if (entry.text != text) {
        entry.text = text;
        entry.shaped = m.shaper.shape(text);
    }
    return entry.shaped;
}

double TextMeasure::deviceWidth(const Metrics& m, const QString& text, const ShapedText* shaped)
{
    return shaped ? shaped->width : m.metrics.horizontalAdvance(text);
}

TextMeasure::Line TextMeasure::line(const FontSpec& spec, const QString& text)
{
    if (text.isEmpty())
        return {};
    Metrics& m = metrics(spec);
    auto glyphs = shaped(m, text);
    return {deviceWidth(m, text, glyphs.get()) / scale, std::move(glyphs)};
}

double TextMeasure::ascent(const FontSpec& spec) { return metrics(spec).ascent / scale; }

double TextMeasure::lineSpacing(const FontSpec& spec)
{
    return metrics(spec).metrics.lineSpacing() / scale;
}

QStringList TextMeasure::wrap(const FontSpec& spec, const QString& text, double width)
{
    Metrics& m = metrics(spec);
    const double limit = width * scale;
    QStringList lines;
    // Most texts are one paragraph: they are wrapped as they are, with no copy split from them.
    if (!text.contains(u'\n')) {
        wrapParagraph(m, text, limit, lines);
        return lines;
    }
    QString normalised = text;
    // A "\r\n" is turned into "\n" so no "\r" is left at the end of a paragraph. A trailing "\n"
    // gives an empty last paragraph, which is kept as an empty line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : normalised.split(u'\n'))
        wrapParagraph(m, paragraph, limit, lines);
    return lines;
}

void TextMeasure::wrapParagraph(Metrics& m, const QString& paragraph, double limit, QStringList& lines)
{
    // A paragraph that fits is kept whole with no text layout, and measuring it also puts its
    // shaping in the cache.
    if (paragraph.isEmpty() || deviceWidth(m, paragraph, shaped(m, paragraph).get()) <= limit) {
        lines << paragraph;
        return;
    }
    QTextLayout layout(paragraph, m.font, FontTable::measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line is given the full limit. The wrap mode breaks at spaces, or inside a word that
        // alone is wider than the limit.
        line.setLineWidth(limit);
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        // Spaces left at a break are dropped from the piece, so they take no width in the printed
        // line.
        while (piece.endsWith(u' '))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
}

} // namespace tamdesk::report
