#pragma once
// The period columns of an account row of glm and the balances read from them, so no module
// re-derives field positions. Each set (current, budget, last year) has columns 1 to 13 for the
// periods and column 14 for the opening amount, which is also the column of period 0.
#include "companydb/GlmColumns.h"
#include "db/Catalogue.h"
#include "core/Money.h"
#include "db/Table.h"

#include <array>
#include <string>

namespace tamdesk::ledger {

using ColumnSet = companydb::GlmColumnSet;

// The highest period of a year; period 0 is the opening.
inline constexpr int LastPeriod = 13;

// The name of the column of period p (0 to 13) in a set: period 0 is "Glm_current14".
std::string columnName(ColumnSet set, int period);

// The positions of every period column in a glm table as its catalogue lays it out, or of one
// set's alone (a posting's: the current periods).
class GlmColumns {
public:
    explicit GlmColumns(const db::TableInfo& glm);
    GlmColumns(const db::TableInfo& glm, ColumnSet only);
    // The current set's alone (a posting's), worked out once per definition of glm
    // (db::perDefinition).
    static GlmColumns current(const db::TableInfo& glm);
    // Period 0 to 13 (std::out_of_range otherwise); std::logic_error for a set not looked up.
    int position(ColumnSet set, int period) const;
    int accountPosition() const { return account_; }

private:
    int account_;
    void lookUp(const db::TableInfo& glm, ColumnSet set);

    std::array<std::array<int, LastPeriod + 1>, 3> positions_{};
    std::array<bool, 3> lookedUp_{};
};

// One account row of glm read as balances.
class AccountBalances {
public:
    AccountBalances(const GlmColumns& columns, const db::Row& row) : columns_(columns), row_(row) {}

    // The movement of period p (0: the opening balance).
    db::Money column(ColumnSet set, int period) const;
    db::Money opening(ColumnSet set) const { return column(set, 0); }
    // The movements of periods 1 to p.
    db::Money yearToDate(ColumnSet set, int period) const;
    // The opening balance plus the movements of periods 1 to p.
    db::Money endOfPeriod(ColumnSet set, int period) const { return opening(set) + yearToDate(set, period); }

private:
    const GlmColumns& columns_;
    const db::Row& row_;
};

} // namespace tamdesk::ledger
