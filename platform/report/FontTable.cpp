/*
 * Maps designed font families to Liberation fonts and builds fonts and a shared measuring device,
 * so that text metrics come out the same wherever a report is laid out.
 */
#include "report/FontTable.h"

#include <QHash>
#include <QImage>

namespace tamdesk::report {

QString FontTable::mappedFamily(const QString& designedFamily)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("liberation sans"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("liberation serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("liberation mono"), QStringLiteral("Liberation Mono")},
    };
    // The lookup trims and lowercases the name, so " Times New Roman " maps to Liberation Serif.
    // Any name not in the table, an empty one included, falls back to Liberation Sans.
    return table.value(designedFamily.trimmed().toLower(), QStringLiteral("Liberation Sans"));
}

QFont FontTable::font(const FontSpec& spec, double scale)
{
    QFont font(mappedFamily(spec.family));
    font.setPointSizeF(spec.pointSize * scale);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Unhinted outlines: advances scale linearly, so what is measured is what every device draws.
    font.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging stops missing glyphs from being taken from other fonts, whose metrics would
    // differ.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    font.setKerning(false);
    return font;
}

QPaintDevice* FontTable::measureDevice()
{
    // The image is built once on first call and then shared. A 1×1 image is enough because only
    // its resolution is used.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 96 × 12.5 gives 1200 dots per inch, and dividing by 0.0254 metres per inch gives 47244
        // dots per metre after rounding.
        const int dotsPerMetre = qRound(96.0 * measureScale / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

} // namespace tamdesk::report
