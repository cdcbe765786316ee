/*
 * Picks the text of a receipt or disbursement refusal from two fixed tables. The side chooses the
 * receivables or payables table, the message's enum value chooses the entry, and the text's in()
 * gives the user's language.
 */
#include "ReceiptMessages.h"

#include "l10n/Text.h"

#include <array>

namespace tamdesk::subledger {

namespace {

// In the order of ReceiptMessage.
const std::array<l10n::Text, 4> receivablesMessages{{
    {"Please enter a reference", "Entrez une référence"},
    {"The total debits do not equal total credits.", "Les total débits ne balance pas avec les total crédits."},
    {"You cannot post to an A/R account when the receipt is not from a client.",
     "Vous ne pouvez pas affecter un compte recevable en faisant une recette sans client."},
    {"The client entered does not exist.", "Le client entré n'existe pas."},
}};

const std::array<l10n::Text, 4> payablesMessages{{
    {"Please enter a reference", "Vous devez entrer une référence"},
    {"The total debits do not balance with total credits.", "Les total débits ne balance pas avec les total crédits."},
    {"You cannot post to an A/P account when the disbursement is to a non-supplier.",
     "Vous ne pouvez pas affecter un compte payable en faisant un déboursé sans fournisseur. "},
    {"Supplier does not exist.", "Le fournisseur n'existe pas."},
}};

} // namespace

QString receiptMessage(Side side, ReceiptMessage message, int languageId)
{
    // The enum's underlying value indexes the table, so each table must list its four texts in
    // ReceiptMessage's order. at() throws std::out_of_range for any value past the fourth.
    const auto& messages = side == Side::Receivables ? receivablesMessages : payablesMessages;
    return messages.at(size_t(message)).in(languageId);
}

} // namespace tamdesk::subledger
