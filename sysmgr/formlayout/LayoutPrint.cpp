#include "LayoutPrint.h"

#include "LayoutCodes.h"
#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"
#include "report/Band.h"
#include "report/DataSource.h"
#include "report/ReportDefinition.h"
#include "report/Units.h"

#include <QHash>
#include <QImage>

#include <cmath>

namespace tamdesk::formlayout {

namespace {

// The height of a one-line text in a font of this size, in design units.
double textHeight(int pointSize)
{
    return std::ceil(pointSize * report::designUnitsPerInch / 72.0 * 1.25);
}

report::FontSpec fontOf(const LabelFont& font)
{
    report::FontSpec spec;
    spec.pointSize = font.size;
    spec.bold = font.style == int(LabelStyle::Bold);
    spec.underline = font.style == int(LabelStyle::Underline);
    return spec;
}

// Amounts print with two decimals and grouped thousands in the formats in force, with the currency
// symbol when the print asks for it; other values as the report engine prints them.
QVariant printedValue(const QVariant& value, bool currency)
{
    if (value.metaType() != QMetaType::fromType<db::Money>())
        return value;
    const l10n::Formatter formatter;
    const db::Money amount = value.value<db::Money>();
    return currency ? formatter.formatCurrency(amount) : formatter.formatMoney(QStringLiteral("#,##0.00"), amount);
}

} // namespace

QString boundField(const report::DataSource& source, const QString& field)
{
    if (source.fieldIndex(field) >= 0)
        return field;
    // Codes whose list names a field under another name than the tables carry.
    static const QHash<QString, QString> sameMeaning = {
        {"cli_territory", "Cli_terr"},
        {"car_tax1", "Car_fed_tax"},
        {"car_tax2", "Car_pro_tax"},
        {"terms", "Fahdr_terms"},
    };
    const QString other = sameMeaning.value(field.toLower());
    return !other.isEmpty() && source.fieldIndex(other) >= 0 ? other : QString();
}

report::DataSource* DocumentSources::find(const QString& data) const
{
    const std::pair<QLatin1String, report::DataSource*> named[] = {
        {QLatin1String("header"), header},   {QLatin1String("line"), line},
        {QLatin1String("client"), client},   {QLatin1String("salesrep"), salesrep},
        {QLatin1String("product"), product}, {QLatin1String("control"), control},
        {QLatin1String("company"), company},
    };
    for (const auto& [name, source] : named)
        if (data == name)
            return source;
    return nullptr;
}

void addLayoutLabel(report::Band& band, const LayoutLabel& label, const PrintRules& rules)
{
    const LabelFont font = label.font.value_or(LabelFont{});
    const LayoutCode* code = nullptr;
    if (const auto number = labelCode(rules.kind, label.text))
        code = findCode(rules.kind, *number);
    const bool atRowTop = printsPerDetailRow(rules.kind, label.section) && (code || !rules.fixedTextsKeepLine);
    const double top = atRowTop ? 0.0 : report::inches(label.line);
    const double left = report::inches(label.position);
    const QString name = QStringLiteral("Layout%1_%2").arg(int(label.section)).arg(band.items().size());

    report::DataSource* source = code && rules.source ? rules.source(code->data) : nullptr;
    const QString field = source ? boundField(*source, code->field) : QString();

    report::ReportItem* item = nullptr;
    int width = font.width;
    bool autoSize = width == 0;
    if (code && !field.isEmpty()) {
        // A cheque's data starts 73 pixels wide and grows with its text from its aligned edge, so
        // an amount ends where its field does and a name or the amount in words is never cut.
        if (rules.dataWidth > 0) {
            width = rules.dataWidth;
            autoSize = true;
        }
        item = &band.addCalcText(name,
                                 [source, field, currency = rules.currencyAmounts] {
                                     return printedValue(source->value(field), currency);
                                 },
                                 QRectF(left, top, width, textHeight(font.size)));
        if (code->right)
            item->alignment = Qt::AlignRight;
    } else {
        // A code whose data this print does not have prints nothing rather than its caption.
        item = &band.addLabel(name, code ? QString() : label.text, QRectF(left, top, width, textHeight(font.size)));
    }
    item->autoSize = autoSize;
    if (width == 0 && item->alignment == Qt::AlignRight)
        item->geometry.setWidth(73); // grows to the left from 73 pixels, as the cheque's amounts do
    item->font = fontOf(font);
}

void addLayoutPicture(report::Band& band, const LayoutPicture& picture)
{
    QImage image;
    if (!image.loadFromData(picture.bytes))
        return;
    // Shown at its own pixels, 96 to the inch, as the designer shows it.
    const QSizeF size(image.width(), image.height());
    band.addPicture(QStringLiteral("LayoutPicture"), image,
                    QRectF(QPointF(report::inches(picture.position), report::inches(picture.line)), size));
}

void applyPage(report::ReportDefinition& report, const PageSizes& page)
{
    report.page.paper = report::PageSetup::Paper::Custom;
    report.page.orientation = page.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Custom paper is given as designed, portrait: a landscape page turns it back.
    report.page.customInches = page.landscape() ? QSizeF(page.pageLength, page.pageWidth)
                                                : QSizeF(page.pageWidth, page.pageLength);
    report.page.margins = {};
}

} // namespace tamdesk::formlayout
