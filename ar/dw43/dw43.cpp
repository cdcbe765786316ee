// dw43: the module library of the list of clients: the order (clients or salesmen), the ranges of
// clients and salesmen, the territory pattern, detailed or summary.
#include "ClientList.h"

#include "outside/common/ReportLookups.h"
#include "kit/ButtonCaptions.h"
#include "reportform/ReportModule.h"

#include "settings/Flag.h"
#include "settings/Keys.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace tamdesk;
using outside::CodeList;

// Lays out on the module's form the same fields, lengths and radio groups as Tdw43_frm, under the
// same caption and help context, and adds the print-screen hint. The body returns the action that
// builds the report, so the selection is read only when a report is asked for.
TAMDESK_REPORT_MODULE("dw43", "Tdw43_frm",
                      {.helpContext = 203, .caption = {"List of clients", "Liste des clients"},
                       .printScreenHint = kit::printScreenTitleHint, .walkStopsOnCheckBoxes = false})
{
    // Index 1 is the Salesmen button; its checked state alone decides the order.
    QRadioButton* bySalesmen = form.addRadioGroup("RadioGroup1", {"Print the list in order of ", "Imprimer la liste en ordre de "},
                                                  {{"Clients", "Clients"}, {"Salesmen", "Vendeurs"}})[1];
    QLineEdit* fromClient = outside::addCodeField(form, CodeList::Client, "FromClient", {"From client", "De client"}, "FromClientButton");
    QLineEdit* toClient = outside::addCodeField(form, CodeList::Client, "ToClient", {"To client", "À client"}, "ToClientButton");
    QLineEdit* fromSalesman = outside::addCodeField(form, CodeList::Salesrep, "FromSalesman", {"From salesman", "De vendeur"},
                                                    "FromSalesmanButton");
    QLineEdit* toSalesman = outside::addCodeField(form, CodeList::Salesrep, "ToSalesman", {"To salesman", "À vendeur"},
                                                  "ToSalesmanButton");
    QLineEdit* territory = outside::addCodeField(form, CodeList::ClientTerritory, "Terr", {"Which territory", "Quel territoire"}, "TerrButton");
    // Index 1 is Summary, so the list is detailed unless it is checked.
    QRadioButton* summary = form.addRadioGroup("Detail_Summary", {}, {{"Detailed", "Détaillée"}, {"Summary", "Sommaire"}})[1];
    for (QLineEdit* code : {fromClient, toClient})
        code->setMaxLength(10);
    for (QLineEdit* code : {fromSalesman, toSalesman})
        code->setMaxLength(12);
    territory->setMaxLength(3);
    // The widget pointers are copied into the action and the form is taken by reference, so each
    // run reads the fields as they stand then and relies on the form and its fields outliving the
    // action.
    return [=, &form] {
        const ar::ClientListSelection selection{fromClient->text(), toClient->text(), fromSalesman->text(), toSalesman->text(),
                                                territory->text(), bySalesmen->isChecked() ? ar::ClientOrder::Salesmen : ar::ClientOrder::Clients,
                                                !summary->isChecked()};
        // The international flag is read each time a report is built, not once when the form is
        // made.
        const auto taxes = settings::flag(settings::keys::Intl) ? ar::TaxHeadings::Neutral : ar::TaxHeadings::Canadian;
        return ar::buildClientList(form.database(), selection, form.heading(), taxes);
    };
}
