/*
 * Reads stored documents from the fahdr header table and the fadet line table, copying each column
 * into a DocumentHeader or DocumentLine. readStoredDocument finds the header by its kind and
 * number, then walks the lines within that same key range. documentNumber turns typed text into
 * the decimal form the tables key by, and invoiceOfOrder uses it both for the order asked for and
 * for each invoice it scans. headerFromSource turns a loaded header into the header of a new
 * document of another kind.
 */
#include "StoredDocuments.h"

#include "ClientRules.h"

#include "db/Dataset.h"

#include <charconv>

namespace tamdesk::inv {

namespace {

// An empty date or time reads as the type's first value, as the records hold no empty one.
db::Date dateOf(const db::Field& field)
{
    return field.isNull() ? db::Date() : field.asDate();
}

db::Time timeOf(const db::Field& field)
{
    return field.isNull() ? db::Time() : field.value().toTime();
}

DocumentHeader readHeader(const db::Dataset& row)
{
    DocumentHeader h;
    h.doc = row["Fahdr_doc"].asText();
    h.invoice = row["Fahdr_invoice"].asText();
    h.client = row["Fahdr_client"].asText();
    h.order = int(row["Fahdr_order"].asInteger());
    h.date = dateOf(row["Fahdr_date"]);
    h.dueDate = dateOf(row["Fahdr_du_date"]);
    h.slsm = row["Fahdr_slsm"].asText();
    h.shpNom = row["Fahdr_shp_nom"].asText();
    h.shpAdr1 = row["Fahdr_shp_adr1"].asText();
    h.shpAdr2 = row["Fahdr_shp_adr2"].asText();
    h.shpCity = row["Fahdr_shp_city"].asText();
    h.shpCp = row["Fahdr_shp_cp"].asText();
    h.shpCountry = row["Fahdr_shp_country"].asText();
    h.shpTel = row["Fahdr_shp_tel"].asText();
    h.chargeTo = row["Fahdr_charge_to"].asText();
    h.terms = int(row["Fahdr_terms"].asInteger());
    h.po = row["Fahdr_po"].asText();
    h.dateShp = dateOf(row["Fahdr_date_shp"]);
    h.shipVia = row["Fahdr_ship_via"].asText();
    h.total = row["Fahdr_total"].asMoney();
    h.tax1 = row["Fahdr_tax1"].asMoney();
    h.tax2 = row["Fahdr_tax2"].asMoney();
    h.gTotal = row["Fahdr_g_total"].asMoney();
    h.memo = row["Fahdr_memo"].asText();
    h.dateOrder = dateOf(row["Fahdr_date_order"]);
    h.timeOrder = timeOf(row["Fahdr_time_order"]);
    h.timeInvoice = timeOf(row["Fahdr_time_invoice"]);
    h.status = int(row["Fahdr_status"].asInteger());
    // Payment columns are numbered from 1, as Fahdr_pmt1 up to Fahdr_pmtN with N = PaymentKinds,
    // and go into the zero-based pmt array at k - 1.
    for (int k = 1; k <= PaymentKinds; ++k)
        h.pmt[size_t(k - 1)] = row["Fahdr_pmt" + std::to_string(k)].asMoney();
    h.pmtReceived = row["Fahdr_pmt_received"].asMoney();
    h.tender = row["Fahdr_tender"].asMoney();
    h.shpProv = row["Fahdr_shp_prov"].asText();
    return h;
}

DocumentLine readLine(const db::Dataset& row)
{
    DocumentLine l;
    l.doc = row["Fadet_doc"].asText();
    l.invoice = row["Fadet_invoice"].asText();
    l.line = row["Fadet_line"].asInteger();
    l.lineCode = row["Fadet_line_code"].asText();
    l.itemCode = row["Fadet_item_code"].asText();
    l.desc = row["Fadet_desc"].asText();
    l.qtyOrder = row["Fadet_qty_order"].asFloat();
    l.qtyShip = row["Fadet_qty_ship"].asFloat();
    l.bo = row["Fadet_bo"].asBoolean();
    l.tax1Code = row["Fadet_tax1_code"].asBoolean();
    l.tax2Code = row["Fadet_tax2_code"].asBoolean();
    l.price = row["Fadet_price"].asFloat();
    l.discount = row["Fadet_discount"].asFloat();
    l.salesAccnt = int(row["Fadet_sales_accnt"].asInteger());
    l.costAccnt = int(row["Fadet_cost_accnt"].asInteger());
    l.cost = row["Fadet_cost"].asMoney();
    l.total = row["Fadet_total"].asMoney();
    l.tax1 = row["Fadet_tax1"].asMoney();
    l.tax2 = row["Fadet_tax2"].asMoney();
    l.binLoc = row["Fadet_bin_loc"].asText();
    l.percComm = row["Fadet_perc_comm"].asFloat();
    return l;
}

} // namespace

std::optional<std::string> documentNumber(std::string_view typed)
{
    // Empty text or text of blanks only is no number.
    const size_t begin = typed.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    // Trailing blanks are cut as well: " 0042 " leaves "0042", which parses to 42 and comes back
    // as "42", so leading zeros never reach the key.
    const std::string_view digits = typed.substr(begin, typed.find_last_not_of(' ') - begin + 1);
    long long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Text past the digits fails the end check ("12a" stops at 'a'), too many digits for a long
    // long gives an error, and a minus sign that parses is refused by the sign test.
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0)
        return std::nullopt;
    return std::to_string(number);
}

