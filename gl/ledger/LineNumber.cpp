/*
 * Gives the next gla line number: one past the highest Gla_seq, or 1 when the ledger has no lines.
 */
#include "ledger/LineNumber.h"

#include "db/Table.h"

namespace tamdesk::ledger {

std::int64_t nextLineNumber(db::Database& company)
{
    db::Table gla(company, "gla");
    return nextLineNumber(gla);
}

std::int64_t nextLineNumber(db::Table& gla)
{
    const db::Value highest = gla.highest("Gla_seq");
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

} // namespace tamdesk::ledger
