// A sale posted by another workstation while a long run posts into a ledger of 1,000,000 lines (see
// PostingFixture.h):
//   BM_SaleDuringRun/0 the cheque run: 1,000 cheques of 10 distribution lines and 10 invoices each
//   BM_SaleDuringRun/1 the journal run: 10,000 entries of 10 lines in the journal's period
// The run is timed. Meanwhile another owner of the copy, on a thread of its own, posts a two-line sale
// every 50 ms, each to a client of its own, until the run has committed; both users always keep
// waiting. On a file, a posting checks inside the file's write lock when that lock is free as it
// begins: a sale meanwhile waits for that lock inside the engine, up to the busy timeout (5 s) before
// its user is asked. No account of a sale is one the run posts to, but past 100 accounts the cheque
// run locks the whole chart from its check to its commit: a sale then also waits for that lock,
// pausing between tries, and its user is asked after 3 s of it. The journal run posts in
// transactions of bounded length, each locking its accounts' rows, and gives way to waiting writers
// between them: a sale waits for the file's write lock about one transaction at most.
// Counters: the sales' times during the run (median and longest) against the busy timeout; of the
// longest, the most a sale spent outside its pauses (the engine's wait for the file's write lock,
// with the sale's own work) and the most it spent pausing for the run's locks; the same sale's time
// with nothing else writing (median); the sales posted during the run, and how many times the users
// of the sales and of the run were asked whether to keep waiting.
#include "posting/ChequeListData.h"
#include "posting/PostingFixture.h"
#include "PostingData.h"
#include "SaleData.h"

#include "JournalPosting.h"
#include "cheques/ChequeRun.h"
#include "ledger/ControlRecord.h"
#include "subledger/SalePosting.h"
#include "subledger/Side.h"
#include "kit/core/LockWait.h"
#include "l10n/Language.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tamdesk::bench {
namespace {

constexpr std::int64_t LedgerLines = 1'000'000;
constexpr int JournalEntries = 10'000;
constexpr int SaleClients = 1000;
constexpr int AloneSales = 20; // posted before the run, with nothing else writing
constexpr auto SalePace = std::chrono::milliseconds(50);
// How long the engine waits for another writer's lock before it reports the database busy, and the
// user's lock wait asks whether to keep waiting.
constexpr double BusyTimeoutMs = 5000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A user who always keeps waiting, with real pauses; counts the questions and the time paused.
class KeptWaiting : public kitcore::LockWait {
public:
    std::atomic<int> questions = 0;
    double pausedMs = 0;

protected:
    std::int64_t nowMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    }
    void pause(int milliseconds) override
    {
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        pausedMs += msSince(start);
    }
    bool keepWaiting() override
    {
        ++questions;
        return true;
    }
};

// The journal of `JournalEntries` balanced entries of 10 lines in the journal's period, over the
// chart but the `spared` accounts, as the entry window leaves it.
void writeJournal(db::Database& books, const std::set<std::int64_t>& spared)
{
    std::vector<std::int64_t> accounts;
    for (std::int64_t account : fillChart(books, Accounts))
        if (!spared.contains(account))
            accounts.push_back(account);
    std::mt19937_64 random(42);
    const ledger::Posting entries = randomEntries(random, accounts, JournalEntries, {LinesPerEntry, LinesPerEntry, 12},
                                                  freshReference(books));
    const int period = int(ledger::ControlRecord(books).integer("Ctrl_gl_period"));
    db::Transaction transaction(books);
    db::Table headers(books, "jglh");
    db::Table lines(books, "jgld");
    for (const ledger::Entry& entry : entries.entries) {
        const ledger::Line& first = entry.lines.front();
        db::Money debits, credits;
        for (const ledger::Line& line : entry.lines)
            (line.amount > db::Money() ? debits : credits) += line.amount > db::Money() ? line.amount : -line.amount;
        headers.insert({period, first.reference, first.date, "", debits, credits, "Generated entry"});
        for (const ledger::Line& line : entry.lines) {
            const bool debit = line.amount > db::Money();
            lines.insert({period, first.reference, first.date, db::Value(), line.account,
                          debit ? line.amount : db::Money(), debit ? db::Money() : -line.amount});
        }
    }
    transaction.commit();
}

struct Run {
    const char* name;
    void (*prepare)(db::Database& books, const std::set<std::int64_t>& spared);
    void (*post)(db::Database& books, kitcore::LockWait& wait);
};

