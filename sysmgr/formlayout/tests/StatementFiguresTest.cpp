// Statement figures and sample cheques on fixed data and a fixed clock.
#include "SampleCheques.h"
#include "StatementFigures.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::formlayout;

namespace {

// Builds a db::Money from its text, so each expected figure reads as a decimal string.
db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

// The fixed clock every statement is figured at; row dates are counted back from its date.
const QDateTime noon(QDate(2026, 3, 31), QTime(12, 0));
const std::array<qint64, 4> limits{30, 60, 90, 120};

} // namespace

TEST(StatementFigures, PaymentsLowerThePeriodOfTheirInvoice)
{
    const std::vector<ReceivableRow> rows = {
        {"A1", noon.date().addDays(-45), noon.date().addDays(-15), "1", money("500.00")},
        {"A1", noon.date().addDays(-10), {}, "2", money("-200.00")},
        {"B2", noon.date().addDays(-100), noon.date().addDays(-70), "5", money("-50.00")},
        {"C3", noon.date().addDays(-200), noon.date().addDays(-170), "2", money("80.00")},
        {"D4", noon.date(), noon.date().addDays(30), "1", money("10.00")},
    };
    // A1 is an invoice 45 days old and its payment 10 days old; B2, C3 and D4 each stand alone, B2
    // as a credit.
    const Statement s = computeStatement(rows, limits, noon);
    ASSERT_EQ(s.lines.size(), 5u);
    EXPECT_EQ(s.lines[0].debit, money("500.00"));
    EXPECT_EQ(s.lines[1].credit, money("-200.00"));
    EXPECT_EQ(s.lines[1].debit, db::Money());
    // The balance after the payment: 500.00 - 200.00 = 300.00.
    EXPECT_EQ(s.lines[1].balance, money("300.00"));
    EXPECT_EQ(s.lines[1].days, 45); // aged from the invoice's first row
    // D4 is dated on the clock's own day, so it is 0 days old although it falls due 30 days later.
    EXPECT_EQ(s.lines[4].days, 0);
    // D4 (0 days) in the first period, A1 (45 days, 500 - 200) in the second, none in the third,
    // B2 (100 days) in the fourth, C3 (200 days, past 120) in the fifth.
    const std::array<db::Money, 5> periods{money("10.00"), money("300.00"), db::Money(), money("-50.00"),
                                           money("80.00")};
    EXPECT_EQ(s.totals.periods, periods);
    // 10.00 + 300.00 + 0 - 50.00 + 80.00 = 340.00.
    EXPECT_EQ(s.totals.total, money("340.00"));
}

TEST(StatementFigures, OverdueSalesCarryInterestOnTheirInvoiceBalance)
{
    // Due yesterday at midnight, printed at noon: 1.5 days x 10 % / 365 x 1000 = 0.41.
    const std::vector<ReceivableRow> rows = {
        {"A1", noon.date().addDays(-31), noon.date().addDays(-1), "1", money("1200.00")},
        {"A1", noon.date().addDays(-5), {}, "2", money("-200.00")},
        {"B2", noon.date().addDays(-2), noon.date().addDays(1), "1", money("700.00")},
    };
    const Statement s = computeStatement(rows, limits, noon);
    // A1's invoice balance is 1200.00 - 200.00 = 1000.00, the figure the interest is taken on.
    EXPECT_EQ(s.lines[0].interest, money("0.41"));
    EXPECT_EQ(s.lines[1].interest, db::Money()); // a payment carries none
    EXPECT_EQ(s.lines[2].interest, db::Money()); // not yet due
    EXPECT_EQ(s.totals.interest, money("0.41"));
}

TEST(StatementFigures, WithoutAgingLimitsOnlyTodaysRowsAreInTheFirstPeriod)
{
    const std::vector<ReceivableRow> rows = {
        {"A1", noon.date(), {}, "2", money("1.00")},
        {"B2", noon.date().addDays(-1), {}, "2", money("2.00")},
    };
    const Statement s = computeStatement(rows, {0, 0, 0, 0}, noon);
    // With every limit at 0, B2, only 1 day old, passes all four limits into the fifth period.
    EXPECT_EQ(s.totals.periods[0], money("1.00"));
    EXPECT_EQ(s.totals.periods[4], money("2.00"));
}

TEST(SampleCheques, OneChequePerPayeeNumberedFromTheFirstLineThenTheControlRecord)
{
    const std::vector<SampleLine> lines = {
        {"A", "1001", money("100.00"), money("2.00")},
        {"A", "1001", money("50.00"), money("0")},
        {"B", "", money("10.00"), money("10.00")},
        {"C", "", money("7.25"), money("0.25")},
    };
    // 500 is the first number given to payees whose lines carry none.
    const auto cheques = sampleCheques(lines, 500);
    ASSERT_EQ(cheques.size(), 3u);
    EXPECT_EQ(cheques[0].number, "1001");
    // A's two lines: (100.00 - 2.00) + (50.00 - 0) = 148.00, each line's second amount taken off
    // its first.
    EXPECT_EQ(cheques[0].amount, money("148.00"));
    EXPECT_EQ(cheques[1].number, "500");
    EXPECT_EQ(cheques[1].amount, db::Money());
    // B's first line is at index 2; its 10.00 less 10.00 leaves 0 to pay.
    EXPECT_EQ(cheques[1].firstLine, 2u);
    EXPECT_EQ(cheques[2].number, "501");
    // C: 7.25 - 0.25 = 7.00, numbered 501 because B took 500.
    EXPECT_EQ(cheques[2].amount, money("7.00"));
    EXPECT_TRUE(sampleCheques({}, 1).empty());
}
