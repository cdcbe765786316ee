/*
 * Builds the report for one stored document. The company's tables are read inside one read
 * snapshot into memory tables, and fields the layout needs are added: comments, the terms
 * description, a product key and the printed line descriptions. Each table is wrapped in a data
 * source that DocumentPrint owns for as long as its report lives. The report takes one header row
 * per copy as its master, a zero-height band that starts each copy on a new page, the lines as a
 * sub-detail, and page header and footer bands filled from the company's layout labels. Callbacks
 * run before each line and each footer to switch the line figures and the totals on or off.
 */
#include "DocumentPrint.h"

#include "DocumentPrintRules.h"

#include "LayoutCodes.h"
#include "LayoutPrint.h"
#include "LayoutStore.h"
#include "PageRules.h"
#include "PrintData.h"

#include "kit/core/ClientTerms.h"

#include "db/Database.h"
#include "db/ReadSnapshot.h"
#include "l10n/Text.h"
#include "report/Units.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tamdesk::docprint {

using formlayout::TableRows;

namespace {

// Prices print with three decimals, as they are typed.
const QString priceMask = QStringLiteral("###,###,##0.000");
// The layout code whose calculated text takes the price mask.
constexpr int PriceCode = 54;

// Gives a null value when the table lacks the field or the row is past the end, so a client or
// salesrep that was not found reads as empty text instead of failing.
QVariant at(const TableRows& rows, std::size_t row, const QString& field)
{
    const int index = rows.field(field);
    return index < 0 || row >= rows.rows.size() ? QVariant() : rows.rows[row][std::size_t(index)];
}

QString text(const TableRows& rows, std::size_t row, const QString& field)
{
    return at(rows, row, field).toString();
}

// Appends the field and widens every existing row to match, so the new column's index is valid in
// each row; the new cells stay null until set. On a table with no rows, only the name is added.
void addField(TableRows& rows, const QString& field)
{
    rows.fields << field;
    for (auto& row : rows.rows)
        row.resize(std::size_t(rows.fields.size()));
}

// The field must already be in the table and the row must be in range; neither is checked here.
void set(TableRows& rows, std::size_t row, const QString& field, QVariant value)
{
    rows.rows[row][std::size_t(rows.field(field))] = std::move(value);
}

// The product key of a line or a product, to find one from the other.
QString productKey(const QString& lineCode, const QString& itemCode)
{
    // The two codes are joined with a unit separator so that, for example, line A with item BC and
    // line AB with item C make different keys.
    return lineCode + u'\x1f' + itemCode;
}

QString storedType(const DocumentKey& document)
{
    // The header and line tables store the type as its decimal text, as "2" for an order.
    return QString::number(document.type);
}

std::vector<db::Value> headerKey(const DocumentKey& document)
{
    // Type and number form the whole key of a header and the leading part of each of its lines'
    // keys, so the same range reads both.
    return {storedType(document).toStdString(), document.number.toStdString()};
}

bool knownType(int type)
{
    return type >= 1 && type <= 3;
}

QString notOnFileMessage(const DocumentKey& document)
{
    return l10n::text("Document %1 is not on file.", "Le document %1 n'existe pas.").arg(document.number);
}

// Every product the lines name, once.
TableRows productsOf(db::Database& company, const TableRows& lines)
{
    // Lines naming a product already read are skipped, and a product not on file adds no row. A
    // document with no lines gives a table whose only field is Product_key.
    TableRows products;
    std::set<QString> read;
    for (std::size_t i = 0; i < lines.rows.size(); ++i) {
        const QString lineCode = text(lines, i, "Fadet_line_code");
        const QString itemCode = text(lines, i, "Fadet_item_code");
        if (!read.insert(productKey(lineCode, itemCode)).second)
            continue;
        TableRows found = formlayout::readRange(company, "ivprod", {lineCode.toStdString(), itemCode.toStdString()});
        products.fields = found.fields;
        for (auto& row : found.rows)
            products.rows.push_back(std::move(row));
    }
    // The key is rebuilt from the product's own codes, so it matches productKey built from a
    // line's codes.
    addField(products, "Product_key");
    for (std::size_t i = 0; i < products.rows.size(); ++i)
        set(products, i, "Product_key",
            productKey(text(products, i, "Ivprod_line_code"), text(products, i, "Ivprod_item_code")));
    return products;
}

// The description each line prints, in place of the stored one: the print binds the line
// description's code to it.
void describeLines(TableRows& lines, const TableRows& products, const QString& clientLanguage)
{
    // If two products share a key, the first row is kept.
    std::map<QString, std::size_t> productRow;
    for (std::size_t i = 0; i < products.rows.size(); ++i)
        productRow.emplace(text(products, i, "Product_key"), i);
    for (std::size_t i = 0; i < lines.rows.size(); ++i) {
        LineToDescribe line{clientLanguage, text(lines, i, "Fadet_line_code"), text(lines, i, "Fadet_item_code"),
                            text(lines, i, "Fadet_desc"), std::nullopt};
        // A line whose product is not on file gets no product descriptions and so keeps its own.
        if (const auto product = productRow.find(productKey(line.lineCode, line.itemCode)); product != productRow.end())
            line.product = ProductDescriptions{text(products, product->second, "Ivprod_desc_1"),
                                               text(products, product->second, "Ivprod_desc_2")};
        set(lines, i, "Fadet_desc", printedDescription(line));
    }
}

// One row read by a constant key: the document's client, salesrep, control record or company.
std::unique_ptr<formlayout::RowLookup> onlyRow(TableRows rows)
{
    // The key is the first row's first field, and the lookup always answers that key, so the one
    // row is found whatever line or copy is printing. An empty table gives an empty field name and
    // a null key.
    const QString keyField = rows.fields.value(0);
    const QVariant key = rows.rows.empty() ? QVariant() : rows.rows.front().front();
    return std::make_unique<formlayout::RowLookup>(std::move(rows), keyField, [key] { return key; });
}

// The data of one document, read at one state of the company.
struct DocumentData {
    TableRows header;
    TableRows lines;
    TableRows client;
    TableRows salesrep;
    TableRows products;
    TableRows control;
    TableRows company;
};

// Throws DocumentNotPrinted when the header is not on file, before any line, client or product is
// read.
DocumentData readDocument(const PrintPlace& place, const DocumentKey& document)
{
    DocumentData data;
    {
        // The company's reads share one snapshot, so header, lines, client, salesrep, products and
        // control agree with each other.
        db::ReadSnapshot snapshot(place.company);
        data.header = formlayout::readRange(place.company, "fahdr", headerKey(document));
        if (data.header.rows.empty())
            throw DocumentNotPrinted(notOnFileMessage(document));
        data.lines = formlayout::readRange(place.company, "fadet", headerKey(document));
        // Client and salesrep are read by the codes on the header's first row; the full header key
        // gives at most that one row.
        data.client = formlayout::readRange(place.company, "cli", {text(data.header, 0, "Fahdr_client").toStdString()});
        data.salesrep = formlayout::readRange(place.company, "slsm", {text(data.header, 0, "Fahdr_slsm").toStdString()});
        data.products = productsOf(place.company, data.lines);
        // The control table is read whole, and onlyRow later binds its first row.
        data.control = formlayout::readTable(place.company, "ctrl");

        // Comments are the memo.
        addField(data.header, "Fahdr_comments");
        set(data.header, 0, "Fahdr_comments", at(data.header, 0, "Fahdr_memo"));
    }
    // The company row lives in the data root, a separate database, and is read outside the
    // company's snapshot.
    data.company = formlayout::readRange(place.dataRoot, "comp", {std::int64_t(place.companyNumber)});
    // Terms print by their description, from the terms every company shares.
    const auto terms = kitcore::findClientTerms(place.dataRoot, int(at(data.header, 0, "Fahdr_terms").toLongLong()));
    addField(data.header, "terms");
    set(data.header, 0, "terms", terms ? terms->description : QString());
    // This runs last, once the client's language is known. A client not found reads as an empty
    // language and so keeps every stored description.
    describeLines(data.lines, data.products, text(data.client, 0, "Cli_language"));
    return data;
}

} // namespace

