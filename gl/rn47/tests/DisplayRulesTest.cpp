// The account display's rules from tables of cases: the account a context names, the totals of
// the column sets, and the text lines of a drag in both languages' formats.
#include "DisplayRules.h"

#include "companydb/Schema.h"
#include "l10n/Formatter.h"
#include "ledger/Balances.h"
#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <map>

namespace tamdesk::gl {
namespace {

// Whitespace around the number, TABs included, is ignored, and a leading minus is accepted. An
// empty or blank text, or any other character, gives nothing.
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

TEST(DisplayRules, TotalsSumTheFourteenColumnsOfEachSet)
{
    const db::TableInfo glm{companydb::Schema::installed().table("glm"), 1, "glm", "main", ""};
    const ledger::GlmColumns columns(glm);
    struct Case {
        const char* what;
        std::map<std::string, const char*> columns; // the others stay empty
        const char* budget;
        const char* current;
        const char* lastYear;
    };
    // Worked sums: 1000 - 250.25 + 0.25 = 750 in current. Budget 10 + 5.5 = 15.5, and last year -3
    // + 1 = -2, neither leaking into another set. 0.1 + 0.2 must give exactly 0.3.
    const Case cases[] = {
        {"all empty", {}, "0", "0", "0"},
        {"opening and periods", {{"Glm_current14", "1000"}, {"Glm_current1", "-250.25"}, {"Glm_current13", "0.25"}}, "0", "750", "0"},
        {"each set apart", {{"Glm_budget14", "10"}, {"Glm_budget7", "5.5"}, {"Glm_ly1", "-3"}, {"Glm_ly14", "1"}}, "15.5", "0", "-2"},
        {"exact cents", {{"Glm_current2", "0.1"}, {"Glm_current3", "0.2"}}, "0", "0.3", "0"},
    };
    for (const Case& c : cases) {
        // A row as wide as the glm definition with every value empty; only the case's columns are
        // filled.
        db::Row row{1, std::vector<db::Value>(glm.definition.fields.size())};
        for (const auto& [field, amount] : c.columns)
            row.values[size_t(glm.fieldIndex(field))] = db::Money::fromText(amount);
        const AccountTotals totals = accountTotals(ledger::AccountBalances(columns, row));
        EXPECT_EQ(totals.budget, db::Money::fromText(c.budget)) << c.what;
        EXPECT_EQ(totals.current, db::Money::fromText(c.current)) << c.what;
        EXPECT_EQ(totals.lastYear, db::Money::fromText(c.lastYear)) << c.what;
    }
}

TEST(DisplayRules, DraggedAccountsAreThreeLinesOrOneLineEndingWithATab)
{
    // One account as three newline-ended lines, or as one line with a TAB after each field.
    EXPECT_EQ(accountDragText(1010, "Bank", "Asset"), "1010\nBank\nAsset\n");
    EXPECT_EQ(accountListLine(1010, "Bank", "Asset"), "1010\tBank\tAsset\t");
}

TEST(DisplayRules, PostedLineAmountHasItsSignThousandsAndTwoDecimalsInTheRegionalFormat)
{
    // The same line under two regional settings. -1234.5 becomes -1,234.50 with comma grouping,
    // and -1 234,50 with blank grouping and a decimal comma; dates follow each setting's short
    // format.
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
    // Without a date, the field between journal and type is empty. One million gets two group
    // separators.
    line.date.reset();
    line.amount = db::Money::fromText("1000000");
    EXPECT_EQ(postedLineText(line, l10n::Formatter(english.formats)), "1010\t3\t0\t\t1\tJE-7\t1,000,000.00");
}

} // namespace
} // namespace tamdesk::gl
