/*
 * Dialog form for the list of suppliers. The constructor adds the supplier range and territory
 * code fields and the detailed/summary radio group. buildReport reads them into a
 * SupplierListSelection and passes it, with the form's database and heading, to buildSupplierList.
 */
#include "Tkv42_frm.h"

#include "SupplierList.h"

#include "outside/common/ReportLookups.h"

#include "kit/Help.h"


#include <QLineEdit>
#include <QRadioButton>

namespace tamdesk::ap {

using outside::CodeList;

Tkv42_frm::Tkv42_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Tkv42_frm", {.helpContext = 302, .caption = {"List of suppliers", "Liste des fournisseurs"},
                                         .walkStopsOnCheckBoxes = false})
{
    FromSupplier = outside::addCodeField(*this, CodeList::Supplier, "FromSupplier",
                                         {"From supplier code ", "De code fournisseur"}, "FromSupplierButton");
    ToSupplier = outside::addCodeField(*this, CodeList::Supplier, "ToSupplier", {"To supplier code ", "À code fournisseur"},
                                       "ToSupplierButton");
    Terr = outside::addCodeField(*this, CodeList::SupplierTerritory, "Terr", {"Which territory", "Quel territoire"},
                                 "TerrButton");
    // Index 1 is the "Summary" button; detailed is derived as its negation, so an unchecked
    // summary button means the detailed list.
    summary_ = addRadioGroup("Detail_Summary", {}, {{"Detailed", "Détaillée"}, {"Summary", "Sommaire"}})[1];
    // Supplier codes take at most 10 characters and the territory at most 3.
    for (QLineEdit* code : {FromSupplier, ToSupplier})
        code->setMaxLength(10);
    Terr->setMaxLength(3);
}

std::unique_ptr<reportform::ReportDocument> Tkv42_frm::buildReport()
{
    // The member order must match SupplierListSelection: from, to, territory, detailed.
    return buildSupplierList(database(), {FromSupplier->text(), ToSupplier->text(), Terr->text(), !summary_->isChecked()},
                             heading());
}

QString Tkv42_frm::helpFileName() const
{
    return kit::suiteHelpFileName();
}

} // namespace tamdesk::ap
