/*
 * Maintains client terms on top of the shared maintenance form: the constructor builds one General
 * tab with code, description and days fields, and hooks the table so the code a record had when
 * editing began is remembered, cleared on insert. On activation a non-empty table is put straight
 * into edit through the lock question, and the code takes the focus. Before each post,
 * takesOtherTermsCode compares that remembered code with the current one against keyLookup and
 * refuses a code held by another record. Arrow and walk keys move the focus between the fields.
 */
#include "Tdwpelts_frm.h"

#include "TermsRules.h"

#include "kit/FocusWalk.h"
#include "kit/FormParts.h"
#include "kit/LockQuestion.h"
#include "kit/MaintenanceData.h"
#include "kit/TTamborelDBEdit.h"

#include "db/Dataset.h"

#include <QApplication>
#include <QFormLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::arap {

Tdwpelts_frm::Tdwpelts_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TMaintenanceForm(module, data,
                       {.objectName = "Tdwpelts_frm",
                        .helpContext = 201,
                        .caption = {"Maintenance of client terms", "Maintenance des termes clients"},
                        .editHint = {"Modify the current record", "Modifier la fiche courante"},
                        .printHint = {"Print form", "Imprimer l'écran"}})
{
    auto* layout = new QVBoxLayout(this);
    QWidget* general = kit::addTabSheet(kit::addPageControl(layout));
    caption(general, {"General", "Général"});
    auto* fields = new QFormLayout(general);
    code_ = addField(fields, "EditDwpelts_code", "Dwpelts_code", {"Terms code", "Code de terme"});
    // Wide enough for twelve 9s in the field's font; the days field reuses this width.
    code_->setMaximumWidth(code_->fontMetrics().horizontalAdvance(QString(12, '9')));
    addField(fields, "EditDwpelts_desc", "Dwpelts_desc", {"Description", "Description"});
    kit::TTamborelDBEdit* days =
        addField(fields, "EditDwpelts_days", "Dwpelts_days", {"Number of days", "Nombre de jours"});
    days->setMaximumWidth(code_->maximumWidth());
    addButtonRow(layout);
    // Only the Edit button is hidden; activationDone already puts the record in edit.
    navigator()->button(kit::TDBNavigator::Button::Edit)->hide();
    // Remembered so beforePost can tell a record keeping its own code from one taking another's.
    data.table.beforeEdit = [this](db::Dataset& table) { codeBeforeEdit_ = table.field("Dwpelts_code").value(); };
    // A new record has no earlier code, so any code already present in keyLookup counts as taken.
    data.table.beforeInsert = [this](db::Dataset&) { codeBeforeEdit_.reset(); };
}

void Tdwpelts_frm::activationDone()
{
    db::Dataset& table = data().table;
    if (!table.isEmpty())
        kit::RunWithLockQuestion([&table] { table.edit(); });
    code_->setFocus();
}

void Tdwpelts_frm::DBNavigator1Click(kit::TDBNavigator::Button button)
{
    if (button == kit::TDBNavigator::Button::Insert)
        code_->setFocus();
}

void Tdwpelts_frm::beforePost()
{
    // A code exists when keyLookup finds it as a key.
    const auto exists = [this](const db::Value& code) { return data().keyLookup.findKey({code}); };
    if (takesOtherTermsCode(codeBeforeEdit_, data().table.field("Dwpelts_code").value(), exists))
        refuse(termsCodeTaken(), code_);
}

bool Tdwpelts_frm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    const auto forward = kit::walkDirection(key, focus);
    // Keys with no walk direction are left to normal handling.
    if (!forward)
        return false;
    // Without a focused widget the walk starts from the form; stopsOn decides which widgets may
    // take the focus.
    kit::walkFocus(focus ? focus : this, *forward, [this](const QWidget* widget) { return stopsOn(widget); });
    return true;
}

} // namespace tamdesk::arap
