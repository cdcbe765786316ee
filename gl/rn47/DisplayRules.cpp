/*
 * Turns one account's data into what the account display shows or drags: the number a link
 * parameter names, the three totals of the budget, current and last-year sets, and text lines. The
 * functions keep no state. The Formatter a caller passes in decides how dates and money are
 * written, so the same line can come out in English or French settings.
 */
#include "DisplayRules.h"

#include "kit/core/WholeNumber.h"
#include "ledger/Balances.h"
#include "l10n/Formatter.h"

#include <QStringList>

namespace tamdesk::gl {

std::optional<std::int64_t> linkedAccount(std::string_view parameter)
{
    // The view is not null-terminated, so its length is passed along. Trimming and sign follow
    // kitcore::wholeNumber: the tests accept " 1000 " and "-5" and reject "1000 x".
    return kitcore::wholeNumber(QString::fromUtf8(parameter.data(), qsizetype(parameter.size())));
}

AccountTotals accountTotals(const ledger::AccountBalances& account)
{
    using ledger::ColumnSet;
    // Each set's balance at the last period comes from the same account row. The three are listed
    // in budget, current, last-year order to match the struct's fields.
    return {account.endOfPeriod(ColumnSet::Budget, ledger::LastPeriod),
            account.endOfPeriod(ColumnSet::Current, ledger::LastPeriod),
            account.endOfPeriod(ColumnSet::LastYear, ledger::LastPeriod)};
}

QString accountDragText(std::int64_t account, const QString& description, const QString& type)
{
    return QString::number(account) + '\n' + description + '\n' + type + '\n';
}

QString accountListLine(std::int64_t account, const QString& description, const QString& type)
{
    // Unlike the drag text, the TAB is written after every field, the last one included. The
    // caller adds the newline that ends the line.
    return QString::number(account) + '\t' + description + '\t' + type + '\t';
}

QString postedLineText(const PostedLine& line, const l10n::Formatter& formats)
{
    // An absent date gives an empty field, so a line always has six TABs, e.g.
    // "1010\t3\t0\t\t1\tJE-7\t1,000,000.00".
    return QStringList{QString::number(line.account),
                       QString::number(line.period),
                       QString::number(line.journal),
                       line.date ? formats.shortDate(*line.date) : QString(),
                       line.type,
                       line.reference,
                       formats.formatMoney("#,##0.00", line.amount)}
        .join('\t');
}

} // namespace tamdesk::gl
