/*
 * Implements the subledger rules that the entry forms and the posting share. Typed invoice numbers
 * and codes are cut to their stored length, due dates come from terms, and invoice balances are
 * summed from the side's subledger rows. The multi-client balance read fetches each client's rows
 * by stored code through one table and folds their amounts into a per-invoice map with
 * addToInvoiceBalance. Invoice checks ask SubledgerRows whether a sale exists and decide by the
 * row type.
 */
#include "SaleRules.h"

#include "PartyRecord.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/Table.h"

#include <QDate>

#include <algorithm>

namespace tamdesk::subledger {

namespace {

inline constexpr int NextMonthTerms = 900;

// Builds a column name from the side's row prefix: Receivables and "invoice" give "Car_invoice".
std::string field(Side side, const char* name)
{
    return std::string(tablesOf(side).rowPrefix) + name;
}

} // namespace

std::string storedInvoice(std::string_view typed)
{
    return db::cutToCharacters(typed, InvoiceLength);
}

std::string storedCode(std::string_view typed)
{
    return db::cutToCharacters(typed, CodeLength);
}

db::Date dueDate(db::Date base, int termsDays)
{
    const QDate from = base.toQDate();
    if (termsDays < NextMonthTerms)
        return db::Date::fromQDate(from.addDays(termsDays));
    // Starts from the first of the base month, so adding a month never clamps a day: a base of
    // 2025-01-31 gives 2025-02-01.
    const QDate nextMonth = QDate(from.year(), from.month(), 1).addMonths(1);
    // With that base, terms 931 clamp day 31 to 28, giving 2025-02-28, and terms 900 clamp day 0
    // to 1. Below 900, terms 30 give 2025-03-02.
    const int day = std::clamp(termsDays - NextMonthTerms, 1, nextMonth.daysInMonth());
    return db::Date(nextMonth.year(), nextMonth.month(), day);
}

db::Money invoiceBalance(db::Database& company, Side side, std::string_view code, std::string_view invoice)
{
    // Asks for this one invoice only and takes the first entry of the returned map.
    return invoiceBalances(company, side, code, {std::string(invoice)}).begin()->second;
}

std::map<std::string, db::Money> invoiceBalances(db::Database& company, Side side, std::string_view code,
                                                 const std::set<std::string>& invoices)
{
    return SubledgerRows(company, side).invoiceBalances(code, invoices);
}

std::map<std::string, db::Money> invoiceBalances(db::Database& company, Side side, std::string_view code)
{
    const std::string client(code);
    // The outer map is keyed by the code as passed, not its stored form, so indexing with that
    // same string finds the client's entry.
    return std::move(invoiceBalances(company, side, std::set<std::string>{client})[client]);
}

std::map<std::string, std::map<std::string, db::Money>> invoiceBalances(db::Database& company, Side side,
                                                                        const std::set<std::string>& codes)
{
    std::map<std::string, std::map<std::string, db::Money>> balances;
    // One table for every code: its statement is made once.
    db::Table rows(company, tablesOf(side).rows);
    // Only these two columns are read, in this order, so row[0] is the invoice and row[1] is the
    // amount.
    const std::vector<int> invoiceAndAmount{rows.fieldIndex(field(side, "invoice")),
                                            rows.fieldIndex(field(side, "amount"))};
    for (const std::string& code : codes) {
        // Creating the entry before reading means a code with no rows still appears, with an empty
        // map.
        std::map<std::string, db::Money>& owed = balances[code];
        for (const auto& row : rows.readByKeyPrefix({storedCode(code)}, invoiceAndAmount))
            addToInvoiceBalance(owed, row[0], row[1]);
    }
    return balances;
}

void addToInvoiceBalance(std::map<std::string, db::Money>& balances, const db::Value& invoice, const db::Value& amount)
{
    const std::string* text = invoice.text(); // the stored text itself, copied only for an invoice not met before
    (text ? balances[*text] : balances[invoice.toText()]) += amount.toMoney();
}

bool saleExists(db::Database& company, Side side, std::string_view code, std::string_view invoice)
{
    return SubledgerRows(company, side).saleExists(code, invoice);
}

std::optional<EntryMessage> invoiceRefusal(db::Database& company, Side side, RowType type, std::string_view code,
                                           std::string_view invoice)
{
    SubledgerRows rows(company, side);
    return invoiceRefusal(rows, type, code, invoice);
}

std::optional<EntryMessage> invoiceRefusal(SubledgerRows& rows, RowType type, std::string_view code,
                                           std::string_view invoice)
{
    switch (type) {
    case RowType::Sale:
        // A Receipt or an Adjustment falls through and is never refused.
        if (rows.saleExists(code, invoice))
            return EntryMessage::InvoiceAlreadyThere;
        break;
    case RowType::Debit:
    case RowType::Credit:
        if (!rows.saleExists(code, invoice))
            return EntryMessage::InvoiceNotFound;
        break;
    case RowType::Receipt:
    case RowType::Adjustment: break;
    }
    return std::nullopt;
}

std::string memoDescription(std::string_view memo, std::string_view partyName, bool cash)
{
    // A memo that starts with a line break, such as "\nRent", is replaced by the party's name.
    if (!memo.empty())
        return memo.front() == '\r' || memo.front() == '\n' ? std::string(partyName) : std::string(memo);
    return cash ? std::string() : std::string(partyName);
}

} // namespace tamdesk::subledger
