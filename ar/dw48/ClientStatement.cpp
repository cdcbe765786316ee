#include "ClientStatement.h"

#include <map>
#include <optional>
#include <set>

namespace tamdesk::ar {

namespace {

const QString Sale = QStringLiteral("1");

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
    // rate and balance are counts of ten-thousandths: the interest in cents is
    // rate x days x balance / (36,500 x 10^6), rounded once.
    const __int128 numerator = __int128(yearlyRate.raw()) * days * balance.raw();
    const __int128 denominator = __int128(36'500) * 1'000'000;
    if (numerator <= 0)
        return {};
    const __int128 cents = (numerator + denominator / 2) / denominator;
    return db::Money::fromRaw(std::int64_t(cents) * (db::Money::scale / 100));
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
        line.days = arap::ageInDays(terms.printDate, runStart);
        // An overdue invoice bears interest once, on its first sale row.
        if (terms.yearlyRate > db::Money() && row.type == Sale && row.dueDate.isValid()
            && terms.printDate > row.dueDate && charged.insert(row.invoice).second)
            line.interest = simpleInterest(terms.yearlyRate, arap::ageInDays(terms.printDate, row.dueDate),
                                           balances.at(row.invoice));
        statement.totals.periods[std::size_t(arap::agingColumn(terms.aging, int(line.days)))] += row.amount;
        statement.totals.interest += line.interest;
        statement.totals.total += row.amount + line.interest;
        statement.lines.push_back(line);
    }
    return statement;
}

} // namespace tamdesk::ar
