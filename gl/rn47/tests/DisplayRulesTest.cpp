// The account display's rules from tables of cases: the account a context names, the totals of
// the column sets, and the text lines of a drag in both languages' formats.
#include "DisplayRules.h"

#include "l10n/Formatter.h"
#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <map>

namespace tamdesk::gl {
namespace {

TEST(DisplayRules, LinkParameterNamesAnAccountOnlyAsAWholeNumber)
{
    struct Case {
        const char* parameter;
        std::optional<std::int64_t> account;
    };
    const Case cases[] = {{"1000", 1000}, {" 1000 ", 1000}, {"\t1000", 1000}, {"", {}},   {"   ", {}},
                          {"abc", {}},    {"10a0", {}},     {"1000 x", {}},   {"gl", {}}, {"-5", -5}};
    for (const Case& c : cases)
        EXPECT_EQ(linkedAccount(c.parameter), c.account) << '"' << c.parameter << '"';
}

TEST(DisplayRules, TotalsSumTheColumnsThatAreNotEmpty)
{
    const auto money = [](const char* text) { return db::Value(db::Money::fromText(text)); };
    struct Case {
        const char* what;
        std::map<std::string, db::Value> columns;
        AccountTotals totals;
    };
    const Case cases[] = {
        {"all empty", {}, {}},
        {"opening and periods",
         {{"Glm_current14", money("1000.00")}, {"Glm_current1", money("-250.25")}, {"Glm_current13", money("0.25")}},
         {{}, db::Money::fromText("750.00"), {}}},
        {"each set apart",
         {{"Glm_budget14", money("10")}, {"Glm_budget7", money("5.5")}, {"Glm_ly1", money("-3")}, {"Glm_ly14", money("1")}},
         {db::Money::fromText("15.5"), {}, db::Money::fromText("-2")}},
        {"exact cents", {{"Glm_current2", money("0.1")}, {"Glm_current3", money("0.2")}}, {{}, db::Money::fromText("0.3"), {}}},
    };
    for (const Case& c : cases) {
        const AccountTotals totals = accountTotals([&](const std::string& name) {
            const auto it = c.columns.find(name);
            return it == c.columns.end() ? db::Value() : it->second;
        });
        EXPECT_EQ(totals.budget, c.totals.budget) << c.what;
        EXPECT_EQ(totals.current, c.totals.current) << c.what;
        EXPECT_EQ(totals.lastYear, c.totals.lastYear) << c.what;
    }
}

TEST(DisplayRules, DraggedAccountsAreThreeLinesOrOneLineEndingWithATab)
{
    EXPECT_EQ(accountDragText(1010, "Bank", "Asset"), "1010\nBank\nAsset\n");
    EXPECT_EQ(accountListLine(1010, "Bank", "Asset"), "1010\tBank\tAsset\t");
}

TEST(DisplayRules, PostedLineAmountHasItsSignThousandsAndTwoDecimalsInTheRegionalFormat)
{
    PostedLine line{1010, 3, 0, QDate(2026, 2, 5), "1", "JE-7", db::Money::fromText("-1234.5")};
    struct Case {
        l10n::Language language;
        const char* text;
    };
    l10n::Language english = l10n::canadianEnglish();
    english.formats.shortDateFormat = "DD/MM/YYYY";
    // Settings that group with a blank and mark decimals with a comma.
    l10n::Language spaced = l10n::canadianFrench();
    spaced.formats.shortDateFormat = "YYYY-MM-DD";
    spaced.formats.thousandSeparator = u' ';
    spaced.formats.decimalSeparator = u',';
    const Case cases[] = {{english, "1010\t3\t0\t05/02/2026\t1\tJE-7\t-1,234.50"},
                          {spaced, "1010\t3\t0\t2026-02-05\t1\tJE-7\t-1 234,50"}};
    for (const Case& c : cases)
        EXPECT_EQ(postedLineText(line, l10n::Formatter(c.language.formats)), QString::fromUtf8(c.text)) << c.text;
    line.date.reset();
    line.amount = db::Money::fromText("1000000");
    EXPECT_EQ(postedLineText(line, l10n::Formatter(english.formats)), "1010\t3\t0\t\t1\tJE-7\t1,000,000.00");
}

} // namespace
} // namespace tamdesk::gl
