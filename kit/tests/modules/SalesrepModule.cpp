// The file of salesreps, a code and a name each, on the kit's maintenance template: a salesrep that
// a client names cannot be deleted.
#include "kit/MaintenanceData.h"
#include "kit/MaintenanceForm.h"
#include "kit/ModuleContract.h"

#include "db/Dataset.h"
#include "l10n/Text.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace {

using namespace tamdesk;

// Whether a client names the salesrep `code`; found through the index on the clients' salesrep.
bool namedByClient(db::Database& company, const db::Value& code)
{
    db::Dataset clients(company);
    clients.setSql("SELECT Cli_code FROM cli WHERE Cli_salesrep = :code LIMIT 1");
    clients.setParam("code", code);
    clients.open();
    return !clients.isEmpty();
}

class Tslsm_frm : public kit::TMaintenanceForm {
public:
    Tslsm_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
        : TMaintenanceForm(module, data,
                           {.objectName = "Tslsm_frm",
                            .caption = {"Maintenance of salesreps", "Maintenance des vendeurs"},
                            .searchHint = {"List of salesreps", "Liste des vendeurs"}})
    {
        auto* layout = new QVBoxLayout(this);
        auto* fields = new QFormLayout;
        layout->addLayout(fields);
        addKeyField(fields, "Edit_code", "Slsm_code", {"Code", "Code"}, 10);
        addField(fields, "Edit_name", "Slsm_nom", {"Name", "Nom"}, 40);
        addButtonRow(layout);
    }

protected:
    void checkDelete() override
    {
        if (namedByClient(data().company, data().table.field("Slsm_code").value()))
            refuse(l10n::text("A client has this salesrep.  The salesrep can not be deleted.",
                              "Un client a ce vendeur.  Le vendeur ne peut pas être détruit."),
                   nullptr);
    }
};

} // namespace

TAMDESK_MODULE("kitslsm", kit::HandlerStep::None)
{
    auto& data = module.createDataModule<kit::TMaintenanceData>(module, "slsm");
    module.createMainForm<Tslsm_frm>(module, data);
}
