/*
 * GlmColumns looks up, by name, the position of period columns 0 to 13 for each requested set, and
 * AccountBalances reads one glm row through those positions. position checks the period range, and
 * checks that the set was looked up, before indexing.
 */
#include "ledger/Balances.h"

#include "db/PerDefinition.h"

#include <stdexcept>

namespace tamdesk::ledger {

std::string columnName(ColumnSet set, int period) { return companydb::glmPeriodField(set, period); }

GlmColumns::GlmColumns(const db::TableInfo& glm) : account_(glm.fieldIndex("Glm_account"))
{
    for (auto set : {ColumnSet::Current, ColumnSet::Budget, ColumnSet::LastYear})
        lookUp(glm, set);
}

GlmColumns::GlmColumns(const db::TableInfo& glm, ColumnSet only) : account_(glm.fieldIndex("Glm_account"))
{
    lookUp(glm, only);
}

GlmColumns GlmColumns::current(const db::TableInfo& glm)
{
    // perDefinition yields a pointer to the columns built once for this definition of glm, and the
    // result is copied out.
    return *db::perDefinition(glm, [](const db::TableInfo& table) { return GlmColumns(table, ColumnSet::Current); });
}

void GlmColumns::lookUp(const db::TableInfo& glm, ColumnSet set)
{
    for (int period = 0; period <= LastPeriod; ++period)
        positions_[size_t(set)][size_t(period)] = glm.fieldIndex(columnName(set, period));
    lookedUp_[size_t(set)] = true;
}

int GlmColumns::position(ColumnSet set, int period) const
{
    if (period < 0 || period > LastPeriod)
        throw std::out_of_range("a ledger period is 0 to 13, not " + std::to_string(period));
    if (!lookedUp_[size_t(set)])
        throw std::logic_error("the columns of that set were not looked up");
    return positions_[size_t(set)][size_t(period)];
}

db::Money AccountBalances::column(ColumnSet set, int period) const
{
    const auto& value = row_.values.at(size_t(columns_.position(set, period)));
    // A null column reads as zero money.
    return value.isNull() ? db::Money() : value.toMoney();
}

db::Money AccountBalances::yearToDate(ColumnSet set, int period) const
{
    db::Money sum;
    // Sums periods 1 through period: yearToDate(set, 3) is columns 1 + 2 + 3, and a period of 0 or
    // less gives zero, so endOfPeriod(set, 0) is the opening balance.
    for (int p = 1; p <= period; ++p)
        sum += column(set, p);
    return sum;
}

} // namespace tamdesk::ledger
