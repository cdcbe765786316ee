#pragma once
// The rules of subledger rows that the entry forms and the posting share.
#include "EntryMessages.h"
#include "RowType.h"
#include "Side.h"

#include "core/DateTime.h"
#include "core/Money.h"
#include "db/Value.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::subledger {

class SubledgerRows;

inline constexpr size_t InvoiceLength = 10;
inline constexpr size_t CodeLength = 10; // of a client or supplier

// The invoice number as the rows hold it: cut to 10 characters.
std::string storedInvoice(std::string_view typed);
// A client's (supplier's) code as the rows hold it: cut to 10 characters. Two texts that differ
// only in how their accents are written are one code.
std::string storedCode(std::string_view typed);

// The due date for terms of `termsDays`: from 900 on, day (terms − 900) of the month after the
// base date (its last day when the month is shorter, its first day for day 0); below 900, the
// base date plus that many days.
db::Date dueDate(db::Date base, int termsDays);

// The sum of the amounts of all rows of the client's (supplier's) invoice; zero when settled.
db::Money invoiceBalance(db::Database& company, Side side, std::string_view code, std::string_view invoice);
// The same for some invoices of one client (supplier), each read by its key, by invoice as the rows
// hold it (zero for an invoice without rows): for a posting that pays a few invoices of a client
// that may have many.
std::map<std::string, db::Money> invoiceBalances(db::Database& company, Side side, std::string_view code,
                                                 const std::set<std::string>& invoices);
// The same for every invoice of the client (supplier) that has rows, by invoice as the rows hold
// it, in one read of the client's rows: for a run that checks many invoices of one client.
std::map<std::string, db::Money> invoiceBalances(db::Database& company, Side side, std::string_view code);
// Adds a stored row's amount to the balance of its invoice, as the row holds it.
void addToInvoiceBalance(std::map<std::string, db::Money>& balances, const db::Value& invoice, const db::Value& amount);
// The same for each of several clients (suppliers), by code as given, each one's rows read once
// through one statement: for a run that pays many suppliers.
std::map<std::string, std::map<std::string, db::Money>> invoiceBalances(db::Database& company, Side side,
                                                                        const std::set<std::string>& codes);

// Whether the client (supplier) has a row of type "1" for exactly this invoice (both cut to 10
// characters first); a payment or memo row alone is no sale.
bool saleExists(db::Database& company, Side side, std::string_view code, std::string_view invoice);

// The invoice rule of a type: a Sale needs a new number, a Debit or Credit an existing sale, an
// Adjustment anything. The message that refuses the number, or nothing.
std::optional<EntryMessage> invoiceRefusal(db::Database& company, Side side, RowType type, std::string_view code,
                                           std::string_view invoice);
// The same, read through the side's rows a posting already has.
std::optional<EntryMessage> invoiceRefusal(SubledgerRows& rows, RowType type, std::string_view code,
                                           std::string_view invoice);

// What describes a ledger line whose row keeps its account's description (the ledger writes the
// row's own text when it differs: ledger::writtenDescription): the memo, or the client's
// (supplier's) name when the memo starts with an empty line; with no memo, the name, or nothing on
// a cash sale.
std::string memoDescription(std::string_view memo, std::string_view partyName, bool cash);

} // namespace tamdesk::subledger
