/*
 * Turns a template's tags into amounts and printed text. CompanyLedger::read loads each account's
 * budget, current and last-year columns from a company's glm table; the narrow form loads only the
 * accounts and columns that the detail tags use. statementAmounts then walks the tags in text
 * order. It adds each detail tag over every company through detailAmount and feeds the running
 * sums that the total tags take and clear. statementAmountText formats one amount for printing.
 * The parsers at the top read the stored tag rows and the typed period.
 */
#include "ledger/StatementAmounts.h"
#include "kit/core/WholeNumber.h"

#include "ledger/AccountReader.h"

#include "db/Dataset.h"
#include "l10n/Formatter.h"

#include <algorithm>
#include <unordered_set>

namespace tamdesk::ledger {

int fieldTypeCode(const QString& fieldTypeText)
{
    // "04 Year to Date" gives 4; a text that does not start with a number gives 0, which neither
    // isDetail nor isTotal accepts, so such a tag prints as zero.
    return kitcore::wholeInt(fieldTypeText.left(2)).value_or(0);
}

std::vector<std::int64_t> accountList(const QString& lines)
{
    std::vector<std::int64_t> accounts;
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops only empty lines; a line of blanks survives the split and is
        // skipped here.
        if (line.trimmed().isEmpty())
            continue;
        // A nonblank line that is no whole number is not dropped but becomes account 0.
        accounts.push_back(kitcore::wholeNumber(line).value_or(0));
    }
    return accounts;
}

kitcore::TypedPeriod statementPeriod(const QString& text)
{
    // The bounds are 1 and OpeningPeriod; each message fills %1 from the upper bound.
    return kitcore::typedPeriod(text, {1, OpeningPeriod, false,
                                       {"The period must be a whole number from 1 to %1.",
                                        "La période doit être un nombre entier de 1 à %1."}});
}

namespace {

// Total type t closes the category of detail type t - 6, so both ranges have six types.
bool isDetail(int type) { return type >= 1 && type <= 6; }
bool isTotal(int type) { return type >= 7 && type <= 12; }

// Types 1-2 read the budget, 3-4 the current year, 5-6 last year.
ColumnSet columnSetOf(int type) { return type <= 2 ? ColumnSet::Budget : type <= 4 ? ColumnSet::Current : ColumnSet::LastYear; }

// The period columns a detail type adds up for the statement period: the opening alone for period
// 14, the period alone for odd types, the opening and every period up to it for even types.
struct PeriodColumns {
    int first = 0;
    int last = 0;
};
PeriodColumns periodColumns(int type, int period)
{
    // Column 0 holds the opening balance, so period 14 reads it alone for any type. For period 3,
    // type 3 reads column 3 and type 4 reads columns 0 to 3.
    if (period >= OpeningPeriod)
        return {0, 0};
    if (type % 2 != 0)
        return {period, period};
    return {0, period};
}

} // namespace

// Copies every period of every column set, with no filtering by tag.
CompanyLedger CompanyLedger::read(db::Database& company)
{
    CompanyLedger ledger;
    forEachAccount(company, [&](const AccountRow& row) {
        Columns columns;
        for (ColumnSet set : {ColumnSet::Current, ColumnSet::Budget, ColumnSet::LastYear})
            for (int period = 0; period <= LastPeriod; ++period)
                columns[size_t(set)][size_t(period)] = row.balances.column(set, period);
        ledger.add(row.account, columns);
    });
    return ledger;
}

CompanyLedger CompanyLedger::read(db::Database& company, const std::vector<TagDefinition>& tags,
                                  std::optional<int> period)
{
    std::unordered_set<std::int64_t> wanted;
    // Flags which (set, period) columns any detail tag needs; the union over all tags decides the
    // SELECT.
    std::array<std::array<bool, LastPeriod + 1>, 3> columnsRead{};
    for (const TagDefinition& tag : tags) {
        if (!isDetail(tag.fieldType))
            continue;
        // Without a period, the tag's whole column set is flagged, so the ledger serves any period
        // later.
        const PeriodColumns used = period ? periodColumns(tag.fieldType, *period) : PeriodColumns{0, LastPeriod};
        for (int p = used.first; p <= used.last; ++p)
            columnsRead[size_t(columnSetOf(tag.fieldType))][size_t(p)] = true;
        wanted.insert(tag.accounts.begin(), tag.accounts.end());
    }
    CompanyLedger ledger;
    // With no detail tag or no accounts listed, no query runs; detailAmount then finds no account
    // and gives zero.
    if (wanted.empty())
        return ledger;

    // One statement reads the account number and the columns the tags use, nothing else: a
    // consolidation reads them from every company, so each column left out is saved many times.
    std::string sql = "SELECT Glm_account";
    // Records the order in which columns were appended, so result field i + 1 maps back to its
    // (set, period); field 0 is Glm_account.
    std::vector<std::pair<ColumnSet, int>> read;
    for (ColumnSet set : {ColumnSet::Current, ColumnSet::Budget, ColumnSet::LastYear})
        for (int p = 0; p <= LastPeriod; ++p)
            if (columnsRead[size_t(set)][size_t(p)]) {
                sql += ", " + columnName(set, p);
                read.emplace_back(set, p);
            }
    db::Dataset glm(company);
    glm.setSql(sql + " FROM glm");
    glm.open();
    const auto& fields = glm.fields();
    for (glm.first(); !glm.eof() && !glm.isEmpty(); glm.next()) {
        const std::int64_t number = fields[0]->asInteger();
        // The whole glm table is read and rows for accounts no tag names are dropped here.
        if (!wanted.contains(number))
            continue;
        // Starts at zero, so unread columns and null fields both count as zero.
        Columns columns{};
        for (size_t i = 0; i < read.size(); ++i)
            if (const db::Field& field = *fields[i + 1]; !field.isNull())
                columns[size_t(read[i].first)][size_t(read[i].second)] = field.asMoney();
        // add replaces any earlier entry, so for a repeated account number the last row read wins.
        ledger.add(number, columns);
    }
    glm.close();
    return ledger;
}

