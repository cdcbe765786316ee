// hx49: the module library of the client statement's layout designer.
#include "TFormDesigner.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

// Registered to run after the forms step. It creates the designer's data module under the module's
// owner, then the main designer form in statement mode. The form gets its bilingual caption, the
// message shown when another workstation holds the layout, and help context 909.
TAMDESK_MODULE("hx49", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<formdesigner::TDesignerData>("Thx49", module.owner());
    module.createMainForm<formdesigner::TFormDesigner>(
        module, dm,
        formdesigner::DesignerConfig{
            "Thx49", formlayout::FormKind::Statement,
            {"Maintenance of statement format", "Maintenance du format d'état de compte"}, std::nullopt,
            {"The statement format is being changed on another workstation. Try again once it is closed there.",
             "Le format d'état de compte est en cours de modification sur un autre poste. Réessayez lorsqu'il y sera fermé."},
            909});
}
