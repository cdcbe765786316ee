/*
 * Holds the two ReceiptSide constants the shared receipt form is built from: cash receipts on the
 * receivables side and cash disbursements on the payables side. receiptsSide and disbursementsSide
 * return them by reference. Both brace lists follow ReceiptSide's field order, so a field added to
 * the struct needs a value in the same place in both.
 */
#include "ReceiptSide.h"

namespace tamdesk::arap {

namespace {

// For receipts, the invoice work table's template car_temp0.DB is taken from the data root. The
// six flags give an NSF box, send the focus to the date after a client is chosen and do not run
// the code's exit right after the lookup. "Not from a client" does not set the chosen flag, Cancel
// leaves an empty date, and F2 pays in full.
const ReceiptSide receipts{
    "Tdw46_frm",
    "Tdw46_dm",
    206,
    subledger::Side::Receivables,
    {
        {"Cash receipts current period is ", "Entrée des recettes période courante est "},
        {"Cash receipts entry", "Entrée des recettes"},
        {"Client code", "Code client"},
        {"List of clients", "Liste des clients"},
        {"Receipt not from a client", "Recette pas d'un client"},
        {"Transaction date", "Date de la transaction"},
        {"Reference", "Référence Débit/Crédit"},
        {"Transaction memo", "Commentaires"},
        {"Accept transaction", "Accepter"},
        {"Cancel entry", "Annuler"},
    },
    "Client_Name",
    "CheckBox2",
    "Cli_code",
    "Cli_name",
    "Cli_email",
    "Ctrl_cr_accnt",
    {"car_temp", "car_temp0.DB", TemplateFolder::DataRoot},
    {"artmp", "artmp.db", TemplateFolder::DataRoot},
    {"Invalid account", "Compte invalide"},
    {"The end of year procedure for the G/L \nmodule has not been performed.  ",
     "La procédure de fin d'année pour le \nmodule Grand Livre n'a pas été effectuée.  "},
    true,
    true,
    false,
    false,
    false,
    true,
};

// For disbursements, the invoice template car_temp1.DB is taken from the company folder. Every
// flag is the opposite of the receipts side: there is no NSF box, no focus move to the date, and
// the code's exit runs at once after the lookup. "Not to a supplier" sets the chosen flag, Cancel
// keeps today's date, and F2 does not pay in full.
const ReceiptSide disbursements{
    "Tkv45_frm",
    "Tkv45_dm",
    305,
    subledger::Side::Payables,
    {
        {"Cash disbursements current period is ", "Déboursés période courante est "},
        {"Cash disbursements entry", "Entrée des déboursés"},
        {"Supplier code", "Code fournisseur"},
        {"List of suppliers", "Liste des fournisseurs"},
        {"Disbursement not to a supplier", "Déboursé sans fournisseur"},
        {"Transaction date", "Date de transaction"},
        {"Reference", "Référence"},
        {"Transaction memo", "Commentaires"},
        {"Accept transaction", "Accepter l'entrée"},
        {"Cancel entry", "Annuler l'entrée"},
    },
    "Supplier_Name",
    "CheckBox1",
    "Sup_code",
    "Sup_name",
    "Sup_email",
    "Ctrl_ap_disb_accnt",
    {"car_temp", "car_temp1.DB", TemplateFolder::Company},
    {"aptmp", "aptmp.db", TemplateFolder::DataRoot},
    {"Invalid account.", "Compte invalide"},
    {"The end of year procedure for the G/L \nmodule has not been performed.  ",
     "La procédure de fin d'année pour le \nGrand Livre n'a pas été effectuée."},
    false,
    false,
    true,
    true,
    true,
    false,
};

} // namespace

// Both sides are namespace-scope constants, so the returned references stay valid for the
// program's life.
const ReceiptSide& receiptsSide()
{
    return receipts;
}

const ReceiptSide& disbursementsSide()
{
    return disbursements;
}

} // namespace tamdesk::arap
