// kv42: the module library of the list of suppliers: the range of suppliers, the territory pattern,
// detailed or summary.
#include "SupplierList.h"

#include "outside/common/ReportLookups.h"
#include "kit/ButtonCaptions.h"
#include "reportform/ReportModule.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace tamdesk;
using outside::CodeList;

// Registers the module with walkStopsOnCheckBoxes false, so pressing Enter moves past the check
// boxes. The body builds the same selection widgets as Tkv42_frm on the given form and returns the
// function that builds the report when it is called.
TAMDESK_REPORT_MODULE("kv42", "Tkv42_frm",
                      {.helpContext = 302, .caption = {"List of suppliers", "Liste des fournisseurs"},
                       .printScreenHint = kit::printScreenTitleHint,
                       .walkStopsOnCheckBoxes = false, .suiteHelpFile = true})
{
    QLineEdit* from = outside::addCodeField(form, CodeList::Supplier, "FromSupplier",
                                            {"From supplier code ", "De code fournisseur"}, "FromSupplierButton");
    QLineEdit* to = outside::addCodeField(form, CodeList::Supplier, "ToSupplier", {"To supplier code ", "À code fournisseur"},
                                          "ToSupplierButton");
    QLineEdit* territory = outside::addCodeField(form, CodeList::SupplierTerritory, "Terr", {"Which territory", "Quel territoire"},
                                                 "TerrButton");
    // Index 1 picks the "Summary" button of the two-button group.
    QRadioButton* summary = form.addRadioGroup("Detail_Summary", {}, {{"Detailed", "Détaillée"}, {"Summary", "Sommaire"}})[1];
    for (QLineEdit* code : {from, to})
        code->setMaxLength(10);
    territory->setMaxLength(3);
    // The widget pointers are copied into the closure, but form is captured by reference. Both
    // must outlive the returned function, because it reads the widgets' current text each time it
    // runs.
    return [=, &form] {
        return ap::buildSupplierList(form.database(), {from->text(), to->text(), territory->text(), !summary->isChecked()},
                                     form.heading());
    };
}