const Run Runs[] = {
    {"cheque run", [](db::Database& books, const std::set<std::int64_t>& spared) { writeChequeList(books, spared); },
     [](db::Database& books, kitcore::LockWait& wait) {
         if (cheques::postChequeRun(books, l10n::English, wait) != RunCheques)
             throw std::runtime_error("the cheques were not all posted");
     }},
    {"journal run", writeJournal,
     [](db::Database& books, kitcore::LockWait& wait) {
         if (gl::postJournal(books, l10n::English, wait) != JournalEntries)
             throw std::runtime_error("the entries were not all posted");
     }},
};

// What one sale took, from its start to its commit, and how much of it was spent pausing for locks.
struct SaleTime {
    double ms = 0;
    double pausedMs = 0;
};

// The other workstation: an owner of its own on the copy, on a thread of its own. It posts
// `AloneSales` sales first, with nothing else writing, then a sale every `SalePace` until stopped.
class SaleWorkstation {
public:
    SaleWorkstation(const std::filesystem::path& company, const SideAccounts& accounts,
                    const std::vector<std::string>& clients)
    {
        std::promise<void> alone;
        thread_ = std::thread([&, company, accounts, clients] {
            db::Owner owner;
            db::Database books(owner, company);
            books.open();
            int number = 0;
            auto postOne = [&](std::vector<SaleTime>& times) {
                const std::string& client = clients[size_t(number) % clients.size()];
                const auto sale = twoLineEntry(subledger::Side::Receivables, subledger::RowType::Sale, accounts, client,
                                               "W" + std::to_string(++number), "", {2025, 6, 15},
                                               db::Money::fromRaw(1'234'500));
                wait.pausedMs = 0;
                const auto start = Clock::now();
                subledger::postSale(books, sale, l10n::English, wait);
                times.push_back({msSince(start), wait.pausedMs});
            };
            for (int sale = 0; sale < AloneSales; ++sale)
                postOne(alone_);
            alone.set_value();
            while (!stopped_) {
                postOne(during_);
                std::this_thread::sleep_for(SalePace);
            }
        });
        alone.get_future().wait();
    }
    ~SaleWorkstation() { stop(); }
    SaleWorkstation(const SaleWorkstation&) = delete;
    SaleWorkstation& operator=(const SaleWorkstation&) = delete;

    // Lets the sale under way commit, and stops.
    void stop()
    {
        stopped_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    const std::vector<SaleTime>& alone() const { return alone_; }
    const std::vector<SaleTime>& during() const { return during_; }
    int questions() const { return wait.questions; }

private:
    KeptWaiting wait;
    std::vector<SaleTime> alone_;
    std::vector<SaleTime> during_;
    std::atomic<bool> stopped_ = false;
    std::thread thread_;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double longest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void BM_SaleDuringRun(benchmark::State& state)
{
    const Run& run = Runs[state.range(0)];
    state.SetLabel(run.name);
    const auto company = preparedCompany(LedgerLines);
    std::vector<double> aloneMs, duringMs, outsidePausesMs, pausedMs;
    int questions = 0, runQuestions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        db::Owner owner;
        db::Database books(owner, copy);
        books.open();
        const SideAccounts accounts = sideAccounts(books, subledger::Side::Receivables);
        run.prepare(books, {accounts.control, accounts.distribution});
        const auto clients = fillParties(books, subledger::Side::Receivables, SaleClients);
        books.checkpoint();
        SaleWorkstation other(copy, accounts, clients);
        KeptWaiting wait;
        state.ResumeTiming();
        run.post(books, wait);
        state.PauseTiming();
        other.stop();
        for (const SaleTime& sale : other.alone())
            aloneMs.push_back(sale.ms);
        for (const SaleTime& sale : other.during()) {
            duringMs.push_back(sale.ms);
            outsidePausesMs.push_back(sale.ms - sale.pausedMs);
            pausedMs.push_back(sale.pausedMs);
        }
        questions += other.questions();
        runQuestions += wait.questions;
        state.ResumeTiming();
    }
    state.counters["sale_ms_median"] = median(duringMs);
    state.counters["sale_ms_max"] = longest(duringMs);
    state.counters["sale_unpaused_ms_max"] = longest(outsidePausesMs);
    state.counters["sale_paused_ms_max"] = longest(pausedMs);
    state.counters["sale_alone_ms"] = median(aloneMs);
    state.counters["busy_timeout_ms"] = BusyTimeoutMs;
    state.counters["sales"] = double(duringMs.size());
    state.counters["sale_questions"] = questions;
    state.counters["run_questions"] = runQuestions;
}

BENCHMARK(BM_SaleDuringRun)->Arg(0)->Arg(1)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
