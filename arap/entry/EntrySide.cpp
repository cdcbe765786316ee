/*
 * Defines the two EntrySide constants: sales posts to receivables and reads client fields,
 * purchases posts to payables and reads supplier fields. salesSide and purchasesSide hand them out
 * by reference. Both are namespace-scope objects, so those references stay valid for the life of
 * the program. Besides captions and field names, the two differ in tab order, the order of the
 * Accept checks, how each check's message is shown, and the three closing flags.
 */
#include "EntrySide.h"

#include "l10n/LanguageManager.h"

namespace tamdesk::arap {

namespace {

// Members follow EntrySide's declaration order, down to the check styles and the three flags. For
// sales, MarkPosting runs first, so a refusal at any check comes after the parameter is set. The
// memo comes third in the tab order. All three flags are false: the code stays editable after the
// invoice, the reference exit says why, and a refused invoice is selected.
const EntrySide sales{
    "Tdw45_frm",
    "Tdw45_dm",
    205,
    {
        {"Sales and adjustments current period is ", "Ventes et ajustements période courante est "},
        {"Sales/adjustment entry", "Ventes et ajustements"},
        {"Client code", "Code client"},
        {"Direct/cash sale", "Vente directe/comptant"},
        {"Comments", "Commentaires"},
        {"Transaction type", "Type de transaction"},
        {"Invoice number", "Numéro de facture"},
        {"Transaction date", "Date de transaction"},
        {"Due date", "Date du"},
        {"Reference Debit /Credit ", "Référence Débit /Crédit "},
        {"Total", "Total"},
        {"List of clients", "Liste des clients"},
        {"Accept", "Accepter"},
        {"Cancel", "Annuler"},
        {"Dialog", "Dialog"},
    },
    subledger::Side::Receivables,
    "Cli_code",
    {"Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov"},
    "Cli_du_days",
    "Cli_email",
    {HeaderField::Code, HeaderField::CashBox, HeaderField::Memo, HeaderField::Type, HeaderField::Invoice,
     HeaderField::Date, HeaderField::DueDate, HeaderField::Reference},
    {AcceptStep::MarkPosting, AcceptStep::Balance, AcceptStep::InvoiceNumber, AcceptStep::Reference,
     AcceptStep::CashSale},
    {Notice::Information, FocusMove::AfterMessage},
    {Notice::Information, FocusMove::AfterMessage},
    {Notice::Plain, FocusMove::BeforeMessage},
    {Notice::Information, FocusMove::AfterMessage},
    false,
    false,
    false,
};

// For purchases, invoice and reference are checked before MarkPosting and the balance after it.
// The memo is last in the tab order, so buildHeader places it below the reference. A refused cash
// sale moves no focus. All three flags are true: the code locks on the invoice, the reference exit
// is silent, and a refused invoice is emptied.
const EntrySide purchases{
    "Tkv44_frm",
    "Tkv44_dm",
    304,
    {
        {"Purchases current period is ", "Achats période courante est "},
        {"General", "Général"},
        {"Supplier code", "Code fournisseur"},
        {"Direct/cash purchase", "Achat direct/comptant"},
        {"Transaction memo", "Commentaires"},
        {"Transaction type", "Type de transaction"},
        {"Invoice number", "Numéro de facture"},
        {"Transaction date", "Date de la transaction"},
        {"Transaction due date", "Date due de la transaction"},
        {"Debit/Credit reference", "Référence débit/crédit"},
        {"Total", "Totaux"},
        {"List of suppliers", "Liste des fournisseurs"},
        {"Accept transaction", "Accepter"},
        {"Cancel entry", "Annuler"},
        {"Dialog", "Dialogue"},
    },
    subledger::Side::Payables,
    "Sup_code",
    {"Sup_name", "Sup_adr1", "Sup_adr2", "Sup_city", "Sup_prov"},
    "Sup_du_days",
    "Sup_email",
    {HeaderField::Code, HeaderField::CashBox, HeaderField::Type, HeaderField::Invoice, HeaderField::Date,
     HeaderField::DueDate, HeaderField::Reference, HeaderField::Memo},
    {AcceptStep::InvoiceNumber, AcceptStep::Reference, AcceptStep::MarkPosting, AcceptStep::Balance,
     AcceptStep::CashSale},
    {Notice::Plain, FocusMove::AfterMessage},
    {Notice::Information, FocusMove::AfterMessage},
    {Notice::Plain, FocusMove::AfterMessage},
    {Notice::Information, FocusMove::None},
    true,
    true,
    true,
};

} // namespace

QString EntrySide::message(subledger::EntryMessage id) const
{
    // The language is read at each call, so messages follow a language switch without the side
    // being rebuilt.
    return subledger::entryMessage(side, id, l10n::currentLanguage());
}

const EntrySide& salesSide()
{
    return sales;
}

const EntrySide& purchasesSide()
{
    return purchases;
}

} // namespace tamdesk::arap
