/*
 * The selection form of the register. The constructor adds the type buttons, the client and number
 * ranges with their list buttons, and four check boxes, keeping pointers to the widgets.
 * buildSelectedReport, called through the base form, copies their state into a RegisterSelection
 * and hands it to buildRegister with the form's database and heading.
 */
#include "Tmz43_frm.h"

#include "Register.h"

#include "settings/Flag.h"
#include "settings/Keys.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tamdesk::inv {

using outside::CodeList;

Tmz43_frm::Tmz43_frm(kit::ModuleInstance& module) :
    TDocumentSelectionForm(module, "Tmz43_frm",
                           {.helpContext = 503,
                            .caption = {"Invoice/order/quote register", "Registre des factures/commandes/soumissions"},
                            .printDialogCaption = {"Display print dialog", "Afficher la boîte de dialogue d'impression"}})
{
    // The buttons are named from "RadioDoc"; the second, RadioDoc_2, chooses orders.
    addDocumentTypes("RadioDoc", {}, {{"Invoice", "Facture"}, {"Order", "Commande"}, {"Quote", "Soumission"}});
    const Range clients = addRange(CodeList::Client, {"FromClient", {"From client", "De client"}, "FromClientButton"},
                                   {"ToClient", {"To client ", "À client"}, "ToClientButton"});
    // Trimmed makes the form's check compare numbers without the blanks around them, as
    // RegisterRanges does. Clients are checked as typed.
    const Range numbers = addRange(CodeList::Document, {"FromNumber", {"From number", "De numéro"}, "FromNumberButton"},
                                   {"ToNumber", {"To number", "À numéro"}, "ToNumberButton"}, RangeCheck::Trimmed);
    FromClient = clients.from;
    ToClient = clients.to;
    FromNumber = numbers.from;
    ToNumber = numbers.to;
    chkCurrent = addCheckBox("chkCurrent", {"Print from current", "Imprimer courant"});
    chkDetail = addCheckBox("chkDetail", {"Detailed report", "Rapport détaillé"});
    chkShipTo = addCheckBox("chkShipTo", {"Print the \"ship to\" address", "Imprimer l'adresse d'expédition"});
    CheckBox1 = addCheckBox("CheckBox1", {"Print the report in client order  ", "Imprimer le rapport par ordre des clients  "});
    // Current and detailed start checked, matching the defaults of RegisterSelection.
    chkCurrent->setChecked(true);
    chkDetail->setChecked(true);
}

std::unique_ptr<reportform::ReportDocument> Tmz43_frm::buildSelectedReport()
{
    RegisterSelection selection;
    selection.type = documentType();
    selection.current = chkCurrent->isChecked();
    selection.detailed = chkDetail->isChecked();
    selection.shipTo = chkShipTo->isChecked();
    selection.clientOrder = CheckBox1->isChecked();
    selection.fromClient = FromClient->text();
    selection.toClient = ToClient->text();
    selection.fromNumber = FromNumber->text();
    selection.toNumber = ToNumber->text();
    // The Intl flag gives the current register neutral tax headings; the history keeps GST and PST
    // whatever the flag says.
    const TaxHeadings taxes = settings::flag(settings::keys::Intl) ? TaxHeadings::Neutral : TaxHeadings::Canadian;
    return buildRegister(database(), selection, heading(), taxes);
}

} // namespace tamdesk::inv
