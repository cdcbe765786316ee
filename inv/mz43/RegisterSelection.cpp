/*
 * Supplies the filter that the register applies to each document and the texts of its page header.
 * RegisterRanges builds both text ranges once: client codes as typed and numbers trimmed. accepts
 * keeps a document only when both ranges contain it. rangeCaptions and numberCaptions draw their
 * captions from the fixed bilingual table in registerText.
 */
#include "RegisterSelection.h"

#include <array>

namespace tamdesk::inv {

// Only the numbers are trimmed. For example, " 9" becomes "9", while a client code keeps its
// blanks.
RegisterRanges::RegisterRanges(const RegisterSelection& selection) :
    clients_(kitcore::typedTextRange(selection.fromClient, selection.toClient)),
    numbers_(kitcore::typedTextRange(selection.fromNumber.trimmed(), selection.toNumber.trimmed()))
{
}

bool RegisterRanges::accepts(const QString& client, const QString& number) const
{
    return clients_.contains(client) && numbers_.contains(number);
}

QString registerText(int index)
{
    static const std::array<l10n::Text, 13> texts{{
        {"Invoice/order/quote register - detailed report", "Registre des factures/commandes/soumissions - rapport détaillé"},
        {"Invoice/order/quote register - summary report", "Registre des factures/commandes/soumissions - rapport sommaire"},
        {"Start", "Début"},
        {"End", "Fin"},
        {"by : Quotation number", "Par numéro de soumission"},
        {"From quote :", "De soumission :"},
        {"To quote :", "À soumission :"},
        {"by : Order number", "Par numéro de commande"},
        {"From order :", "De commande :"},
        {"To order :", "À commande :"},
        {"by : Invoice number", "Par numéro de facture"},
        {"From invoice :", "De facture :"},
        {"To invoice :", "À facture :"},
    }};
    // at() throws for an index outside 0 to 12.
    return texts.at(std::size_t(index))();
}

std::pair<QString, QString> rangeCaptions(const QString& from, const QString& to)
{
    if (from.isEmpty() && to.isEmpty())
        return {registerText(2), registerText(3)};
    return {from, to};
}

NumberCaptions numberCaptions(const std::string& type)
{
    // Quotes ("3") take texts 4 to 6, orders ("2") take 7 to 9, and any other type takes 10 to 12.
    const int first = type == "3" ? 4 : type == "2" ? 7 : 10;
    return {registerText(first), registerText(first + 1), registerText(first + 2)};
}

} // namespace tamdesk::inv
