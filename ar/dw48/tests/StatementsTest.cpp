// The statements read back from their PDF, in a company made by the installer (default statement
// layout, aging limits 30/60/90/120), in folders and on the server: lines, interest, aging and
// total per client; pages numbered within each client with the footer on the last one only; the
// client selection by minimum balance and exact territory; rows after the print date.
#include "Statements.h"

#include "ModuleFixture.h"
#include "ReportText.h"

#include "sysmgr/formlayout/LayoutStore.h"

#include "db/Database.h"
#include "db/Owner.h"

namespace tamdesk::ar::test {
namespace {

using db::Date;
using db::Money;
using db::Value;
using exporting::test::PrintedReport;
using exporting::test::printedText;

class StatementsTest : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        company.setPath(companyFolder(1));
        company.open();
        root.setPath(dataRoot());
        root.open();
        // The default layout with the interest of each row and the total interest.
        const formlayout::LayoutSet set = formlayout::statementLayout();
        formlayout::FormLayout layout = formlayout::readLayout(company, set);
        layout.labels.push_back({"32- Interest amount", formlayout::Section::Detail, 0, 7.6, std::nullopt, 0});
        layout.labels.push_back({"Interest:", formlayout::Section::Footer, 0.8, 0.5, std::nullopt, 0});
        layout.labels.push_back({"33- Total interest", formlayout::Section::Footer, 0.8, 1.5, std::nullopt, 0});
        formlayout::saveLayout(company, set, layout);
    }

    void client(const char* code, const char* name, const char* territory, const char* balance)
    {
        insertRow(companyFolder(1), "cli",
                  {{"Cli_code", Value(code)}, {"Cli_name", Value(name)}, {"Cli_terr", Value(territory)},
                   {"Cli_current_bal", Value(Money::fromText(balance))}});
    }
    void row(const char* client, const char* invoice, Date date, const char* type, const char* amount,
             std::optional<Date> due = std::nullopt)
    {
        tamdesk::test::RowValues values{{"Car_client", Value(client)}, {"Car_invoice", Value(invoice)},
                                        {"Car_ref", Value(invoice)},   {"Car_date", Value(date)},
                                        {"Car_type", Value(type)},     {"Car_amount", Value(Money::fromText(amount))}};
        if (due)
            values["Car_du_date"] = Value(*due);
        insertRow(companyFolder(1), "car", values);
    }

    PrintedReport print(StatementSelection selection)
    {
        if (!selection.printDate.isValid())
            selection.printDate = QDate(2026, 3, 31);
        selection.printDateText = selection.printDate.toString("dd/MM/yyyy");
        auto document = buildStatements({company, root, 1}, selection);
        return printedText(document->report);
    }

    db::Owner owner;
    db::Database company{owner};
    db::Database root{owner};
};

TEST_F(StatementsTest, EachClientGetsItsLinesBalancesInterestAgingAndTotal)
{
    client("C001", "Alpha Ltd", "A", "700.00");
    client("C002", "Bravo Inc", "AB", "50.00");
    row("C001", "100", Date(2026, 1, 30), "1", "1000.00", Date(2026, 2, 28));
    row("C001", "100", Date(2026, 3, 10), "2", "-400.00");
    row("C001", "101", Date(2026, 3, 30), "1", "100.00", Date(2026, 4, 29));
    row("C002", "200", Date(2026, 3, 15), "1", "50.00", Date(2026, 4, 14));
    StatementSelection selection;
    selection.yearlyRate = Money::fromText("12");
    const PrintedReport printed = print(selection);
    ASSERT_EQ(printed.pages, 2) << printed.text().toStdString();
    const QString alpha = printed.pageTexts[0];
    const QString bravo = printed.pageTexts[1];
    EXPECT_TRUE(alpha.contains("Alpha Ltd"));
    const PrintedReport first{1, {alpha}};
    // 600.00 left on invoice 100, 31 days late at 12 %: 6.12 on its sale row.
    for (const char* line : {"30/01/2026 100 1,000.00 0.00 1,000.00 6.12", "10/03/2026 100 0.00 400.00 600.00 0.00",
                             "30/03/2026 101 100.00 0.00 700.00 0.00", "Page: 1", "Client: C001"})
        EXPECT_TRUE(first.hasLine(line)) << line << "\n" << alpha.toStdString();
    // Aging: 1,000.00 - 400.00 at 60 days in period 2, 100.00 at 1 day in period 1; the total adds the interest.
    EXPECT_TRUE(first.hasLine("100.00 600.00 0.00 0.00 0.00")) << alpha.toStdString();
    EXPECT_TRUE(first.hasLine("Interest: 6.12 Total due: 706.12")) << alpha.toStdString();
    const PrintedReport second{1, {bravo}};
    EXPECT_TRUE(second.hasLine("Page: 1")) << bravo.toStdString();
    EXPECT_TRUE(second.hasLine("Interest: 0.00 Total due: 50.00")) << bravo.toStdString();
    EXPECT_FALSE(bravo.contains("Alpha"));
}

