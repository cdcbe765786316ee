/*
 * Gives each cheque message its English and French texts and the kind of box it is shown in from
 * one switch, so a message's wording and its box cannot drift apart: chequeMessage and boxKind
 * both read the same entry. Two helpers sit beside it: the list builder's notice for cheques to
 * split, and money formatted the way the messages quote amounts.
 */
#include "ChequeMessages.h"

#include "l10n/Formatter.h"
#include "l10n/Language.h"
#include "l10n/Text.h"

namespace tamdesk::cheques {

namespace {

struct Entry {
    l10n::Text text;
    BoxKind box;
};

// Every enumerator has its own case; only a value no case names reaches the end and gets empty
// texts in a plain box.
Entry entry(ChequeMessage message)
{
    switch (message) {
    case ChequeMessage::OutOfBalance:
        return {{"Debit and credit totals do not balance.",
                 "Le total des débits ne balance pas avec le total des crédits."},
                BoxKind::Plain};
    case ChequeMessage::AccountNotFound:
        return {{"The account entered does not exist.", "Le compte entré n'existe pas."}, BoxKind::Information};
    case ChequeMessage::PayablesForNonSupplier:
        return {{"An A/P account cannot be debited for non-suppliers.",
                 "Vous ne pouvez pas débiter un compte fournisseur pour les non-fournisseur."},
                BoxKind::Information};
    case ChequeMessage::InvoiceNotFound:
        return {{"This invoice does not exist.", "Cette facture n'existe pas."}, BoxKind::Plain};
    case ChequeMessage::AccountMissing:
        return {{"The Account is missing for an amount.", "Un compte manquant pour un montant."},
                BoxKind::Information};
    case ChequeMessage::InvoiceAlreadyIncluded:
        return {{"This invoice has already been included.", "Cette facture a déjà été incluse."}, BoxKind::Plain};
    case ChequeMessage::ControlAccount:
        return {{"You cannot use this control account.", "Vous ne pouvez pas affecter ce compte contrôle."},
                BoxKind::Information};
    case ChequeMessage::SupplierNotFound:
        return {{"Supplier does not exist.", "Le fournisseur n'existe pas."}, BoxKind::Information};
    }
    return {{"", ""}, BoxKind::Plain};
}

} // namespace

QString chequeMessage(ChequeMessage message, int languageId)
{
    // The entry is rebuilt on each call; only the text in languageId is kept.
    return entry(message).text.in(languageId);
}

BoxKind boxKind(ChequeMessage message)
{
    return entry(message).box;
}

QString suppliersToSplitMessage(const QString& suppliers, int languageId)
{
    const l10n::Text text{"These cheques are too large to be written in words; split them before printing: %1",
                          "Ces chèques sont trop élevés pour être écrits en lettres; divisez-les avant "
                          "l'impression : %1"};
    // %1 takes the suppliers exactly as the caller joined them; nothing here separates or sorts
    // them.
    return text.in(languageId).arg(suppliers);
}

QString amountText(db::Money amount, int languageId)
{
    // Only the French id takes Canadian French separators; every other id, English ones included,
    // takes Canadian English.
    const auto language = languageId == l10n::French ? l10n::canadianFrench() : l10n::canadianEnglish();
    // Two decimals with thousands grouped: in English, -1234.5 gives "-1,234.50".
    return l10n::Formatter(language.formats).formatMoney("#,##0.00", amount);
}

} // namespace tamdesk::cheques
