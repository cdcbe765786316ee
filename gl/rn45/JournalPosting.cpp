#include "JournalPosting.h"

#include "CarryRules.h"

#include "kit/core/LockSet.h"
#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/GivingWay.h"
#include "db/ReadSnapshot.h"
#include "db/Table.h"
#include "l10n/Formatter.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <tuple>

namespace tamdesk::gl {

namespace {

using EntryKey = std::tuple<int, std::string, db::Date>;

EntryKey keyOf(const JournalEntry& entry)
{
    return {entry.period, entry.reference, entry.date};
}

std::vector<db::Value> keyValues(const JournalEntry& entry)
{
    return {entry.period, entry.reference, entry.date};
}

// The entry as the user knows it: its date in the short date format every window shows.
QString entryName(const JournalEntry& entry, int languageId)
{
    return l10n::Text{"Journal entry %1 of %2", "L'écriture de journal %1 du %2"}
        .in(languageId)
        .arg(QString::fromStdString(entry.reference), l10n::Formatter().shortDate(entry.date.toQDate()));
}

// What a run takes from the control record, all from one read of it.
struct Control {
    int period = 0;  // the journal's period
    int periods = 0; // the year's periods as stored, which the carry rules judge
};

Control readControl(db::Database& company)
{
    const ledger::ControlRecord ctrl(company);
    return {int(ctrl.integer("Ctrl_gl_period")), int(ctrl.integer("Ctrl_periods"))};
}

// A carried entry may not take the key of an entry that stays in the journal, nor the key of
// another carried entry (two recurring entries of January 30 and 31 both come back on February 29).
void checkCarriedKeys(db::Database& company, const std::vector<JournalEntry>& posted,
                      const std::vector<JournalEntry>& carried, int languageId)
{
    std::set<EntryKey> leaving;
    for (const JournalEntry& entry : posted)
        leaving.insert(keyOf(entry));
    std::set<EntryKey> taken;
    db::Table headers(company, "jglh");
    for (const JournalEntry& entry : carried) {
        const bool stays = headers.readByKey(keyValues(entry)) && !leaving.contains(keyOf(entry));
        if (stays || !taken.insert(keyOf(entry)).second)
            throw JournalPostingRefused(
                l10n::Text{"%1 cannot be carried into period %2: an entry with that reference and date is already there.",
                           "%1 ne peut pas être reportée à la période %2 : une écriture de même référence et de même date s'y trouve déjà."}
                    .in(languageId)
                    .arg(entryName(entry, languageId))
                    .arg(entry.period));
    }
}

// Deletes the posted entries and their lines and writes the carried ones; runs inside the
// posting's transaction, with the journal tables' write locks held.
void rewriteJournal(db::Database& company, const std::vector<JournalEntry>& posted,
                    const std::vector<JournalEntry>& carried)
{
    db::Table headers(company, "jglh");
    db::Table lines(company, "jgld");
    db::Dataset entryLines(company);
    entryLines.setTableName("jgld");
    entryLines.open();
    for (const JournalEntry& entry : posted) {
        std::vector<std::int64_t> lineIds;
        entryLines.setRange(keyValues(entry), keyValues(entry));
        for (entryLines.first(); !entryLines.eof(); entryLines.next())
            lineIds.push_back(entryLines.bookmark());
        lines.removeRows(lineIds);
        if (const auto header = headers.readByKey(keyValues(entry)))
            headers.remove(header->id);
    }
    for (const JournalEntry& entry : carried) {
        headers.insert({entry.period, entry.reference, entry.date, entry.type, entry.totalDebit, entry.totalCredit,
                        entry.memo});
        for (const JournalLine& line : entry.lines)
            lines.insert({entry.period, entry.reference, entry.date, db::Value(), line.account, line.debit, line.credit});
    }
}

// The entry at the headers' current row, with its lines.
JournalEntry entryAt(db::Dataset& headers, db::Dataset& lines)
{
    JournalEntry entry;
    entry.period = int(headers.field("Jglh_period").asInteger());
    entry.reference = headers.field("Jglh_reference").asText();
    entry.date = headers.field("Jglh_date").asDate();
    entry.type = headers.field("Jglh_type").asText();
    entry.totalDebit = headers.field("Jglh_tot_debit").asMoney();
    entry.totalCredit = headers.field("Jglh_tot_credit").asMoney();
    entry.memo = headers.field("Jglh_memo").asText();
    lines.setRange(keyValues(entry), keyValues(entry));
    for (lines.first(); !lines.eof(); lines.next())
        entry.lines.push_back({lines.field("Jgld_account").asInteger(), lines.field("Jgld_debit").asMoney(),
                               lines.field("Jgld_credit").asMoney()});
    return entry;
}

// The entries of `keys` that the journal still holds, in the order of `keys`: another run may
// have posted some since.
std::vector<JournalEntry> entriesStillHeld(db::Database& company, const std::vector<EntryKey>& keys)
{
    db::Dataset headers(company);
    headers.setTableName("jglh");
    headers.open();
    db::Dataset lines(company);
    lines.setTableName("jgld");
    lines.open();
    std::vector<JournalEntry> entries;
    for (const auto& [period, reference, date] : keys) {
        const std::vector<db::Value> key{period, reference, date};
        headers.setRange(key, key);
        headers.first();
        if (!headers.eof())
            entries.push_back(entryAt(headers, lines));
    }
    return entries;
}

[[noreturn]] void refuseEntry(const ledger::PostingError& error, const std::vector<JournalEntry>& entries,
                              int languageId)
{
    const JournalEntry& entry = entries.at(size_t(error.details().entry - 1));
    throw JournalPostingRefused(entryName(entry, languageId) + l10n::Text{": ", " : "}.in(languageId)
                                + error.message(languageId));
}

// What one transaction posts: its entries as read, the entries they carry into the next period,
// and their ledger posting (none when there is no entry).
struct JournalRun {
    std::vector<JournalEntry> entries;
    std::vector<JournalEntry> carried;
    std::optional<ledger::Posting> posting;
};

JournalRun checkedRun(db::Database& company, const Control& control, std::vector<JournalEntry> entries,
                      int languageId)
{
    JournalRun run{std::move(entries), {}, {}};
    if (run.entries.empty())
        return run;
    for (const JournalEntry& entry : run.entries)
        if (auto next = carriedEntry(entry, control.periods, languageId))
            run.carried.push_back(std::move(*next));
    checkCarriedKeys(company, run.entries, run.carried, languageId);
    run.posting = ledgerPosting(run.entries, control.period);
    return run;
}

// What a run posts: the journal's period and the entries it holds as the run begins.
struct Journal {
    Control control;
    std::vector<JournalEntry> entries;
};

// The journal as the run begins, its entries checked together in one read as the engine will
// check each transaction's, so that nothing is written when one of them cannot be posted.
Journal checkedJournal(db::Database& company, int languageId)
{
    const db::ReadSnapshot snapshot(company);
    const Control control = readControl(company);
    JournalRun run = checkedRun(company, control, readEntries(company, control.period), languageId);
    if (run.posting) {
        try {
            ledger::preparePosting(company, *run.posting);
        } catch (const ledger::PostingError& error) {
            refuseEntry(error, run.entries, languageId);
        }
    }
    return {control, std::move(run.entries)};
}

// Posts, in one transaction, the entries of `keys` the journal holds under the transaction's
// locks, checked again there as the books then stand. Returns how many it posted.
int postTransaction(db::Database& company, const Control& control, const std::vector<EntryKey>& keys,
                    int languageId, const TransactionBounds& bounds, kitcore::LockWait& wait)
{
    const ledger::CheckedPosting<JournalRun> transaction{
        .check = [&] { return checkedRun(company, control, entriesStillHeld(company, keys), languageId); },
        .lock =
            [](const JournalRun& run, kitcore::LockSet& locks) {
                if (run.entries.empty())
                    return;
                locks.addTableWrite("jglh");
                locks.addTableWrite("jgld");
            },
        .write = [&](const JournalRun& run, bool) { rewriteJournal(company, run.entries, run.carried); },
        .refuse = [&](const ledger::PostingError& error,
                      const JournalRun& run) { refuseEntry(error, run.entries, languageId); },
        .accountLockLimit = bounds.accounts,
    };
    return int(transaction.post(company, wait).entries.size());
}

std::function<void(int)>& afterTransactionHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

JournalPostingRefused::JournalPostingRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

std::vector<JournalEntry> readEntries(db::Database& company, int period)
{
    db::Dataset headers(company);
    headers.setTableName("jglh");
    headers.setRange({period}, {period});
    headers.open();
    db::Dataset lines(company);
    lines.setTableName("jgld");
    lines.open();
    std::vector<JournalEntry> entries;
    for (headers.first(); !headers.eof(); headers.next())
        entries.push_back(entryAt(headers, lines));
    return entries;
}

ledger::Posting ledgerPosting(const std::vector<JournalEntry>& entries, int period)
{
    ledger::Posting posting;
    for (const JournalEntry& entry : entries) {
        ledger::Entry posted;
        for (const JournalLine& line : entry.lines) {
            ledger::Line made;
            made.account = line.account;
            made.period = period;
            made.journal = ledger::GeneralJournal;
            made.date = entry.date;
            made.reference = entry.reference;
            made.amount = line.debit - line.credit;
            made.type = db::cutToCharacters(entry.type, 1);
            made.description = entry.memo;
            posted.lines.push_back(std::move(made));
        }
        posting.entries.push_back(std::move(posted));
    }
    return posting;
}

int postJournal(db::Database& company, int languageId, kitcore::LockWait& wait, const TransactionBounds& bounds)
{
    const Journal journal = checkedJournal(company, languageId);
    int posted = 0;
    db::GivingWay givingWay;
    size_t lines = bounds.fewestLines;
    for (size_t first = 0, end = 0; first < journal.entries.size(); first = end) {
        end = transactionEnd(journal.entries, first, lines, bounds.accounts);
        std::vector<EntryKey> keys;
        size_t linesPosted = 0;
        for (size_t e = first; e < end; ++e) {
            keys.push_back(keyOf(journal.entries[e]));
            linesPosted += journal.entries[e].lines.size();
        }
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        posted += postTransaction(company, journal.control, keys, languageId, bounds, wait);
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        lines = linesAtPace(bounds, linesPosted, took.count());
        if (afterTransactionHook())
            afterTransactionHook()(posted);
        givingWay.afterCommit();
    }
    return posted;
}

void setAfterTransactionHook(std::function<void(int)> hook)
{
    afterTransactionHook() = std::move(hook);
}

} // namespace tamdesk::gl
