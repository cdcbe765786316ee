// The general journal report read back from its PDF on the report fixture company: each entry with
// its lines and stored totals, the journal's totals, and the summary by account on its own page.
#include "GeneralJournal.h"
#include "ReportCompany.h"
#include "ReportText.h"
#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tamdesk::gl::test {
namespace {

using exporting::test::printedText;
using namespace tamdesk::test;

class Rn44Test : public ReportCompanyTest {};

TEST_F(Rn44Test, EntriesTotalsAndTheSummaryPage)
{
    auto document = buildGeneralJournal(company, "3", {"Fixture Company", "ADMIN"});
    const auto printed = printedText(document->report);
    ASSERT_EQ(printed.pages, 2) << printed.text().toStdString();
    const QString entries = printed.pageTexts[0];
    const QString summary = printed.pageTexts[1];
    for (const char* line : {"Period : 3", "25/03/2026 J1 Bank charges 0- Regular", "1010 Bank 0.00 12.50",
                             "4000 Sales 12.50 0.00", "Transaction total 12.50 12.50", "28/03/2026 J2 Correction 0- Regular",
                             "1010 Bank 100.00 0.00", "1010 Bank 20.00 0.00", "Transaction total 120.00 120.00",
                             "Total for the journal $132.50 $132.50"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << entries.toStdString();
    // Two lines of one account make one summary row with both amounts added.
    const exporting::test::PrintedReport summaryPage{1, {summary}};
    for (const char* line : {"1010 Bank $120.00 $12.50", "1200 Accounts receivable $0.00 $120.00",
                             "4000 Sales $12.50 $0.00", "$132.50 $132.50"})
        EXPECT_TRUE(summaryPage.hasLine(line)) << line << "\n" << summary.toStdString();
    EXPECT_FALSE(summary.contains("Transaction total"));
}

TEST_F(Rn44Test, APeriodWithoutEntriesPrintsNothingAndTextReadsAsPeriodZero)
{
    EXPECT_EQ(printedText(buildGeneralJournal(company, "2", {"Fixture Company", "ADMIN"})->report).pages, 0);
    insertRow(companyFolder(1), "jglh",
              tamdesk::test::RowValues{{"Jglh_period", db::Value(0)}, {"Jglh_reference", db::Value("Z0")},
                        {"Jglh_date", db::Value(db::Date(2026, 1, 2))}, {"Jglh_type", db::Value("0- Regular")},
                        {"Jglh_tot_debit", db::Value(db::Money())}, {"Jglh_tot_credit", db::Value(db::Money())}});
    const auto printed = printedText(buildGeneralJournal(company, "abc", {"Fixture Company", "ADMIN"})->report);
    EXPECT_TRUE(printed.hasLine("Period : 0")) << printed.text().toStdString();
    EXPECT_TRUE(printed.text().contains("Z0"));
}

// The general journal's form has no key preview: Enter, Down and Up stay with the focused field.
TEST_F(Rn44Test, TheFormLeavesEnterDownAndUpToTheFocusedField)
{
    runMaintenanceForm("rn44", "Trn44_frm", [&](QWidget* form) {
        auto* period = child<QLineEdit>(form, "Period");
        period->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(period, key);
            EXPECT_EQ(QApplication::focusWidget(), period) << key;
        }
    });
}

} // namespace
} // namespace tamdesk::gl::test
