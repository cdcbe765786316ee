/*
 * Builds one territory maintenance form from a TerritoryTable of names, so the same class serves
 * either territory table. The code and description edits are bound to the data's source.
 * setControls then hands the key field, its edit and the focus targets to the maintenance base.
 * FormKeyDown handles focus-walking keys itself before the base sees other keys.
 */
#include "TTerritoryForm.h"

#include "kit/FocusWalk.h"
#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/TTamborelDBEdit.h"

#include <QApplication>
#include <QFormLayout>
#include <QVBoxLayout>

namespace tamdesk::arap {

TTerritoryForm::TTerritoryForm(kit::ModuleInstance& module, kit::TMaintenanceData& data, const TerritoryTable& table)
    : TMaintenanceForm(module, data,
                       {.objectName = table.formName,
                        .helpContext = 201,
                        .caption = {"Maintenance of territories", "Maintenance des territoires"},
                        .editHint = {"Modify the current record", "Modifier la fiche courante"}})
{
    auto* layout = new QVBoxLayout(this);
    QWidget* general = kit::addTabSheet(kit::addPageControl(layout));
    caption(general, {"General", "Général"});
    auto* fields = new QFormLayout(general);
    kit::TTamborelDBEdit* code = kit::addFieldEdit(fields, table.codeEdit, &data.source, table.codeField);
    caption(fields->labelForField(code), {"Territory code", "Code de territoire"});
    // Six 'W' widths keep the code edit to about the width of a short code instead of stretching
    // across the form.
    code->setMaximumWidth(code->fontMetrics().horizontalAdvance(QString(6, 'W')));
    kit::TTamborelDBEdit* description =
        kit::addFieldEdit(fields, table.descriptionEdit, &data.source, table.descriptionField);
    caption(fields->labelForField(description), {"Description", "Description"});
    addButtonRow(layout);

    // The description is both the first field after the key and the focus target on leaving the
    // key edit, which is the only key edit.
    setControls({.navigator = navigator(),
                  .table = &data.table,
                  .keyLookup = &data.keyLookup,
                  .keyFields = {table.codeField},
                  .keyEdits = {code},
                  .keyExitEdit = code,
                  .firstFieldAfterKey = description,
                  .focusAfterKeyExit = description,
                  .retryKeyEdit = true});
}

// When walkDirection recognises the key, focus walks from the focused widget, or from the form if
// none has focus, and stops only on widgets stopsOn accepts. The key is then consumed by returning
// true. Any other key goes to the base.
bool TTerritoryForm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    if (const auto forward = kit::walkDirection(key, focus)) {
        kit::walkFocus(focus ? focus : this, *forward, [this](const QWidget* widget) { return stopsOn(widget); });
        return true;
    }
    return TMaintenanceForm::FormKeyDown(key);
}

} // namespace tamdesk::arap
