#pragma once
// The figures of a client statement computed from the client's receivable rows in table order:
// debit and credit columns, the running balance, the age of each row (from the date of its
// invoice's first row), the five aging periods, the statement total, and the interest of overdue
// sales at the test print's yearly rate of 10 percent.
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace tamdesk::formlayout {

struct ReceivableRow {
    QString invoice;
    QDate date;
    QDate dueDate;
    QString type; // "1": a sale
    db::Money amount;
};

struct StatementLine {
    db::Money debit;
    db::Money credit; // a credit keeps its minus sign
    db::Money balance;
    qint64 days = 0;
    db::Money interest;
};

struct StatementTotals {
    std::array<db::Money, 5> periods; // aging periods 1 to 5
    db::Money total;
    db::Money interest;
};

struct Statement {
    std::vector<StatementLine> lines;
    StatementTotals totals;
};

// `agingDays` are the upper limits of periods 1 to 4; `now` is the moment of the print.
Statement computeStatement(const std::vector<ReceivableRow>& rows, const std::array<qint64, 4>& agingDays,
                           const QDateTime& now);

// The interest of an overdue sale: the days late (with their fraction) x 10 % / 365 x the balance
// of the sale's invoice over all the client's rows; none when it is not yet due.
db::Money overdueInterest(const QDate& dueDate, db::Money invoiceBalance, const QDateTime& now);

} // namespace tamdesk::formlayout
