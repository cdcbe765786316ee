/*
 * Turns one client's receivable rows into statement figures. invoiceBalances first sums every row,
 * printed or not, for each invoice. computeClientStatement then walks the printed rows in order,
 * keeping a running balance and an age measured from the start of the invoice's run. On an
 * invoice's first overdue sale row it adds simple interest on that invoice's whole balance. The
 * aging columns collect amounts, and the total adds amounts and interest.
 */
#include "ClientStatement.h"

#include "core/MoneyPercent.h"

#include <map>
#include <optional>
#include <set>

namespace tamdesk::ar {

namespace {

const QString Sale = QStringLiteral("1");

// Keyed by invoice text, so the rows of one invoice add up even when they are not adjacent.
std::map<QString, db::Money> invoiceBalances(const std::vector<ReceivableRow>& rows)
{
    std::map<QString, db::Money> balances;
    for (const ReceivableRow& row : rows)
        balances[row.invoice] += row.amount;
    return balances;
}

} // namespace

db::Money simpleInterest(db::Money yearlyRate, std::int64_t days, db::Money balance)
{
    // rate % x days / 365 x balance, rounded once to cents; a credit balance bears none.
    const db::Money interest = db::productRounded(yearlyRate, db::Money::fromRaw(days).times(db::Money::scale), balance,
                                                  36'500, 2, db::Rounding::HalfAwayFromZero);
    // Example: 12 percent for 30 days on 1,000.00 gives 12 x 30 x 1000 / 36500 = 9.863, which
    // rounds to 9.86. A balance of -1,000.00 gives a negative product and so yields zero.
    return interest > db::Money() ? interest : db::Money();
}

ClientStatement computeClientStatement(const std::vector<ReceivableRow>& rows, const StatementTerms& terms)
{
    const std::map<QString, db::Money> balances = invoiceBalances(rows);
    ClientStatement statement;
    db::Money running;
    std::optional<QString> runInvoice;
    QDate runStart;
    std::set<QString> charged;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const ReceivableRow& row = rows[n];
        if (!row.printed)
            continue;
        StatementLine line;
        line.row = n;
        if (row.amount >= db::Money())
            line.debit = row.amount;
        else
            line.credit = -row.amount;
        running += row.amount;
        line.balance = running;
        // The rows of a run of one invoice are aged from the date of the run's first row.
        if (!runInvoice || *runInvoice != row.invoice) {
            runInvoice = row.invoice;
            runStart = row.date;
        }
        // A run ends when another invoice's row comes between, so an invoice that reappears later
        // starts a new run with a new start date. Unprinted rows, skipped above, never start or
        // break a run.
        line.days = arap::ageInDays(terms.printDate, runStart);
        // An overdue invoice bears interest once, on its first sale row.
        if (terms.yearlyRate > db::Money() && row.type == Sale && row.dueDate.isValid()
            && terms.printDate > row.dueDate && charged.insert(row.invoice).second)
            line.interest = simpleInterest(terms.yearlyRate, arap::ageInDays(terms.printDate, row.dueDate),
                                           balances.at(row.invoice));
        // Aging goes by the run's age, so a payment in the same run as its sale falls in the
        // sale's column; interest stays out of the columns.
        statement.totals.periods[std::size_t(arap::agingColumn(terms.aging, int(line.days)))] += row.amount;
        statement.totals.interest += line.interest;
        statement.totals.total += row.amount + line.interest;
        statement.lines.push_back(line);
    }
    return statement;
}

} // namespace tamdesk::ar
