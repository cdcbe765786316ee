// The sale posting against its raw counterpart (see PostingFixture.h):
//   BM_PostSale 1,000 two-line sales, each through the subledger posting, to clients drawn from
//               100,000, into a company whose client rows (car) hold 10,000 or 1,000,000 rows
//               (written straight into the tables when the company is prepared)
//   BM_PostSaleRaw the same rows as each sale, one raw transaction a sale
#include "posting/PostingFixture.h"
#include "BenchSupport.h"
#include "SaleData.h"

#include "subledger/Side.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::bench {
namespace {

constexpr int SaleClients = 100'000;
constexpr int RunSales = 1000;

// The company with 100,000 clients and `rows` sales in car, spread evenly over the clients, made
// once and kept.
std::filesystem::path preparedSales(std::int64_t rows)
{
    return keptCompany("sales-" + std::to_string(rows), "Sale benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        const auto clients = fillParties(books, subledger::Side::Receivables, SaleClients);
        db::Transaction transaction(books);
        db::Table car(books, "car");
        const db::Date date(2025, 6, 1);
        const db::Date due(2025, 7, 1);
        // Each row's number is given: left empty, it would be looked for among the rows so far.
        for (std::int64_t row = 0; row < rows; ++row)
            car.insert({clients[size_t(row % SaleClients)], "P" + std::to_string(row), "", date, "1", row + 1, due,
                        db::Money::fromRaw(1'000'000 + row % 997 * 100), "Earlier sale", "", db::Money(), db::Money()});
        transaction.commit();
    });
}

// The sales every iteration posts, to clients drawn at random, on invoices no earlier row has.
std::vector<subledger::SaleEntry> theSales(const std::filesystem::path& company)
{
    db::Owner owner;
    db::Database books(owner, company);
    books.open();
    const auto accounts = sideAccounts(books, subledger::Side::Receivables);
    std::mt19937_64 random(42);
    std::uniform_int_distribution client(1, SaleClients);
    std::uniform_int_distribution<std::int64_t> cents(100, 500'000);
    std::vector<subledger::SaleEntry> sales;
    for (int sale = 0; sale < RunSales; ++sale) {
        char code[24];
        std::snprintf(code, sizeof code, "C%07d", client(random));
        sales.push_back(twoLineEntry(subledger::Side::Receivables, subledger::RowType::Sale, accounts, code,
                                     "S" + std::to_string(sale), "", {2025, 6, 15},
                                     db::Money::fromRaw(cents(random) * 100)));
    }
    return sales;
}

void BM_PostSale(benchmark::State& state)
{
    const auto company = preparedSales(state.range(0));
    const auto sales = theSales(company);
    timeOnFreshCopies(state, company, [](db::Database&) {},
                      [&](db::Database& books, kitcore::LockWait&) { postEntries(books, sales); });
    state.counters["postings_per_s"] =
        benchmark::Counter(double(RunSales) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same rows as each sale's posting, one raw transaction a sale: the control and distribution
// account rows and ledger lines, the client's balance and sales, and the client's row in car.
// Inside the transaction it first reads what a sale must check before it writes: the period, the
// client on file, no sale of that invoice already, and each account on file with its description
// (a line that keeps it is described by the memo); the client or an account missing refuses the
// sale.
void BM_PostSaleRaw(benchmark::State& state)
{
    const auto company = preparedSales(state.range(0));
    const auto sales = theSales(company);
    timeRawOnFreshCopies(state, company, [](db::Database&) {}, [&](sqlite3* raw) {
        RawLedger ledger(raw);
        RawStatement period(raw, "SELECT Ctrl_ar_period FROM ctrl");
        RawStatement clientName(raw, "SELECT Cli_name FROM cli WHERE Cli_code = ?");
        RawStatement saleThere(raw, "SELECT count(*) FROM car WHERE Car_client = ? AND Car_invoice = ? AND Car_type = '1'");
        RawStatement accountDescription(raw, "SELECT Glm_description FROM glm WHERE Glm_account = ?");
        RawStatement client(raw, "UPDATE cli SET Cli_current_bal = ifnull(Cli_current_bal, 0) + ?, "
                                 "Cli_date_last_sale = ?, Cli_last_sale = ?, Cli_sales_mth = ifnull(Cli_sales_mth, 0) + ?, "
                                 "Cli_sales_ytd = ifnull(Cli_sales_ytd, 0) + ? WHERE Cli_code = ?");
        RawStatement row(raw, "INSERT INTO car (Car_client, Car_invoice, Car_ref, Car_date, Car_type, Car_seq, "
                              "Car_du_date, Car_amount, Car_memo, Car_slsm, Car_pro_tax, Car_fed_tax) VALUES (?, ?, ?, ?, "
                              "'1', (SELECT ifnull(max(Car_seq), 0) + 1 FROM car), ?, ?, ?, '', 0, 0)");
        for (const subledger::SaleEntry& sale : sales) {
            exec(raw, "BEGIN IMMEDIATE");
            const int posted = int(period.integer());
            if (!clientName.bind(1, sale.code).text())
                throw std::runtime_error("the client is not on file");
            if (saleThere.bind(1, sale.code).bind(2, sale.invoice).integer() != 0)
                throw std::runtime_error("the invoice is already there");
            ledger.begin();
            for (const subledger::SaleRow& line : sale.rows) {
                const auto description = accountDescription.bind(1, line.account).text();
                if (!description)
                    throw std::runtime_error("an account is not on file");
                // A line that keeps its account's description is described by the memo.
                ledger.line(line.account, posted, 1, sale.date, sale.invoice, line.debit - line.credit,
                            line.description != *description ? line.description : sale.memo);
            }
            ledger.updateAccounts();
            const db::Money amount = sale.rows.front().debit - sale.rows.front().credit;
            client.bind(1, amount).bind(2, sale.date).bind(3, amount).bind(4, amount).bind(5, amount).bind(6, sale.code)
                .runOnOneRow("The client");
            row.bind(1, sale.code).bind(2, sale.invoice).bind(3, sale.reference).bind(4, sale.date).bind(5, sale.dueDate)
                .bind(6, amount).bind(7, sale.memo).run();
            exec(raw, "COMMIT");
        }
    });
    state.counters["postings_per_s"] =
        benchmark::Counter(double(RunSales) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PostSale)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostSaleRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
