/*
 * Builds the register as a report document without widgets. openDocuments opens the headers
 * dataset, filtered row by row through RegisterRanges, and opens the lines dataset as its detail
 * through a DataSource keyed on type and number. buildRegister then lays out the page header, a
 * row band per document, a sub-detail band of lines, a footer of per-document sums and a summary
 * of report totals. The bands' callbacks read the datasets, the sums and the client lookup by
 * reference, so all of them live in the returned RegisterDocument and must stay there while the
 * report runs.
 */
#include "Register.h"

#include "RegisterTables.h"

#include "inv/documents/DocumentRecords.h"

#include "core/MoneyMetaType.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "report/DatasetSource.h"

#include <QHash>

#include <array>

namespace tamdesk::inv {

using db::Money;
using report::Band;
using report::FontSpec;

namespace {

// Mask of the footer and summary sums; the lines use the masks of RegisterTables instead.
const QString Amount = QStringLiteral("$#,###,##0.00");

// Design-unit rectangle; the default height of 16 matches a detailed line band.
QRectF at(double left, double top, double width, double height = 16)
{
    return QRectF(left, top, width, height);
}

// An invalid variant counts as a default Money, so a line total of three parts can still be added
// up.
Money moneyOf(const QVariant& value)
{
    return value.isValid() ? value.value<Money>() : Money();
}

// A client's name and salesrep, read once per client.
class Clients {
public:
    // Reads the company's "cli" table by its key, the client code.
    explicit Clients(db::Database& company) : table_(company, "cli") {}
    QString name(const QString& code) { return find(code).name; }
    QString salesrep(const QString& code) { return find(code).salesrep; }

private:
    struct Client {
        QString name;
        QString salesrep;
    };
    // Returns the cached entry, or reads the row once and caches it. A code with no row is cached
    // too, with an empty name and salesrep, so it is not read again. The reference points into a
    // QHash and holds only until the next insert, which is why name and salesrep copy the field at
    // once.
    const Client& find(const QString& code)
    {
        if (const auto known = known_.constFind(code); known != known_.constEnd())
            return *known;
        Client client;
        // The field positions are looked up by name on each read, after the key lookup succeeds.
        if (const auto row = table_.readByKey({db::Value(code.toStdString())})) {
            client.name = QString::fromStdString(row->values[std::size_t(table_.fieldIndex("Cli_name"))].toText());
            client.salesrep = QString::fromStdString(row->values[std::size_t(table_.fieldIndex("Cli_salesrep"))].toText());
        }
        // insert returns an iterator to the stored copy, which the reference is taken from.
        return *known_.insert(code, client);
    }
    db::Table table_;
    QHash<QString, Client> known_;
};

// The names of the payment kinds in the control record; an empty name means the kind is unused.
std::array<QString, PaymentKinds> paymentNames(db::Database& company)
{
    // Default-constructed, so an empty control table leaves every kind unused and no payment row
    // is printed.
    std::array<QString, PaymentKinds> names;
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    // Only the first control record is read; the names come from Ctrl_pmt_name1 onward, numbered
    // from 1.
    control.first();
    if (!control.isEmpty())
        for (int n = 0; n < PaymentKinds; ++n)
            names[std::size_t(n)] = QString::fromStdString(control.field("Ctrl_pmt_name" + std::to_string(n + 1)).asText());
    control.close();
    return names;
}

// Owns what the report's callbacks point at. Member order matters: link is built from headers, and
// the sources are built from the datasets declared above them. Clients opens its own table on the
// same company.
struct RegisterDocument : reportform::ReportDocument {
    RegisterDocument(db::Database& company) :
        ReportDocument(QStringLiteral("Tmz43_qrfrm")), headers(company), lines(company), clients(company)
    {
    }
    // Lines are closed before headers, because lines follow headers through link as their master.
    ~RegisterDocument() override
    {
        lines.close();
        headers.close();
    }
    db::Dataset headers;
    db::DataSource link{&headers};
    db::Dataset lines;
    report::DatasetSource headerSource{headers};
    report::DatasetSource lineSource{lines};
    Clients clients;
};

// Opens the documents of the selection, in number or client order, with their lines as detail.
void openDocuments(RegisterDocument& document, const RegisterTables& tables, const RegisterSelection& selection)
{
    // The headers' field prefix, for example "Fahdr_" for the current documents.
    const std::string& h = tables.headerField;
    db::Dataset& headers = document.headers;
    if (selection.clientOrder) {
        // No index leads with the client: the documents of the type are read once, in that order.
        headers.setSql("SELECT * FROM " + tables.headers + " WHERE " + h + "doc = :type ORDER BY " + h
                       + "client NULLS FIRST, " + h + "invoice");
        headers.setParam("type", db::Value(selection.type));
    } else {
        // Here the table is opened by its name, and the type is selected by a key range set after
        // opening.
        headers.setTableName(tables.headers);
    }
    const RegisterRanges ranges(selection);
    const std::string client = h + "client", number = h + "invoice";
    // The filter copies the ranges and the field names because it runs long after this function
    // returns.
    headers.onFilterRecord = [ranges, client, number](db::Dataset& row) {
        return ranges.accepts(QString::fromStdString(row.field(client).asText()),
                              QString::fromStdString(row.field(number).asText()));
    };
    // Both orders go through the same filter, so the client and number ranges are applied row by
    // row.
    headers.setFiltered(true);
    headers.open();
    // For type "1" the range runs from {"1"} to {"1"}, which keeps only invoices.
    if (!selection.clientOrder)
        headers.setRange({db::Value(selection.type)}, {db::Value(selection.type)});
    document.lines.setTableName(tables.lines);
    // The lines follow the current header on both key fields, for example
    // "Fahdr_doc;Fahdr_invoice". They open after headers so the link has a current row.
    document.lines.setMasterSource(&document.link, h + "doc;" + h + "invoice");
    document.lines.open();
}

} // namespace

// Returns a document that owns every dataset and sum its bands read. The order is fixed: the page
// cache, the document, the payment names, the datasets, and then the bands.
std::unique_ptr<reportform::ReportDocument> buildRegister(db::Database& company, const RegisterSelection& selection,
                                                          const reportform::ReportHeading& heading, TaxHeadings taxes)
{
    // The current documents or the history, chosen by selection.current.
    const RegisterTables& tables = registerTables(selection.current);
    // The documents and their lines are read once, in order: a small page cache keeps the run's
    // memory the same whatever the register's length.
    company.setPageCacheSize(reportform::ReadOncePageCacheKiB);
    auto owned = std::make_unique<RegisterDocument>(company);
    RegisterDocument& document = *owned;
    // The control record is read and closed before the register's own datasets open.
    const std::array<QString, PaymentKinds> payments = paymentNames(company);
    openDocuments(document, tables, selection);
    const QString h = QString::fromStdString(tables.headerField);
    const QString l = QString::fromStdString(tables.lineField);
    report::DatasetSource& headers = document.headerSource;
    report::DatasetSource& lines = document.lineSource;

    report::ReportDefinition& report = document.report;
    report.master = &headers;
    // Landscape before the page header is laid out, so that the header spans the wider page.
    report.page.orientation = QPageLayout::Landscape;
    // Title text 0 is the detailed title and text 1 the summary title.
    Band& header = reportform::setUpReport(report, heading, registerText(selection.detailed ? 0 : 1), tables.margin);
    report.font = FontSpec{QStringLiteral("Arial"), 10, false};
    // The Total column takes what is left of the printable width. For example, a width of 980
    // gives a Total column of 110.
    const double width = reportform::printableWidth(report);

    // The ranges chosen, then the column headings, each underlined.
    double top = reportform::HeadingLinesHeight;
    // For type "3" this gives the quote captions, for "2" the order captions, and for any other
    // type the invoice captions.
    const NumberCaptions numbers = numberCaptions(selection.type);
    // Only a pair that is empty at both ends shows "Start" and "End". A single empty end prints
    // empty.
    const auto [fromNumber, toNumber] = rangeCaptions(selection.fromNumber, selection.toNumber);
    const auto [fromClient, toClient] = rangeCaptions(selection.fromClient, selection.toClient);
    // The number captions sit at left 0 and the client captions at left 300, on three rows 18
    // apart.
    header.addLabel("QRLabelBy", numbers.by, at(0, top, 300));
    header.addLabel("QRLabelFromNo", numbers.from, at(0, top + 18, 110));
    header.addLabel("FromNumber", fromNumber, at(115, top + 18, 150));
    header.addLabel("QRLabelToNo", numbers.to, at(0, top + 36, 110));
    header.addLabel("ToNumber", toNumber, at(115, top + 36, 150));
    header.addLabel("QRLabelFromClient", l10n::text("From client :", "De client :"), at(300, top + 18, 110));
    header.addLabel("FromClient", fromClient, at(415, top + 18, 150));
    header.addLabel("QRLabelToClient", l10n::text("To client :", "À client :"), at(300, top + 36, 110));
    header.addLabel("ToClient", toClient, at(415, top + 36, 150));
    // Moves past the three caption rows, at 0, 18 and 36, each 16 high.
    top += 60;
    // The tax headings are neutral only when the tables allow it and the setting asks for it, so
    // the history always prints GST and PST.
    const bool neutral = tables.neutralTaxHeadings && taxes == TaxHeadings::Neutral;
    struct Column {
        const char* name;
        l10n::Text heading;
        double left;
        double width;
        bool right;
    };
    // Each column starts 5 after the previous one ends. For example, Invoice ends at 70 and Date
    // starts at 75.
    const Column columns[] = {
        {"Invoice", {"Invoice", "Facture"}, 0, 70, false},
        {"Date", {"Date", "Date"}, 75, 70, false},
        {"Client", {"Client", "Client"}, 150, 75, false},
        {"Description", {"Description", "Description"}, 230, 250, false},
        {"Quantity", {"Quantity", "Quantité"}, 485, 75, true},
        {"Price", {"Unit Price", "Prix unitaire"}, 565, 80, true},
        {"Discount", {"Dsc", "Esc."}, 650, 55, true},
        {"Tax1", neutral ? l10n::Text{"Tax 1", "Taxe 1"} : l10n::Text{"GST", "TPS"}, 710, 75, true},
        {"Tax2", neutral ? l10n::Text{"Tax 2", "Taxe 2"} : l10n::Text{"PST", "TVP"}, 790, 75, true},
        {"Total", {"Line Total", "Total de ligne"}, 870, width - 870, true},
    };
    // Each heading gets a label and a rule of height 3 at 17 below the heading's top.
    for (const Column& column : columns) {
        auto& label = header.addLabel(QStringLiteral("Heading_%1").arg(column.name), column.heading(),
                                      at(column.left, top, column.width));
        if (column.right)
            label.alignment = Qt::AlignRight;
        header.addShape(QStringLiteral("HeadingRule_%1").arg(column.name), report::ShapeKind::HorizontalLine,
                        at(column.left, top + 17, column.width, 3));
    }
    // The header ends 4 below the rules, which end at top + 20.
    header.height = top + 24;
    // Looks a column up by name. An unknown name falls back to the Invoice column.
    const auto column = [&columns](const char* name) -> const Column& {
        for (const Column& each : columns)
            if (qstrcmp(each.name, name) == 0)
                return each;
        return columns[0];
    };
    const auto place = [&column](const char* name, double top) {
        return at(column(name).left, top, column(name).width);
    };

    // A row per document: number, date, client and name, then the salesrep and the ship-to address.
    Band& row = report.detail();
    // Two rows, at 0 and 18: the document's fields, then the salesrep and the ship-to address.
    row.height = 36;
    row.addDataText("Invoice", h + "invoice", place("Invoice", 0));
    row.addDataText("Date", h + "date", place("Date", 0));
    row.addDataText("Client", h + "client", place("Client", 0));
    Clients& clients = document.clients;
    const QString clientField = h + "client";
    // Computed at print time from the current header's client, through the per-client cache.
    row.addCalcText("Cli_name", [&headers, &clients, clientField] {
        return clients.name(headers.value(clientField).toString());
    }, place("Description", 0));
    row.addLabel("SalesrepLabel", tables.salesrepCaption, at(0, 18, 60));
    row.addCalcText("Cli_salesrep", [&headers, &clients, clientField] {
        return clients.salesrep(headers.value(clientField).toString());
    }, at(65, 18, 160));
    // The fields run from left 230, each placed at the previous left plus its width and drawn 5
    // narrower. The postal code ends up at left 810, 75 wide. Each item is named after its field,
    // for example "Fahdr_shp_adr1".
    if (selection.shipTo) {
        const std::pair<const char*, double> shipTo[] = {{"shp_adr1", 150}, {"shp_adr2", 130}, {"shp_city", 110},
                                                         {"shp_prov", 90},  {"shp_country", 100}, {"shp_cp", 80}};
        double left = 230;
        for (const auto& [field, fieldWidth] : shipTo) {
            row.addDataText(h + field, h + field, at(left, 18, fieldWidth - 5));
            left += fieldWidth;
        }
    }

    // Its lines: in the summary they print nothing, but still count in the sums.
    auto& detail = report.addSubDetail(QStringLiteral("Lines"), lines);
    Band& line = *detail.band;
    // The line's amount with both taxes. For example, 10.00 + 0.50 + 0.75 gives 11.25.
    const auto lineTotal = [&lines, l] {
        return QVariant::fromValue(moneyOf(lines.value(l + "total")) + moneyOf(lines.value(l + "tax1"))
                                   + moneyOf(lines.value(l + "tax2")));
    };
    if (selection.detailed) {
        line.height = 16;
        // A right-aligned data text placed in the column of the same name.
        const auto amount = [&](const char* name, const QString& field, const QString& mask) {
            auto& item = line.addDataText(name, field, place(name, 0));
            item.alignment = Qt::AlignRight;
            item.mask = mask;
        };
        // The line code and item code share the space under the Date and Client headings, from 75
        // to 225.
        line.addDataText("Line_code", l + "line_code", at(75, 0, 30));
        line.addDataText("Item_code", l + "item_code", at(110, 0, 115));
        line.addDataText("Description", l + "desc", place("Description", 0));
        amount("Quantity", l + "qty_ship", QStringLiteral("#,###,##0.00"));
        amount("Price", l + "price", tables.priceMask);
        amount("Discount", l + "discount", QStringLiteral("###,##0.00"));
        amount("Tax1", l + "tax1", tables.priceMask);
        amount("Tax2", l + "tax2", tables.priceMask);
        auto& total = line.addCalcText("Total", lineTotal, place("Total", 0));
        total.alignment = Qt::AlignRight;
        total.mask = tables.lineTotalMask;
        // A line that ships nothing (a comment) prints its description alone.
        line.beforePrint = [&line, &lines, l](const report::PrintContext&) {
            const bool shipped = lines.value(l + "qty_ship").toDouble() != 0;
            for (const auto& item : line.items())
                if (item->name != QLatin1String("Description"))
                    item->visible = shipped;
            return true;
        };
    } else {
        // A zero-high band keeps the lines in the run, so the sums below still take them.
        line.height = 0;
    }

    // The document's sums, restarting after each document, and the report's.
    report::Sum& documentTax1 = report.addSum([&lines, l] { return lines.value(l + "tax1"); }, line, detail.footer);
    report::Sum& documentTax2 = report.addSum([&lines, l] { return lines.value(l + "tax2"); }, line, detail.footer);
    report::Sum& documentTotal = report.addSum(lineTotal, line, detail.footer);
    report::Sum& reportTax1 = report.addSum([&lines, l] { return lines.value(l + "tax1"); }, line);
    report::Sum& reportTax2 = report.addSum([&lines, l] { return lines.value(l + "tax2"); }, line);
    report::Sum& reportTotal = report.addSum(lineTotal, line);
    // Total sales sums the lines' amounts before tax.
    report::Sum& sales = report.addSum([&lines, l] { return lines.value(l + "total"); }, line);
    // Adds 1 for each document row, so it counts the documents printed.
    report::Sum& entries = report.addSum([] { return QVariant::fromValue(qint64(1)); }, row);

    Band& footer = *detail.footer;
    // A detailed footer has rules at 0 and sums at 6. A summary footer has the sums alone, at 0.
    footer.height = selection.detailed ? 26 : 18;
    const double sumsTop = selection.detailed ? 6 : 0;
    // Right-aligned text showing a sum's running total with the Amount mask.
    const auto sumText = [](Band& band, const QString& name, report::Sum& sum, QRectF geometry) {
        auto& item = band.addCalcText(name, [total = &sum] { return total->total(); }, geometry);
        item.alignment = Qt::AlignRight;
        item.mask = Amount;
    };
    // One footer sum under each of the Tax1, Tax2 and Total columns; the rules above them are
    // drawn only when detailed.
    for (const auto& [name, sum] : {std::pair{"Tax1", &documentTax1}, std::pair{"Tax2", &documentTax2},
                                    std::pair{"Total", &documentTotal}}) {
        if (selection.detailed)
            footer.addShape(QStringLiteral("SumRule_%1").arg(name), report::ShapeKind::HorizontalLine, at(column(name).left, 0, column(name).width, 3));
        sumText(footer, QStringLiteral("DocumentSum_%1").arg(name), *sum, place(name, sumsTop));
    }
    // A document whose sums hold nothing prints no sums.
    footer.beforePrint = [&documentTax1, &documentTax2, &reportTax1](const report::PrintContext&) {
        return documentTax1.hasValue() && documentTax2.hasValue() && reportTax1.hasValue();
    };

    // The report's totals, total sales, a row per named payment kind and the count of documents.
    Band& summary = report.summary();
    const FontSpec bold{QStringLiteral("Arial"), 10, true};
    summary.addLabel("TotalForReport", l10n::text("TOTAL FOR REPORT", "TOTAL DU RAPPORT"), at(230, 8, 250)).font = bold;
    for (const auto& [name, sum] : {std::pair{"Tax1", &reportTax1}, std::pair{"Tax2", &reportTax2},
                                    std::pair{"Total", &reportTotal}})
        sumText(summary, QStringLiteral("ReportSum_%1").arg(name), *sum, place(name, 8));
    // The report totals sit at 8, and total sales at 30 below them.
    double summaryTop = 30;
    summary.addLabel("TotalSales", l10n::text("Total sales", "Ventes totales"), at(230, summaryTop, 250));
    sumText(summary, QStringLiteral("SalesSum"), sales, place("Total", summaryTop));
    // Only named kinds get a row and a sum over the header field "pmt" with the kind's number.
    // Each sum is taken once per document row. For example, with kinds 1 and 3 named, their rows
    // sit at 48 and 66.
    for (int n = 0; n < PaymentKinds; ++n) {
        const QString& name = payments[std::size_t(n)];
        if (name.isEmpty())
            continue;
        summaryTop += 18;
        const QString field = h + QStringLiteral("pmt%1").arg(n + 1);
        report::Sum& paid = report.addSum([&headers, field] { return headers.value(field); }, row);
        summary.addLabel(QStringLiteral("PaymentName%1").arg(n + 1), name, at(230, summaryTop, 250));
        sumText(summary, QStringLiteral("PaymentSum%1").arg(n + 1), paid, place("Total", summaryTop));
    }
    // Leaves a wider gap before the count of documents.
    summaryTop += 26;
    summary.addLabel("CountLabel", tables.countCaption(), at(230, summaryTop, 300));
    summary.addCalcText("Count", [&entries] { return entries.total(); }, at(535, summaryTop, 80));
    summary.height = summaryTop + 20;
    // The summary prints only when the report's Tax2 sum holds a value.
    summary.beforePrint = [&reportTax2](const report::PrintContext&) { return reportTax2.hasValue(); };
    // The caller takes ownership of the document, which keeps every reference captured above
    // valid.
    return owned;
}

} // namespace tamdesk::inv