bool documentOnFile(db::Database& company, const DocumentKey& document)
{
    // An unknown type is refused before any read is made.
    return knownType(document.type) && !formlayout::readRange(company, "fahdr", headerKey(document)).rows.empty();
}

DocumentPrint::~DocumentPrint() = default;

// Bands and items refer to the sources by reference, so each source is owned here for the
// DocumentPrint's life. The vector holds pointers, so growing it never moves a source.
report::DataSource& DocumentPrint::keep(std::unique_ptr<report::DataSource> source)
{
    sources_.push_back(std::move(source));
    return *sources_.back();
}

DocumentPrint::DocumentPrint(const PrintPlace& place, const DocumentKey& document, int copies)
{
    // The type is checked first, since the layout is chosen by it.
    if (!knownType(document.type))
        throw DocumentNotPrinted(notOnFileMessage(document));
    const formlayout::LayoutSet set = formlayout::documentLayout(document.type);
    formlayout::ensureLayoutTables(place.company, set);
    const formlayout::FormLayout layout = formlayout::readLayout(place.company, set);
    // A layout whose page sizes cannot hold a page raises CannotPrint, which is passed on as
    // DocumentNotPrinted with the same message.
    const formlayout::PageSizes page = [&] {
        try {
            return formlayout::readPrintablePage(place.company, set);
        } catch (const formlayout::CannotPrint& refusal) {
            throw DocumentNotPrinted(refusal.message);
        }
    }();
    DocumentData data = readDocument(place, document);

    // Each copy is one pass over the document: the header row once per copy.
    TableRows copiesOfHeader = data.header;
    // Copies are held to 1 through MaxCopies, so 0 gives one copy and 25 gives ten. Every row is a
    // copy of the first header row.
    copiesOfHeader.rows.assign(std::size_t(std::clamp(copies, 1, MaxCopies)), data.header.rows.front());
    auto& header = keep(formlayout::memorySource(copiesOfHeader));
    auto& lines = keep(formlayout::memorySource(data.lines));
    auto& client = keep(onlyRow(std::move(data.client)));
    auto& salesrep = keep(onlyRow(std::move(data.salesrep)));
    auto& control = keep(onlyRow(std::move(data.control)));
    auto& company = keep(onlyRow(std::move(data.company)));
    // The product lookup's key is computed from the current line each time it is asked, through a
    // pointer to the lines source kept above.
    auto& product = keep(std::make_unique<formlayout::RowLookup>(std::move(data.products), "Product_key", [line = &lines] {
        return QVariant(productKey(line->value("Fadet_line_code").toString(), line->value("Fadet_item_code").toString()));
    }));

    report_.name = "Tmz42_qrfrm1";
    report_.master = &header;
    report_.printIfEmpty = true;
    formlayout::applyPage(report_, page);
    report::Band& pageHeader = report_.pageHeader();
    pageHeader.height = report::inches(page.headerLength);
    // A zero-height band for each header row forces a new page, so each copy begins on a page of
    // its own.
    report::Band& copyStart = report_.detail();
    copyStart.height = 0;
    copyStart.forceNewPage = true;
    // The lines repeat under each header row, once per copy.
    report::Band& detail = *report_.addSubDetail("Detail_band", lines).band;
    detail.height = report::inches(formlayout::detailRowInches);
    report::Band& footer = report_.pageFooter();
    footer.height = report::inches(page.footerLength);

    formlayout::PrintRules rules;
    rules.kind = formlayout::FormKind::Document;
    const formlayout::DocumentSources sources{&header, &lines, &client, &salesrep, &product, &control, &company};
    // Labels name their data by source name, and the seven sources above are the only ones
    // offered.
    rules.source = [&sources](const QString& name) { return sources.find(name); };

    std::vector<report::ReportItem*> lineFigures;
    std::vector<report::ReportItem*> totals;
    for (const formlayout::LayoutLabel& label : layout.labels) {
        // Labels of any section other than header or detail go to the footer.
        report::Band& band = label.section == formlayout::Section::Header ? pageHeader
                             : label.section == formlayout::Section::Detail ? detail
                                                                            : footer;
        formlayout::addLayoutLabel(band, label, rules);
        // The item just added by addLayoutLabel is the band's last one.
        report::ReportItem* item = band.items().back().get();
        const auto code = formlayout::labelCode(formlayout::FormKind::Document, label.text);
        // Only calculated text that carries a layout code is masked or collected.
        if (!code || item->kind != report::ReportItem::Kind::CalcText)
            continue;
        if (*code == PriceCode)
            item->mask = priceMask;
        // Line figures are collected only from the detail section and totals only from the footer,
        // so the same code in another section is never hidden.
        if (label.section == formlayout::Section::Detail && isLineFigureCode(*code))
            lineFigures.push_back(item);
        if (label.section == formlayout::Section::Footer && isDocumentTotalCode(*code))
            totals.push_back(item);
    }
    if (layout.picture)
        formlayout::addLayoutPicture(pageHeader, *layout.picture);

    // Before each line prints, its figures are shown or hidden by its quantity ordered; with 0
    // ordered, every collected figure item is hidden for that line. Returning true lets the band
    // print.
    detail.beforePrint = [line = &lines, lineFigures](const report::PrintContext&) {
        const bool shown = showsLineFigures(line->value("Fadet_qty_order").toDouble());
        for (report::ReportItem* item : lineFigures)
            item->visible = shown;
        return true;
    };
    // The totals close a copy: they print on the page of its last line.
    footer.beforePrint = [totals](const report::PrintContext& context) {
        // closesMaster holds on the page where the current copy ends, so with three copies the
        // totals print three times.
        for (report::ReportItem* item : totals)
            item->visible = context.closesMaster;
        return true;
    };
}

} // namespace tamdesk::docprint
