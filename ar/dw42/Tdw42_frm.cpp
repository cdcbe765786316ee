/*
 * Builds the salesrep maintenance form over the table it is given and adds two behaviours to the
 * inherited maintenance flow. The constructor gives the three sales figures a currency field
 * class, installs a new-record hook on data.table, then lays out the key edit, the name and the
 * three figures above the button row. beforePost refuses a code that arap::codeRefused rejects,
 * with an empty message, and sends the focus back to the key edit. search and keyDoubleClick share
 * pickSalesrep and do nothing when the list comes back empty.
 */
#include "Tdw42_frm.h"

#include "MasterFileRules.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelCurrencyField.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/dwnalve/dwnalve.h"

#include "db/Dataset.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace tamdesk::ar {

Tdw42_frm::Tdw42_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TMaintenanceForm(module, data,
                       {.objectName = "Tdw42_frm",
                        .helpContext = 202,
                        .caption = {"Maintenance of salesreps", "Maintenance des vendeurs"},
                        .searchHint = {"List of salesreps", "Liste des vendeurs"},
                        .quickLink = true,
                        .retryKeyEdit = true,
                        .emptyKeyKeepsFocus = true})
{
    for (const char* field : {"Slsm_vente_cumul", "Slsm_vente_mois", "Slsm_dern_vente"})
        data.table.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    // Runs on each inserted record, so a salesrep posted with only a code and a name is stored
    // with zeros rather than nulls, as the tests check.
    data.table.onNewRecord = [](db::Dataset& table) { arap::zeroEmptyNumbers(table); };
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    // Kept so that beforePost and search can send the focus back to the key edit.
    salesman_code = addKeyField(fields, "salesman_code", "Slsm_code", {"Salesrep", "Vendeur"}, 10);
    addField(fields, "salesman_name", "Slsm_nom", {"Name ", "Nom"}, 40);
    addField(fields, "Annual_sales", "Slsm_vente_cumul", {"Annual sales ", "Ventes année"});
    addField(fields, "Monthly_sales", "Slsm_vente_mois", {"Monthly sales ", "Ventes du mois"});
    addField(fields, "Last_sale", "Slsm_dern_vente", {"Last sale ", "Dernière vente"});
    addButtonRow(layout);
}

void Tdw42_frm::beforePost()
{
    if (arap::codeRefused(data().table.field("Slsm_code").asText()))
        refuse({}, salesman_code);
}

std::string Tdw42_frm::pickSalesrep()
{
    std::string code;
    ArGetSalesMan(module().link(), &code);
    return code;
}

void Tdw42_frm::search()
{
    const std::string code = pickSalesrep();
    if (code.empty())
        return;
    showFoundRecord({db::Value(code)});
    // The key edit takes the focus only while it is enabled.
    if (salesman_code->isEnabled())
        salesman_code->setFocus();
}

void Tdw42_frm::keyDoubleClick()
{
    const std::string code = pickSalesrep();
    // Unlike search, this leaves the focus where it is.
    if (!code.empty())
        showFoundRecord({db::Value(code)});
}

} // namespace tamdesk::ar
