/*
 * Computes a bank reconciliation from items already read, without touching the database. reconcile
 * keeps the items dated on or before the statement date and adds up the untagged ones into
 * deposits and cheques. It then takes the difference against the book balance the caller passes.
 * The id helpers pick items to tag from that same shown list, while typedAmount,
 * reconciliationPeriod and the message functions check what the user types.
 */
#include "ReconciliationRules.h"

#include "ledger/Balances.h"
#include "ledger/PostingPeriods.h"

#include "l10n/Text.h"

#include <algorithm>
#include <tuple>

namespace tamdesk::gl {

std::vector<ReconciliationItem> itemsShown(const std::vector<ReconciliationItem>& items, QDate statementDate)
{
    std::vector<ReconciliationItem> shown;
    for (const ReconciliationItem& item : items)
        if (item.date.isValid() && item.date <= statementDate)
            shown.push_back(item);
    return shown;
}

std::vector<std::int64_t> untaggedOfType(const std::vector<ReconciliationItem>& shown, int type)
{
    std::vector<std::int64_t> ids;
    for (const ReconciliationItem& item : shown)
        if (item.type == type && !item.tagged)
            ids.push_back(item.id);
    return ids;
}

std::vector<std::int64_t> taggedItems(const std::vector<ReconciliationItem>& shown)
{
    std::vector<std::int64_t> ids;
    for (const ReconciliationItem& item : shown)
        if (item.tagged)
            ids.push_back(item.id);
    return ids;
}

Circulation inCirculation(const std::vector<ReconciliationItem>& shown)
{
    Circulation sums;
    for (const ReconciliationItem& item : shown)
        if (!item.tagged)
            (item.type == DepositItem ? sums.deposits : sums.cheques) += item.amount;
    return sums;
}

db::Money bookBalance(const ledger::AccountBalances& account, int period)
{
    // Periods outside 0 to LastPeriod are clamped: -1 reads period 0, and a period past the last
    // reads the last.
    return account.endOfPeriod(ledger::ColumnSet::Current, std::clamp(period, 0, ledger::LastPeriod));
}

db::Money difference(const AdditionalAmounts& amounts, const Circulation& circulation, db::Money bookBalance)
{
    // For example, statement 1000.00, deposits 200.00, cheques -150.00 and bank charges -5.00 add
    // up to 1045.00; with a book balance of 1045.00 the difference is zero.
    db::Money sum = amounts.statementBalance + circulation.deposits + circulation.cheques + amounts.bankCharges
                    + amounts.lineOfCreditInterest + amounts.longTermInterest;
    for (const db::Money other : amounts.otherCharges)
        sum += other;
    return sum - bookBalance;
}

std::optional<db::Money> typedAmount(const QString& typed, QChar decimalSeparator, QChar thousandSeparator)
{
    // Thousands separators, spaces and $ are removed wherever they stand, so "$1,234.50" with ','
    // for thousands reads as 1234.50.
    QString text = typed.trimmed();
    text.remove(thousandSeparator);
    text.remove(u' ');
    text.remove(u'$');
    // Text that is blank, or holds only removed characters, gives zero, not an error.
    if (text.isEmpty())
        return db::Money();
    bool negative = false;
    // Only a trailing minus is taken off here; a leading one stays in the text for fromText to
    // read.
    if (text.endsWith(u'-')) {
        negative = true;
        text.chop(1);
    }
    // This runs after the thousands separator is removed, so with ',' as the decimal separator
    // "12,5" becomes "12.5".
    if (decimalSeparator != u'.')
        text.replace(decimalSeparator, u'.');
    // Cents are kept exactly: at most four decimals are read, then rounded as a currency field rounds.
    const int point = text.indexOf(u'.');
    // More decimals than db::Money::decimals are refused rather than cut off: with four, "1.23456"
    // gives nothing.
    if (point >= 0 && text.size() - point - 1 > db::Money::decimals)
        return std::nullopt;
    try {
        // Half to even: 1.235 rounds to 1.24 and 1.225 to 1.22.
        db::Money amount = db::Money::fromText(text.toStdString()).roundedToCents(db::Rounding::HalfEven);
        return negative ? -amount : amount;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString amountMessage()
{
    return l10n::text("The amount is not valid.", "Le montant n'est pas valide.");
}

kitcore::TypedPeriod reconciliationPeriod(const QString& typed)
{
    return kitcore::typedPeriod(typed, ledger::postingPeriodRule({"The period must be a number from 0 to %1.",
                                                                  "La période doit être un nombre de 0 à %1."}));
}

QString statementDateMessage()
{
    return l10n::text("The statement date is not a valid date.", "La date de l'état de compte n'est pas une date valide.");
}

std::vector<ReconciliationItem> Reconciliation::inCirculation() const
{
    std::vector<ReconciliationItem> open;
    for (const ReconciliationItem& item : shown)
        if (!item.tagged)
            open.push_back(item);
    // stable_sort keeps the table's order among items with the same type, date and reference.
    std::stable_sort(open.begin(), open.end(), [](const ReconciliationItem& a, const ReconciliationItem& b) {
        return std::tie(a.type, a.date, a.reference) < std::tie(b.type, b.date, b.reference);
    });
    return open;
}

Reconciliation reconcile(const std::vector<ReconciliationItem>& items, int period, QDate statementDate,
                         const AdditionalAmounts& amounts, db::Money book)
{
    Reconciliation result;
    result.period = period;
    result.statementDate = statementDate;
    result.amounts = amounts;
    result.bookBalance = book;
    // The order matters: the circulation adds up only the shown items, and the difference needs
    // the circulation.
    result.shown = itemsShown(items, statementDate);
    result.circulation = gl::inCirculation(result.shown);
    result.difference = difference(amounts, result.circulation, book);
    return result;
}

} // namespace tamdesk::gl
