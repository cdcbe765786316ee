#pragma once
// Which cheque numbers the books already hold as issued, for the cheque run and for a payables
// payment typed by hand: a number is posted once in a year.
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::subledger {

// A cheque number's text, trimmed, as a whole number; nothing for any other text.
std::optional<std::int64_t> chequeNumberValue(const std::string& text);

// The numbers among `wanted` that the books hold as issued cheques: the reference of a cheque's
// bank item (type 2), of a supplier's payment row or of a line of the year's cash disbursements
// journal (4), read as a whole number. Read in or outside a transaction.
std::set<std::int64_t> issuedChequeNumbers(db::Database& company, const std::set<std::int64_t>& wanted);

// The refusal of a number the books hold as issued, in the language given; the caller says what to
// type instead.
QString alreadyIssued(std::int64_t number, int languageId);

} // namespace tamdesk::subledger
