/*
 * Builds every statement line and the totals in one pass over a client's rows; overdueInterest
 * prices each sale row from its invoice's balance over all the rows.
 */
#include "StatementFigures.h"

#include <QTimeZone>

namespace tamdesk::formlayout {

namespace {

constexpr double yearlyRate = 10;
constexpr double secondsPerDay = 86400.0;

db::Money invoiceBalance(const std::vector<ReceivableRow>& rows, const QString& invoice)
{
    db::Money balance;
    for (const ReceivableRow& row : rows)
        if (row.invoice == invoice)
            balance += row.amount;
    return balance;
}

// A row goes in the first period whose limit it does not exceed, and past the fourth limit it goes
// to period 5. Example: limits 30, 60, 90, 120 put 45 days in period 2 and 200 days in period 5.
std::size_t agingPeriod(qint64 days, const std::array<qint64, 4>& limits)
{
    for (std::size_t period = 0; period < limits.size(); ++period)
        if (days <= limits[period])
            return period;
    return 4;
}

} // namespace

db::Money overdueInterest(const QDate& dueDate, db::Money balance, const QDateTime& now)
{
    // Due means midnight starting the due date in now's time zone, so a sale due today is already
    // late by the hours since then.
    const QDateTime due(dueDate, QTime(0, 0), now.timeZone());
    if (!dueDate.isValid() || now <= due)
        return {};
    const double daysLate = due.secsTo(now) / secondsPerDay;
    // Example: a balance of 1000.00 thirty days late gives 1000 x 30 x 0.1 / 365 = 8.219, rounded
    // to 8.22.
    const double dailyRate = yearlyRate * 0.01 * 0.0027397260273972603;
    return balance.timesRoundedToCents(daysLate * dailyRate, db::Rounding::HalfAwayFromZero);
}

Statement computeStatement(const std::vector<ReceivableRow>& rows, const std::array<qint64, 4>& agingDays,
                           const QDateTime& now)
{
    Statement statement;
    db::Money running;
    QString invoice;
    QDate referenceDate;
    bool first = true;
    for (const ReceivableRow& row : rows) {
        StatementLine line;
        // A zero amount counts as a debit.
        if (row.amount >= db::Money())
            line.debit = row.amount;
        else
            line.credit = row.amount;
        running += row.amount;
        line.balance = running;
        statement.totals.total += row.amount;
        // Every row of an invoice is aged from the date of the invoice's first row.
        if (first || row.invoice != invoice) {
            referenceDate = row.date;
            invoice = row.invoice;
            first = false;
        }
        // Days run from the reference date to now's date; an invalid date counts as 0 days.
        line.days = referenceDate.isValid() ? referenceDate.daysTo(now.date()) : 0;
        statement.totals.periods[agingPeriod(line.days, agingDays)] += row.amount;
        if (row.type == QLatin1String("1"))
            line.interest = overdueInterest(row.dueDate, invoiceBalance(rows, row.invoice), now);
        statement.totals.interest += line.interest;
        statement.lines.push_back(line);
    }
    return statement;
}

} // namespace tamdesk::formlayout
