#include "SaleRules.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QDate>

#include <algorithm>

namespace tamdesk::subledger {

namespace {

inline constexpr int NextMonthTerms = 900;

std::string field(Side side, const char* name)
{
    return std::string(tablesOf(side).rowPrefix) + name;
}

// Visits the rows of one client's (supplier's) invoice, both cut to their stored size.
template <typename Visit>
void forInvoiceRows(db::Database& company, Side side, std::string_view code, std::string_view invoice, Visit visit)
{
    const std::vector<db::Value> key{db::cutToCharacters(code, CodeLength), storedInvoice(invoice)};
    db::Dataset rows(company);
    rows.setTableName(tablesOf(side).rows);
    rows.setRange(key, key);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        visit(rows);
}

} // namespace

std::string storedInvoice(std::string_view typed)
{
    return db::cutToCharacters(typed, InvoiceLength);
}

db::Date dueDate(db::Date base, int termsDays)
{
    const QDate from = base.toQDate();
    if (termsDays < NextMonthTerms)
        return db::Date::fromQDate(from.addDays(termsDays));
    const QDate nextMonth = QDate(from.year(), from.month(), 1).addMonths(1);
    const int day = std::clamp(termsDays - NextMonthTerms, 1, nextMonth.daysInMonth());
    return db::Date(nextMonth.year(), nextMonth.month(), day);
}

db::Money invoiceBalance(db::Database& company, Side side, std::string_view code, std::string_view invoice)
{
    db::Money balance;
    const std::string amount = field(side, "amount");
    forInvoiceRows(company, side, code, invoice, [&](db::Dataset& rows) { balance += rows.field(amount).asMoney(); });
    return balance;
}

std::map<std::string, db::Money> invoiceBalances(db::Database& company, Side side, std::string_view code)
{
    const std::string client(code);
    return std::move(invoiceBalances(company, side, std::set<std::string>{client})[client]);
}

std::map<std::string, std::map<std::string, db::Money>> invoiceBalances(db::Database& company, Side side,
                                                                        const std::set<std::string>& codes)
{
    std::map<std::string, std::map<std::string, db::Money>> balances;
    db::Dataset rows(company);
    rows.setTableName(tablesOf(side).rows);
    for (const std::string& code : codes) {
        // Opening, or a new range on the open table, moves to the range's first row: one dataset
        // and one read of the definition for every code.
        const std::vector<db::Value> key{db::cutToCharacters(code, CodeLength)};
        rows.setRange(key, key);
        if (!rows.isOpen())
            rows.open();
        const db::Field& invoice = rows.field(field(side, "invoice"));
        const db::Field& amount = rows.field(field(side, "amount"));
        std::map<std::string, db::Money>& owed = balances[code];
        for (; !rows.eof(); rows.next())
            owed[invoice.asText()] += amount.asMoney();
    }
    return balances;
}

bool saleExists(db::Database& company, Side side, std::string_view code, std::string_view invoice)
{
    bool found = false;
    const std::string type = field(side, "type");
    const std::string sale = typeCode(RowType::Sale);
    forInvoiceRows(company, side, code, invoice, [&](db::Dataset& rows) { found = found || rows.field(type).asText() == sale; });
    return found;
}

std::optional<EntryMessage> invoiceRefusal(db::Database& company, Side side, RowType type, std::string_view code,
                                           std::string_view invoice)
{
    switch (type) {
    case RowType::Sale:
        if (saleExists(company, side, code, invoice))
            return EntryMessage::InvoiceAlreadyThere;
        break;
    case RowType::Debit:
    case RowType::Credit:
        if (!saleExists(company, side, code, invoice))
            return EntryMessage::InvoiceNotFound;
        break;
    case RowType::Receipt:
    case RowType::Adjustment: break;
    }
    return std::nullopt;
}

std::string lineDescription(std::string_view rowDescription, std::string_view accountDescription,
                            std::string_view memo, std::string_view partyName, bool cash)
{
    if (rowDescription != accountDescription)
        return std::string(rowDescription);
    if (!memo.empty())
        return memo.front() == '\r' || memo.front() == '\n' ? std::string(partyName) : std::string(memo);
    return cash ? std::string() : std::string(partyName);
}

} // namespace tamdesk::subledger
