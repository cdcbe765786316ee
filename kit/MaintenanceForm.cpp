#include "kit/MaintenanceForm.h"

#include "kit/FocusWalk.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelCustomMaskEdit.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/Guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace tamdesk::kit {

namespace {
// The controls of an open record that Enter, Down and Up visit.
bool isRecordField(const QWidget* widget)
{
    return isDataEntryControl(widget) || qobject_cast<const QCheckBox*>(widget);
}

bool isMemo(const QWidget* widget)
{
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// Controls whose tag is 13 (Exit, Help, Cancel, lookup buttons) take the focus without the exit
// check of the field being left.
bool skipsExitChecks(const QWidget* widget)
{
    return widget && widget->property("tag").toInt() == 13;
}

bool contains(const std::vector<QWidget*>& widgets, const QWidget* widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}
} // namespace

TMaintenanceForm::TMaintenanceForm(ModuleInstance& module, QWidget* parent) : TModuleForm(module, parent) {}

void TMaintenanceForm::setControls(const Controls& controls)
{
    controls_ = controls;
    controls_.navigator->OnClick = [this](TDBNavigator&, TDBNavigator::Button button) { DBNavigator1Click(button); };
    // The key exit runs once the edit's text has reached the field.
    if (auto* edit = qobject_cast<TTamborelCustomMaskEdit*>(controls_.keyExitEdit))
        connect(edit, &TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { keyExit(); }); });
}

void TMaintenanceForm::setLookupButton(QWidget* edit, QAbstractButton* button)
{
    lookupButtons_.emplace_back(edit, button);
}

void TMaintenanceForm::Set_Fields_State(bool on)
{
    std::vector<QWidget*> keep = controls_.keyEdits;
    keep.push_back(controls_.searchButton);
    for (const auto& [edit, button] : lookupButtons_)
        if (contains(controls_.keyEdits, edit))
            keep.push_back(button);
    const auto holdsKept = [&](const QWidget* box) {
        return std::any_of(keep.begin(), keep.end(), [box](const QWidget* w) { return w && box->isAncestorOf(w); });
    };
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (contains(keep, widget) || widget == controls_.navigator || controls_.navigator->isAncestorOf(widget))
            continue;
        const bool lookupButton = std::any_of(lookupButtons_.begin(), lookupButtons_.end(),
                                              [widget](const auto& pair) { return pair.second == widget; });
        const bool dataEntry = isRecordField(widget) || qobject_cast<QRadioButton*>(widget) || lookupButton
                               || (qobject_cast<QGroupBox*>(widget) && !holdsKept(widget));
        if (dataEntry)
            widget->setEnabled(on);
    }
}

void TMaintenanceForm::setKeyEditsEnabled(bool on)
{
    for (QWidget* edit : controls_.keyEdits)
        edit->setEnabled(on);
    for (const auto& [edit, button] : lookupButtons_)
        if (contains(controls_.keyEdits, edit))
            button->setEnabled(on);
}

void TMaintenanceForm::activationDone()
{
    Set_Fields_State(false);
    setKeyEditsEnabled(false);
    if (controls_.searchButton)
        controls_.searchButton->setEnabled(true);
    controls_.navigator->setFocus();
}

void TMaintenanceForm::DBNavigator1Click(TDBNavigator::Button button)
{
    using Button = TDBNavigator::Button;
    if (button == Button::Edit) {
        Set_Fields_State(true);
        setKeyEditsEnabled(false);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(false);
        if (controls_.firstFieldAfterKey)
            controls_.firstFieldAfterKey->setFocus();
    } else if (button == Button::Insert) {
        setKeyEditsEnabled(true);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(false);
        Set_Fields_State(true);
        if (!controls_.keyEdits.empty())
            controls_.keyEdits.front()->setFocus();
    } else {
        Set_Fields_State(false);
        setKeyEditsEnabled(false);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(true);
    }
}

void TMaintenanceForm::keyExit()
{
    db::Dataset& table = *controls_.table;
    if (table.state() != db::DatasetState::Insert || skipsExitChecks(QApplication::focusWidget()))
        return;
    keyExitDefaults();
    std::vector<db::Value> key;
    for (const std::string& field : controls_.keyFields)
        key.push_back(table.field(field).value());
    if (controls_.keyLookup->findKey(key)) {
        table.cancel();
        std::string fields;
        for (const std::string& field : controls_.keyFields)
            fields += (fields.empty() ? "" : ";") + field;
        table.locate(fields, key);
        existingRecordShown();
        if (controls_.retryKeyEdit)
            RetryWhileLocked(module().errorForm(), [&table] { table.edit(); });
        else
            table.edit();
        setKeyEditsEnabled(false);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(false);
    }
    Set_Fields_State(true);
    if (controls_.focusAfterKeyExit)
        controls_.focusAfterKeyExit->setFocus();
}

bool TMaintenanceForm::recordOpen() const
{
    if (controls_.keysFollowTransaction)
        return controls_.table->database().inTransaction();
    const auto state = controls_.table->state();
    return state == db::DatasetState::Edit || state == db::DatasetState::Insert;
}

bool TMaintenanceForm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    if (key->key() == Qt::Key_F2)
        for (const auto& [edit, button] : lookupButtons_)
            if (edit == focus && button->isEnabled()) {
                button->click();
                return true;
            }
    if (!recordOpen())
        return browseKey(key);
    const auto forward = walkDirection(key, focus);
    if (!forward || isMemo(focus))
        return false;
    walkFocus(focus ? focus : this, *forward, [this](const QWidget* widget) { return stopsOn(widget); });
    return true;
}

bool TMaintenanceForm::stopsOn(const QWidget* widget) const
{
    return isRecordField(widget);
}

bool TMaintenanceForm::browseKey(QKeyEvent* key)
{
    using Button = TDBNavigator::Button;
    db::Dataset& table = *controls_.table;
    if (!table.isOpen())
        return false;
    switch (key->key()) {
    case Qt::Key_F2:
        if (controls_.searchButton && controls_.searchButton->isEnabled())
            controls_.searchButton->click();
        return true;
    case Qt::Key_Up: table.prior(); return true;
    case Qt::Key_Down: table.next(); return true;
    case Qt::Key_Home: table.first(); return true;
    case Qt::Key_End: table.last(); return true;
    case Qt::Key_PageUp: controls_.navigator->BtnClick(Button::Prior); return true;
    case Qt::Key_PageDown: controls_.navigator->BtnClick(Button::Next); return true;
    case Qt::Key_Insert: controls_.navigator->BtnClick(Button::Insert); return true;
    case Qt::Key_Delete: controls_.navigator->BtnClick(Button::Delete); return true;
    default: return false;
    }
}

} // namespace tamdesk::kit
