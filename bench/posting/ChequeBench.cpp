// The list of cheques and the cheque run against its raw counterpart (see PostingFixture.h):
//   BM_ChequeListBuild the list of cheques to issue built from 1,000 or 10,000 suppliers with 100
//               supplier rows each (every row due), replacing the list in one transaction
//   BM_ChequeRun 1,000 printed cheques of 10 distribution lines and 10 invoices each posted in one
//               run (to 1,000 suppliers) into a ledger of 10,000 or 1,000,000 lines; the suppliers
//               and the list are written untimed into each fresh copy
//   BM_ChequeRunRaw the same rows as the cheque run in one raw transaction (the list read untimed)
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

#include <random>
#include <stdexcept>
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

constexpr int RunCheques = 1000;
constexpr int ChequeLines = 10;

// The list of 1,000 numbered cheques, each to its own supplier: the payables account for the
// invoices paid, eight expenses drawn from the chart and the bank for the rest; ten invoices each,
// owed what the cheque pays on them.
void writeChequeList(db::Database& books)
{
    const auto suppliers = fillParties(books, subledger::Side::Payables, RunCheques);
    const std::int64_t payables = sideAccounts(books, subledger::Side::Payables).control;
    const std::int64_t bank = ledger::firstBankAccount(books);
    std::vector<std::int64_t> expenses;
    for (std::int64_t account : fillChart(books, Accounts))
        if (account != payables && account != bank)
            expenses.push_back(account);
    cheques::createChequeTablesIfMissing(books);
    std::mt19937_64 random(11);
    std::uniform_int_distribution<size_t> pick(0, expenses.size() - 1);
    db::Transaction transaction(books);
    db::Table headers(books, "apchqh");
    db::Table lines(books, "apchqd");
    db::Table purchases(books, "cap");
    for (int number = 1; number <= RunCheques; ++number) {
        cheques::ChequeHeader header;
        header.seq = number;
        header.supplier = suppliers[size_t(number - 1)];
        header.name = "Supplier " + std::to_string(number);
        header.date = db::Date(2025, 6, 20);
        header.chequeNumber = std::to_string(number);
        db::Money owed;
        for (int line = 1; line <= ChequeLines; ++line) {
            cheques::ChequeLine paid;
            paid.seq = number;
            paid.supplier = header.supplier;
            paid.invoice = "I" + std::to_string(line);
            paid.amount = db::Money::fromRaw(100'000 + std::int64_t(line) * 100);
            paid.payment = paid.amount;
            owed += paid.amount;
            lines.insert(cheques::lineValues(paid));
            // The run pays only what the supplier still owes.
            purchases.insert({paid.supplier, paid.invoice, "", db::Date(2025, 6, 1), "1", db::Value(),
                              db::Date(2025, 7, 1), paid.amount, "Generated purchase"});
        }
        db::Money spent;
        header.distribution[0] = {payables, owed};
        for (size_t line = 1; line < size_t(ChequeLines - 1); ++line) {
            header.distribution.at(line) = {expenses[pick(random)], db::Money::fromRaw(std::int64_t(line) * 10'000)};
            spent += header.distribution.at(line).amount;
        }
        header.amount = owed + spent;
        header.distribution[ChequeLines - 1] = {bank, -header.amount};
        headers.insert(cheques::headerValues(header));
    }
    transaction.commit();
}

void BM_ChequeRun(benchmark::State& state)
{
    timeOnFreshCopies(state, preparedCompany(state.range(0)), writeChequeList,
                      [](db::Database& books, kitcore::LockWait& wait) {
                          if (cheques::postChequeRun(books, 10, wait) != RunCheques)
                              throw std::runtime_error("the cheques were not all posted");
                      });
    state.counters["cheques_per_s"] =
        benchmark::Counter(double(RunCheques) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same rows as the cheque run, in one raw transaction: each cheque's ledger lines (the month its
// period: the company's periods are the calendar months) and bank item, each supplier's balance and
// a payment row in cap per invoice paid, the account rows, the next cheque number, and the list
// emptied. The list is written and read through the engine first, untimed.
void BM_ChequeRunRaw(benchmark::State& state)
{
    std::vector<cheques::Cheque> list;
    timeRawOnFreshCopies(state, preparedCompany(state.range(0)),
                         [&](db::Database& books) {
                             writeChequeList(books);
                             list = cheques::readCheques(books);
                         },
                         [&](sqlite3* raw) {
        RawLedger ledger(raw);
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
        ledger.begin();
        std::int64_t last = 0;
        for (const cheques::Cheque& cheque : list) {
            const db::Date date = *cheque.header.date;
            for (const cheques::DistributionLine& line : cheque.header.distribution)
                if (line.account != 0)
                    ledger.line(line.account, date.month(), 4, date, cheque.header.chequeNumber, line.amount,
                                cheque.header.name);
            item.bind(1, cheque.header.chequeNumber).bind(2, cheque.header.supplier).bind(3, cheque.header.name)
                .bind(4, date).bind(5, -cheque.header.amount).run();
            db::Money paid;
            for (const cheques::ChequeLine& line : cheque.lines) {
                paid += line.payment;
                row.bind(1, line.supplier).bind(2, line.invoice).bind(3, cheque.header.chequeNumber).bind(4, date)
                    .bind(5, -line.payment).run();
            }
            supplier.bind(1, -paid).bind(2, date).bind(3, cheque.header.supplier).run();
            last = std::max(last, std::int64_t(std::stoll(cheque.header.chequeNumber)));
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
