// The posting engine against raw SQLite: one run of 100,000 lines (10,000 balanced entries of 10
// lines over 1,000 accounts) posted into a company whose ledger already holds 10,000 or 1,000,000
// lines. Each iteration starts from a fresh copy of the prepared company (copied untimed, through
// SQLite's backup interface) into a folder of this process's own, so runs at once do not meet.
//   BM_PostRun  through the posting engine (checks, locks, one transaction, writes in index order)
//   BM_PostRaw  the same lines inserted in the order generated and the same period-column updates
//               (one per account), with raw prepared statements in one transaction
//   BM_PostSale 1,000 two-line sales, each through the subledger posting, to clients drawn from
//               100,000, into a company whose client rows (car) hold 10,000 or 1,000,000 rows
//               (written straight into the tables when the company is prepared)
//   BM_PostSaleRaw the same rows as each sale, one raw transaction a sale
//   BM_Receipt  a receipt paying 5 of one client's 1,000 open invoices posted (the invoices read
//               once, untimed), into a company whose car holds 10,000 or 1,000,000 rows (the
//               client's 1,000 among them)
//   BM_ReceiptRaw the same 11 rows as each receipt, one raw transaction a receipt
//   BM_ArMonthEnd the receivables end of month over 100,000 clients whose rows (car) hold 100,000 or
//               1,000,000 rows, two an invoice, half the invoices settled (their rows deleted)
//   BM_ArMonthEndRaw the same rows read, summed and deleted and the same month totals and period
//               updated by raw prepared statements in one transaction
//   BM_ChequeListBuild the list of cheques to issue built from 1,000 or 10,000 suppliers with 100
//               supplier rows each (every row due), replacing the list in one transaction
//   BM_ChequeRun 1,000 printed cheques of 10 distribution lines and 10 invoices each posted in one
//               run (to 1,000 suppliers) into a ledger of 10,000 or 1,000,000 lines; the suppliers
//               and the list are written untimed into each fresh copy
//   BM_ChequeRunRaw the same rows as the cheque run in one raw transaction (the list read untimed)
//   BM_InvoiceSave 1,000 invoices of 20 lines on 5 sales accounts, each numbered, stored and posted
//               on its own, to clients drawn from 100,000 (50,000 products), into a ledger of
//               10,000 or 1,000,000 lines
//   BM_InvoiceSaveRaw the same rows as each invoice's save, one raw transaction an invoice
// Each raw counterpart writes with prepared statements on a connection of the engine's settings
// (WAL, full sync, 64 MiB cache): the physical limit its posting is measured against.
#include "BenchSupport.h"
#include "PostingData.h"
#include "ReceiptData.h"
#include "SaleData.h"

#include "DocumentSave.h"
#include "LineRules.h"
#include "cheques/ChequeList.h"
#include "cheques/ChequeRun.h"
#include "cheques/ChequeTables.h"
#include "kit/core/LockWait.h"
#include "ledger/BankItems.h"
#include "subledger/MonthEnd.h"
#include "subledger/ReceiptPosting.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace tamdesk::bench {
namespace {

constexpr int Accounts = 1000;
constexpr int RunEntries = 10'000;
constexpr int LinesPerEntry = 10;
constexpr int PreparingEntries = 1000; // entries per run while the earlier lines are posted

// Posts `earlierLines` lines through the engine, in entries of 10 lines over 1,000 accounts.
void postEarlierLines(db::Database& books, std::int64_t earlierLines)
{
    const auto accounts = fillChart(books, Accounts);
    std::mt19937_64 random(7);
    for (std::int64_t lines = 0; lines < earlierLines;) {
        const int entries = int(std::min<std::int64_t>(PreparingEntries, (earlierLines - lines) / LinesPerEntry));
        postAlone(books, randomEntries(random, accounts, entries, {LinesPerEntry, LinesPerEntry, 12},
                                       freshReference(books)));
        lines += std::int64_t(entries) * LinesPerEntry;
    }
}

// The company with `earlierLines` lines posted through the engine, made once and kept.
std::filesystem::path preparedCompany(std::int64_t earlierLines)
{
    return keptCompany("posting-" + std::to_string(earlierLines), "Posting benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        postEarlierLines(books, earlierLines);
    });
}

