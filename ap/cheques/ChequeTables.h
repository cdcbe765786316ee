#pragma once
// The cheque tables of a company: made when missing, and read and written as cheque records.
// apchqh holds one row per cheque, apchqd one row per invoice a cheque pays, ctrl1 the two words
// written after the units and the cents of an amount in words.
#include "ChequeRecords.h"

#include "kit/core/AmountInWords.h"

#include "db/Value.h"

#include <vector>

namespace tamdesk::db {
class Database;
class Dataset;
class Field;
}

namespace tamdesk::cheques {

// Makes apchqh and apchqd (an apchqd left without its apchqh is replaced by an empty one) and ctrl1
// with its row "Dollars" / "Cents", each only when missing, in one transaction: a table another
// workstation made meanwhile is kept as it is.
void createChequeTablesIfMissing(db::Database& company);

// The words of ctrl1's first row ("Dollars" / "Cents" unless the company changed them).
kit::CurrencyWords readCurrencyWords(db::Database& company);

// Rows as the tables store them, fields in table order (a line's number left to the table when 0).
std::vector<db::Value> headerValues(const ChequeHeader& header);
std::vector<db::Value> lineValues(const ChequeLine& line);

// A date field's value; none when the field is empty.
std::optional<db::Date> dateOf(const db::Field& field);

// The current row of a dataset over apchqh, or over apchqd or the editor's work table.
ChequeHeader headerOf(const db::Dataset& row);
ChequeLine lineOf(const db::Dataset& row);

// The cheques in sequence order, each with its lines in line order.
std::vector<Cheque> readCheques(db::Database& company);
// The same as the printing run reads them (RunCheque): the fields it checks and posts alone.
std::vector<RunCheque> readRunCheques(db::Database& company);
// The cheque of that sequence number, with its lines; nothing when there is none.
std::optional<Cheque> readCheque(db::Database& company, std::int64_t seq);
// The highest sequence number of the list, 0 for an empty list.
std::int64_t highestSequence(db::Database& company);

} // namespace tamdesk::cheques
