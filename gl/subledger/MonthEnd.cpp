#include "MonthEnd.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"
#include "kit/core/PeriodMoved.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "ui/SilentAbort.h"

#include <string>

namespace tamdesk::subledger {

namespace {

std::function<void(int)>& afterWriteHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// What differs between the sides' month ends beyond their tables.
struct MonthTotals {
    const char* partyField;    // "Cli_sales_mth", "Sup_purch_mth"
    const char* salesreps;     // "slsm" on receivables, none on payables
    const char* salesrepField; // "Slsm_vente_mois"
};

MonthTotals monthTotalsOf(Side side)
{
    if (side == Side::Receivables)
        return {"Cli_sales_mth", "slsm", "Slsm_vente_mois"};
    return {"Sup_purch_mth", nullptr, nullptr};
}

std::string rowField(Side side, const char* name)
{
    return std::string(tablesOf(side).rowPrefix) + name;
}

// Counts the writes of the run and tells the test hook of each.
class WriteCounter {
public:
    void wrote()
    {
        ++written_;
        if (afterWriteHook())
            afterWriteHook()(written_);
    }

private:
    int written_ = 0;
};

// The rows of known clients (suppliers) dated up to the cut-off, grouped by client and invoice:
// only what the pass needs, read in one statement in the order of the rows' key. Blank invoices
// come first on one storage and last on the other, but always together.
std::string settlingRowsSql(Side side)
{
    const SideTables& tables = tablesOf(side);
    const std::string party = tables.rowParty, invoice = rowField(side, "invoice");
    return "SELECT __id AS row_id, " + party + ", " + invoice + ", " + rowField(side, "amount") + " FROM "
           + tables.rows + " WHERE " + rowField(side, "date") + " <= :cutOff AND " + party + " IN (SELECT "
           + tables.partyPrefix + "code FROM " + tables.parties + ") ORDER BY " + party + ", " + invoice;
}

// The rows of one invoice of one client dated up to the cut-off.
struct InvoiceRows {
    std::string party;
    std::string invoice;
    std::vector<db::Money> amounts;
    std::vector<std::int64_t> ids;
};

// One ordered pass over the rows by client (supplier) and invoice: the identities of the rows up
// to the cut-off of every invoice of a known client that those rows settle, in key order. Rows
// after the cut-off stay. Read before the transaction, with the tables' write locks held.
std::vector<std::int64_t> settledRows(db::Database& company, Side side, db::Date cutOff)
{
    db::Dataset rows(company);
    rows.setSql(settlingRowsSql(side));
    rows.setParam("cutOff", db::Value(cutOff));
    rows.setForwardOnly(true); // one pass from the first row to the last, closed before any write
    rows.open();

    std::vector<std::int64_t> settled;
    InvoiceRows current;
    const auto settle = [&] {
        if (!current.ids.empty() && settlingSum(side, current.amounts) == db::Money{})
            settled.insert(settled.end(), current.ids.begin(), current.ids.end());
        current.amounts.clear();
        current.ids.clear();
    };
    const db::Field& id = rows.field("row_id");
    const db::Field& partyCode = rows.field(tablesOf(side).rowParty);
    const db::Field& invoiceNumber = rows.field(rowField(side, "invoice"));
    const db::Field& amount = rows.field(rowField(side, "amount"));
    for (rows.first(); !rows.eof(); rows.next()) {
        std::string party = partyCode.asText(), invoice = invoiceNumber.asText();
        if (party != current.party || invoice != current.invoice) {
            settle();
            current.party = std::move(party);
            current.invoice = std::move(invoice);
        }
        current.amounts.push_back(amount.asMoney());
        current.ids.push_back(id.asInteger());
    }
    settle();
    rows.close();
    return settled;
}

void removeRows(db::Database& company, Side side, const std::vector<std::int64_t>& ids, WriteCounter& counter)
{
    db::Table table(company, tablesOf(side).rows);
    table.removeRows(ids, [&counter] { counter.wrote(); });
}

// Sets a field to zero on every row of a table.
void clearField(db::Database& company, const char* tableName, const char* fieldName, WriteCounter& counter)
{
    db::Table table(company, tableName);
    table.updateAll({{table.fieldIndex(fieldName), db::Money{}}});
    counter.wrote();
}

void advancePeriod(db::Database& company, Side side, WriteCounter& counter)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    if (ctrl.isEmpty())
        return;
    const char* periodField = tablesOf(side).periodField;
    const int period = int(ctrl.field(periodField).asInteger());
    const int after = periodAfterMonthEnd(period, int(ctrl.field("Ctrl_periods").asInteger()));
    if (after == period)
        return;
    db::Table table(company, "ctrl");
    table.update(ctrl.bookmark(), {{table.fieldIndex(periodField), after}});
    counter.wrote();
}

// The side's period has moved since the form showed it: the run stops before it writes anything.
struct PeriodMoved {};

// Everything the month end writes; runs inside its transaction with every lock held.
void closeMonthInTables(db::Database& company, Side side, int shownPeriod, const std::vector<std::int64_t>& settled)
{
    if (sidePeriod(company, side) != shownPeriod)
        throw PeriodMoved{};
    WriteCounter counter;
    const MonthTotals totals = monthTotalsOf(side);
    removeRows(company, side, settled, counter);
    clearField(company, tablesOf(side).parties, totals.partyField, counter);
    advancePeriod(company, side, counter);
    if (totals.salesreps)
        clearField(company, totals.salesreps, totals.salesrepField, counter);
}

} // namespace

l10n::Text monthEndMessage(MonthEndOutcome outcome)
{
    if (outcome == MonthEndOutcome::PeriodMoved)
        return kitcore::periodMovedMessage();
    if (outcome == MonthEndOutcome::OtherWorkstation)
        return {"Another workstation is working in the company.  The end of month has changed nothing.",
                "Un autre poste travaille dans la compagnie.  La fin de mois n'a rien changé."};
    return {"", ""};
}

db::Money settlingSum(Side side, const std::vector<db::Money>& amounts)
{
    db::Money sum;
    for (const db::Money amount : amounts)
        sum += side == Side::Receivables ? amount.roundedToCents(db::Rounding::HalfAwayFromZero) : amount;
    return sum;
}

int periodAfterMonthEnd(int period, int periods)
{
    return period < periods ? period + 1 : period;
}

bool atEndOfYear(int period, int periods)
{
    return period == periods;
}

int sidePeriod(db::Database& company, Side side)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    return ctrl.isEmpty() ? 0 : int(ctrl.field(tablesOf(side).periodField).asInteger());
}

MonthEndOutcome runMonthEnd(db::Database& company, Side side, db::Date cutOff, int shownPeriod,
                            kitcore::LockWait& wait)
{
    const SideTables& tables = tablesOf(side);
    const MonthTotals totals = monthTotalsOf(side);
    kitcore::LockSet locks(company);
    for (const char* table : {tables.rows, tables.parties, "ctrl", totals.salesreps})
        if (table)
            locks.addTableWrite(table);
    try {
        locks.acquire(wait);
        const std::vector<std::int64_t> settled = settledRows(company, side, cutOff);
        kitcore::postAtomically(company, locks, wait, [&] { closeMonthInTables(company, side, shownPeriod, settled); });
    } catch (const ui::SilentAbort&) {
        return MonthEndOutcome::OtherWorkstation;
    } catch (const PeriodMoved&) {
        return MonthEndOutcome::PeriodMoved;
    }
    return MonthEndOutcome::Closed;
}

void setAfterMonthEndWriteHook(std::function<void(int)> hook)
{
    afterWriteHook() = std::move(hook);
}

} // namespace tamdesk::subledger