// The folder this process copies its companies into, named by its process number so that two runs
// at once each write their own copy; removed when the program ends.
const std::filesystem::path& copyFolder()
{
    struct Folder {
        std::filesystem::path path = freshFolder("posting-copy-" + std::to_string(::getpid()));
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        Folder() = default;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// A fresh copy of the prepared company's file, with its lock file, in this process's own folder.
std::filesystem::path freshCopy(const std::filesystem::path& company)
{
    const auto& copy = copyFolder();
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::ofstream(copy / db::Database::LockFileName);
    sqlite3* from = openRaw(company);
    sqlite3* to = nullptr;
    sqlite3_open((copy / db::Database::FileName).c_str(), &to);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(backup);
    sqlite3_close(to);
    sqlite3_close(from);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("cannot copy " + company.string());
    return copy;
}

// The run every iteration posts, over the prepared company's accounts.
ledger::Posting theRun(const std::filesystem::path& company)
{
    db::Owner owner;
    db::Database books(owner, company);
    books.open();
    std::mt19937_64 random(42);
    return randomEntries(random, fillChart(books, Accounts), RunEntries, {LinesPerEntry, LinesPerEntry, 12},
                         freshReference(books));
}

void countLines(benchmark::State& state)
{
    state.counters["lines_per_s"] = benchmark::Counter(double(RunEntries) * LinesPerEntry * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

// Each iteration opens a fresh copy of `company`, lets `prepare` write what the run needs, then
// times `run` alone on it.
void timeOnFreshCopies(benchmark::State& state, const std::filesystem::path& company,
                       const std::function<void(db::Database&)>& prepare,
                       const std::function<void(db::Database&, kitcore::LockWait&)>& run)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        {
            db::Owner owner;
            db::Database books(owner, copy);
            books.open();
            prepare(books);
            // What the preparation wrote goes into the file now, as the raw counterparts' does when
            // its connection closes: the timed commit does not copy it from the log.
            books.checkpoint();
            kitcore::ScriptedLockWait wait;
            state.ResumeTiming();
            run(books, wait);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_PostRun(benchmark::State& state)
{
    const auto company = preparedCompany(state.range(0));
    const auto run = theRun(company);
    timeOnFreshCopies(state, company, [](db::Database&) {},
                      [&](db::Database& books, kitcore::LockWait&) { postAlone(books, run); });
    countLines(state);
}

void check(sqlite3* raw, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(raw));
}

sqlite3_stmt* prepare(sqlite3* raw, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    check(raw, sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr));
    return stmt;
}

// A prepared raw statement for the raw baselines: bound by position, run, reset for its next use.
class RawStatement {
public:
    RawStatement(sqlite3* raw, const std::string& sql) : raw_(raw), stmt_(prepare(raw, sql)) {}
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& bind(int position, std::int64_t value)
    {
        sqlite3_bind_int64(stmt_, position, value);
        return *this;
    }
    RawStatement& bind(int position, int value) { return bind(position, std::int64_t(value)); }
    RawStatement& bind(int position, double value)
    {
        sqlite3_bind_double(stmt_, position, value);
        return *this;
    }
    RawStatement& bind(int position, db::Money value) { return bind(position, value.raw()); }
    RawStatement& bind(int position, const std::string& value)
    {
        sqlite3_bind_text(stmt_, position, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    RawStatement& bind(int position, const char* value) { return bind(position, std::string(value)); }
    RawStatement& bind(int position, const db::Date& value) { return bind(position, value.toIsoText()); }
    RawStatement& bindNull(int position)
    {
        sqlite3_bind_null(stmt_, position);
        return *this;
    }
    // Runs a write to its end.
    void run()
    {
        check(raw_, sqlite3_step(stmt_));
        sqlite3_reset(stmt_);
    }
    // The first column of the first row, as an integer (0 for none).
    std::int64_t integer()
    {
        const int rc = sqlite3_step(stmt_);
        check(raw_, rc);
        const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt_, 0) : 0;
        sqlite3_reset(stmt_);
        return value;
    }

private:
    sqlite3* raw_;
    sqlite3_stmt* stmt_;
};

// The raw writes every subledger posting shares, prepared once per connection: ledger lines
// numbered on from the highest, the account rows' period columns, and the highest line number.
class RawLedger {
public:
    explicit RawLedger(sqlite3* raw)
        : raw_(raw),
          highest_(raw, "SELECT ifnull(max(Gla_seq), 0) FROM gla"),
          insert_(raw, "INSERT INTO gla (Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount, "
                       "Gla_type, Gla_seq, Gla_desc) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?)")
    {
    }
    // Starts a posting: the next line number.
    void begin() { seq_ = highest_.integer() + 1; }
    void line(std::int64_t account, int period, int journal, const db::Date& date, const std::string& reference,
              db::Money amount, const std::string& description)
    {
        insert_.bind(1, account).bind(2, period).bind(3, journal).bind(4, date).bind(5, reference).bind(6, amount)
            .bind(7, seq_++).bind(8, description).run();
        sums_[account][period] += amount.raw();
    }
    // The account rows' period columns, one update per account and period, in account order.
    void updateAccounts()
    {
        for (const auto& [account, periods] : sums_)
            for (const auto& [period, sum] : periods)
                update(period).bind(1, sum).bind(2, account).run();
        sums_.clear();
    }

private:
    RawStatement& update(int period)
    {
        auto& made = updates_[period];
        if (!made) {
            const auto column = "Glm_current" + std::to_string(period);
            made = std::make_unique<RawStatement>(raw_, "UPDATE glm SET " + column + " = ifnull(" + column
                                                            + ", 0) + ? WHERE Glm_account = ?");
        }
        return *made;
    }

    sqlite3* raw_;
    RawStatement highest_;
    RawStatement insert_;
    std::int64_t seq_ = 0;
    std::map<std::int64_t, std::map<int, std::int64_t>> sums_;
    std::map<int, std::unique_ptr<RawStatement>> updates_;
};

// Lets `prepare` write through the engine what a raw run needs in the copy, and lets the copy go.
void prepareThroughEngine(const std::filesystem::path& copy, const std::function<void(db::Database&)>& prepare)
{
    db::Owner owner;
    db::Database books(owner, copy);
    books.open();
    prepare(books);
}

// Runs `write` on a fresh raw connection to each fresh copy of `company`, `prepare` having written
// what it needs through the engine first (untimed).
void timeRawOnFreshCopies(benchmark::State& state, const std::filesystem::path& company,
                          const std::function<void(db::Database&)>& prepare, const std::function<void(sqlite3*)>& write)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        prepareThroughEngine(copy, prepare);
        sqlite3* raw = openRaw(copy);
        state.ResumeTiming();
        write(raw);
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
}

void exec(sqlite3* raw, const char* sql) { check(raw, sqlite3_exec(raw, sql, nullptr, nullptr, nullptr)); }

void postRaw(sqlite3* raw, const ledger::Posting& run)
{
    check(raw, sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* last = prepare(raw, "SELECT ifnull(max(Gla_seq), 0) FROM gla");
    check(raw, sqlite3_step(last));
    std::int64_t seq = sqlite3_column_int64(last, 0) + 1;
    sqlite3_finalize(last);
    sqlite3_stmt* insert = prepare(raw, "INSERT INTO gla (Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, "
                                        "Gla_amount, Gla_type, Gla_seq, Gla_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::map<std::int64_t, std::array<std::int64_t, 14>> sums;
    for (const auto& entry : run.entries)
        for (const auto& line : entry.lines) {
            sqlite3_bind_int64(insert, 1, line.account);
            sqlite3_bind_int64(insert, 2, line.period);
            sqlite3_bind_int64(insert, 3, line.journal);
            const auto date = line.date.toIsoText();
            sqlite3_bind_text(insert, 4, date.c_str(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, line.reference.c_str(), int(line.reference.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 6, line.amount.raw());
            sqlite3_bind_text(insert, 7, "", 0, SQLITE_STATIC);
            sqlite3_bind_int64(insert, 8, seq++);
            sqlite3_bind_text(insert, 9, line.description.c_str(), int(line.description.size()), SQLITE_STATIC);
            check(raw, sqlite3_step(insert));
            sqlite3_reset(insert);
            sums[line.account][size_t(line.period)] += line.amount.raw();
        }
    sqlite3_finalize(insert);
    std::string assignments;
    for (int period = 1; period <= 13; ++period) {
        const auto column = "Glm_current" + std::to_string(period);
        assignments += (period > 1 ? ", " : "") + column + " = ifnull(" + column + ", 0) + ?";
    }
    sqlite3_stmt* update = prepare(raw, "UPDATE glm SET " + assignments + " WHERE Glm_account = ?");
    for (const auto& [account, periods] : sums) {
        for (int period = 1; period <= 13; ++period)
            sqlite3_bind_int64(update, period, periods[size_t(period)]);
        sqlite3_bind_int64(update, 14, account);
        check(raw, sqlite3_step(update));
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    check(raw, sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr));
}

void BM_PostRaw(benchmark::State& state)
{
    const auto company = preparedCompany(state.range(0));
    const auto run = theRun(company);
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        sqlite3* raw = openRaw(copy);
        state.ResumeTiming();
        postRaw(raw, run);
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
    countLines(state);
}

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
void BM_PostSaleRaw(benchmark::State& state)
{
    const auto company = preparedSales(state.range(0));
    const auto sales = theSales(company);
    timeRawOnFreshCopies(state, company, [](db::Database&) {}, [&](sqlite3* raw) {
        RawLedger ledger(raw);
        RawStatement period(raw, "SELECT Ctrl_ar_period FROM ctrl");
        RawStatement client(raw, "UPDATE cli SET Cli_current_bal = ifnull(Cli_current_bal, 0) + ?, "
                                 "Cli_date_last_sale = ?, Cli_last_sale = ?, Cli_sales_mth = ifnull(Cli_sales_mth, 0) + ?, "
                                 "Cli_sales_ytd = ifnull(Cli_sales_ytd, 0) + ? WHERE Cli_code = ?");
        RawStatement row(raw, "INSERT INTO car (Car_client, Car_invoice, Car_ref, Car_date, Car_type, Car_seq, "
                              "Car_du_date, Car_amount, Car_memo, Car_slsm, Car_pro_tax, Car_fed_tax) VALUES (?, ?, ?, ?, "
                              "'1', (SELECT ifnull(max(Car_seq), 0) + 1 FROM car), ?, ?, ?, '', 0, 0)");
        for (const subledger::SaleEntry& sale : sales) {
            exec(raw, "BEGIN IMMEDIATE");
            const int posted = int(period.integer());
            ledger.begin();
            for (const subledger::SaleRow& line : sale.rows)
                ledger.line(line.account, posted, 1, sale.date, sale.invoice, line.debit - line.credit, line.description);
            ledger.updateAccounts();
            const db::Money amount = sale.rows.front().debit - sale.rows.front().credit;
            client.bind(1, amount).bind(2, sale.date).bind(3, amount).bind(4, amount).bind(5, amount).bind(6, sale.code).run();
            row.bind(1, sale.code).bind(2, sale.invoice).bind(3, sale.reference).bind(4, sale.date).bind(5, sale.dueDate)
                .bind(6, amount).bind(7, sale.memo).run();
            exec(raw, "COMMIT");
        }
    });
    state.counters["postings_per_s"] =
        benchmark::Counter(double(RunSales) * double(state.iterations()), benchmark::Counter::kIsRate);
}

constexpr int ReceiptClients = 10'000;
constexpr int OpenInvoices = 1000;
constexpr int InvoicesPaid = 5;

// The company with 10,000 clients and `rows` sales in car: the first client's 1,000 invoices, the
// others spread evenly over the other clients, made once and kept.
std::filesystem::path preparedReceipts(std::int64_t rows)
{
    return keptCompany("receipts-" + std::to_string(rows), "Receipt benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        const auto clients = fillParties(books, subledger::Side::Receivables, ReceiptClients);
        db::Transaction transaction(books);
        db::Table car(books, "car");
        const db::Date date(2025, 6, 1);
        const db::Date due(2025, 7, 1);
        // Each row's number is given: left empty, it would be looked for among the rows so far.
        for (std::int64_t row = 0; row < rows; ++row) {
            const size_t client = row < OpenInvoices ? 0 : size_t(1 + row % (ReceiptClients - 1));
            car.insert({clients[client], "P" + std::to_string(row), "", date, "1", row + 1, due,
                        db::Money::fromRaw(1'000'000 + row % 997 * 100), "Earlier sale", "REP1", db::Money(),
                        db::Money()});
        }
        transaction.commit();
    });
}

const std::string ReceiptClient = "C0000001";
const db::Date ReceiptDate{2025, 6, 20};

// The invoices receipt `receipt` pays, among the client's open invoices, $1.00 each.
std::vector<subledger::AppliedPayment> receiptPayments(const std::vector<OpenInvoice>& invoices, std::int64_t receipt)
{
    std::vector<subledger::AppliedPayment> payments;
    for (int paid = 0; paid < InvoicesPaid; ++paid) {
        const OpenInvoice& invoice = invoices[size_t((receipt * InvoicesPaid + paid) % OpenInvoices)];
        payments.push_back({invoice.invoice, invoice.salesrep, db::Money::fromText("1.00")});
    }
    return payments;
}

// The client's open invoices, read once before the receipts are timed (as the entry form lists
// them before the user applies a payment).
std::vector<OpenInvoice> receiptInvoices(db::Database& books)
{
    auto invoices = openInvoices(books, ReceiptClient);
    if (invoices.size() != size_t(OpenInvoices))
        throw std::runtime_error("the client's open invoices were not all read");
    return invoices;
}

void BM_Receipt(benchmark::State& state)
{
    const auto company = preparedReceipts(state.range(0));
    const auto copy = freshCopy(company);
    db::Owner owner;
    db::Database books(owner, copy);
    books.open();
    const auto invoices = receiptInvoices(books);
    // Every receipt pays the same total: its control and bank rows are worked out once.
    const subledger::ReceiptEntry model = paymentEntry(books, subledger::Side::Receivables, ReceiptClient, "R",
                                                       ReceiptDate, receiptPayments(invoices, 0));
    kitcore::ScriptedLockWait noWait;
    std::int64_t receipt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        subledger::ReceiptEntry entry = model;
        entry.reference = "R" + std::to_string(receipt);
        entry.payments = receiptPayments(invoices, receipt);
        state.ResumeTiming();
        subledger::postReceipt(books, entry, l10n::English, noWait);
        ++receipt;
    }
    state.counters["postings_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same 11 rows as each receipt, in one raw transaction a receipt: the bank and control account
// rows and ledger lines, the deposit's bank item, the client's balance, a payment row in car per
// invoice paid.
void BM_ReceiptRaw(benchmark::State& state)
{
    const auto company = preparedReceipts(state.range(0));
    const auto copy = freshCopy(company);
    std::vector<OpenInvoice> invoices;
    subledger::ReceiptEntry model;
    std::string clientName;
    {
        db::Owner owner;
        db::Database books(owner, copy);
        books.open();
        invoices = receiptInvoices(books);
        model = paymentEntry(books, subledger::Side::Receivables, ReceiptClient, "R", ReceiptDate,
                             receiptPayments(invoices, 0));
        clientName = "Client " + ReceiptClient;
    }
    sqlite3* raw = openRaw(copy);
    {
        RawLedger ledger(raw);
        RawStatement period(raw, "SELECT Ctrl_ar_period FROM ctrl");
        RawStatement item(raw, "INSERT INTO concil (Concil_type, Concil_reference, Concil_seq, Concil_fou_cli_emp, "
                               "Concil_nom, Concil_date, Concil_montant, Concil_tag) VALUES (1, ?, (SELECT "
                               "ifnull(max(Concil_seq), 0) + 1 FROM concil), ?, ?, ?, ?, NULL)");
        RawStatement client(raw, "UPDATE cli SET Cli_current_bal = ifnull(Cli_current_bal, 0) + ?, "
                                 "Cli_date_last_pmt = ? WHERE Cli_code = ?");
        RawStatement row(raw, "INSERT INTO car (Car_client, Car_invoice, Car_ref, Car_date, Car_type, Car_seq, "
                              "Car_du_date, Car_amount, Car_memo, Car_slsm, Car_pro_tax, Car_fed_tax) VALUES (?, ?, ?, ?, "
                              "'2', (SELECT ifnull(max(Car_seq), 0) + 1 FROM car), NULL, ?, ?, ?, 0, 0)");
        const std::int64_t bank = model.rows.back().account;
        std::int64_t receipt = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const std::string reference = "R" + std::to_string(receipt);
            const auto payments = receiptPayments(invoices, receipt);
            state.ResumeTiming();
            exec(raw, "BEGIN IMMEDIATE");
            const int posted = int(period.integer());
            ledger.begin();
            db::Money deposit;
            for (const subledger::DistributionRow& line : model.rows) {
                ledger.line(line.account, posted, 2, ReceiptDate, reference, line.debit - line.credit, model.memo);
                if (line.account == bank)
                    deposit += line.debit - line.credit;
            }
            ledger.updateAccounts();
            item.bind(1, reference).bind(2, ReceiptClient).bind(3, clientName).bind(4, ReceiptDate).bind(5, deposit).run();
            db::Money applied;
            for (const subledger::AppliedPayment& payment : payments)
                applied += payment.payment;
            client.bind(1, -applied).bind(2, ReceiptDate).bind(3, ReceiptClient).run();
            for (const subledger::AppliedPayment& payment : payments)
                row.bind(1, ReceiptClient).bind(2, payment.invoice).bind(3, reference).bind(4, ReceiptDate)
                    .bind(5, -payment.payment).bind(6, model.memo).bind(7, payment.salesrep).run();
            exec(raw, "COMMIT");
            ++receipt;
        }
    }
    sqlite3_close(raw);
    state.counters["postings_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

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
            inv::recalculateLine(line, "H2X 1Y4", {5, 8.5, 9.975});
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
// car.
void BM_InvoiceSaveRaw(benchmark::State& state)
{
    const auto invoices = theInvoices();
    timeRawOnFreshCopies(state, preparedInvoicing(state.range(0)), [](db::Database&) {}, [&](sqlite3* raw) {
        RawLedger ledger(raw);
        RawStatement lastNumber(raw, "SELECT Ctrl_fa_invoice FROM ctrl");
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
        // The company's receivables control account and its two tax accounts.
        constexpr std::int64_t Control = 1200, Tax1 = 2310, Tax2 = 2330;
        for (const inv::DocumentToSave& invoice : invoices) {
            const inv::DocumentHeader& h = invoice.header;
            exec(raw, "BEGIN IMMEDIATE");
            const std::string code = std::to_string(lastNumber.integer() + 1);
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
            const std::string description = "Client " + h.client;
            ledger.begin();
            ledger.line(Control, 1, 1, h.date, code, h.gTotal, description);
            ledger.line(Tax1, 1, 1, h.date, code, -h.tax1, description);
            ledger.line(Tax2, 1, 1, h.date, code, -h.tax2, description);
            for (const auto& [account, total] : sales)
                ledger.line(account, 1, 1, h.date, code, -total, description);
            ledger.updateAccounts();
            client.bind(1, h.gTotal).bind(2, h.date).bind(3, h.gTotal).bind(4, h.gTotal).bind(5, h.gTotal)
                .bind(6, h.client).run();
            row.bind(1, h.client).bind(2, code).bind(3, h.date).bind(4, h.dueDate).bind(5, h.gTotal).bind(6, h.tax2)
                .bind(7, h.tax1).run();
            exec(raw, "COMMIT");
        }
    });
    state.counters["invoices_per_s"] =
        benchmark::Counter(double(RunInvoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PostRun)->Arg(10'000)->Arg(1'000'000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostSale)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostSaleRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receipt)->Arg(10'000)->Arg(1'000'000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArMonthEnd)->Arg(100'000)->Arg(1'000'000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArMonthEndRaw)->Arg(100'000)->Arg(1'000'000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeListBuild)->Arg(1'000)->Arg(10'000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeRun)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeRunRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceSave)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceSaveRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
