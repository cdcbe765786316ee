#pragma once
// The rules the client, supplier and salesrep files share: which codes may be written, what a new
// record starts with, and whether a client or supplier still has transaction rows.
#include <QDate>

#include <string>
#include <string_view>

namespace tamdesk::db {
class Database;
class Dataset;
} // namespace tamdesk::db

namespace tamdesk::arap {

// A code that is empty or begins with a blank is never written (the form says nothing and puts
// the focus back on the code).
bool codeRefused(std::string_view code);

// Every numeric field of the record that is still empty becomes 0, so that no total or figure
// starts empty.
void zeroEmptyNumbers(db::Dataset& record);

// A new client or supplier: the numbers at 0 and `createdField` set to `today`.
void newRecordDefaults(db::Dataset& record, const char* createdField, QDate today);

// Whether the client (supplier) `code` has at least one transaction row, of any type and amount:
// an existence test through the index that leads with the client (supplier), never a sum.
bool clientHasRows(db::Database& company, const std::string& code);
bool supplierHasRows(db::Database& company, const std::string& code);

} // namespace tamdesk::arap
