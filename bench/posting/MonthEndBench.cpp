// The receivables end of month against its raw counterpart (see PostingFixture.h):
//   BM_ArMonthEnd the receivables end of month over 100,000 clients whose rows (car) hold 100,000 or
//               1,000,000 rows, two an invoice, half the invoices settled (their rows deleted)
//   BM_ArMonthEndRaw the same rows read, summed and deleted and the same month totals and period
//               updated by raw prepared statements in one transaction
#include "posting/PostingFixture.h"
#include "BenchSupport.h"
#include "SaleData.h"

#include "subledger/Side.h"
#include "kit/core/LockWait.h"
#include "subledger/MonthEnd.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tamdesk::bench {
namespace {

constexpr int MonthEndClients = 100'000;
const db::Date MonthEndCutOff{2025, 6, 30};

// The company with 100,000 clients and `rows` rows in car, two an invoice (a sale and a payment),
// spread evenly over the clients; every other invoice is paid in full, the rest in part. Made once
// and kept.
std::filesystem::path preparedMonthEnd(std::int64_t rows)
{
    return keptCompany("monthend-" + std::to_string(rows), "Month end benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        const auto clients = fillParties(books, subledger::Side::Receivables, MonthEndClients);
        db::Transaction transaction(books);
        db::Table car(books, "car");
        const db::Date sold(2025, 6, 1);
        const db::Date paid(2025, 6, 11);
        const db::Date due(2025, 7, 1);
        for (std::int64_t invoice = 0; invoice < rows / 2; ++invoice) {
            const std::string& client = clients[size_t(invoice % MonthEndClients)];
            const std::string number = "M" + std::to_string(invoice);
            const db::Money amount = db::Money::fromRaw(1'000'000 + invoice % 997 * 100);
            const db::Money payment = invoice % 2 == 0 ? amount : db::Money::fromRaw(amount.raw() / 2);
            car.insert({client, number, "", sold, "1", 2 * invoice + 1, due, amount, "Sale", "", db::Money(),
                        db::Money()});
            car.insert({client, number, "R" + number, paid, "2", 2 * invoice + 2, db::Value(), -payment, "Payment", "",
                        db::Money(), db::Money()});
        }
        transaction.commit();
    });
}

void countMonthEndRows(benchmark::State& state)
{
    state.counters["rows_per_s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ArMonthEnd(benchmark::State& state)
{
    timeOnFreshCopies(state, preparedMonthEnd(state.range(0)), [](db::Database&) {},
                      [](db::Database& books, kitcore::LockWait& wait) {
                          subledger::runMonthEnd(books, subledger::Side::Receivables, MonthEndCutOff,
                                                 subledger::sidePeriod(books, subledger::Side::Receivables), wait);
                      });
    countMonthEndRows(state);
}

// The same deletions and updates as the end of month, by raw statements in one transaction.
void monthEndRaw(sqlite3* raw)
{
    check(raw, sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* read = prepare(raw, "SELECT rowid, Car_client, Car_invoice, Car_amount FROM car WHERE Car_date <= ? "
                                      "AND Car_client IN (SELECT Cli_code FROM cli) ORDER BY Car_client, Car_invoice");
    const std::string cutOff = MonthEndCutOff.toIsoText();
    sqlite3_bind_text(read, 1, cutOff.c_str(), int(cutOff.size()), SQLITE_STATIC);
    sqlite3_stmt* remove = prepare(raw, "DELETE FROM car WHERE rowid = ?");
    std::string client, invoice;
    std::vector<std::int64_t> ids;
    db::Money sum;
    const auto settle = [&] {
        if (!ids.empty() && sum == db::Money())
            for (const std::int64_t id : ids) {
                sqlite3_bind_int64(remove, 1, id);
                check(raw, sqlite3_step(remove));
                sqlite3_reset(remove);
            }
        ids.clear();
        sum = db::Money();
    };
    while (sqlite3_step(read) == SQLITE_ROW) {
        const std::string rowClient = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
        const std::string rowInvoice = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
        if (rowClient != client || rowInvoice != invoice) {
            settle();
            client = rowClient;
            invoice = rowInvoice;
        }
        ids.push_back(sqlite3_column_int64(read, 0));
        sum += db::Money::fromRaw(sqlite3_column_int64(read, 3)).roundedToCents(db::Rounding::HalfAwayFromZero);
    }
    settle();
    sqlite3_finalize(read);
    sqlite3_finalize(remove);
    for (const char* update : {"UPDATE cli SET Cli_sales_mth = 0", "UPDATE slsm SET Slsm_vente_mois = 0",
                               "UPDATE ctrl SET Ctrl_ar_period = Ctrl_ar_period + 1 WHERE Ctrl_ar_period < Ctrl_periods"})
        check(raw, sqlite3_exec(raw, update, nullptr, nullptr, nullptr));
    check(raw, sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr));
}

void BM_ArMonthEndRaw(benchmark::State& state)
{
    const auto company = preparedMonthEnd(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        sqlite3* raw = openRaw(copy);
        state.ResumeTiming();
        monthEndRaw(raw);
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
    countMonthEndRows(state);
}

BENCHMARK(BM_ArMonthEnd)->Arg(100'000)->Arg(1'000'000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArMonthEndRaw)->Arg(100'000)->Arg(1'000'000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