std::optional<StoredDocument> readStoredDocument(db::Database& company, const std::string& type,
                                                 std::string_view number)
{
    db::Dataset headers(company);
    headers.setTableName("fahdr");
    headers.open();
    // The header key is the kind followed by the number text, and the number is used as it was
    // passed in.
    if (!headers.findKey({db::Value(type), db::Value(std::string(number))}))
        return std::nullopt;
    StoredDocument document;
    document.header = readHeader(headers);
    headers.close();
    db::Dataset lines(company);
    lines.setTableName("fadet");
    lines.open();
    // A range from and to the same kind-and-number pair keeps only this document's lines, which
    // arrive in the table's key order.
    lines.setRange({db::Value(type), db::Value(std::string(number))}, {db::Value(type), db::Value(std::string(number))});
    for (lines.first(); !lines.eof(); lines.next())
        document.lines.push_back(readLine(lines));
    lines.close();
    return document;
}

std::optional<std::string> invoiceOfOrder(db::Database& company, std::string_view number)
{
    // The order is put in decimal form first, so a typed "007" matches an invoice whose order
    // number is 7.
    const std::optional<std::string> order = documentNumber(number);
    if (!order)
        return std::nullopt;
    db::Dataset invoices(company);
    invoices.setTableName("fahdr");
    invoices.open();
    const db::Value invoice(documentTypeCode(DocumentType::Invoice));
    // Only headers of the invoice kind are scanned.
    invoices.setRange({invoice}, {invoice});
    // Whole numbers in decimal: the longer is the higher, then the one of higher digits.
    const auto higher = [](const std::string& a, const std::string& b) {
        // "100" beats "99" because it is longer, and "99" beats "98" by text at equal length; this
        // holds because documentNumber never leaves leading zeros.
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    };
    std::optional<std::string> billed;
    for (invoices.first(); !invoices.eof(); invoices.next()) {
        // The stored order number is turned into decimal text so it compares with the normalized
        // order.
        if (std::to_string(invoices["Fahdr_order"].asInteger()) != *order)
            continue;
        // Invoice numbers that are not whole decimal numbers are passed over.
        const std::optional<std::string> found = documentNumber(invoices["Fahdr_invoice"].asText());
        if (found && (!billed || higher(*found, *billed)))
            billed = found;
    }
    return billed;
}

DocumentHeader headerFromSource(const DocumentHeader& source, const std::string& type, db::Date today,
                                std::optional<int> termsDays)
{
    DocumentHeader header = source;
    header.doc = type;
    // The source's number, read as an integer by std::stoi, becomes the new document's order
    // number.
    header.order = std::stoi(source.invoice);
    // Only the four totals are cleared; every other field, payments included, keeps the source's
    // value.
    header.total = header.tax1 = header.tax2 = header.gTotal = db::Money();
    // Only an invoice gets today's date and a due date from the terms; other kinds keep the
    // source's dates.
    if (type == documentTypeCode(DocumentType::Invoice)) {
        header.date = today;
        header.dueDate = documentDueDate(today, termsDays);
    }
    return header;
}

} // namespace tamdesk::inv