TEST_F(StatementsTest, ALongStatementNumbersItsPagesAndPrintsItsFooterOnItsLastPageOnly)
{
    client("C001", "Alpha Ltd", "A", "0");
    client("C002", "Bravo Inc", "A", "0");
    // 5.9 inches of rows of a sixth of an inch: 35 rows a page; 80 rows make three pages.
    for (int n = 1; n <= 80; ++n)
        row("C001", qPrintable(QStringLiteral("I%1").arg(n, 3, 10, QLatin1Char('0'))), Date(2026, 3, 1), "1", "1.00");
    row("C002", "J1", Date(2026, 3, 1), "1", "5.00");
    const PrintedReport printed = print({});
    ASSERT_EQ(printed.pages, 4) << printed.text().toStdString();
    for (int page = 0; page < 3; ++page) {
        const PrintedReport one{1, {printed.pageTexts[page]}};
        EXPECT_TRUE(one.hasLine(QStringLiteral("Page: %1").arg(page + 1))) << page;
        EXPECT_TRUE(printed.pageTexts[page].contains("Alpha Ltd")) << page;
        EXPECT_EQ(printed.pageTexts[page].contains("Total due:"), page == 2) << page;
    }
    const PrintedReport last{1, {printed.pageTexts[3]}};
    EXPECT_TRUE(last.hasLine("Page: 1"));
    EXPECT_TRUE(last.hasLine("Interest: 0.00 Total due: 5.00")) << printed.pageTexts[3].toStdString();
    EXPECT_TRUE(printed.pageTexts[2].contains("80.00"));
}

TEST_F(StatementsTest, TheSelectionTakesTheMinimumBalanceTheExactTerritoryAndRowsUpToThePrintDate)
{
    client("C001", "Alpha Ltd", "A", "100.00");
    client("C002", "Bravo Inc", "A", "99.99");
    client("C003", "Charlie Co", "AB", "500.00");
    row("C001", "100", Date(2026, 3, 1), "1", "100.00");
    row("C001", "101", Date(2026, 4, 2), "1", "900.00");
    StatementSelection selection;
    selection.territory = "A";
    selection.minimumBalance = Money::fromText("100");
    const PrintedReport printed = print(selection);
    ASSERT_EQ(printed.pages, 1) << printed.text().toStdString();
    EXPECT_TRUE(printed.text().contains("Alpha Ltd"));
    EXPECT_FALSE(printed.text().contains("Bravo"));
    EXPECT_FALSE(printed.text().contains("Charlie"));
    // The row after the print date is out of the statement, which still gets its footer.
    EXPECT_FALSE(printed.text().contains("900.00"));
    EXPECT_TRUE(printed.hasLine("Interest: 0.00 Total due: 100.00")) << printed.text().toStdString();

    selection.includeSubsequent = true;
    const PrintedReport all = print(selection);
    EXPECT_TRUE(all.hasLine("Interest: 0.00 Total due: 1,000.00")) << all.text().toStdString();
}

} // namespace
} // namespace tamdesk::ar::test
