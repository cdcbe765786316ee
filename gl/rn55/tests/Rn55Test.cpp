// The chart of accounts report read back from its PDF on the report fixture company.
#include "ChartReport.h"
#include "ReportCompany.h"
#include "ReportText.h"
#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

namespace tamdesk::gl::test {
namespace {

using exporting::test::printedText;

// The fixture provides the company whose chart holds the five accounts checked below.
class Rn55Test : public ReportCompanyTest {};

TEST_F(Rn55Test, TheAccountsOfTheRangeWithDescriptionAndType)
{
    struct Case {
        const char* from;
        const char* to;
        std::vector<int> listed;
    };
    // Each case lists which of the five fixture accounts must appear. An empty list also means
    // that no page is printed at all.
    const Case cases[] = {
        {"", "", {1010, 1200, 2100, 2200, 4000}},
        {"", "2100", {1010, 1200, 2100}},
        {"2100", "", {2100, 2200, 4000}},
        {"abc", "1200", {1010, 1200}}, // a bound that is not a number leaves its end open
        {"4000", "1010", {}},
    };
    for (const Case& test : cases) {
        auto document = buildChartReport(company, test.from, test.to, {"Fixture Company", "ADMIN"});
        const auto printed = printedText(document->report);
        // A range that selects nothing prints zero pages, not one empty page with headings; "4000"
        // to "1010" checks this.
        EXPECT_EQ(printed.pages, test.listed.empty() ? 0 : 1) << test.from << "-" << test.to;
        for (int account : {1010, 1200, 2100, 2200, 4000}) {
            const bool listed = std::find(test.listed.begin(), test.listed.end(), account) != test.listed.end();
            // This is a substring test on the whole printed text, so an account number is counted
            // as present wherever it shows up.
            EXPECT_EQ(printed.text().contains(QString::number(account)), listed) << account << " " << test.from << "-" << test.to;
        }
    }
    // The full range is then checked for one complete row, the column headings and the title.
    auto all = buildChartReport(company, "", "", {"Fixture Company", "ADMIN"});
    const auto printed = printedText(all->report);
    EXPECT_TRUE(printed.hasLine("2100 GST/HST payable Liability")) << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("Account # Description Type"));
    EXPECT_TRUE(printed.text().contains("Chart of Accounts"));
}

} // namespace
} // namespace tamdesk::gl::test
