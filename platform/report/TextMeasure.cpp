#include "report/TextMeasure.h"

#include "report/FontTable.h"

#include <QTextLayout>

namespace tamdesk::report {

namespace {
constexpr double scale = FontTable::measureScale;
}

const TextMeasure::Metrics& TextMeasure::metrics(const FontSpec& spec)
{
    if (last_ && last_->spec == spec)
        return *last_;
    for (const auto& m : cache_)
        if (m->spec == spec)
            return *(last_ = m.get());
    const QFont font = FontTable::font(spec);
    cache_.push_back(std::make_unique<Metrics>(
        Metrics{spec, font, QFontMetricsF(font, FontTable::measureDevice())}));
    return *(last_ = cache_.back().get());
}

double TextMeasure::width(const FontSpec& spec, const QString& text)
{
    return metrics(spec).metrics.horizontalAdvance(text) / scale;
}

double TextMeasure::ascent(const FontSpec& spec) { return metrics(spec).metrics.ascent() / scale; }

double TextMeasure::lineSpacing(const FontSpec& spec)
{
    return metrics(spec).metrics.lineSpacing() / scale;
}

QStringList TextMeasure::wrap(const FontSpec& spec, const QString& text, double width)
{
    const Metrics& m = metrics(spec);
    const double deviceWidth = width * scale;
    QStringList lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : normalised.split(u'\n')) {
        if (paragraph.isEmpty() || m.metrics.horizontalAdvance(paragraph) <= deviceWidth) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, m.font, FontTable::measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(deviceWidth);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (piece.endsWith(u' '))
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace tamdesk::report
