// Balances read from an account row laid out as the catalogue lays out glm.
#include "ledger/Balances.h"

#include "companydb/Schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tamdesk::ledger {
namespace {

// A row whose column of set s and period p (1..14) holds s * 1000 + p, so every sum names its columns.
db::Row sampleRow(const db::TableInfo& glm)
{
    db::Row row{1, std::vector<db::Value>(glm.definition.fields.size())};
    int set = 1;
    for (const char* prefix : {"Glm_current", "Glm_budget", "Glm_ly"}) {
        for (int p = 1; p <= 14; ++p)
            row.values[size_t(glm.fieldIndex(prefix + std::to_string(p)))] =
                db::Money::fromRaw((set * 1000 + p) * db::Money::scale);
        ++set;
    }
    return row;
}

TEST(Balances, ColumnsYearToDateAndEndOfPeriodOfEachSet)
{
    const db::TableInfo glm{companydb::Schema::installed().table("glm"), 1, "glm", "main", ""};
    const GlmColumns columns(glm);
    const auto row = sampleRow(glm);
    const AccountBalances balances(columns, row);
    struct Case {
        ColumnSet set;
        int period;
        int position;
        std::int64_t column, yearToDate, endOfPeriod;
    };
    const Case cases[] = {
        {ColumnSet::Current, 0, 17, 1014, 0, 1014},
        {ColumnSet::Current, 1, 4, 1001, 1001, 2015},
        {ColumnSet::Current, 3, 6, 1003, 1001 + 1002 + 1003, 1014 + 3006},
        {ColumnSet::Current, 13, 16, 1013, 13 * 1000 + 91, 1014 + 13091},
        {ColumnSet::Budget, 0, 31, 2014, 0, 2014},
        {ColumnSet::Budget, 2, 19, 2002, 2001 + 2002, 2014 + 4003},
        {ColumnSet::LastYear, 0, 45, 3014, 0, 3014},
        {ColumnSet::LastYear, 12, 43, 3012, 12 * 3000 + 78, 3014 + 36078},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(columnName(c.set, c.period));
        EXPECT_EQ(columns.position(c.set, c.period), c.position);
        EXPECT_EQ(balances.column(c.set, c.period), db::Money::fromRaw(c.column * db::Money::scale));
        EXPECT_EQ(balances.yearToDate(c.set, c.period), db::Money::fromRaw(c.yearToDate * db::Money::scale));
        EXPECT_EQ(balances.endOfPeriod(c.set, c.period), db::Money::fromRaw(c.endOfPeriod * db::Money::scale));
    }
    EXPECT_EQ(columnName(ColumnSet::Current, 0), "Glm_current14");
    EXPECT_THROW(columns.position(ColumnSet::Current, 14), std::out_of_range);
    // A blank column is no amount.
    db::Row blank{1, std::vector<db::Value>(glm.definition.fields.size())};
    EXPECT_EQ(AccountBalances(columns, blank).endOfPeriod(ColumnSet::Current, 13), db::Money());
}

// The current columns kept for one definition of glm are not those of another: a glm laid out
// with its fields in reverse order, then the first again (a copy of its info shares its look-ups).
TEST(Balances, TheCurrentColumnsKeptForOneDefinitionServeNoOther)
{
    const db::TableDef installed = companydb::Schema::installed().table("glm");
    db::TableDef reversed = installed;
    std::reverse(reversed.fields.begin(), reversed.fields.end());
    const db::TableInfo glm{installed, 1, "glm", "main", ""};
    const db::TableInfo other{reversed, 1, "glm", "main", ""};
    const db::TableInfo copy = glm;
    for (const db::TableInfo* info : {&glm, &other, &copy, &other}) {
        const GlmColumns made(*info, ColumnSet::Current);
        const GlmColumns kept = GlmColumns::current(*info);
        for (int period = 0; period <= LastPeriod; ++period)
            EXPECT_EQ(kept.position(ColumnSet::Current, period), made.position(ColumnSet::Current, period))
                << (info == &other ? "reversed" : "installed") << ", period " << period;
    }
    EXPECT_NE(GlmColumns::current(other).position(ColumnSet::Current, 1),
              GlmColumns::current(glm).position(ColumnSet::Current, 1));
    EXPECT_THROW(GlmColumns::current(glm).position(ColumnSet::Budget, 1), std::logic_error);
}

} // namespace
} // namespace tamdesk::ledger
