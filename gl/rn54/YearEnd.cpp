/*
 * Closes a company's general-ledger year against its tables. runYearEnd first takes the exclusive
 * use of the two journal tables through ExclusiveUses and then hands write locks on glm, gla and
 * ctrl to postAtomically, whose body is closeYearInTables. That body checks the control record
 * again, reads every glm row into AccountColumns, lets closeYear compute the new columns, writes
 * them back row by row, empties gla and resets ctrl. A Refused raised inside the body, or a
 * SilentAbort from waiting on another workstation, becomes a YearEndOutcome. Any other exception
 * reaches the caller.
 */
#include "YearEnd.h"

#include "YearEndRules.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"
#include "kit/core/Posting.h"
#include "ledger/Balances.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/Error.h"
#include "db/RecordLock.h"
#include "db/Table.h"
#include "ui/SilentAbort.h"

#include <vector>

namespace tamdesk::gl {

namespace {

// The hook lives in a function-local static, so there is one per process and it starts empty;
// writeAccounts calls it only when setAfterAccountHook has stored something.
std::function<void(int)>& afterAccountHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Raised inside the transaction when what was checked no longer holds; nothing has been written.
struct Refused {
    // The value runYearEnd returns once it catches this Refused.
    YearEndOutcome outcome;
};

// The exclusive use of the journal tables: nobody may be entering or posting journal entries while
// the periods go back to 1. Another workstation's use is waited for like a locked record.
class ExclusiveUses {
public:
    // Construction takes no lock; the tables are locked only in acquire, in the order given.
    ExclusiveUses(db::Database& db, std::vector<std::string> tables) : db_(db), tables_(std::move(tables)) {}
    // The uses stay held until the object dies. In runYearEnd that is after postAtomically has
    // returned, so the journal stays closed for the whole transaction.
    ~ExclusiveUses() { release(); }

    void acquire(kitcore::LockWait& wait)
    {
        // Every attempt starts with held_ empty, because a failed attempt releases what it took
        // before it rethrows; a retry never holds a table twice.
        kitcore::retryWhileLocked(wait, [this] {
            try {
                for (const std::string& table : tables_)
                    held_.push_back(db_.lockTableUse(table, db::LockMode::Exclusive));
            } catch (const db::EDBEngineError& e) {
                release();
                // Errors other than an exclusive use or a table lock held elsewhere propagate
                // unchanged, with nothing held.
                if (!e.is(db::ErrorCode::TableInExclusiveUse) && !e.is(db::ErrorCode::TableLocked))
                    throw;
                // Another workstation's hold is rethrown as a RecordLocked error with its own
                // message, so it reaches the wait as a locked record would.
                throw e.with(db::ErrorCode::RecordLocked, "The journal tables are in use at another workstation.");
            }
        });
    }

private:
    // Popping destroys each RecordLock. It is noexcept because both the destructor and the catch
    // in acquire call it.
    void release() noexcept
    {
        while (!held_.empty())
            held_.pop_back(); // the last taken first
    }

    db::Database& db_;
    std::vector<std::string> tables_;
    // One lock for each table locked so far, in tables_ order.
    std::vector<db::RecordLock> held_;
};

// id is the record id that writeAccounts updates. columns is the copy that closeYear works on.
struct AccountRow {
    std::int64_t id = 0;
    AccountColumns columns;
};

// The rows come back in the dataset's order, and writeAccounts pairs them with closeYear's result
// by index. Each row is read again by bookmark through the Table so that AccountBalances can take
// its balance columns. Periods 1 to 13 map to columns 1 to 13 at indexes 0 to 12. Period 14 maps
// to column 0, the opening balance, at index 13.
std::vector<AccountRow> readAccounts(db::Database& company, const ledger::GlmColumns& positions)
{
    db::Table glm(company, "glm");
    db::Dataset accounts(company);
    accounts.setTableName("glm");
    accounts.open();
    std::vector<AccountRow> rows;
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const auto row = glm.readById(accounts.bookmark());
        const ledger::AccountBalances balances(positions, *row);
        AccountRow account{row->id, {}};
        account.columns.account = accounts.field("Glm_account").asInteger();
        account.columns.type = accounts.field("Glm_type").asText();
        for (int period = 1; period <= 14; ++period) {
            const int column = period == 14 ? 0 : period;
            account.columns.current[size_t(period - 1)] = balances.column(ledger::ColumnSet::Current, column);
            account.columns.lastYear[size_t(period - 1)] = balances.column(ledger::ColumnSet::LastYear, column);
        }
        rows.push_back(std::move(account));
    }
    return rows;
}

// rows[i] and closed.accounts[i] must describe the same account; closeYear keeps the order and the
// count of what it is given. All 28 balance columns are written for every row. The type is written
// only when closeYear changed it, that is when it was blank and became "A". The hook receives the
// count written so far, so it gets 3 after the third row.
void writeAccounts(db::Database& company, const std::vector<AccountRow>& rows, const ClosedYear& closed,
                   const ledger::GlmColumns& positions)
{
    db::Table glm(company, "glm");
    const int type = glm.fieldIndex("Glm_type");
    for (size_t i = 0; i < rows.size(); ++i) {
        const AccountColumns& after = closed.accounts[i];
        db::FieldChanges changes;
        for (int period = 1; period <= 14; ++period) {
            const int column = period == 14 ? 0 : period;
            changes.emplace_back(positions.position(ledger::ColumnSet::Current, column), after.current[size_t(period - 1)]);
            changes.emplace_back(positions.position(ledger::ColumnSet::LastYear, column),
                                 after.lastYear[size_t(period - 1)]);
        }
        if (after.type != rows[i].columns.type)
            changes.emplace_back(type, after.type);
        glm.update(rows[i].id, changes);
        if (afterAccountHook())
            afterAccountHook()(int(i + 1));
    }
}

// Only the first ctrl row is changed. Four ledger periods go to 1 and four end-of-month flags to
// false; Ctrl_eom_pa is left as it was. The row exists because mayRun, in the same transaction,
// returned false on an empty ctrl.
void resetPeriods(db::Database& company)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    db::Table table(company, "ctrl");
    db::FieldChanges changes;
    for (const char* period : {"Ctrl_gl_period", "Ctrl_ar_period", "Ctrl_ap_period", "Ctrl_fa_period"})
        changes.emplace_back(table.fieldIndex(period), 1);
    for (const char* flag : {"Ctrl_eom_gl", "Ctrl_eom_ar", "Ctrl_eom_ap", "Ctrl_eom_fa"})
        changes.emplace_back(table.fieldIndex(flag), false);
    table.update(ctrl.bookmark(), changes);
}

