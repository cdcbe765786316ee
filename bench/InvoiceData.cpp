/*
 * Writes generated invoices straight into the open invoice tables: fadet lines, then one fahdr
 * header each. fillInvoices first counts the documents in fahdr and fahdra to number past them,
 * then writes lines in transactions of about LinesPerTransaction. Each invoice's header is written
 * after its lines so that it carries their sums. The Columns helper builds each row in the table's
 * field order by field name.
 */
#include "InvoiceData.h"

#include "core/Money.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <algorithm>

namespace tamdesk::bench {

namespace {

// Counted in lines, not invoices: a batch is checked only between invoices, so one transaction may
// hold up to eight lines more.
constexpr std::int64_t LinesPerTransaction = 20'000;

struct Columns {
    // values starts with one default Value per field of the table, so any field never set keeps
    // that default.
    explicit Columns(const db::Table& table) : table_(table), values(table.definition().fields.size()) {}
    // The name is turned into a position through the table's fieldIndex, and the value is moved
    // into that slot.
    void set(const char* field, db::Value value) { values[std::size_t(table_.fieldIndex(field))] = std::move(value); }
    const db::Table& table_;
    std::vector<db::Value> values;
};

std::int64_t documentCount(db::Database& company)
{
    db::Dataset documents(company);
    // One row with one column: the counts of open and history headers added together.
    documents.setSql("SELECT (SELECT COUNT(*) FROM fahdr) + (SELECT COUNT(*) FROM fahdra)");
    documents.open();
    const std::int64_t count = documents.fields().front()->asInteger();
    documents.close();
    return count;
}

} // namespace

std::int64_t fillInvoices(db::Database& company, const std::vector<std::string>& clients, std::int64_t lines)
{
    db::Table headers(company, "fahdr");
    db::Table details(company, "fadet");
    // Numbers of one width after the documents the company holds, so that text order is number order.
    std::int64_t number = 1'000'000 + documentCount(company);
    std::int64_t written = 0, invoices = 0, line = 0;
    const db::Date date(2026, 1, 15);
    while (written < lines) {
        db::Transaction transaction(company);
        for (std::int64_t batch = 0; batch < LinesPerTransaction && written < lines; ++invoices) {
            // Pre-increment: with 250 documents held, the first invoice is numbered 1000251.
            const std::string invoice = std::to_string(++number);
            // Clients are taken in turn by invoice count; clients must not be empty, because the
            // modulo divides by its size.
            const std::string& client = clients[std::size_t(invoices) % clients.size()];
            // Invoices cycle through 1 to 9 lines (invoice 0 has 1, invoice 8 has 9); the last
            // invoice is cut short so that exactly `lines` lines are written.
            const std::int64_t count = std::min<std::int64_t>(1 + invoices % 9, lines - written);
            db::Money total, tax1, tax2;
            for (std::int64_t n = 0; n < count; ++n, ++written, ++batch) {
                const int quantity = 1 + int(written % 5);
                const db::Money price = db::Money::fromRaw(10'000 * (5 + (written % 200)) + 2'500);
                const db::Money amount = db::Money::fromRaw(price.raw() * quantity);
                // Taxes are 5% and 10% of the amount, truncated to a multiple of 100 raw. For
                // written 0 the price is 52'500 and the quantity 1, so the amount is 52'500, gst
                // 2'600 and qst 5'200.
                const db::Money gst = db::Money::fromRaw(amount.raw() / 20 / 100 * 100);
                const db::Money qst = db::Money::fromRaw(amount.raw() / 10 / 100 * 100);
                Columns row(details);
                row.set("Fadet_doc", db::Value("1"));
                row.set("Fadet_invoice", db::Value(invoice));
                // line runs on across invoices, so line numbers are unique over the whole call and
                // do not restart per invoice.
                row.set("Fadet_line", db::Value(++line));
                row.set("Fadet_line_code", db::Value("AB "));
                row.set("Fadet_item_code", db::Value("X" + std::to_string(written % 50)));
                row.set("Fadet_desc", db::Value(std::string("Generated product")));
                row.set("Fadet_qty_order", db::Value(double(quantity)));
                row.set("Fadet_qty_ship", db::Value(double(quantity)));
                row.set("Fadet_price", db::Value(price.toDouble()));
                row.set("Fadet_discount", db::Value(0.0));
                row.set("Fadet_total", db::Value(amount));
                row.set("Fadet_tax1", db::Value(gst));
                row.set("Fadet_tax2", db::Value(qst));
                details.insert(row.values);
                total += amount;
                tax1 += gst;
                tax2 += qst;
            }
            const db::Money grand = total + tax1 + tax2;
            Columns header(headers);
            header.set("Fahdr_doc", db::Value("1"));
            header.set("Fahdr_invoice", db::Value(invoice));
            header.set("Fahdr_client", db::Value(client));
            header.set("Fahdr_date", db::Value(date));
            header.set("Fahdr_shp_nom", db::Value("Ship to " + client));
            header.set("Fahdr_shp_adr1", db::Value(std::string("1 Dock Road")));
            header.set("Fahdr_shp_city", db::Value(std::string("Laval")));
            header.set("Fahdr_total", db::Value(total));
            header.set("Fahdr_tax1", db::Value(tax1));
            header.set("Fahdr_tax2", db::Value(tax2));
            header.set("Fahdr_g_total", db::Value(grand));
            // The two payments always add back to grand: an odd raw 101 splits into 50 and 51.
            header.set("Fahdr_pmt1", db::Value(db::Money::fromRaw(grand.raw() / 2)));
            header.set("Fahdr_pmt3", db::Value(db::Money::fromRaw(grand.raw() - grand.raw() / 2)));
            headers.insert(header.values);
        }
        transaction.commit();
    }
    // Counts invoices written, advanced by the inner loop's increment after each header.
    return invoices;
}

} // namespace tamdesk::bench
