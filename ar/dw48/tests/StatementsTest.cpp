// The statements read back from their PDF, in a company made by the installer (default statement
// layout, aging limits 30/60/90/120), in folders and on the server: lines, interest, aging and
// total per client; pages numbered within each client with the footer on the last one only; the
// client selection by minimum balance and exact territory; rows after the print date.
#include "Statements.h"

#include "ModuleFixture.h"
#include "ReportText.h"

#include "sysmgr/formlayout/LayoutStore.h"
#include "sysmgr/formlayout/PageRules.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Owner.h"
#include "report/PageSink.h"
#include "report/Run.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>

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
        breaksBooksOnPurpose("lays out the rows and balances the statements read");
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

    static std::unique_ptr<reportform::ReportDocument> build(db::Database& company, db::Database& root,
                                                             StatementSelection selection)
    {
        if (!selection.printDate.isValid())
            selection.printDate = QDate(2026, 3, 31);
        selection.printDateText = selection.printDate.toString("dd/MM/yyyy");
        return buildStatements({company, root, 1}, selection);
    }

    PrintedReport print(const StatementSelection& selection)
    {
        auto document = build(company, root, selection);
        // A copy to look at, when asked.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            report::runToPdf(document->report, QDir(snapshots).filePath(QStringLiteral("%1.pdf").arg(test->name())));
        }
        return printedText(document->report);
    }

    db::Owner owner;
    db::Database company{owner};
    db::Database root{owner};
};

// The run on a screen of another resolution has it (the statements' tests then print the same pages).
TEST_F(StatementsTest, TheScreenHasTheResolutionTheRunAsksFor)
{
    const int asked = qEnvironmentVariableIntValue("TAMDESK_SCREEN_DPI");
    EXPECT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), asked > 0 ? asked : 96);
}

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

    // From and To compare as text; no balance or territory asked.
    StatementSelection range;
    range.fromClient = "C002";
    range.toClient = "C002";
    const PrintedReport bravo = print(range);
    ASSERT_EQ(bravo.pages, 1) << bravo.text().toStdString();
    EXPECT_TRUE(bravo.text().contains("Bravo Inc"));
}

TEST_F(StatementsTest, APictureRowInADetailBandPrintsInTheHeadingAndTerritoryAndTaxesPrint)
{
    client("C001", "Alpha Ltd", "QC", "0");
    insertRow(companyFolder(1), "car",
              {{"Car_client", Value("C001")}, {"Car_invoice", Value("100")}, {"Car_ref", Value("100")},
               {"Car_date", Value(Date(2026, 3, 1))}, {"Car_type", Value("1")},
               {"Car_amount", Value(Money::fromText("114.98"))}, {"Car_fed_tax", Value(Money::fromText("5.00"))},
               {"Car_pro_tax", Value(Money::fromText("9.98"))}});
    const formlayout::LayoutSet set = formlayout::statementLayout();
    formlayout::FormLayout layout = formlayout::readLayout(company, set);
    std::erase_if(layout.labels, [](const formlayout::LayoutLabel& label) { return label.text.startsWith("32"); });
    layout.labels.push_back({"Territory:", formlayout::Section::Header, 1.6, 5.5, std::nullopt, 0});
    layout.labels.push_back({"15- Client territory code", formlayout::Section::Header, 1.6, 6.5, std::nullopt, 0});
    layout.labels.push_back({"24- Transaction tax 1", formlayout::Section::Detail, 0, 6.7, std::nullopt, 0});
    layout.labels.push_back({"25- Transaction tax 2", formlayout::Section::Detail, 0, 7.5, std::nullopt, 0});
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    layout.picture = formlayout::LayoutPicture{0.2, 6.0, "logo.png", png};
    formlayout::saveLayout(company, set, layout);
    // The picture row moved to the detail band, as an older designer could leave it.
    db::Dataset rows(company);
    rows.setTableName("arecfrm");
    rows.open();
    ASSERT_TRUE(rows.locate("Arecfrm_field", {Value("~")}));
    rows.edit();
    rows.field("Arecfrm_band").setAsText("D");
    rows.post();
    rows.close();

    auto document = build(company, root, {});
    EXPECT_NE(document->report.pageHeader().item("LayoutPicture"), nullptr);
    EXPECT_EQ(document->report.subDetails().front().band->item("LayoutPicture"), nullptr);
    const PrintedReport printed = print({});
    EXPECT_TRUE(printed.hasLine("Territory: QC")) << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("01/03/2026 100 114.98 0.00 114.98 5.00 9.98")) << printed.text().toStdString();
}

// A statement layout whose page cannot hold a page (a width of 0, a footer that does not fit under
// the heading) is refused, naming what is wrong, before a client is read.
TEST_F(StatementsTest, APageThatCannotHoldAPageIsRefused)
{
    client("C001", "Alpha Ltd", "A", "0");
    row("C001", "100", Date(2026, 3, 1), "1", "10.00");
    const struct {
        formlayout::PageSizes page;
        const char* reason;
    } cases[] = {{{11, 0, 3.6, 5.9, 1.5}, "the form width must be more than 0."},
                 {{11, 8.5, 6, 5.9, 5.5}, "the header and footer sections together are longer than the form."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        formlayout::savePage(company, formlayout::statementLayout(), c.page);
        try {
            build(company, root, {});
            ADD_FAILURE() << "built";
        } catch (const formlayout::CannotPrint& refusal) {
            EXPECT_EQ(refusal.message, QString("The statement format cannot be printed: ") + c.reason);
        }
    }
}

TEST_F(StatementsTest, WhileAStatementIsLaidOutAnotherProcessPostsASaleToItsClientAtOnce)
{
    client("C001", "Alpha Ltd", "A", "0");
    client("C002", "Bravo Inc", "A", "0");
    row("C001", "100", Date(2026, 3, 1), "1", "10.00");
    row("C002", "200", Date(2026, 3, 1), "1", "20.00");
    // As each page is made, another workstation posts a sale to the client it belongs to: nothing
    // the statement reads is held, so the posting goes through at once, without a question.
    struct PostingSink : report::PageSink {
        void page(report::Page&&) override
        {
            QProcess other;
            other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            other.start(QStringLiteral(SALE_HELPER),
                        {folder, pages == 0 ? "C001" : "C002", QStringLiteral("9%1").arg(pages), "5.00"});
            EXPECT_TRUE(other.waitForFinished(60000));
            EXPECT_EQ(other.exitCode(), 0);
            ++pages;
        }
        QString folder;
        int pages = 0;
    } sink;
    sink.folder = QString::fromStdString(companyFolder(1).string());
    auto document = build(company, root, {});
    EXPECT_EQ(report::layoutReport(document->report, sink).status, report::RunStatus::Completed);
    EXPECT_EQ(sink.pages, 2);
    EXPECT_EQ(rows(companyFolder(1), "car").size(), 4u);
    for (const auto& stored : rows(companyFolder(1), "cli"))
        EXPECT_EQ(stored.at("Cli_current_bal").toMoney(), Money::fromText("5.00"));
}

} // namespace
} // namespace tamdesk::ar::test
