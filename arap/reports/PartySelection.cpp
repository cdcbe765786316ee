/*
 * Turns a user's choice into a PartySelection and opens a dataset over it. partySelection orders
 * the ranges so the first one is on the leading field of the chosen index. openSelection gives
 * that first range to the engine as bounds, then tests every range, the minimum balance and the
 * territory in a row filter.
 */
#include "PartySelection.h"

#include "TerritoryPattern.h"

#include "db/Dataset.h"

namespace tamdesk::arap {

namespace {

QString textOf(const db::Dataset& table, const char* field)
{
    return QString::fromStdString(table.field(field).asText());
}

std::vector<db::Value> boundValue(const std::optional<QString>& bound)
{
    // An unset bound gives no values, which leaves that end of the index range open.
    if (!bound)
        return {};
    return {db::Value(bound->toStdString())};
}

} // namespace

PartySelection partySelection(const PartyFields& fields, const PartyChoice& choice)
{
    FieldRange codes{fields.code, kitcore::textRange(choice.fromCode, choice.toCode)};
    if (!fields.salesrep)
        return {fields.table, "", {codes}, fields.territory, choice.territory};
    FieldRange salesreps{fields.salesrep, kitcore::textRange(choice.fromSalesrep, choice.toSalesrep)};
    // By salesrep, the salesrep range leads to match the clislsm index; otherwise the code range
    // leads, for the primary index.
    if (choice.bySalesrep)
        return {fields.table, "clislsm", {salesreps, codes}, fields.territory, choice.territory};
    return {fields.table, "", {codes, salesreps}, fields.territory, choice.territory};
}

void openSelection(db::Dataset& table, const PartySelection& selection, std::optional<MinimumBalance> minimum)
{
    table.setTableName(selection.table);
    table.setIndexName(selection.index);
    if (!selection.ranges.empty()) {
        const kitcore::TextRange& leading = selection.ranges.front().range;
        // Only a leading range with at least one bound narrows the part of the index that is read.
        if (leading.from || leading.to)
            table.setRange(boundValue(leading.from), boundValue(leading.to));
    }
    // The lambda copies the selection and the minimum, so it does not depend on the caller's
    // arguments. The leading range is tested again here, although the bounds already hold it.
    table.onFilterRecord = [selection, minimum](db::Dataset& row) {
        if (minimum && row.field(minimum->field).asMoney() < minimum->amount)
            return false;
        for (const FieldRange& range : selection.ranges)
            if (!range.range.contains(textOf(row, range.field)))
                return false;
        return territoryMatches(selection.territoryPattern, textOf(row, selection.territoryField));
    };
    table.setFiltered(true);
    table.open();
}

} // namespace tamdesk::arap
