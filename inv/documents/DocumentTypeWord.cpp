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

} // namespace tamdesk::inv
