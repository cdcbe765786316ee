#include "ShippingLabels.h"

#include "arap/labels/LabelGeometry.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "report/DatasetSource.h"

namespace tamdesk::inv {

namespace {

// Document labels within their margins, line labels within wider ones.
constexpr double DocumentMarginInches = 0.39;
constexpr double LineMarginInches = 0.5;
const QString PriceMask = QStringLiteral("$#,###,##0.00");

struct LabelSheet : reportform::ReportDocument {
    explicit LabelSheet(db::Database& company, const QString& name) : ReportDocument(name), rows(company) {}
    ~LabelSheet() override { rows.close(); }
    db::Dataset rows;
    report::DatasetSource source{rows};
};

// The query's text: fixed but for which ends of the range are typed. A document number missing
// from a row (null) compares as an empty text.
std::string labelSql(bool lineLabels, bool from, bool to)
{
    std::string columns;
    for (const LabelSetting& setting : labelSettings())
        if (const char* field = lineLabels ? setting.lineField : setting.documentField)
            columns += (columns.empty() ? "" : ", ") + std::string(field);
    const char* number = lineLabels ? "fadet.Fadet_invoice" : "fahdr.Fahdr_invoice";
    std::string sql = "SELECT " + columns;
    if (lineLabels)
        // A line prints when it names a product (line and item code) or has a price: a line of
        // text alone gets no label.
        sql += " FROM fadet JOIN fahdr ON fahdr.Fahdr_doc = fadet.Fadet_doc AND fahdr.Fahdr_invoice = fadet.Fadet_invoice"
               " WHERE fadet.Fadet_doc = :type"
               " AND NOT ((RTRIM(COALESCE(fadet.Fadet_item_code, '')) = '' OR RTRIM(COALESCE(fadet.Fadet_line_code, '')) = '')"
               " AND COALESCE(fadet.Fadet_price, 0) = 0)";
    else
        sql += " FROM fahdr WHERE fahdr.Fahdr_doc = :type";
    if (from)
        sql += std::string(" AND COALESCE(") + number + ", '') >= :fromNumber";
    if (to)
        sql += std::string(" AND COALESCE(") + number + ", '') <= :toNumber";
    return sql + " ORDER BY " + number + (lineLabels ? ", fadet.Fadet_line" : "");
}

} // namespace

std::unique_ptr<reportform::ReportDocument> buildShippingLabels(db::Database& company, const ShippingLabelChoice& choice)
{
    const bool lineLabels = printsLineLabels(choice.lines);
    // The documents are read once, in order: a small page cache serves that as well as a large one.
    company.setPageCacheSize(reportform::ReadOncePageCacheKiB);
    auto sheet = std::make_unique<LabelSheet>(company, lineLabels ? QStringLiteral("Tmz44_qrfrm2") : QStringLiteral("Tmz44_qrfrm"));
    const QString from = choice.fromNumber.trimmed();
    const QString to = choice.toNumber.trimmed();
    db::Dataset& rows = sheet->rows;
    rows.setSql(labelSql(lineLabels, !from.isEmpty(), !to.isEmpty()));
    rows.setParam("type", db::Value(choice.type));
    if (!from.isEmpty())
        rows.setParam("fromNumber", db::Value(from.toStdString()));
    if (!to.isEmpty())
        rows.setParam("toNumber", db::Value(to.toStdString()));
    rows.open();

    report::ReportDefinition& report = sheet->report;
    report.master = &sheet->source;
    report::Band& label = arap::setUpLabelSheet(report, choice.across, choice.linesPerLabel,
                                                lineLabels ? LineMarginInches : DocumentMarginInches);
    for (const LabelSetting& setting : labelSettings()) {
        const char* field = lineLabels ? setting.lineField : setting.documentField;
        const auto line = choice.lines.find(setting.code);
        if (!field || line == choice.lines.end() || line->second == 0)
            continue;
        const db::Field& value = rows.field(field);
        const bool price = value.type() == db::FieldType::Float;
        report::ReportItem* text =
            arap::putOnLine(label, report, choice.linesPerLabel, line->second, QString::fromLatin1(setting.edit),
                            [&value, price]() -> QVariant {
                                if (price)
                                    return value.asFloat();
                                return QString::fromStdString(value.asText());
                            });
        if (text && price)
            text->mask = PriceMask;
    }
    return sheet;
}

} // namespace tamdesk::inv
