// The invoice save against its raw counterpart (see PostingFixture.h):
//   BM_InvoiceSave 1,000 invoices of 20 lines on 5 sales accounts, each numbered, stored and posted
//               on its own, to clients drawn from 100,000 (50,000 products), into a ledger of
//               10,000 or 1,000,000 lines
//   BM_InvoiceSaveRaw the same rows as each invoice's save, one raw transaction an invoice
// Each raw counterpart writes with prepared statements on a connection of the engine's settings
#include "posting/PostingFixture.h"
#include "BenchSupport.h"
#include "SaleData.h"
#include "DocumentSave.h"
#include "LineRules.h"

#include "subledger/Side.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::bench {
namespace {

constexpr int InvoiceClients = 100'000;
constexpr int InvoiceProducts = 50'000;
constexpr int RunInvoices = 1000;
constexpr int InvoiceLines = 20;
const std::array<std::int64_t, 5> InvoiceSalesAccounts{4000, 4010, 4050, 4100, 4300};

// The company with `earlierLines` lines posted through the engine, 100,000 clients and 50,000
// products, made once and kept.
std::filesystem::path preparedInvoicing(std::int64_t earlierLines)
{
    return keptCompany("invoices-" + std::to_string(earlierLines), "Invoice benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        postEarlierLines(books, earlierLines);
        fillParties(books, subledger::Side::Receivables, InvoiceClients);
        db::Transaction transaction(books);
        db::Table products(books, "ivprod");
        const int line = products.fieldIndex("Ivprod_line_code"), item = products.fieldIndex("Ivprod_item_code"),
                  desc = products.fieldIndex("Ivprod_desc_1"), price = products.fieldIndex("Ivprod_price1"),
                  account = products.fieldIndex("Ivprod_sales_accnt");
        for (int product = 0; product < InvoiceProducts; ++product) {
            std::vector<db::Value> values(products.definition().fields.size());
            values[size_t(line)] = "P" + std::to_string(product % 100);
            values[size_t(item)] = "I" + std::to_string(product);
            values[size_t(desc)] = "Product " + std::to_string(product);
            values[size_t(price)] = 1.0 + product % 500;
            values[size_t(account)] = InvoiceSalesAccounts[size_t(product) % InvoiceSalesAccounts.size()];
            products.insert(values);
        }
        transaction.commit();
    });
}

// The rates of the company's control record, which the save checks each line's taxes against.
const inv::TaxRates CompanyTaxRates{5, 7, 13};

// The invoices every iteration saves: 20 lines of products drawn at random (their sales accounts
// five), both taxes, to clients drawn at random, all on account.
std::vector<inv::DocumentToSave> theInvoices()
{
    std::mt19937_64 random(42);
    std::uniform_int_distribution client(1, InvoiceClients);
    std::uniform_int_distribution product(0, InvoiceProducts - 1);
    std::uniform_int_distribution quantity(1, 12);
    std::vector<inv::DocumentToSave> invoices;
    for (int number = 0; number < RunInvoices; ++number) {
        inv::DocumentToSave invoice;
        inv::DocumentHeader& header = invoice.header;
        char code[24];
        std::snprintf(code, sizeof code, "C%07d", client(random));
        header.client = code;
        header.date = {2025, 6, 15};
        header.dueDate = {2025, 7, 15};
        header.shpCp = "H2X 1Y4";
        for (int row = 0; row < InvoiceLines; ++row) {
            const int drawn = product(random);
            inv::DocumentLine line;
            line.lineCode = "P" + std::to_string(drawn % 100);
            line.itemCode = "I" + std::to_string(drawn);
            line.desc = "Product " + std::to_string(drawn);
            line.qtyOrder = line.qtyShip = quantity(random);
            line.price = 1.0 + drawn % 500;
            line.tax1Code = line.tax2Code = true;
            line.salesAccnt = int(InvoiceSalesAccounts[size_t(drawn) % InvoiceSalesAccounts.size()]);
            inv::recalculateLine(line, header.shpCp, CompanyTaxRates);
            header.total += line.total;
            header.tax1 += line.tax1;
            header.tax2 += line.tax2;
            invoice.lines.push_back(std::move(line));
        }
        header.gTotal = header.total + header.tax1 + header.tax2;
        invoices.push_back(std::move(invoice));
    }
    return invoices;
}

