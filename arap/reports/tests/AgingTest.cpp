// The aging of rows as of 31 March 2024 with limits 30, 60, 90, 120 (and 150 for the fifth choice).
#include "arap/reports/Aging.h"

#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamdesk::arap {
namespace {

using subledger::Side;

// Every case ages its rows as of this date.
const QDate ReportDate(2024, 3, 31);
// Ages up to 30 go in column 0, 31-60 in column 1, and so on; any age past 120 lands in column 4,
// as the cases of 150 and 151 days show.
const AgingPeriods Periods{{30, 60, 90, 120, 150}, {"Current", "31-60", "61-90", "91-120", "Over 120"}};

// What aging one row should give: whether it is kept and, only if it is, its days and column.
struct Expected {
    bool kept;
    int days = 0;
    int column = 0;
};

struct Case {
    const char* what;
    AgingOptions options;
    // Rows are fed to age in this order. The first kept row of an invoice is its base, even when a
    // later row is dated earlier.
    std::vector<AgingRow> rows; // one party's rows, in order
    std::vector<Expected> expected;
};

// Options with the shared report date. By default there is no older-than choice, rows age by their
// date, and rows after the report date are left out.
AgingOptions options(Side side, AgingReport report, std::optional<int> olderThan = std::nullopt,
                     bool useDueDate = false, bool includeSubsequent = false)
{
    return AgingOptions{side, report, ReportDate, olderThan, useDueDate, includeSubsequent};
}

const AgingOptions ArDetail = options(Side::Receivables, AgingReport::Detailed);

TEST(Aging, AgesPlacesAndFiltersRows)
{
    // Worked numbers: 01/03 to 31/03 is 30 days, 31/01 is 60 and 30/01 is 61, and an empty date
    // counts 45,382 days. The older-than cases pin down, for each side and report, whether an age
    // equal to the chosen limit is kept, because the rule differs between them.
    const Case cases[] = {
        {"an invoice and its later payment, both from the invoice's date",
         ArDetail,
         {{"100", {2024, 3, 1}, {}}, {"100", {2024, 3, 20}, {}}},
         {{true, 30, 0}, {true, 30, 0}}},
        {"an age equal to the second limit, and one day more",
         ArDetail,
         {{"1", {2024, 1, 31}, {}}, {"2", {2024, 1, 30}, {}}},
         {{true, 60, 1}, {true, 61, 2}}},
        {"past the fourth limit", ArDetail, {{"1", {2023, 11, 1}, {}}}, {{true, 151, 4}}},
        {"an empty date is 30 December 1899", ArDetail, {{"1", {}, {}}}, {{true, 45'382, 4}}},
        {"the due date with an empty due date, and the invoice's later rows",
         options(Side::Receivables, AgingReport::Detailed, std::nullopt, true),
         {{"7", {2024, 3, 1}, {}}, {"7", {2024, 3, 30}, {2024, 4, 30}}},
         {{true, 45'382, 4}, {true, 45'382, 4}}},
        {"the due date when given",
         options(Side::Receivables, AgingReport::Detailed, std::nullopt, true),
         {{"7", {2024, 1, 1}, {2024, 3, 1}}},
         {{true, 30, 0}}},
        {"a row after the report date is left out", ArDetail, {{"1", {2024, 4, 1}, {}}}, {{false}}},
        {"or aged -1 when subsequent rows are included",
         options(Side::Receivables, AgingReport::Detailed, std::nullopt, false, true),
         {{"1", {2024, 4, 1}, {}}},
         {{true, -1, 0}}},
        {"a due date after the report date ages negative, the date decides the filter",
         options(Side::Receivables, AgingReport::Detailed, std::nullopt, true),
         {{"1", {2024, 3, 1}, {2024, 4, 10}}},
         {{true, -10, 0}}},
        {"receivables detailed keeps age 30 for choice 1",
         options(Side::Receivables, AgingReport::Detailed, 0),
         {{"1", {2024, 3, 1}, {}}, {"2", {2024, 3, 2}, {}}},
         {{true, 30, 0}, {false}}},
        {"receivables summary drops it",
         options(Side::Receivables, AgingReport::Summary, 0),
         {{"1", {2024, 3, 1}, {}}, {"2", {2024, 2, 29}, {}}},
         {{false}, {true, 31, 1}}},
        {"receivables summary keeps age 150 for choice 5",
         options(Side::Receivables, AgingReport::Summary, 4),
         {{"1", {2023, 11, 2}, {}}, {"2", {2023, 11, 3}, {}}},
         {{true, 150, 4}, {false}}},
        {"receivables detailed keeps age 150 for choice 5",
         options(Side::Receivables, AgingReport::Detailed, 4),
         {{"1", {2023, 11, 2}, {}}},
         {{true, 150, 4}}},
        {"payables detailed drops age 30 for choice 1, keeps 31",
         options(Side::Payables, AgingReport::Detailed, 0),
         {{"1", {2024, 3, 1}, {}}, {"2", {2024, 2, 29}, {}}},
         {{false}, {true, 31, 1}}},
        {"payables detailed drops age 150 for choice 5",
         options(Side::Payables, AgingReport::Detailed, 4),
         {{"1", {2023, 11, 2}, {}}},
         {{false}}},
        {"payables summary keeps age 30 for choice 1",
         options(Side::Payables, AgingReport::Summary, 0),
         {{"1", {2024, 3, 1}, {}}, {"2", {2024, 3, 2}, {}}},
         {{true, 30, 0}, {false}}},
        {"a payables purchase without due date, then its payment from the purchase's date",
         options(Side::Payables, AgingReport::Detailed, std::nullopt, true),
         {{"P1", {2024, 2, 15}, {}}, {"P1", {2024, 3, 10}, {}}},
         {{true, 45'382, 4}, {true, 45, 1}}},
        {"receivables keep the empty due date for the invoice's later rows",
         options(Side::Receivables, AgingReport::Detailed, std::nullopt, true),
         {{"R1", {2024, 2, 15}, {}}, {"R1", {2024, 3, 10}, {}}},
         {{true, 45'382, 4}, {true, 45'382, 4}}},
        {"a row left out does not become the invoice's first row",
         options(Side::Receivables, AgingReport::Detailed, 1),
         {{"9", {2024, 3, 20}, {}}, {"9", {2024, 1, 1}, {}}, {"9", {2024, 3, 25}, {}}},
         {{false}, {true, 90, 2}, {true, 90, 2}}},
        {"an invoice's rows apart from one another still age from its first row",
         ArDetail,
         {{"1", {2024, 1, 1}, {}}, {"2", {2024, 3, 1}, {}}, {"1", {2024, 3, 30}, {}}},
         {{true, 90, 2}, {true, 30, 0}, {true, 90, 2}}},
    };
    // Each case gets a fresh InvoiceAging and one startParty, so invoices seen in one case are
    // never carried into the next.
    for (const Case& c : cases) {
        InvoiceAging aging(Periods, c.options);
        aging.startParty();
        // A case whose rows and expectations differ in count fails at once, before any expectation
        // is indexed past its end.
        ASSERT_EQ(c.rows.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto aged = aging.age(c.rows[i]);
            const Expected& expected = c.expected[i];
            EXPECT_EQ(aged.has_value(), expected.kept) << c.what << ", row " << i;
            // Days and column are compared only when both the result and the case say the row is
            // kept.
            if (aged && expected.kept) {
                EXPECT_EQ(aged->days, expected.days) << c.what << ", row " << i;
                EXPECT_EQ(aged->column, expected.column) << c.what << ", row " << i;
            }
        }
    }
}

// The same invoice number is fed twice with startParty before each row. The second row ages from
// its own 15/03 (16 days), not from the first row's 01/01 (90 days). Two separate runs give the
// same ages.
TEST(Aging, EachClientAndEachRunAgesItsOwnInvoices)
{
    const AgingRow first{"100", {2024, 1, 1}, {}};
    const AgingRow second{"100", {2024, 3, 15}, {}};
    const auto run = [&] {
        std::vector<int> days;
        InvoiceAging aging(Periods, ArDetail);
        for (const AgingRow& row : {first, second}) {
            aging.startParty();
            days.push_back(aging.age(row)->days);
        }
        return days;
    };
    EXPECT_EQ(run(), (std::vector<int>{90, 16}));
    EXPECT_EQ(run(), (std::vector<int>{90, 16}));
}

// Type codes 1 to 5 have an abbreviation in each language; 6, an empty code and 12 give an empty
// text.
TEST(Aging, TypeAbbreviationsInBothLanguages)
{
    const struct {
        const char* code;
        const char* english;
        const char* french;
    } cases[] = {{"1", "IV", "FA"}, {"2", "PMT", "PMT"}, {"3", "ADJ", "AJT"}, {"4", "DM", "ND"},
                 {"5", "CM", "NC"}, {"6", "", ""},      {"", "", ""},        {"12", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(typeAbbreviationOf(c.code, l10n::English), c.english) << c.code;
        EXPECT_EQ(typeAbbreviationOf(c.code, l10n::French), c.french) << c.code;
    }
}

} // namespace
} // namespace tamdesk::arap
