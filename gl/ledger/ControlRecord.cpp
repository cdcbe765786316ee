#include "ledger/ControlRecord.h"

#include "db/Catalogue.h"
#include "db/Database.h"

namespace tamdesk::ledger {

ControlRecord::ControlRecord(db::Database& company) : info_(company.catalogue().info("ctrl"))
{
    // One row read by its table, not a dataset: the record has over a hundred fields, and a
    // posting needs a handful of them once.
    row_ = db::Table(company, info_).first();
}

db::Value ControlRecord::value(std::string_view field) const
{
    const int index = info_->fieldIndex(field);
    return row_ ? row_->values.at(size_t(index)) : db::Value();
}

std::int64_t ControlRecord::integer(std::string_view field) const
{
    return value(field).toInt();
}

std::string ControlRecord::text(std::string_view field) const
{
    return value(field).toText();
}

double ControlRecord::number(std::string_view field) const
{
    return value(field).toDouble();
}

std::int64_t ControlRecord::firstBankAccount() const
{
    return integer("Ctrl_bank_accnt1");
}

} // namespace tamdesk::ledger
