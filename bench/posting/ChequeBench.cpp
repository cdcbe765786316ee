// The list of cheques and the cheque run against its raw counterpart (see PostingFixture.h):
//   BM_ChequeListBuild the list of cheques to issue built from 1,000 or 10,000 suppliers with 100
//               supplier rows each (every row due), replacing the list in one transaction
//   BM_ChequeRun 1,000 printed cheques of 10 distribution lines and 10 invoices each posted in one
//               run (to 1,000 suppliers) into a ledger of 10,000 or 1,000,000 lines; the suppliers
//               and the list are written untimed into each fresh copy
//   BM_ChequeRunRaw the same reads and rows as the cheque run in one raw transaction: the list and
//               the suppliers' rows read and checked, then written
#include "posting/ChequeListData.h"
#include "posting/PostingFixture.h"
#include "BenchSupport.h"
#include "PostingData.h"
#include "SaleData.h"

#include "subledger/Side.h"
#include "cheques/ChequeList.h"
#include "cheques/ChequeRun.h"
#include "cheques/ChequeTables.h"
#include "kit/core/LockWait.h"
#include "ledger/BankItems.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tamdesk::bench {
namespace {

constexpr int RowsPerSupplier = 100;

// The company with `suppliers` suppliers and 100 rows each in cap, made once and kept.
std::filesystem::path preparedPayables(std::int64_t suppliers)
{
    return keptCompany("cheques-" + std::to_string(suppliers), "Cheque benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        fillPayableRows(books, fillParties(books, subledger::Side::Payables, int(suppliers)), RowsPerSupplier);
        cheques::createChequeTablesIfMissing(books);
    });
}

