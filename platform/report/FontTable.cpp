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
    return table.value(designedFamily.trimmed().toLower(), QStringLiteral("Liberation Sans"));
}

QFont FontTable::deviceFont(const FontSpec& spec, int deviceDpi)
{
    QFont font(mappedFamily(spec.family));
    // The painter scales design units to the device; the point size is shrunk by the same factor
    // so that a 10-point font is 10 points on paper.
    font.setPointSizeF(spec.pointSize * 96.0 / deviceDpi);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Unhinted outlines: advances scale linearly, so measuring at 96 per inch matches any device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    font.setKerning(false);
    return font;
}

QPaintDevice* FontTable::measureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(96.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

} // namespace tamdesk::report
