/*
 * Form of the list of clients. The constructor lays out the order and detail radio groups and five
 * code fields, each with its lookup button. buildReport reads those widgets into a
 * ClientListSelection and hands it to buildClientList, together with the tax headings that the
 * international flag chooses.
 */
#include "Tdw43_frm.h"

#include "ClientList.h"

#include "outside/common/ReportLookups.h"

#include "settings/Flag.h"
#include "settings/Keys.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace tamdesk::ar {

using outside::CodeList;

Tdw43_frm::Tdw43_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Tdw43_frm", {.helpContext = 203, .caption = {"List of clients", "Liste des clients"}, .walkStopsOnCheckBoxes = false})
{
    // addRadioGroup returns its buttons in order; only the second one, Salesmen, is kept, since
    // its checked state alone decides the order.
    bySalesmen_ = addRadioGroup("RadioGroup1", {"Print the list in order of ", "Imprimer la liste en ordre de "},
                                {{"Clients", "Clients"}, {"Salesmen", "Vendeurs"}})[1];
    FromClient = outside::addCodeField(*this, CodeList::Client, "FromClient", {"From client", "De client"}, "FromClientButton");
    ToClient = outside::addCodeField(*this, CodeList::Client, "ToClient", {"To client", "À client"}, "ToClientButton");
    FromSalesman = outside::addCodeField(*this, CodeList::Salesrep, "FromSalesman", {"From salesman", "De vendeur"},
                                         "FromSalesmanButton");
    ToSalesman = outside::addCodeField(*this, CodeList::Salesrep, "ToSalesman", {"To salesman", "À vendeur"},
                                       "ToSalesmanButton");
    Terr = outside::addCodeField(*this, CodeList::ClientTerritory, "Terr", {"Which territory", "Quel territoire"}, "TerrButton");
    // Likewise only Summary is kept: the list is detailed whenever it is unchecked.
    summary_ = addRadioGroup("Detail_Summary", {}, {{"Detailed", "Détaillée"}, {"Summary", "Sommaire"}})[1];
    // Client codes take at most 10 characters, salesrep codes 12 and the territory pattern 3.
    for (QLineEdit* code : {FromClient, ToClient})
        code->setMaxLength(10);
    for (QLineEdit* code : {FromSalesman, ToSalesman})
        code->setMaxLength(12);
    Terr->setMaxLength(3);
}

std::unique_ptr<reportform::ReportDocument> Tdw43_frm::buildReport()
{
    const ClientListSelection selection{FromClient->text(), ToClient->text(), FromSalesman->text(), ToSalesman->text(),
                                        Terr->text(), bySalesmen_->isChecked() ? ClientOrder::Salesmen : ClientOrder::Clients,
                                        !summary_->isChecked()};
    // A set international flag gives the neutral "Tax 1" and "Tax 2" headings; otherwise the
    // provincial and federal ones print.
    const TaxHeadings taxes = settings::flag(settings::keys::Intl) ? TaxHeadings::Neutral : TaxHeadings::Canadian;
    return buildClientList(database(), selection, heading(), taxes);
}

} // namespace tamdesk::ar