void BM_ChequeListBuild(benchmark::State& state)
{
    const cheques::ListRequest request{{2026, 1, 10}, {2026, 12, 31}, {}, {}, 10};
    timeOnFreshCopies(state, preparedPayables(state.range(0)), [](db::Database&) {},
                      [&](db::Database& books, kitcore::LockWait& wait) { cheques::buildChequeList(books, request, wait); });
    state.counters["rows_per_s"] = benchmark::Counter(double(state.range(0)) * RowsPerSupplier * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

void BM_ChequeRun(benchmark::State& state)
{
    timeOnFreshCopies(state, preparedCompany(state.range(0)), [](db::Database& books) { writeChequeList(books); },
                      [](db::Database& books, kitcore::LockWait& wait) {
                          if (cheques::postChequeRun(books, 10, wait) != RunCheques)
                              throw std::runtime_error("the cheques were not all posted");
                      });
    state.counters["cheques_per_s"] =
        benchmark::Counter(double(RunCheques) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A cheque of the list as the raw run reads it: its header's fields the run posts, and its lines'
// suppliers, invoices and payments.
struct RawCheque {
    std::int64_t seq = 0;
    std::string supplier, name, number;
    db::Date date;
    db::Money amount;
    std::vector<std::pair<std::int64_t, db::Money>> distribution;
    struct Paid {
        std::string invoice;
        db::Money amount, payment;
    };
    std::vector<Paid> lines;
};

std::string columnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The list, headers and lines each in sequence order, read inside the run's transaction.
std::vector<RawCheque> readRawList(sqlite3* raw)
{
    std::string headerSql = "SELECT Apchqh_seq, Apchqh_fou, Apchqh_nom, Apchqh_cheque, Apchqh_date_imp, Apchqh_Montant";
    for (int line = 1; line <= ChequeLines; ++line)
        headerSql += ", Apchqh_accnt" + std::to_string(line) + ", Apchqh_dist" + std::to_string(line);
    std::vector<RawCheque> list;
    sqlite3_stmt* headers = prepare(raw, headerSql + " FROM apchqh ORDER BY Apchqh_seq");
    while (sqlite3_step(headers) == SQLITE_ROW) {
        RawCheque cheque;
        cheque.seq = sqlite3_column_int64(headers, 0);
        cheque.supplier = columnText(headers, 1);
        cheque.name = columnText(headers, 2);
        cheque.number = columnText(headers, 3);
        cheque.date = db::Date::fromIsoText(columnText(headers, 4));
        cheque.amount = db::Money::fromRaw(sqlite3_column_int64(headers, 5));
        for (int line = 0; line < ChequeLines; ++line)
            cheque.distribution.emplace_back(sqlite3_column_int64(headers, 6 + 2 * line),
                                             db::Money::fromRaw(sqlite3_column_int64(headers, 7 + 2 * line)));
        list.push_back(std::move(cheque));
    }
    sqlite3_finalize(headers);
    sqlite3_stmt* lines = prepare(raw, "SELECT Apchqd_seq, Apchqd_invoice, Apchqd_montant, Apchqd_payment FROM apchqd "
                                       "ORDER BY Apchqd_seq, Apchqd_inc");
    auto cheque = list.begin();
    while (sqlite3_step(lines) == SQLITE_ROW) {
        while (cheque != list.end() && cheque->seq < sqlite3_column_int64(lines, 0))
            ++cheque;
        if (cheque != list.end() && cheque->seq == sqlite3_column_int64(lines, 0))
            cheque->lines.push_back({columnText(lines, 1), db::Money::fromRaw(sqlite3_column_int64(lines, 2)),
                                     db::Money::fromRaw(sqlite3_column_int64(lines, 3))});
    }
    sqlite3_finalize(lines);
    return list;
}

// What a supplier's rows in cap hold: each invoice's balance, and the keys (invoice, reference,
// date, type) taken.
struct RawSupplierRows {
    std::map<std::string, db::Money> balances;
    std::set<std::tuple<std::string, std::string, std::string, std::string>> keys;
};

// The same rows as the cheque run, in one raw transaction: the list read, each supplier's rows in
// cap read and checked (its invoices still owed what the cheque pays, no payment of the cheque's
// key there), each cheque's ledger lines (the month its period: the company's periods are the
// calendar months) and bank item, each supplier's balance and a payment row in cap per invoice
// paid, the account rows, the next cheque number, and the list emptied. The list is written
// through the engine first, untimed.
void BM_ChequeRunRaw(benchmark::State& state)
{
    timeRawOnFreshCopies(state, preparedCompany(state.range(0)), [](db::Database& books) { writeChequeList(books); }, [&](sqlite3* raw) {
        RawLedger ledger(raw);
        sqlite3_stmt* supplierRows =
            prepare(raw, "SELECT Cap_invoice, Cap_ref, Cap_date, Cap_type, Cap_amount FROM cap WHERE Cap_supplier = ?");
        RawStatement item(raw, "INSERT INTO concil (Concil_type, Concil_reference, Concil_seq, Concil_fou_cli_emp, "
                               "Concil_nom, Concil_date, Concil_montant, Concil_tag) VALUES (2, ?, (SELECT "
                               "ifnull(max(Concil_seq), 0) + 1 FROM concil), ?, ?, ?, ?, NULL)");
        RawStatement supplier(raw, "UPDATE sup SET Sup_current_bal = ifnull(Sup_current_bal, 0) + ?, "
                                   "Sup_date_last_pmt = ? WHERE Sup_code = ?");
        RawStatement row(raw, "INSERT INTO cap (Cap_supplier, Cap_invoice, Cap_ref, Cap_date, Cap_type, Cap_seq, "
                              "Cap_du_date, Cap_amount, Cap_memo) VALUES (?, ?, ?, ?, '2', (SELECT ifnull(max(Cap_seq), "
                              "0) + 1 FROM cap), NULL, ?, '')");
        RawStatement number(raw, "UPDATE ctrl SET Ctrl_ap_chqno1 = ?");
        exec(raw, "BEGIN IMMEDIATE");
        const std::vector<RawCheque> list = readRawList(raw);
        std::map<std::string, RawSupplierRows> held;
        for (const RawCheque& cheque : list) {
            auto [rows, added] = held.try_emplace(cheque.supplier);
            if (added) {
                sqlite3_bind_text(supplierRows, 1, cheque.supplier.c_str(), int(cheque.supplier.size()), SQLITE_STATIC);
                while (sqlite3_step(supplierRows) == SQLITE_ROW) {
                    const std::string invoice = columnText(supplierRows, 0);
                    rows->second.balances[invoice] += db::Money::fromRaw(sqlite3_column_int64(supplierRows, 4));
                    rows->second.keys.emplace(invoice, columnText(supplierRows, 1), columnText(supplierRows, 2),
                                              columnText(supplierRows, 3));
                }
                sqlite3_reset(supplierRows);
            }
            for (const RawCheque::Paid& line : cheque.lines) {
                db::Money& owed = rows->second.balances[line.invoice];
                if (line.amount > owed
                    || !rows->second.keys.emplace(line.invoice, cheque.number, cheque.date.toIsoText(), "2").second)
                    throw std::runtime_error("cheque " + cheque.number + " cannot pay invoice " + line.invoice);
                owed -= line.amount;
            }
        }
        sqlite3_finalize(supplierRows);
        ledger.begin();
        std::int64_t last = 0;
        for (const RawCheque& cheque : list) {
            for (const auto& [account, amount] : cheque.distribution)
                if (account != 0)
                    ledger.line(account, cheque.date.month(), 4, cheque.date, cheque.number, amount, cheque.name);
            item.bind(1, cheque.number).bind(2, cheque.supplier).bind(3, cheque.name).bind(4, cheque.date)
                .bind(5, -cheque.amount).run();
            db::Money paid;
            for (const RawCheque::Paid& line : cheque.lines) {
                paid += line.payment;
                row.bind(1, cheque.supplier).bind(2, line.invoice).bind(3, cheque.number).bind(4, cheque.date)
                    .bind(5, -line.payment).run();
            }
            supplier.bind(1, -paid).bind(2, cheque.date).bind(3, cheque.supplier).run();
            if (sqlite3_changes(raw) != 1)
                throw std::runtime_error("supplier " + cheque.supplier + " is not on file");
            last = std::max(last, std::int64_t(std::stoll(cheque.number)));
        }
        ledger.updateAccounts();
        number.bind(1, last + 1).run();
        exec(raw, "DELETE FROM apchqd");
        exec(raw, "DELETE FROM apchqh");
        exec(raw, "COMMIT");
    });
    state.counters["cheques_per_s"] =
        benchmark::Counter(double(RunCheques) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ChequeListBuild)->Arg(1'000)->Arg(10'000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeRun)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeRunRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
