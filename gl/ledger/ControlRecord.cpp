#include "ledger/ControlRecord.h"

#include "core/Error.h"
#include "db/Catalogue.h"
#include "db/Database.h"

#include <algorithm>
#include <numeric>

namespace tamdesk::ledger {

namespace {

// What a read of the identity and `positions` selects.
std::vector<int> selectedWith(const std::vector<int>& positions)
{
    std::vector<int> selected{db::Table::IdentityField};
    selected.insert(selected.end(), positions.begin(), positions.end());
    return selected;
}

std::shared_ptr<const ControlRecord::Layout> everyField(const db::TableInfo& ctrl)
{
    ControlRecord::Layout made{ctrl.lookups->serial, {}, std::vector<int>(ctrl.definition.fields.size()), {}};
    std::iota(made.positions.begin(), made.positions.end(), 0);
    made.selected = selectedWith(made.positions);
    return std::make_shared<const ControlRecord::Layout>(std::move(made));
}

// The positions of `fields` in the control record's table, worked out once per definition of the
// table and list of fields: a posting reads the same few fields posting after posting. Kept by the
// definition's serial, so a table made again with other fields has them worked out again.
std::shared_ptr<const ControlRecord::Layout> layoutOf(const db::TableInfo& ctrl, const std::vector<std::string>& fields)
{
    thread_local std::vector<std::shared_ptr<const ControlRecord::Layout>> kept;
    for (const auto& layout : kept)
        if (layout->definition == ctrl.lookups->serial && layout->names == fields)
            return layout;
    ControlRecord::Layout made{ctrl.lookups->serial, fields, {}, {}};
    made.positions.reserve(fields.size());
    for (const std::string& field : fields)
        made.positions.push_back(ctrl.fieldIndex(field));
    made.selected = selectedWith(made.positions);
    if (kept.size() >= 16) // lists of definitions since replaced, or a caller of many lists
        kept.clear();
    kept.push_back(std::make_shared<const ControlRecord::Layout>(std::move(made)));
    return kept.back();
}

} // namespace

ControlRecord::ControlRecord(db::Database& company)
    : info_(company.catalogue().info("ctrl")), layout_(everyField(*info_))
{
    read(company);
}

ControlRecord::ControlRecord(db::Database& company, const std::vector<std::string>& fields)
    : info_(company.catalogue().info("ctrl")), layout_(layoutOf(*info_, fields))
{
    read(company);
}

// One row read by its table, not a dataset.
void ControlRecord::read(db::Database& company)
{
    auto row = db::Table(company, info_).first(layout_->selected);
    if (!row)
        return;
    id_ = row->front().toInt();
    values_.assign(std::make_move_iterator(row->begin() + 1), std::make_move_iterator(row->end()));
}

const db::Value& ControlRecord::value(std::string_view field) const
{
    static const db::Value blank;
    // A field asked for as it was named to be read is found without its position; callers ask for
    // them mostly in the order read, so the search starts after the one found last.
    const auto& names = layout_->names;
    for (size_t tried = 0; tried < names.size(); ++tried) {
        const size_t read = (lastFound_ + 1 + tried) % names.size();
        if (names[read] == field) {
            lastFound_ = read;
            return values_.empty() ? blank : values_[read];
        }
    }
    const auto& fields = layout_->positions;
    const int index = info_->fieldIndex(field);
    const auto read = std::find(fields.begin(), fields.end(), index);
    if (read == fields.end())
        throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                                 "The field " + std::string(field) + " of the control record was not read.");
    return values_.empty() ? blank : values_[size_t(read - fields.begin())];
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
