// hx50: the module library of the supplier cheque's layout designer.
#include "TFormDesigner.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

// Registers hx50 at the AfterForms handler step; the body builds the designer's data module and
// then the main form that takes it.
TAMDESK_MODULE("hx50", kit::HandlerStep::AfterForms)
{
    // The data module comes first, owned by module.owner(), so it exists when the designer form
    // that takes it is built.
    auto& dm = module.createDataModule<formdesigner::TDesignerData>("Thx50", module.owner());
    // The config sets the cheque layout kind, a bilingual caption, a second bilingual text that
    // hx51 leaves out, and the message shown while another workstation holds the format.
    module.createMainForm<formdesigner::TFormDesigner>(
        module, dm,
        formdesigner::DesignerConfig{
            "Thx50", formlayout::FormKind::Cheque,
            {"Maintenance of cheque format", "Maintenance du format de chèque"},
            l10n::Text{"Maintenance of check format", "Maintenance du format de chèque"},
            {"The cheque format is being changed on another workstation. Try again once it is closed there.",
             "Le format de chèque est en cours de modification sur un autre poste. Réessayez lorsqu'il y sera fermé."},
            910});
}
