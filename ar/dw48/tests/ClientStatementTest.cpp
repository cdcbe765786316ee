// The figures of a statement from tables of cases: simple interest rounded once, charged once per
// overdue invoice on its remaining balance; debit, credit and running balance; the age of a run of
// one invoice from its first row; the aging amounts without interest; the totals.
#include "ClientStatement.h"

#include <gtest/gtest.h>

namespace tamdesk::ar::test {
namespace {

using db::Money;

// Reads an amount such as "1000.00" as exact money, so the case tables stay as text.
Money m(const char* text)
{
    return Money::fromText(text);
}

const QDate March31(2026, 3, 31);
// Print date 31 March 2026, a yearly rate of 12 and aging limits of 30, 60, 90, 120 and 150 days;
// each test copies it and changes only what it needs.
const StatementTerms Terms{March31, m("12"), {{30, 60, 90, 120, 150}, {}}};

// A sale is type "1" with a due date; a payment below is type "2", has no due date and carries a
// negative amount.
ReceivableRow sale(const char* invoice, QDate date, QDate due, const char* amount)
{
    return {invoice, date, due, QStringLiteral("1"), m(amount)};
}

ReceivableRow payment(const char* invoice, QDate date, const char* amount)
{
    return {invoice, date, {}, QStringLiteral("2"), m(amount)};
}

// Worked: 12 × 31 × 1000.00 / 36500 = 10.1918..., kept as 10.19; 912.50 gives exactly 0.025, which
// goes to 0.03, and a negative balance gives 0.00.
TEST(SimpleInterest, IsRateTimesDaysTimesBalanceOver36500RoundedOnceHalfAwayFromZero)
{
    struct Case {
        const char* rate;
        std::int64_t days;
        const char* balance;
        const char* interest;
    } cases[] = {
        {"12", 31, "1000.00", "10.19"},   // 10.1918...
        {"10", 73, "25.00", "0.50"},      // 0.5 exactly
        {"36.5", 10, "1.00", "0.01"},     // 0.01 exactly
        {"1", 1, "1825.00", "0.05"},      // 0.05 exactly
        {"1", 1, "912.50", "0.03"},       // 0.025: the half goes away from zero
        {"1", 1, "912.49", "0.02"},       // 0.024999...
        {"12", 31, "-1000.00", "0.00"},   // an overpaid invoice bears none
        {"0", 31, "1000.00", "0.00"},
        {"18.25", 3650, "99999999.99", "182499999.98"}, // 182,499,999.98175
    };
    for (const Case& c : cases)
        EXPECT_EQ(simpleInterest(m(c.rate), c.days, m(c.balance)), m(c.interest))
            << c.rate << " % " << c.days << " days on " << c.balance;
}

TEST(ClientStatementFigures, InterestIsChargedOnceOnTheFirstSaleRowOfAnOverdueInvoiceOnItsRemainingBalance)
{
    // The due date is 31 days before 31 March; on the 600.00 left after a payment, 12 × 31 × 600 /
    // 36500 = 6.115..., which rounds to 6.12.
    const QDate due(2026, 2, 28); // 31 days before the print date
    struct Case {
        const char* name;
        std::vector<ReceivableRow> rows;
        Money rate;
        std::vector<const char*> interest; // per printed line
    } cases[] = {
        {"whole", {sale("A", QDate(2026, 2, 1), due, "1000.00")}, m("12"), {"10.19"}},
        {"partly paid: the sale bears it on what is left, the payment none",
         {sale("A", QDate(2026, 2, 1), due, "1000.00"), payment("A", QDate(2026, 3, 10), "-400.00")}, m("12"), {"6.12", "0.00"}},
        {"paid", {sale("A", QDate(2026, 2, 1), due, "1000.00"), payment("A", QDate(2026, 3, 10), "-1000.00")}, m("12"), {"0.00", "0.00"}},
        {"overpaid", {sale("A", QDate(2026, 2, 1), due, "1000.00"), payment("A", QDate(2026, 3, 10), "-1200.00")}, m("12"), {"0.00", "0.00"}},
        {"rate 0", {sale("A", QDate(2026, 2, 1), due, "1000.00")}, m("0"), {"0.00"}},
        {"two sale rows of one invoice: charged once on the whole balance",
         {sale("A", QDate(2026, 2, 1), due, "600.00"), sale("A", QDate(2026, 2, 2), due, "400.00")}, m("12"), {"10.19", "0.00"}},
        {"not yet due", {sale("A", QDate(2026, 3, 1), March31, "1000.00")}, m("12"), {"0.00"}},
        {"no due date", {sale("A", QDate(2026, 1, 1), QDate(), "1000.00")}, m("12"), {"0.00"}},
        {"a row after the print date counts in the balance though it does not print",
         {sale("A", QDate(2026, 2, 1), due, "1000.00"), [] {
              // The April 5 payment lies after the print date: marked unprinted, it still brings
              // the balance to 0, so the sale bears no interest and only the sale line prints.
              ReceivableRow later = payment("A", QDate(2026, 4, 5), "-1000.00");
              later.printed = false;
              return later;
          }()},
         m("12"), {"0.00"}},
    };
    for (const Case& c : cases) {
        StatementTerms terms = Terms;
        terms.yearlyRate = c.rate;
        const ClientStatement statement = computeClientStatement(c.rows, terms);
        // A count that differs ends the test here, before the loop indexes past the lines.
        ASSERT_EQ(statement.lines.size(), c.interest.size()) << c.name;
        Money total;
        for (std::size_t n = 0; n < c.interest.size(); ++n) {
            EXPECT_EQ(statement.lines[n].interest, m(c.interest[n])) << c.name << ", line " << n + 1;
            total += statement.lines[n].interest;
        }
        // The total interest must equal the sum of the interest on the printed lines.
        EXPECT_EQ(statement.totals.interest, total) << c.name;
    }
}

TEST(ClientStatementFigures, LinesCarryDebitCreditRunningBalanceAndTheAgeOfTheirInvoicesRun)
{
    const std::vector<ReceivableRow> rows = {
        sale("A", QDate(2026, 3, 1), {}, "100.00"),
        sale("A", QDate(2026, 3, 20), {}, "50.00"),
        payment("A", QDate(2026, 3, 25), "-30.00"),
        sale("B", QDate(2026, 3, 30), {}, "10.00"),
    };
    // Each line's age runs from its invoice's first row: all three lines of A count from 1 March,
    // 30 days, and B from 30 March, 1 day; the balance runs 100, 150, 120, 130, with the payment
    // of -30 shown as a credit of 30.
    const ClientStatement statement = computeClientStatement(rows, Terms);
    struct Line {
        const char* debit;
        const char* credit;
        const char* balance;
        std::int64_t days;
    } expected[] = {
        {"100.00", "0", "100.00", 30}, {"50.00", "0", "150.00", 30}, {"0", "30.00", "120.00", 30}, {"10.00", "0", "130.00", 1},
    };
    ASSERT_EQ(statement.lines.size(), std::size(expected));
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        const StatementLine& line = statement.lines[n];
        EXPECT_EQ(line.debit, m(expected[n].debit)) << n;
        EXPECT_EQ(line.credit, m(expected[n].credit)) << n;
        EXPECT_EQ(line.balance, m(expected[n].balance)) << n;
        EXPECT_EQ(line.days, expected[n].days) << n;
    }
}

TEST(ClientStatementFigures, AmountsAreAgedByTheLimitsAndTheTotalAddsTheInterestWhichIsNotAged)
{
    const std::vector<ReceivableRow> rows = {
        sale("P1", March31.addDays(-30), {}, "1.00"),
        sale("P2", March31.addDays(-31), {}, "2.00"),
        sale("P3", March31.addDays(-90), {}, "4.00"),
        sale("P4", March31.addDays(-120), {}, "8.00"),
        sale("P5", March31.addDays(-121), March31.addDays(-31), "1000.00"),
    };
    // At 30 days P1 stays in period 1, while 31 days puts P2 in period 2; 90, 120 and 121 days
    // fall in periods 3, 4 and 5. Only P5 is overdue, by 31 days, giving 10.19 of interest. The
    // total is 1015.00 of aged amounts plus 10.19, which makes 1025.19.
    const ClientStatement statement = computeClientStatement(rows, Terms);
    const std::array<Money, 5> periods{m("1.00"), m("2.00"), m("4.00"), m("8.00"), m("1000.00")};
    EXPECT_EQ(statement.totals.periods, periods);
    EXPECT_EQ(statement.totals.interest, m("10.19"));
    EXPECT_EQ(statement.totals.total, m("1025.19"));
}

} // namespace
} // namespace tamdesk::ar::test
