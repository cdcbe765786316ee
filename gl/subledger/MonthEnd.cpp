#include "MonthEnd.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "ui/SilentAbort.h"

#include <algorithm>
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

// The codes of every client (supplier), in key order.
std::vector<std::string> partyCodes(db::Database& company, Side side)
{
    const SideTables& tables = tablesOf(side);
    db::Dataset parties(company);
    parties.setTableName(tables.parties);
    parties.open();
    const std::string codeField = std::string(tables.partyPrefix) + "code";
    std::vector<std::string> codes;
    for (parties.first(); !parties.eof(); parties.next())
        codes.push_back(parties.field(codeField).asText());
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The rows of one invoice of one client dated up to the cut-off, as the key orders them.
struct InvoiceRows {
    std::string party;
    std::string invoice;
    std::vector<db::Money> amounts;
    std::vector<std::int64_t> ids;
};

// One ordered pass over the rows by client (supplier) and invoice: every invoice of a known client
// whose rows up to the cut-off settle it loses those rows. Rows after the cut-off stay.
void removeSettledInvoices(db::Database& company, Side side, db::Date cutOff, WriteCounter& counter)
{
    const std::vector<std::string> codes = partyCodes(company, side);
    const SideTables& tables = tablesOf(side);
    const std::string partyField = tables.rowParty, invoiceField = rowField(side, "invoice"),
                      dateField = rowField(side, "date"), amountField = rowField(side, "amount");
    db::Table table(company, tables.rows);
    db::Dataset rows(company);
    rows.setTableName(tables.rows);
    rows.open();

    InvoiceRows current;
    const auto settle = [&] {
        if (!current.ids.empty() && settlingSum(side, current.amounts) == db::Money{}) {
            for (const std::int64_t id : current.ids) {
                table.remove(id);
                counter.wrote();
            }
        }
        current.amounts.clear();
        current.ids.clear();
    };
    const db::Field& date = rows.field(dateField);
    const db::Field& partyCode = rows.field(partyField);
    const db::Field& invoiceNumber = rows.field(invoiceField);
    const db::Field& amount = rows.field(amountField);
    for (rows.first(); !rows.eof(); rows.next()) {
        if (date.isNull() || date.asDate() > cutOff)
            continue;
        std::string party = partyCode.asText(), invoice = invoiceNumber.asText();
        if (party != current.party || invoice != current.invoice) {
            settle();
            current.party = std::move(party);
            current.invoice = std::move(invoice);
        }
        if (!std::binary_search(codes.begin(), codes.end(), current.party))
            continue;
        current.amounts.push_back(amount.asMoney());
        current.ids.push_back(rows.bookmark());
    }
    settle();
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

// Everything the month end writes; runs inside its transaction with every lock held.
void closeMonthInTables(db::Database& company, Side side, db::Date cutOff)
{
    WriteCounter counter;
    const MonthTotals totals = monthTotalsOf(side);
    removeSettledInvoices(company, side, cutOff, counter);
    clearField(company, tablesOf(side).parties, totals.partyField, counter);
    advancePeriod(company, side, counter);
    if (totals.salesreps)
        clearField(company, totals.salesreps, totals.salesrepField, counter);
}

} // namespace

l10n::Text monthEndMessage(MonthEndOutcome outcome)
{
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

MonthEndOutcome runMonthEnd(db::Database& company, Side side, db::Date cutOff, kitcore::LockWait& wait)
{
    const SideTables& tables = tablesOf(side);
    const MonthTotals totals = monthTotalsOf(side);
    kitcore::LockSet locks(company);
    for (const char* table : {tables.rows, tables.parties, "ctrl", totals.salesreps})
        if (table)
            locks.addTableWrite(table);
    try {
        kitcore::postAtomically(company, locks, wait, [&] { closeMonthInTables(company, side, cutOff); });
    } catch (const ui::SilentAbort&) {
        return MonthEndOutcome::OtherWorkstation;
    }
    return MonthEndOutcome::Closed;
}

void setAfterMonthEndWriteHook(std::function<void(int)> hook)
{
    afterWriteHook() = std::move(hook);
}

} // namespace tamdesk::subledger
