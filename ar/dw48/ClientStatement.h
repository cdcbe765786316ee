#pragma once
// The figures of one client's statement, without widgets: for each printed row its debit, credit,
// running balance, age in days and interest; the five aging amounts, the total interest and the
// statement total. The client's rows come in table order; all of them count in the balance of an
// invoice, the printed ones make the statement.
#include "arap/reports/Aging.h"
#include "core/Money.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tamdesk::ar {

struct ReceivableRow {
    QString invoice;
    QDate date;
    QDate dueDate; // invalid: none
    QString type;  // "1": a sale
    db::Money amount;
    bool printed = true; // false: outside the statement (after the print date), still in its invoice's balance
};

struct StatementTerms {
    QDate printDate;
    db::Money yearlyRate;                   // percent a year; 0: no interest
    arap::AgingPeriods aging; // the limits 1 to 4 bound the periods
};

struct StatementLine {
    std::size_t row = 0; // the row's position among the client's rows
    db::Money debit;
    db::Money credit; // positive: minus the amount of a negative row
    db::Money balance;
    std::int64_t days = 0;
    db::Money interest;
};

struct StatementTotals {
    std::array<db::Money, 5> periods; // the printed amounts by age; interest is not aged
    db::Money interest;
    db::Money total; // amounts and interest
};

struct ClientStatement {
    std::vector<StatementLine> lines; // the printed rows, in order
    StatementTotals totals;
};

// Simple interest: rate (percent a year) x days x balance / 36,500, exact, rounded once to cents,
// halves away from zero; never below zero.
db::Money simpleInterest(db::Money yearlyRate, std::int64_t days, db::Money balance);

ClientStatement computeClientStatement(const std::vector<ReceivableRow>& rows, const StatementTerms& terms);

} // namespace tamdesk::ar
