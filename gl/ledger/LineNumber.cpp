#include "ledger/LineNumber.h"

#include "db/Table.h"

namespace tamdesk::ledger {

std::int64_t nextLineNumber(db::Database& company)
{
    const db::Value highest = db::Table(company, "gla").highest("Gla_seq");
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

} // namespace tamdesk::ledger
