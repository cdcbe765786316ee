/*
 * Maps each of the five row types to its stored one-digit code and to its texts in both languages.
 * One static text set per type holds the receivables name, the payables name and the report
 * abbreviation.
 */
#include "RowType.h"

#include "l10n/Text.h"

namespace tamdesk::subledger {

namespace {

struct TypeTexts {
    l10n::Text receivables;
    l10n::Text payables;
    l10n::Text abbreviation;
};

const TypeTexts& textsOf(RowType type)
{
    static const TypeTexts sale{{"Sale", "Vente"}, {"Purchase", "Achat"}, {"IV", "FA"}};
    static const TypeTexts receipt{{"Receipt", "Recette"}, {"Disbursement", "Déboursé"}, {"PMT", "PMT"}};
    static const TypeTexts adjustment{{"Adjustment", "Ajustement"}, {"Adjustment", "Ajustement"}, {"ADJ", "AJT"}};
    static const TypeTexts debit{{"Debit", "Débit"}, {"Debit", "Débit"}, {"DM", "ND"}};
    static const TypeTexts credit{{"Credit", "Crédit"}, {"Credit", "Crédit"}, {"CM", "NC"}};
    switch (type) {
    case RowType::Sale: return sale;
    case RowType::Receipt: return receipt;
    case RowType::Adjustment: return adjustment;
    case RowType::Debit: return debit;
    // Credit breaks out of the switch so the function returns after it. Any other value outside
    // the enum also gets the credit texts.
    case RowType::Credit: break;
    }
    return credit;
}

} // namespace

std::string typeCode(RowType type)
{
    return std::to_string(int(type));
}

std::optional<RowType> typeOfCode(std::string_view code)
{
    // Only a single character from 1 to 5 passes. These match the enum's values one for one, so
    // the cast below always yields a named type.
    if (code.size() != 1 || code[0] < '1' || code[0] > '5')
        return std::nullopt;
    return RowType(code[0] - '0');
}

QString typeName(Side side, RowType type, int languageId)
{
    const TypeTexts& texts = textsOf(type);
    return (side == Side::Receivables ? texts.receivables : texts.payables).in(languageId);
}

QString typeAbbreviation(RowType type, int languageId)
{
    return textsOf(type).abbreviation.in(languageId);
}

} // namespace tamdesk::subledger
