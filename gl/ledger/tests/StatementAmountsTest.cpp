// Statement amounts computed from period columns: each tag type, the sense, the levels of totals,
// companies added together, the printed text of an amount; and the columns read from a company.
#include "ledger/StatementAmounts.h"

#include "LedgerCompany.h"

#include "db/Table.h"
#include "l10n/Formatter.h"

#include <gtest/gtest.h>

namespace tamdesk::ledger {
namespace {

using test::money;

// An account whose column of set s, period p (0 the opening) holds base + s * 100 + p, in cents
// where base has them, so that every sum names its columns.
CompanyLedger::Columns columns(const char* base)
{
    CompanyLedger::Columns values;
    for (int set = 0; set < 3; ++set)
        for (int period = 0; period <= LastPeriod; ++period)
            values[size_t(set)][size_t(period)] = money(base) + db::Money::fromRaw((set * 100 + period) * db::Money::scale);
    return values;
}

// Sum of base + offset + p for periods 1..p.
db::Money columnsSum(const char* base, int offset, int from, int to)
{
    db::Money sum;
    for (int p = from; p <= to; ++p)
        sum += money(base) + db::Money::fromRaw((offset + p) * db::Money::scale);
    return sum;
}

TagDefinition detail(int number, int type, std::vector<std::int64_t> accounts, bool debit = true)
{
    return {number, type, debit, 1, std::move(accounts)};
}

TEST(StatementAmounts, EachDetailTypeReadsItsColumns)
{
    CompanyLedger company;
    company.add(1000, columns("0.25"));
    company.add(1010, columns("1000"));
    const std::vector<std::int64_t> both{1000, 1010, 9999}; // 9999 is no account: adds nothing
    struct Case {
        int type;
        int period;
        int offset; // 0 current, 100 budget, 200 last year
        bool yearToDate;
    };
    const Case cases[] = {
        {1, 3, 100, false}, {2, 3, 100, true}, {3, 5, 0, false}, {4, 5, 0, true},
        {5, 13, 200, false}, {6, 13, 200, true},
        // Period 14: the opening alone for every type.
        {1, 14, 100, false}, {2, 14, 100, false}, {3, 14, 0, false}, {4, 14, 0, false},
        {5, 14, 200, false}, {6, 14, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " period " + std::to_string(c.period));
        db::Money expected;
        for (const char* base : {"0.25", "1000"}) {
            const db::Money opening = money(base) + db::Money::fromRaw(c.offset * db::Money::scale);
            if (c.period == 14)
                expected += opening;
            else if (c.yearToDate)
                expected += opening + columnsSum(base, c.offset, 1, c.period);
            else
                expected += columnsSum(base, c.offset, c.period, c.period);
        }
        EXPECT_EQ(detailAmount(company, detail(1, c.type, both), c.period), expected);
    }
    // Totals, dates and unknown types are no detail amount.
    for (int type : {0, 7, 13, 14, 15})
        EXPECT_EQ(detailAmount(company, detail(1, type, both), 3), db::Money());
}

TEST(StatementAmounts, TotalsByLevelCountEachDetailOnce)
{
    // Accounts whose "03" amount of period 1 is simply their number of dollars.
    CompanyLedger company;
    for (std::int64_t account : {1, 2, 4, 8, 16})
        company.add(account, CompanyLedger::Columns{});
    auto set = [&](std::int64_t account, const char* amount) {
        CompanyLedger::Columns values{};
        values[size_t(ColumnSet::Current)][1] = money(amount);
        company.add(account, values);
    };
    set(1, "1.10");
    set(2, "2.20");
    set(4, "4.40");
    set(8, "8.80");
    set(16, "-16.01");
    const std::vector<TagDefinition> tags{
        detail(1, 3, {1}), detail(2, 3, {2}), {3, 9, true, 1, {}},     // subtotal 3.30
        detail(4, 3, {4}), detail(5, 3, {8}), {6, 9, true, 1, {}},     // subtotal 13.20
        {7, 9, true, 2, {}},                                           // 16.50, each detail once
        detail(8, 4, {16}), {9, 10, true, 0, {}},                      // level 0 is level 1; its own category
        detail(10, 3, {16}), {11, 9, true, 9, {}},                     // above 6 is the highest: all since the start
        {12, 9, true, 1, {}},                                          // nothing since the last total
        {13, 13, true, 1, {}},
    };
    const auto amounts = statementAmounts(tags, {&company}, 1);
    const std::map<int, const char*> expected{
        {1, "1.10"}, {2, "2.20"}, {3, "3.30"}, {4, "4.40"}, {5, "8.80"}, {6, "13.20"}, {7, "16.50"},
        {8, "-16.01"}, {9, "-16.01"}, {10, "-16.01"}, {11, "0.49"}, {12, "0"}, {13, "0"},
    };
    for (const auto& [tag, amount] : expected) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(amounts.at(tag), money(amount));
    }
}

TEST(StatementAmounts, CompaniesAreAddedTogether)
{
    CompanyLedger first, second;
    CompanyLedger::Columns a{}, b{};
    a[size_t(ColumnSet::Current)][0] = money("100.01");
    a[size_t(ColumnSet::Current)][2] = money("0.02");
    b[size_t(ColumnSet::Current)][2] = money("50.50");
    first.add(1000, a);
    second.add(1000, b);
    second.add(2000, b); // only the second company has it
    const std::vector<TagDefinition> tags{detail(1, 4, {1000, 2000}), detail(2, 3, {1000}), {3, 10, true, 1, {}}};
    const auto alone = statementAmounts(tags, {&first}, 2);
    EXPECT_EQ(alone.at(1), money("100.03"));
    EXPECT_EQ(alone.at(3), money("100.03"));
    const auto together = statementAmounts(tags, {&first, &second}, 2);
    EXPECT_EQ(together.at(1), money("201.03"));
    EXPECT_EQ(together.at(2), money("50.52"));
    EXPECT_EQ(together.at(3), money("201.03"));
}

TEST(StatementAmounts, FieldTypeAccountListAndPeriodTexts)
{
    EXPECT_EQ(fieldTypeCode("04 Year to Date"), 4);
    EXPECT_EQ(fieldTypeCode("12 Tot., année dern., année à date"), 12);
    EXPECT_EQ(fieldTypeCode("xx"), 0);
    EXPECT_EQ(fieldTypeCode(""), 0);
    EXPECT_EQ(accountList("1000\n 1010 \r\nabc\n\n"), (std::vector<std::int64_t>{1000, 1010, 0}));
    struct Case {
        const char* text;
        std::optional<int> period;
    };
    const Case cases[] = {{"1", 1}, {" 14 ", 14}, {"0", std::nullopt}, {"15", std::nullopt},
                          {"3a", std::nullopt}, {"", std::nullopt}, {"-2", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(statementPeriod(c.text).period, c.period);
    }
}

TEST(StatementAmounts, PrintedTextIsWholeUnitsInTheCurrencyFormatRightAligned)
{
    l10n::FormatSettings formats;
    formats.currencyString = "$";
    formats.currencyFormat = 0;
    formats.negCurrFormat = 0;
    const l10n::Formatter formatter(formats);
    struct Case {
        const char* amount;
        bool debit;
        const char* text;
    };
    const Case cases[] = {
        {"-1234.56", false, "$1,235"},  {"-1234.56", true, "($1,235)"}, {"0.50", true, "$1"},
        {"-0.50", true, "($1)"},        {"0.49", true, "$0"},           {"1234567.4999", true, "$1,234,567"},
        {"0", false, "$0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const QString text = statementAmountText(money(c.amount), c.debit, formatter);
        EXPECT_EQ(text.size(), 17);
        EXPECT_EQ(text.trimmed(), QString::fromUtf8(c.text));
    }
    // At most 15 blanks even for a one-character amount.
    l10n::FormatSettings bare;
    bare.currencyString = "";
    EXPECT_EQ(statementAmountText(money("3"), true, l10n::Formatter(bare)), QString(15, u' ') + "3");
}

TEST(StatementAmounts, ReadsTheColumnsOfACompany)
{
    test::LedgerCompany company;
    company.breaksBooksOnPurpose("lays out the columns a statement reads, without their lines");
    company.addAccounts(90001, 1);
    db::Table glm(company.database(), "glm");
    const auto id = company.accountId(90001);
    {
        const auto lock = company.database().lockRecord("glm", id);
        glm.update(id, {{glm.fieldIndex("Glm_current14"), money("10.01")},
                        {glm.fieldIndex("Glm_current1"), money("1.10")},
                        {glm.fieldIndex("Glm_budget2"), money("-2.20")},
                        {glm.fieldIndex("Glm_ly13"), money("13.13")}});
    }
    const auto ledger = CompanyLedger::read(company.database());
    ASSERT_NE(ledger.find(90001), nullptr);
    EXPECT_EQ(ledger.find(123456789), nullptr);
    const auto& read = *ledger.find(90001);
    EXPECT_EQ(read[size_t(ColumnSet::Current)][0], money("10.01"));
    EXPECT_EQ(read[size_t(ColumnSet::Current)][1], money("1.10"));
    EXPECT_EQ(read[size_t(ColumnSet::Budget)][2], money("-2.20"));
    EXPECT_EQ(read[size_t(ColumnSet::LastYear)][13], money("13.13"));
    EXPECT_EQ(detailAmount(ledger, detail(1, 4, {90001}), 1), money("11.11"));
}

// Accounts 90001 to 90003 with a different amount in every period column of every set.
void fillEveryColumn(test::LedgerCompany& company)
{
    company.addAccounts(90001, 3);
    db::Table glm(company.database(), "glm");
    int step = 0;
    for (const std::int64_t account : {90001, 90002, 90003}) {
        const auto id = company.accountId(account);
        const auto lock = company.database().lockRecord("glm", id);
        db::FieldChanges changes;
        for (const char* set : {"Glm_current", "Glm_budget", "Glm_ly"})
            for (int period = 1; period <= 14; ++period) {
                ++step;
                changes.emplace_back(glm.fieldIndex(set + std::to_string(period)),
                                     db::Money::fromRaw(std::int64_t(step) * 1'234'567 * (step % 3 == 0 ? -1 : 1)));
            }
        glm.update(id, changes);
    }
}

// Every detail type over two accounts and one that is no account, a total and a date tag.
std::vector<TagDefinition> everyDetailType()
{
    std::vector<TagDefinition> tags;
    for (int type = 1; type <= 6; ++type)
        tags.push_back(detail(type, type, {90001, 90002, 424242}));
    tags.push_back({7, 9, true, 1, {}});
    tags.push_back({8, 13, true, 1, {90003}}); // a date tag names no account that is read
    return tags;
}

// Reading only what the tags use gives every tag the amount a full read gives, for every period.
TEST(StatementAmounts, ReadingWhatTheTagsUseGivesTheAmountsOfAFullRead)
{
    test::LedgerCompany company;
    company.breaksBooksOnPurpose("lays out the columns a statement reads, without their lines");
    fillEveryColumn(company);
    const std::vector<TagDefinition> tags = everyDetailType();
    const auto full = CompanyLedger::read(company.database());
    const auto forTags = CompanyLedger::read(company.database(), tags);
    EXPECT_NE(forTags.find(90001), nullptr);
    EXPECT_EQ(forTags.find(90003), nullptr);
    for (const TagDefinition& tag : tags)
        for (int period = 1; period <= 14; ++period)
            if (tag.fieldType <= 6) {
                EXPECT_EQ(detailAmount(forTags, tag, period), detailAmount(full, tag, period))
                    << "type " << tag.fieldType << " period " << period;
            }
    EXPECT_EQ(statementAmounts(tags, {&forTags}, 5), statementAmounts(tags, {&full}, 5));
}

// Reading only the columns of the statement period gives every tag, and every total, the amounts of a
// full read for that period, each type taken alone and all together.
TEST(StatementAmounts, ReadingThePeriodsColumnsGivesTheAmountsOfAFullRead)
{
    test::LedgerCompany company;
    company.breaksBooksOnPurpose("lays out the columns a statement reads, without their lines");
    fillEveryColumn(company);
    const std::vector<TagDefinition> all = everyDetailType();
    const auto full = CompanyLedger::read(company.database());
    for (int period = 1; period <= 14; ++period) {
        for (const TagDefinition& tag : all) {
            const std::vector<TagDefinition> alone{tag, {9, tag.fieldType + 6, false, 1, {}}};
            const auto forPeriod = CompanyLedger::read(company.database(), alone, period);
            EXPECT_EQ(statementAmounts(alone, {&forPeriod}, period), statementAmounts(alone, {&full}, period))
                << "type " << tag.fieldType << " period " << period;
        }
        const auto forPeriod = CompanyLedger::read(company.database(), all, period);
        EXPECT_EQ(statementAmounts(all, {&forPeriod}, period), statementAmounts(all, {&full}, period))
            << "period " << period;
    }
    // The period alone leaves the other periods unread.
    const auto thirdOnly = CompanyLedger::read(company.database(), {detail(1, 3, {90001})}, 3);
    ASSERT_NE(thirdOnly.find(90001), nullptr);
    EXPECT_EQ((*thirdOnly.find(90001))[size_t(ColumnSet::Current)][2], db::Money());
    EXPECT_EQ((*thirdOnly.find(90001))[size_t(ColumnSet::Current)][3], (*full.find(90001))[size_t(ColumnSet::Current)][3]);
}

} // namespace
} // namespace tamdesk::ledger