void BM_InvoiceSave(benchmark::State& state)
{
    const auto invoices = theInvoices();
    timeOnFreshCopies(state, preparedInvoicing(state.range(0)), [](db::Database&) {},
                      [&](db::Database& books, kitcore::LockWait& wait) {
                          for (const inv::DocumentToSave& invoice : invoices)
                              inv::saveDocument(books, invoice, l10n::English, wait);
                      });
    state.counters["invoices_per_s"] =
        benchmark::Counter(double(RunInvoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same rows as each invoice's save, one raw transaction an invoice: the next invoice number,
// the header and its 20 lines, the ledger lines of the client's control account, the sales accounts
// and both taxes with their account rows, the client's balance and sales, and the client's row in
// car. Inside the transaction it first reads what a save must check before it writes: the control
// record's counter, period and accounts, the client on file, and the header's totals equal to the
// sums of its lines; an account row or the client missing refuses the invoice.
void BM_InvoiceSaveRaw(benchmark::State& state)
{
    const auto invoices = theInvoices();
    timeRawOnFreshCopies(state, preparedInvoicing(state.range(0)), [](db::Database&) {}, [&](sqlite3* raw) {
        RawLedger ledger(raw);
        RawStatement control(raw, "SELECT Ctrl_fa_invoice, Ctrl_fa_period, Ctrl_ar_accnt, Ctrl_fed_tax_accnt, "
                                  "Ctrl_Pro_tax_accnt FROM ctrl");
        RawStatement clientName(raw, "SELECT Cli_name FROM cli WHERE Cli_code = ?");
        RawStatement number(raw, "UPDATE ctrl SET Ctrl_fa_invoice = ?");
        RawStatement header(raw,
            "INSERT INTO fahdr (Fahdr_doc, Fahdr_invoice, Fahdr_client, Fahdr_order, Fahdr_date, Fahdr_du_date, "
            "Fahdr_slsm, Fahdr_shp_nom, Fahdr_shp_adr1, Fahdr_shp_adr2, Fahdr_shp_city, Fahdr_shp_cp, Fahdr_shp_country, "
            "Fahdr_shp_tel, Fahdr_charge_to, Fahdr_terms, Fahdr_po, Fahdr_date_shp, Fahdr_ship_via, Fahdr_total, "
            "Fahdr_tax1, Fahdr_tax2, Fahdr_g_total, Fahdr_memo, Fahdr_date_order, Fahdr_time_order, Fahdr_time_invoice, "
            "Fahdr_status, Fahdr_pmt1, Fahdr_pmt2, Fahdr_pmt3, Fahdr_pmt4, Fahdr_pmt5, Fahdr_pmt6, Fahdr_pmt7, Fahdr_pmt8, "
            "Fahdr_pmt9, Fahdr_pmt10, Fahdr_pmt_received, Fahdr_tender, Fahdr_shp_prov) VALUES ('1', ?, ?, 0, ?, ?, '', "
            "'', '', '', '', '', '', '', '', 0, '', NULL, '', ?, ?, ?, ?, '', NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, ?, 0, "
            "0, 0, 0, 0, '')");
        RawStatement line(raw,
            "INSERT INTO fadet (Fadet_doc, Fadet_invoice, Fadet_line, Fadet_line_code, Fadet_item_code, Fadet_desc, "
            "Fadet_qty_order, Fadet_qty_ship, Fadet_bo, Fadet_tax1_code, Fadet_tax2_code, Fadet_price, Fadet_discount, "
            "Fadet_sales_accnt, Fadet_cost_accnt, Fadet_cost, Fadet_total, Fadet_tax1, Fadet_tax2, Fadet_bin_loc, "
            "Fadet_perc_comm) VALUES ('1', ?, (SELECT ifnull(max(Fadet_line), 0) + 1 FROM fadet), ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        RawStatement client(raw, "UPDATE cli SET Cli_current_bal = ifnull(Cli_current_bal, 0) + ?, "
                                 "Cli_date_last_sale = ?, Cli_last_sale = ?, Cli_sales_mth = ifnull(Cli_sales_mth, 0) + ?, "
                                 "Cli_sales_ytd = ifnull(Cli_sales_ytd, 0) + ? WHERE Cli_code = ?");
        RawStatement row(raw, "INSERT INTO car (Car_client, Car_invoice, Car_ref, Car_date, Car_type, Car_seq, "
                              "Car_du_date, Car_amount, Car_memo, Car_slsm, Car_pro_tax, Car_fed_tax) VALUES (?, ?, '', ?, "
                              "'1', (SELECT ifnull(max(Car_seq), 0) + 1 FROM car), ?, ?, '', '', ?, ?)");
        for (const inv::DocumentToSave& invoice : invoices) {
            const inv::DocumentHeader& h = invoice.header;
            exec(raw, "BEGIN IMMEDIATE");
            const auto ctrl = control.integers();
            const int period = int(ctrl->at(1));
            const std::int64_t receivables = ctrl->at(2), tax1Account = ctrl->at(3), tax2Account = ctrl->at(4);
            const auto name = clientName.bind(1, h.client).text();
            if (!name)
                throw std::runtime_error("the client is not on file");
            db::Money total, tax1, tax2;
            for (const inv::DocumentLine& l : invoice.lines) {
                total += l.total;
                tax1 += l.tax1;
                tax2 += l.tax2;
            }
            if (total != h.total || tax1 != h.tax1 || tax2 != h.tax2 || h.gTotal != total + tax1 + tax2)
                throw std::runtime_error("the header is not the sum of its lines");
            const std::string code = std::to_string(ctrl->at(0) + 1);
            number.bind(1, std::int64_t(std::stoll(code))).run();
            header.bind(1, code).bind(2, h.client).bind(3, h.date).bind(4, h.dueDate).bind(5, h.total).bind(6, h.tax1)
                .bind(7, h.tax2).bind(8, h.gTotal).bind(9, h.gTotal).run();
            std::map<std::int64_t, db::Money> sales;
            for (const inv::DocumentLine& l : invoice.lines) {
                line.bind(1, code).bind(2, l.lineCode).bind(3, l.itemCode).bind(4, l.desc).bind(5, l.qtyOrder)
                    .bind(6, l.qtyShip).bind(7, int(l.bo)).bind(8, int(l.tax1Code)).bind(9, int(l.tax2Code))
                    .bind(10, l.price).bind(11, l.discount).bind(12, l.salesAccnt).bind(13, l.costAccnt).bind(14, l.cost)
                    .bind(15, l.total).bind(16, l.tax1).bind(17, l.tax2).bind(18, l.binLoc).bind(19, l.percComm).run();
                sales[l.salesAccnt] += l.total;
            }
            const std::string& description = *name;
            ledger.begin();
            ledger.line(receivables, period, 1, h.date, code, h.gTotal, description);
            ledger.line(tax1Account, period, 1, h.date, code, -h.tax1, description);
            ledger.line(tax2Account, period, 1, h.date, code, -h.tax2, description);
            for (const auto& [account, sold] : sales)
                ledger.line(account, period, 1, h.date, code, -sold, description);
            ledger.updateAccounts();
            client.bind(1, h.gTotal).bind(2, h.date).bind(3, h.gTotal).bind(4, h.gTotal).bind(5, h.gTotal)
                .bind(6, h.client).runOnOneRow("The client");
            row.bind(1, h.client).bind(2, code).bind(3, h.date).bind(4, h.dueDate).bind(5, h.gTotal).bind(6, h.tax2)
                .bind(7, h.tax1).run();
            exec(raw, "COMMIT");
        }
    });
    state.counters["invoices_per_s"] =
        benchmark::Counter(double(RunInvoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_InvoiceSave)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceSaveRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
