#pragma once
// Reads what names an account in the company's books: its posted lines (an indexed existence
// test), its opening balance, unposted journal lines, the control record and the company's
// retained-earnings account.
#include "ChartRules.h"

#include <cstdint>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

// `company` is the company folder's database, `dataRoot` the data root's (the company list).
AccountUse readAccountUse(db::Database& company, db::Database& dataRoot, int companyNumber, std::int64_t account);

} // namespace tamdesk::gl
