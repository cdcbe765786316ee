/*
 * Maps the stored type codes to bilingual type words, and names a document in one language by
 * putting its number into a pattern chosen by its type.
 */
#include "DocumentTypeWord.h"

namespace tamdesk::inv {

l10n::Text documentTypeWord(std::string_view code)
{
    if (code == "1")
        return {"Invoice", "Facture"};
    if (code == "2")
        return {"Order", "Commande"};
    if (code == "3")
        return {"Quote", "Soumission"};
    return {"", ""};
}

QString documentName(DocumentType type, const std::string& number, int languageId)
{
    // Every type but Order and Quote, Invoice included, falls through to the invoice pattern.
    const auto text = [&] {
        switch (type) {
        case DocumentType::Order:
            return l10n::Text{"Order %1", "La commande %1"};
        case DocumentType::Quote:
            return l10n::Text{"Quote %1", "La soumission %1"};
        case DocumentType::Invoice:
            break;
        }
        return l10n::Text{"Invoice %1", "La facture %1"};
    }();
    return text.in(languageId).arg(QString::fromStdString(number));
}

} // namespace tamdesk::inv
