#include "JournalPosting.h"

#include "CarryRules.h"

#include "kit/core/LockSet.h"
#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingError.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "l10n/Formatter.h"

#include <algorithm>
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

// What a run posts: the period's entries as read, the entries they carry into the next period, and
// their ledger posting (none when the journal is empty).
struct JournalRun {
    std::vector<JournalEntry> entries;
    std::vector<JournalEntry> carried;
    std::optional<ledger::Posting> posting;
};

JournalRun checkedRun(db::Database& company, int languageId)
{
    const Control control = readControl(company);
    JournalRun run{readEntries(company, control.period), {}, {}};
    if (run.entries.empty())
        return run;
    for (const JournalEntry& entry : run.entries)
        if (auto next = carriedEntry(entry, control.periods, languageId))
            run.carried.push_back(std::move(*next));
    checkCarriedKeys(company, run.entries, run.carried, languageId);
    run.posting = ledgerPosting(run.entries, control.period);
    return run;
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
    for (headers.first(); !headers.eof(); headers.next()) {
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
        entries.push_back(std::move(entry));
    }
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

int postJournal(db::Database& company, int languageId, kitcore::LockWait& wait)
{
    // The entries posted are those the journal holds under the locks: when another run posted them,
    // or an entry was added, meanwhile, the posting differs and the run starts over from what the
    // journal now holds, so no entry is posted twice.
    const ledger::CheckedPosting<JournalRun> run{
        .check = [&] { return checkedRun(company, languageId); },
        .lock =
            [](const JournalRun& run, kitcore::LockSet& locks) {
                if (run.entries.empty())
                    return;
                locks.addTableWrite("jglh");
                locks.addTableWrite("jgld");
            },
        .write = [&](const JournalRun& run, bool) { rewriteJournal(company, run.entries, run.carried); },
        .refuse =
            [&](const ledger::PostingError& error, const JournalRun& run) {
                const JournalEntry& entry = run.entries.at(size_t(error.details().entry - 1));
                throw JournalPostingRefused(entryName(entry, languageId) + l10n::Text{": ", " : "}.in(languageId)
                                            + error.message(languageId));
            },
    };
    return int(run.post(company, wait).entries.size());
}

} // namespace tamdesk::gl
