#include "ledger/LineNumber.h"

#include "db/Dataset.h"

namespace tamdesk::ledger {

std::int64_t nextLineNumber(db::Database& company)
{
    db::Dataset lines(company);
    lines.setTableName("gla");
    lines.open();
    lines.last();
    return lines.eof() && lines.bof() ? 1 : lines["Gla_seq"].asInteger() + 1;
}

} // namespace tamdesk::ledger
