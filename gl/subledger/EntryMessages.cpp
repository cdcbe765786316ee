/*
 * Gives an entry form's message in the user's language: one table of English and French texts per
 * subledger, each indexed by the EntryMessage value, with entryMessage choosing the table by side
 * and the text by language.
 */
#include "EntryMessages.h"

#include "l10n/Text.h"

#include <array>

namespace tamdesk::subledger {

namespace {

// In the order of EntryMessage.
const std::array<l10n::Text, 7> receivablesMessages{{
    {"Invoice number already in database.", "Numéro de facture existe déjà."},
    {"Invoice number not found.", "Facture non trouvée."},
    {"Not allowed to affect AR account for a direct cash sale.",
     "Vous ne pouvez pas affecter le compte CAR pour une vente directe/comptant."},
    {"Please enter a reference.", "Entrez une référence SVP."},
    {"Transaction is out of balance.", "Le transaction ne balance pas."},
    {"Please enter an invoice number.", "Entrez un numéro de facture SVP."},
    {"The client does not exist.", "Le client n'existe pas."},
}};

// The payables texts, in the same order as the receivables ones. Some differ in wording, such as
// OutOfBalance naming the invoice rather than the transaction, so the seven entries must stay
// aligned with the seven enumerators.
const std::array<l10n::Text, 7> payablesMessages{{
    {"Invoice number already in database.", "Numéro de facture déjà enregistré"},
    {"Invoice number not found.", "Numéro de facture invalide"},
    {"This is a direct cash purchase.  The A/P account should not be affected.",
     "Vous faites un achat direct/comptant.  Le compte CAP ne devrait pas être affecté"},
    {"Please enter a reference.", "SVP entrez une référence."},
    {"Invoice is out of balance.", "La facture est hors balance."},
    {"Please enter an invoice number.", "Entrez un numéro de facture SVP."},
    {"Supplier does not exist.", "Le fournisseur n'existe pas."},
}};

} // namespace

QString entryMessage(Side side, EntryMessage message, int languageId)
{
    // Any side other than Receivables takes the payables texts.
    const auto& messages = side == Side::Receivables ? receivablesMessages : payablesMessages;
    // at() throws std::out_of_range for a value past the seventh entry instead of reading beyond
    // the array.
    return messages.at(size_t(message)).in(languageId);
}

} // namespace tamdesk::subledger
