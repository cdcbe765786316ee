/*
 * Prepares general-ledger postings for benchmarks and posts them. fillChart tops up glm to a
 * wanted number of accounts, and randomEntries builds balanced multi-line entries from a seeded
 * generator over those accounts. freshReference gives the first reference number for
 * randomEntries, and postAlone hands the result to ledger::post with a lock wait that expects no
 * contention.
 */
#include "PostingData.h"

#include "ledger/LineNumber.h"

#include "ledger/PostingEngine.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

#include <QDate>

#include <cstdio>
#include <string>

namespace tamdesk::bench {

std::vector<std::int64_t> fillChart(db::Database& company, int count)
{
    std::vector<std::int64_t> accounts;
    {
        db::Dataset chart(company);
        chart.setTableName("glm");
        chart.open();
        for (chart.first(); !chart.eof(); chart.next())
            accounts.push_back(chart["Glm_account"].asInteger());
    }
    db::Table glm(company, "glm");
    // New numbers continue from the last account the dataset returned, or from 1000 when the chart
    // is empty.
    std::int64_t next = accounts.empty() ? 1000 : accounts.back() + 1;
    while (int(accounts.size()) < count) {
        // Only the first three fields are given: account, description and type.
        glm.insert({next, "Account " + std::to_string(next), "Expense"});
        accounts.push_back(next++);
    }
    return accounts;
}

std::int64_t freshReference(db::Database& company) { return ledger::nextLineNumber(company); }

ledger::Posting randomEntries(std::mt19937_64& random, const std::vector<std::int64_t>& accounts, int entries,
                              const EntryShape& shape, std::int64_t firstReference)
{
    // accounts must not be empty, or the upper bound wraps to the largest size_t.
    std::uniform_int_distribution<size_t> account(0, accounts.size() - 1);
    std::uniform_int_distribution<std::int64_t> cents(-500'000, 500'000);
    std::uniform_int_distribution lineCount(shape.minLines, shape.maxLines);
    std::uniform_int_distribution period(1, shape.periods);
    std::uniform_int_distribution journal(0, 4);
    std::uniform_int_distribution day(0, 364);
    ledger::Posting posting;
    posting.entries.reserve(size_t(entries));
    for (int e = 0; e < entries; ++e) {
        char reference[24];
        std::snprintf(reference, sizeof reference, "E%lld", static_cast<long long>(firstReference + e));
        const int lines = lineCount(random);
        const int entryPeriod = period(random);
        const int entryJournal = journal(random);
        const auto date = db::Date::fromQDate(QDate(2026, 1, 1).addDays(day(random)));
        ledger::Entry entry;
        std::int64_t sum = 0;
        for (int l = 0; l < lines; ++l) {
            // The last line takes minus the running sum, so each entry nets to zero: lines of 120
            // and -45 give a last line of -75.
            const std::int64_t amount = l + 1 < lines ? cents(random) : -sum;
            sum += amount;
            ledger::Line line;
            line.account = accounts[account(random)];
            line.period = entryPeriod;
            line.journal = entryJournal;
            line.date = date;
            line.reference = reference;
            // Cents become raw money by a factor of 100, as in the other generators.
            line.amount = db::Money::fromRaw(amount * 100);
            line.description = "Generated entry";
            entry.lines.push_back(std::move(line));
        }
        posting.entries.push_back(std::move(entry));
    }
    return posting;
}

void postAlone(db::Database& company, const ledger::Posting& posting)
{
    kitcore::LockSet locks(company);
    kitcore::ScriptedLockWait noWait; // nothing else writes: a lock met would be a fault
    ledger::post(company, posting, locks, noWait);
}

} // namespace tamdesk::bench
