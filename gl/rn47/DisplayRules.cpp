#include "DisplayRules.h"

#include "ledger/Balances.h"
#include "l10n/Formatter.h"

#include <QStringList>

#include <charconv>

namespace tamdesk::gl {

std::optional<std::int64_t> linkedAccount(std::string_view parameter)
{
    const auto first = parameter.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    parameter = parameter.substr(first, parameter.find_last_not_of(" \t") - first + 1);
    std::int64_t account = 0;
    const auto [end, error] = std::from_chars(parameter.data(), parameter.data() + parameter.size(), account);
    if (error != std::errc() || end != parameter.data() + parameter.size())
        return std::nullopt;
    return account;
}

AccountTotals accountTotals(const ledger::AccountBalances& account)
{
    using ledger::ColumnSet;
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
    return QString::number(account) + '\t' + description + '\t' + type + '\t';
}

QString postedLineText(const PostedLine& line, const l10n::Formatter& formats)
{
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
