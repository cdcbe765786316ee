/*
 * Builds a printable report of the lines of one document type, grouped by product. buildByProduct
 * writes a query over the lines, joined to their document, client and product, with one extra
 * condition for each bound the selection fills in, and binds those same bounds as parameters.
 * Calculated fields add each row's discount, shipped quantity and total. The report then lays out
 * a landscape page header with column headings, a group per line and item code with sums in its
 * footer, the rows themselves, and a grand total. The returned document owns the dataset and the
 * source that the report's callbacks read.
 */
#include "ByProduct.h"

#include "core/MoneyMetaType.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "report/DatasetSource.h"

namespace tamdesk::inv {

using db::Money;
using report::Band;
using report::FontSpec;

namespace {

// Masks: three decimals for a quantity, four for a quantity sum, and money with a dollar sign and
// two decimals.
const QString Quantity = QStringLiteral("######0.000");
const QString QuantitySum = QStringLiteral("######0.0000");
const QString Currency = QStringLiteral("$#,###,##0.00");

// The height defaults to 16, the height of one detail row.
QRectF at(double left, double top, double width, double height = 16)
{
    return QRectF(left, top, width, height);
}

// A bound of a range: the condition it adds and the value it binds, when it is typed.
struct Bound {
    const char* condition;
    const char* parameter;
    // Points into the selection. An empty text leaves the condition out of the query and its
    // parameter unbound.
    const QString* text;
};

// The query's text: fixed but for which of the fixed conditions the typed bounds add. A value
// missing from a row (null) compares as an empty text, as the rows' own blank fields do.
std::string byProductSql(const std::vector<Bound>& bounds)
{
    // Rows of other document types, and rows whose line code is blank or only spaces, are left
    // out.
    std::string sql =
        "SELECT fadet.*, fahdr.Fahdr_client, fahdr.Fahdr_date, cli.Cli_name, ivprod.Ivprod_desc_1"
        " FROM fadet JOIN fahdr ON fahdr.Fahdr_doc = fadet.Fadet_doc AND fahdr.Fahdr_invoice = fadet.Fadet_invoice"
        " LEFT JOIN cli ON cli.Cli_code = fahdr.Fahdr_client"
        " LEFT JOIN ivprod ON ivprod.Ivprod_line_code = fadet.Fadet_line_code"
        " AND ivprod.Ivprod_item_code = fadet.Fadet_item_code"
        " WHERE fadet.Fadet_doc = :type AND RTRIM(fadet.Fadet_line_code) <> ''";
    // Example: with only fromClient and toNumber typed, the query gains " AND
    // COALESCE(fahdr.Fahdr_client, '') >= :fromClient AND fadet.Fadet_invoice <= :toNumber".
    for (const Bound& bound : bounds)
        if (!bound.text->isEmpty())
            sql += std::string(" AND ") + bound.condition + " :" + bound.parameter;
    // Sorting by line code and then item code keeps each product's rows together, which the
    // Product group relies on to break once per product; a null item code sorts as empty text.
    return sql + " ORDER BY fadet.Fadet_line_code, COALESCE(fadet.Fadet_item_code, ''), fadet.Fadet_invoice, fadet.Fadet_line";
}

// Keeps the dataset and its report source inside the document so both live as long as the report
// that reads them. source is declared after rows, so it is built on a dataset that already exists.
struct ByProductDocument : reportform::ReportDocument {
    explicit ByProductDocument(db::Database& company) : ReportDocument(QStringLiteral("Tmz46_qrfrm")), rows(company) {}
    // Closes the dataset in the body, before its members (source first, then rows) are destroyed.
    ~ByProductDocument() override { rows.close(); }
    db::Dataset rows;
    report::DatasetSource source{rows};
};

} // namespace

std::unique_ptr<reportform::ReportDocument> buildByProduct(db::Database& company, const ByProductSelection& selection,
                                                           const reportform::ReportHeading& heading)
{
    // Heap allocated, so the references that the callbacks below take to the source, sums and
    // items stay valid after the unique_ptr is returned.
    auto owned = std::make_unique<ByProductDocument>(company);
    db::Dataset& rows = owned->rows;
    // The same vector feeds byProductSql and the parameter loop below, so a condition is added
    // exactly when its parameter is bound.
    const std::vector<Bound> bounds = {
        {"COALESCE(fahdr.Fahdr_client, '') >=", "fromClient", &selection.fromClient},
        {"COALESCE(fahdr.Fahdr_client, '') <=", "toClient", &selection.toClient},
        {"fadet.Fadet_line_code >=", "fromLineCode", &selection.fromLineCode},
        {"fadet.Fadet_line_code <=", "toLineCode", &selection.toLineCode},
        {"COALESCE(fadet.Fadet_item_code, '') >=", "fromItemCode", &selection.fromItemCode},
        {"COALESCE(fadet.Fadet_item_code, '') <=", "toItemCode", &selection.toItemCode},
        {"fadet.Fadet_invoice >=", "fromNumber", &selection.fromNumber},
        {"fadet.Fadet_invoice <=", "toNumber", &selection.toNumber},
    };
    rows.setSql(byProductSql(bounds));
    rows.setParam("type", db::Value(selection.type));
    for (const Bound& bound : bounds)
        if (!bound.text->isEmpty())
            rows.setParam(bound.parameter, db::Value(bound.text->toStdString()));
    // What a row prints beside its stored fields.
    const std::string type = selection.type;
    // The three computed columns and their callback are all set up before rows.open().
    rows.addCalculatedField({"discount", db::FieldType::Money});
    rows.addCalculatedField({"shipped", db::FieldType::Float});
    rows.addCalculatedField({"total", db::FieldType::Money});
    // type is copied into the callback, which is kept by the dataset after this function returns.
    rows.onCalcFields = [type](db::Dataset& row) {
        const double shipped = row.field("Fadet_qty_ship").asFloat();
        row.field("discount").setValue(db::Value(
            shippedDiscount(row.field("Fadet_discount").asFloat(), shipped, row.field("Fadet_price").asFloat())));
        const ShippedAmounts amounts = shippedAmounts(type, shipped, row.field("Fadet_total").asMoney());
        row.field("shipped").setValue(db::Value(amounts.shipped));
        row.field("total").setValue(db::Value(amounts.total));
    };
    rows.open();
    report::DatasetSource& source = owned->source;

    report::ReportDefinition& report = owned->report;
    report.master = &source;
    // Landscape before the page header is laid out, so that the header spans the wider page.
    report.page.orientation = QPageLayout::Landscape;
    // The document type's word serves both as the sort caption and as the heading of the number
    // column.
    const QString word = typeWord(selection.type);
    Band& header = reportform::setUpReport(report, heading,
                                           l10n::text("List of invoices/order/quotes", "Liste des commandes/factures/soumissions"),
                                           report::inches(10 / 25.4));
    report.font = FontSpec{QStringLiteral("Arial"), 10, false};
    const double width = reportform::printableWidth(report);
    // The sort line sits under the heading lines, and the column headings sit 22 below it.
    double top = reportform::HeadingLinesHeight;
    header.addLabel("SortByCaption", l10n::text("Sort by ", "Par"), at(0, top, 60));
    header.addLabel("SortBy", word, at(65, top, 200));
    top += 22;
    struct Column {
        const char* name;
        QString heading;
        double left;
        double width;
        bool right;
    };
    // Columns sit 5 apart: Client from 0 to 95, Name from 100, Number from 315, and so on up to
    // Discount, which ends at 810; Total starts at 815 and takes what is left of the printable
    // width.
    const Column columns[] = {
        {"Client", l10n::text("Product Number", "Numéro de produit"), 0, 95, false},
        {"Name", l10n::text("Description", "Description"), 100, 210, false},
        {"Number", word, 315, 85, false},
        {"Date", l10n::text("Date", "Date"), 405, 65, false},
        {"Ordered", l10n::text("Qty      ordered", "Qté      commandée"), 475, 78, true},
        {"Shipped", l10n::text("Qty     shipped", "Qté  expediée"), 558, 78, true},
        {"Price", l10n::text("Sale price", "Prix vente"), 641, 79, true},
        {"Discount", l10n::text("Discount      Total", "Total     Escompte"), 725, 85, true},
        {"Total", l10n::text("Total", "Total"), 815, width - 815, true},
    };
    // A name not in the table falls back to the first column.
    const auto column = [&columns](const char* name) -> const Column& {
        for (const Column& each : columns)
            if (qstrcmp(each.name, name) == 0)
                return each;
        return columns[0];
    };
    // A one-row rectangle under the named column, so each row and each sum lines up with its
    // heading.
    const auto place = [&column](const char* name, double top) { return at(column(name).left, top, column(name).width); };
    const FontSpec bold{QStringLiteral("Arial"), 10, true};
    for (const Column& each : columns) {
        // The headings of two words wrap on two lines.
        auto& label = header.addLabel(QStringLiteral("Heading_%1").arg(each.name), each.heading, at(each.left, top, each.width, 32));
        label.stretch = true;
        label.font = bold;
        if (each.right)
            label.alignment = Qt::AlignRight;
    }
    // The 32-high headings plus 4 below them.
    header.height = top + 36;

    // A group per product: its line and item code, its description and the captions of its rows.
    auto& group = report.addGroup(QStringLiteral("Product"), [&source] {
        // A control character joins line and item code, so line AB with item C1 and line ABC with
        // item 1 stay separate products.
        return QVariant(source.value(QStringLiteral("Fadet_line_code")).toString() + QLatin1Char('\x1f')
                        + source.value(QStringLiteral("Fadet_item_code")).toString());
    });
    Band& groupHeader = *group.header;
    groupHeader.height = 40;
    groupHeader.addDataText("Fadet_line_code", "Fadet_line_code", at(0, 4, 30)).font = bold;
    groupHeader.addDataText("Fadet_item_code", "Fadet_item_code", at(35, 4, 130)).font = bold;
    groupHeader.addDataText("Ivprod_desc_1", "Ivprod_desc_1", at(170, 4, 300)).font = bold;
    groupHeader.addLabel("ClientCaption", l10n::text("Client #", "# client"), at(0, 22, 95));
    groupHeader.addLabel("NameCaption", l10n::text("Client name", "Nom"), at(100, 22, 230));

    Band& row = report.detail();
    row.height = 16;
    row.addDataText("Fahdr_client", "Fahdr_client", place("Client", 0));
    row.addDataText("Cli_name", "Cli_name", place("Name", 0));
    row.addDataText("Fadet_invoice", "Fadet_invoice", place("Number", 0));
    row.addDataText("Fahdr_date", "Fahdr_date", place("Date", 0));
    const auto amount = [&](const char* name, const char* field, const QString& mask) {
        auto& item = row.addDataText(name, field, place(name, 0));
        item.alignment = Qt::AlignRight;
        item.mask = mask;
    };
    amount("Ordered", "Fadet_qty_order", Quantity);
    amount("Shipped", "shipped", Quantity);
    amount("Price", "Fadet_price", QStringLiteral("###,##0.000"));
    amount("Discount", "discount", QStringLiteral("###,##0.00"));
    amount("Total", "total", Currency);

    // Each value reads its field from the current row when the sum asks for it; field points to a
    // string literal, so the inner callable can keep it.
    const auto value = [&source](const char* field) { return [&source, field] { return source.value(QString::fromLatin1(field)); }; };
    // The sums given group.footer belong to the product footer, and the two without it feed the
    // grand total in the summary.
    report::Sum& ordered = report.addSum(value("Fadet_qty_order"), row, group.footer);
    report::Sum& shipped = report.addSum(value("shipped"), row, group.footer);
    report::Sum& discount = report.addSum(value("discount"), row, group.footer);
    report::Sum& allOrdered = report.addSum(value("Fadet_qty_order"), row);
    report::Sum& allDiscount = report.addSum(value("discount"), row);
    const auto sumText = [](Band& band, const char* name, report::Sum& sum, QRectF geometry, const QString& mask) -> report::ReportItem& {
        // The text reads the sum's total through its address at print time.
        auto& item = band.addCalcText(name, [total = &sum] { return total->total(); }, geometry);
        item.alignment = Qt::AlignRight;
        item.mask = mask;
        return item;
    };

    // The product's sums, each under a rule.
    Band& footer = *group.footer;
    footer.height = 28;
    footer.addLabel("ProductTotal", l10n::text("Product total    :", "Total produit    :"), at(0, 6, 130));
    footer.addDataText("Footer_line_code", "Fadet_line_code", at(135, 6, 30));
    footer.addDataText("Footer_item_code", "Fadet_item_code", at(170, 6, 160));
    for (const char* name : {"Ordered", "Shipped", "Discount"})
        footer.addShape(QStringLiteral("Rule_%1").arg(name), report::ShapeKind::HorizontalLine, at(column(name).left, 0, column(name).width, 3));
    auto& orderedSum = sumText(footer, "OrderedSum", ordered, place("Ordered", 6), QuantitySum);
    auto& shippedSum = sumText(footer, "ShippedSum", shipped, place("Shipped", 6), QuantitySum);
    sumText(footer, "DiscountSum", discount, place("Discount", 6), Currency);
    // Quantity sums without a value are left out.
    footer.beforePrint = [&ordered, &shipped, &orderedSum, &shippedSum](const report::PrintContext&) {
        // Both quantity sums show only when both have a value; returning true still prints the
        // band with its label and discount sum.
        const bool both = ordered.hasValue() && shipped.hasValue();
        orderedSum.visible = both;
        shippedSum.visible = both;
        return true;
    };

    Band& summary = report.summary();
    summary.height = 26;
    summary.addLabel("GrandTotal", l10n::text("GRAND TOTAL : ", "GRAND TOTAL : "), at(0, 8, 200)).font = bold;
    auto& allOrderedSum = sumText(summary, "GrandOrdered", allOrdered, place("Ordered", 8), QuantitySum);
    sumText(summary, "GrandDiscount", allDiscount, place("Discount", 8), Currency);
    summary.beforePrint = [&allOrdered, &allOrderedSum](const report::PrintContext&) {
        // The grand quantity shows only when it has a value, while the grand discount always
        // prints.
        allOrderedSum.visible = allOrdered.hasValue();
        return true;
    };
    return owned;
}

} // namespace tamdesk::inv
