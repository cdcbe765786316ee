#include "ledger/ControlRecord.h"

#include "core/Error.h"
#include "db/Catalogue.h"
#include "db/Database.h"

#include <algorithm>
#include <numeric>

namespace tamdesk::ledger {

ControlRecord::ControlRecord(db::Database& company) : info_(company.catalogue().info("ctrl"))
{
    fields_.resize(info_->definition.fields.size());
    std::iota(fields_.begin(), fields_.end(), 0);
    read(company);
}

ControlRecord::ControlRecord(db::Database& company, const std::vector<std::string>& fields)
    : info_(company.catalogue().info("ctrl"))
{
    for (const std::string& field : fields)
        fields_.push_back(info_->fieldIndex(field));
    read(company);
}

// One row read by its table, not a dataset.
void ControlRecord::read(db::Database& company)
{
    std::vector<int> selected{db::Table::IdentityField};
    selected.insert(selected.end(), fields_.begin(), fields_.end());
    auto row = db::Table(company, info_).first(selected);
    if (!row)
        return;
    id_ = row->front().toInt();
    values_.assign(std::make_move_iterator(row->begin() + 1), std::make_move_iterator(row->end()));
}

db::Value ControlRecord::value(std::string_view field) const
{
    const int index = info_->fieldIndex(field);
    const auto read = std::find(fields_.begin(), fields_.end(), index);
    if (read == fields_.end())
        throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                                 "The field " + std::string(field) + " of the control record was not read.");
    return values_.empty() ? db::Value() : values_[size_t(read - fields_.begin())];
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
    return integer(FirstBankAccountField);
}

} // namespace tamdesk::ledger