const CompanyLedger::Columns* CompanyLedger::find(std::int64_t account) const
{
    const auto it = accounts_.find(account);
    // Null for an account not read; detailAmount skips it.
    return it == accounts_.end() ? nullptr : &it->second;
}

namespace {

// What a detail type takes from one account: the sum of its period columns.
db::Money columnValue(const CompanyLedger::Columns& columns, int type, int period)
{
    const auto& values = columns[size_t(columnSetOf(type))];
    const PeriodColumns used = periodColumns(type, period);
    db::Money sum;
    for (int p = used.first; p <= used.last; ++p)
        sum += values[size_t(p)];
    return sum;
}

int levelOf(const TagDefinition& tag) { return std::clamp(tag.totalLevel, 1, HighestTotalLevel); }

} // namespace

db::Money detailAmount(const CompanyLedger& company, const TagDefinition& tag, int period)
{
    db::Money sum;
    if (!isDetail(tag.fieldType))
        return sum;
    // Each occurrence is summed, so an account listed twice counts twice.
    for (std::int64_t account : tag.accounts)
        if (const auto* columns = company.find(account))
            sum += columnValue(*columns, tag.fieldType, period);
    return sum;
}

std::map<int, db::Money> statementAmounts(const std::vector<TagDefinition>& tagsInTextOrder,
                                          const std::vector<const CompanyLedger*>& companies, int period)
{
    // The running sums of each detail category at each total level.
    std::array<std::array<db::Money, HighestTotalLevel>, 6> running{};
    std::map<int, db::Money> amounts;
    for (const TagDefinition& tag : tagsInTextOrder) {
        db::Money amount;
        if (isDetail(tag.fieldType)) {
            for (const CompanyLedger* company : companies)
                amount += detailAmount(*company, tag, period);
            // A detail amount goes into every level of its category, so every total level sees it
            // until that level is cleared.
            for (db::Money& level : running[size_t(tag.fieldType - 1)])
                level += amount;
        } else if (isTotal(tag.fieldType)) {
            auto& category = running[size_t(tag.fieldType - 7)];
            // A level outside 1 to 6 is clamped, so level 0 acts as 1 and level 9 as 6.
            const int level = levelOf(tag);
            amount = category[size_t(level - 1)];
            // Clearing levels 1 to the tag's level keeps higher levels counting. Details of 100
            // and 50 make every level 150. A level-1 total takes 150 and clears level 1. A detail
            // of 30 then gives level 1 30 and level 2 180. A level-2 total then takes 180 without
            // counting anything twice.
            for (int l = 0; l < level; ++l)
                category[size_t(l)] = db::Money();
        }
        // Types 13, 14 and any unknown type store zero; for a repeated tag number the last one in
        // text order wins.
        amounts[tag.number] = amount;
    }
    return amounts;
}

QString statementAmountText(db::Money amount, bool debit, const l10n::Formatter& formatter)
{
    const db::Money shown = debit ? amount : -amount;
    const std::int64_t raw = shown.raw();
    const std::int64_t half = db::Money::scale / 2;
    // Integer division truncates toward zero, so a negative amount is rounded on its magnitude and
    // the sign is put back. For 12.5 units, adding the half gives 13. For -12.5, adding the half
    // would give -12, while this path gives -13.
    const std::int64_t units = raw >= 0 ? (raw + half) / db::Money::scale : -((-raw + half) / db::Money::scale);
    l10n::FormatSettings whole = formatter.formats();
    // A copy of the settings, so the caller's formatter keeps its decimals.
    whole.currencyDecimals = 0;
    const QString text = l10n::Formatter(whole).formatCurrency(db::Money::fromRaw(units * db::Money::scale));
    // A 7-character text gets 10 blanks; text of 17 or more characters gets none; a 1-character
    // text gets 15 rather than 16.
    const int blanks = std::clamp(17 - int(text.size()), 0, 15);
    return QString(blanks, u' ') + text;
}

} // namespace tamdesk::ledger
