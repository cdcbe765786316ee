#include "DisplayRules.h"

#include "companydb/GlmColumns.h"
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

AccountTotals accountTotals(const std::function<db::Value(const std::string&)>& column)
{
    using companydb::GlmColumnSet;
    const auto total = [&](GlmColumnSet set) {
        db::Money sum;
        for (int period = 0; period <= 13; ++period) {
            const db::Value value = column(companydb::glmPeriodField(set, period));
            if (!value.isNull())
                sum += value.toMoney();
        }
        return sum;
    };
    return {total(GlmColumnSet::Budget), total(GlmColumnSet::Current), total(GlmColumnSet::LastYear)};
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
