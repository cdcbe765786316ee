/*
 * Turns a client's (supplier's) ten card fields and a statement row into the text that a drag
 * carries, and turns a row's type code into its name. The field names come from the side's party
 * prefix, so both displays share the same functions.
 */
#include "DisplayRules.h"

#include "subledger/RowType.h"

#include "l10n/Formatter.h"

#include <QStringList>

namespace tamdesk::arap {

std::array<std::string, 10> cardFieldNames(subledger::Side side)
{
    const std::string prefix = subledger::tablesOf(side).partyPrefix;
    std::array<std::string, 10> names;
    // The suffixes follow the order of CardFields. With the prefix "Cli_", the first suffix gives
    // "Cli_code" and the fourth gives "Cli_adr2".
    const char* suffixes[] = {"code", "name", "adr1", "adr2", "city", "prov", "country", "postal_code", "contact", "tel"};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = prefix + suffixes[i];
    return names;
}

QString cardDragText(const CardFields& card)
{
    QString text;
    for (const QString& field : card)
        text += field + '\n';
    return text;
}

QString cardListLine(const CardFields& card)
{
    return QStringList(card.begin(), card.end()).join('\t');
}

QString rowTypeLabel(subledger::Side side, std::string_view code, int languageId)
{
    const auto type = subledger::typeOfCode(code);
    // A code that typeOfCode does not recognise gives an empty label instead of an error.
    return type ? subledger::typeName(side, *type, languageId) : QString();
}

QString statementLine(subledger::Side side, const StatementRow& row, const l10n::Formatter& formats)
{
    const auto date = [&](const std::optional<QDate>& value) { return value ? formats.shortDate(*value) : QString(); };
    QStringList fields{row.party, row.invoice, row.reference};
    // The salesrep goes between the reference and the date, so a receivables line has eight fields
    // and a payables line has seven.
    if (side == subledger::Side::Receivables)
        fields << row.salesrep;
    fields << date(row.date) << row.type << date(row.dueDate) << formats.formatMoney("#,##0.00", row.amount);
    return fields.join('\t');
}

} // namespace tamdesk::arap
