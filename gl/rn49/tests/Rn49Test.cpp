// The general ledger report read back from its PDF on the report fixture company (period 3, the
// whole year, period 0), its running totals by table, and its refusals.
#include "GeneralLedger.h"
#include "LedgerFigures.h"
#include "ReportCompany.h"
#include "ReportText.h"
#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <QRegularExpression>

namespace tamdesk::gl::test {
namespace {

using db::Money;
using exporting::test::printedText;
using namespace tamdesk::test;

class Rn49Test : public ReportCompanyTest {
protected:
    // Builds the ledger on the fixture company under a fixed heading and reads the printed report
    // back as text lines.
    exporting::test::PrintedReport print(const GeneralLedgerSelection& selection)
    {
        auto document = buildGeneralLedger(company, selection, {"Fixture Company", "ADMIN"});
        return printedText(document->report);
    }

    // Each expected line must appear whole in the printout; a missing line is reported together
    // with the full printed text.
    void expectLines(const exporting::test::PrintedReport& printed, const std::vector<const char*>& lines)
    {
        for (const char* line : lines)
            EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
    }

};

TEST_F(Rn49Test, PeriodThreeOpeningLinesTotalAndEndingBalancePerAccount)
{
    // Empty bounds take every account, and "3" takes period 3 alone.
    const auto printed = print({"", "", "3"});
    // Each account prints its opening, its lines, then its period total beside its ending balance:
    // the bank goes 2,650.00 − 50.00 = 2,600.00, receivables 500.00 + 575.00 = 1,075.00, and sales
    // −2,750.00 − 500.00 = −3,250.00.
    expectLines(printed, {"Period : 3",
                          "1010 Bank 2,650.00",
                          "05/03/2026 3 0 G300 GST remittance -50.00",
                          "-50.00 2,600.00",
                          "1200 Accounts receivable 500.00",
                          "20/03/2026 3 1 S301 Invoice 301 575.00",
                          "575.00 1,075.00",
                          "2100 GST/HST payable -200.00",
                          "25.00 -175.00",
                          "4000 Sales -2,750.00",
                          "-500.00 -3,250.00",
                          "Transactions 625.00 -625.00",
                          "G/L Accounts 3,675.00 -3,675.00"});
    // The GST account's lines in journal order: the remittance (journal 0) before the invoice.
    const QStringList lines = printed.lines();
    // Returns the index of the first line that ends with the words, or −1 when none does, so the
    // presence check must pass before the order check means anything.
    const auto at = [&](const char* words) { return lines.indexOf(QRegularExpression(QString(".*%1$").arg(words))); };
    EXPECT_GE(at("GST remittance 50.00"), 0);
    EXPECT_LT(at("GST remittance 50.00"), at("Invoice 301 -25.00"));
    EXPECT_FALSE(printed.text().contains("Invoice 100")); // period 1
}

TEST_F(Rn49Test, TheWholeYearListsPeriodZeroLinesWithoutCountingThem)
{
    // Adds a period-0 line of 10.00 on account 2200 to company 1's gla table.
    insertRow(companyFolder(1), "gla",
              RowValues{{"Gla_accnt", db::Value(2200)}, {"Gla_period", db::Value(0)}, {"Gla_jrnl", db::Value(0)},
                        {"Gla_date", db::Value(db::Date(2026, 1, 1))}, {"Gla_reference", db::Value("OPEN")},
                        {"Gla_amount", db::Value(Money::fromText("10.00"))}, {"Gla_desc", db::Value("Opening entry")}});
    // "14" selects the whole year, and the heading then reads "All.".
    const auto year = print({"", "", "14"});
    // Over the year, 2200 goes from its −100.00 opening by its −150.00 total to −250.00.
    expectLines(year, {"Period : All.", "1010 Bank 1,500.00", "10/02/2026 2 2 R200 Receipt 200 1,150.00",
                       "1,100.00 2,600.00", "2200 QST payable -100.00", "01/01/2026 0 0 OPEN Opening entry 10.00",
                       "-150.00 -250.00", "Transactions 2,925.00 -2,925.00", "G/L Accounts 3,675.00 -3,675.00"});
    // Period 0: the period-0 line counts in the transaction total, not in the ending balance.
    const auto opening = print({"", "", "0"});
    // With "0", the QST account lists its 10.00 line yet stays at its −100.00 opening.
    expectLines(opening, {"2200 QST payable -100.00", "10.00 -100.00", "Transactions 10.00 0.00"});
}

TEST_F(Rn49Test, AnAccountWithoutLinesPrintsItsOpeningOnlyAndCountsIt)
{
    // Bounds 2000 to 2100 in period 2 leave only account 2100, which has no lines there: it prints
    // its opening, its zero total, and its −200.00 opening counts as a credit balance.
    const auto printed = print({"2000", "2100", "2"});
    expectLines(printed, {"2100 GST/HST payable -200.00", "Transactions 0.00 0.00", "G/L Accounts 0.00 -200.00"});
    // With no lines printed, no text containing "Reference" appears, and the bank account outside
    // the range is absent.
    EXPECT_FALSE(printed.text().contains("Reference"));
    EXPECT_FALSE(printed.text().contains("Bank"));
}

TEST(GeneralLedgerRefusal, BoundsAndPeriodMustBeWholeNumbers)
{
    struct Case {
        GeneralLedgerSelection selection;
        std::optional<QString> refusal;
    };
    // Blank bounds and bounds padded with spaces are accepted; an empty or non-numeric period, a
    // letter or a fraction as an account, are each refused with their own message.
    const Case cases[] = {
        {{"", "", "3"}, std::nullopt},
        {{" 1010 ", "2000", "14"}, std::nullopt},
        {{"", "", ""}, QString("Not a valid period number.")},
        {{"", "", "3a"}, QString("Not a valid period number.")},
        {{"x", "", "3"}, QString("Not a valid account number.")},
        {{"", "1.5", "3"}, QString("Not a valid account number.")},
    };
    // The period is streamed with a failure so that the failing case can be told apart.
    for (const Case& test : cases)
        EXPECT_EQ(generalLedgerRefusal(test.selection), test.refusal) << test.selection.period.toStdString();
}

TEST(LedgerTotals, LinesRoundedAndBalancesCountedByTheSignOfTheEndingBalance)
{
    // An account whose balance changes sign during the period counts only its ending balance.
    LedgerTotals totals(3);
    totals.startAccount(Money::fromText("-100.00"));
    // The line totals round each line half away from zero, so 150.005 counts as 150.01 and −0.005
    // as −0.01, while the account total is 150.01 − 0.01 = 150.00.
    totals.addLine(3, Money::fromText("150.005")); // halves away from zero
    totals.addLine(3, Money::fromText("-0.005"));
    EXPECT_EQ(totals.transactionTotal(), Money::fromText("150.00"));
    totals.endAccount();
    // The ending balance is the opening plus the total: −100.00 + 150.00 = 50.00.
    EXPECT_EQ(totals.endingBalance(), Money::fromText("50.00"));
    EXPECT_EQ(totals.linesDebit(), Money::fromText("150.01"));
    EXPECT_EQ(totals.linesCredit(), Money::fromText("-0.01"));
    // Only the ending balance is sorted by sign: 50.00 is positive and counts as a debit, and the
    // −100.00 opening counts nowhere.
    EXPECT_EQ(totals.debitBalances(), Money::fromText("50.00"));
    EXPECT_EQ(totals.creditBalances(), Money());
    // The next account starts its own totals; an account without lines keeps its opening.
    totals.startAccount(Money::fromText("-20.00"));
    EXPECT_EQ(totals.transactionTotal(), Money());
    EXPECT_EQ(totals.creditBalances(), Money::fromText("-20.00"));
}

} // namespace
} // namespace tamdesk::gl::test
