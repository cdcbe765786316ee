// hx51: the module library of the invoice, order and quote layout designer.
#include "TFormDesigner.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("hx51", kit::HandlerStep::AfterForms)
{
    // As in hx50, the Thx51 data module exists before the designer form that takes it.
    auto& dm = module.createDataModule<formdesigner::TDesignerData>("Thx51", module.owner());
    // Unlike hx50, this config uses the Document layout kind, its own caption and busy message,
    // the number 911, and std::nullopt for the optional second text.
    module.createMainForm<formdesigner::TFormDesigner>(
        module, dm,
        formdesigner::DesignerConfig{
            "Thx51", formlayout::FormKind::Document,
            {"Maintenance of invoice/order/quote formats", "Maintenance des formats de factures/commandes/soumissions"},
            std::nullopt,
            {"This document format is being changed on another workstation. Try again once it is closed there.",
             "Ce format de document est en cours de modification sur un autre poste. Réessayez lorsqu'il y sera fermé."},
            911});
}