// Reads the first ctrl row; an empty ctrl table gives false.
bool mayRun(db::Database& company)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    return yearEndMayRun(ctrl);
}

// Everything the year end writes; runs inside its transaction with every lock held.
void closeYearInTables(db::Database& company, std::int64_t retainedEarnings)
{
    // Checked here, under the locks, so the state that is written is the state that was checked. A
    // second run after a close fails here, because resetPeriods left the ledger at period 1.
    if (!mayRun(company))
        throw Refused{YearEndOutcome::NotAtYearEnd};
    // Maps each (set, column) pair to glm's field index, for reading in readAccounts and writing
    // in writeAccounts.
    const ledger::GlmColumns positions(*company.catalogue().info("glm"));
    const std::vector<AccountRow> rows = readAccounts(company, positions);
    std::vector<AccountColumns> accounts;
    for (const AccountRow& row : rows)
        accounts.push_back(row.columns);
    const auto closed = closeYear(std::move(accounts), retainedEarnings);
    // Raised before any write, so the transaction has nothing to undo.
    if (!closed)
        throw Refused{YearEndOutcome::NoRetainedEarnings};
    writeAccounts(company, rows, *closed, positions);
    // gla is emptied only after every account row has been written, inside the same transaction.
    company.catalogue().empty("gla");
    resetPeriods(company);
}

} // namespace

// English text first, then French. Closed, and any other value, falls through to a pair of empty
// strings.
l10n::Text yearEndMessage(YearEndOutcome outcome)
{
    switch (outcome) {
    case YearEndOutcome::NotAtYearEnd:
        return {"The system has not reached the end of year. Verify if the end of month and end of year procedures "
                "have been executed.",
                "Vous n'êtes pas à la fin d'année.  Veuillez vérifier si les procédures de fin de mois et de fin "
                "d'année ont bien été exécutées dans les autres modules."};
    case YearEndOutcome::NoRetainedEarnings:
        return {"The Company record does not contain a valid Retained Earnings Account number.  Click on Ok and the "
                "program will exit.",
                "The Company record does not contain a valid Retained Earnings Account number.  Click on Ok and the "
                "program will exit."};
    case YearEndOutcome::OtherWorkstation:
        return {"Another workstation is working in the company.  The end of year has changed nothing.",
                "Un autre poste travaille dans la compagnie.  La fin d'année n'a rien changé."};
    case YearEndOutcome::Closed:
        break;
    }
    return {"", ""};
}

bool yearEndMayRun(const db::Dataset& ctrl)
{
    // The isEmpty test comes first, so an empty control table is never read. Only the receivables
    // and payables flags are consulted.
    return !ctrl.isEmpty()
           && yearEndMayRun(int(ctrl.field("Ctrl_gl_period").asInteger()), int(ctrl.field("Ctrl_periods").asInteger()),
                            ctrl.field("Ctrl_eom_ar").asBoolean(), ctrl.field("Ctrl_eom_ap").asBoolean());
}

// Returns 0 when no comp row has the code. closeYear refuses 0, so that case ends in
// NoRetainedEarnings.
std::int64_t retainedEarningsAccount(db::Database& dataRoot, int company)
{
    db::Dataset companies(dataRoot);
    companies.setTableName("comp");
    companies.open();
    if (!companies.locate("Comp_Code", {company}))
        return 0;
    return companies.field("Comp_Ret_Earn_accnt").asInteger();
}

// The journal uses are taken before the write locks, and both are waited for through the same
// wait. An exception other than SilentAbort or Refused, such as one thrown by the test hook,
// propagates to the caller.
YearEndOutcome runYearEnd(db::Database& company, std::int64_t retainedEarnings, kitcore::LockWait& wait)
{
    ExclusiveUses journal(company, {"jglh", "jgld"});
    kitcore::LockSet locks(company);
    for (const char* table : {"glm", "gla", "ctrl"})
        locks.addTableWrite(table);
    try {
        journal.acquire(wait);
        kitcore::postAtomically(company, locks, wait, [&] { closeYearInTables(company, retainedEarnings); });
    } catch (const ui::SilentAbort&) {
        return YearEndOutcome::OtherWorkstation;
    } catch (const Refused& refused) {
        return refused.outcome;
    }
    return YearEndOutcome::Closed;
}

void setAfterAccountHook(std::function<void(int)> hook)
{
    afterAccountHook() = std::move(hook);
}

} // namespace tamdesk::gl
