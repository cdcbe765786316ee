/*
 * Implements the maintenance template of a master-file form: the key row with its search button,
 * the ordinary fields and the bottom bar, hooks on the edited table's post, cancel and delete, and
 * the enabling of controls as the navigator moves between browsing, Insert and Edit. While a
 * record is open, Enter, Up and Down walk the record fields; while browsing, arrows and paging
 * keys drive the table. The key exit turns an Insert into an Edit when the typed key already
 * exists, and refuse ends a check with a SilentAbort after telling the user.
 */
#include "kit/MaintenanceForm.h"

#include "kit/ButtonCaptions.h"
#include "kit/FieldRefusal.h"
#include "kit/FocusWalk.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/MaintenanceData.h"
#include "kit/MaintenanceTransactions.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace tamdesk::kit {

namespace {
// The controls of an open record that Enter, Down and Up visit.
bool isRecordField(const QWidget* widget)
{
    // Check boxes are added to whatever isDataEntryControl accepts, so the walk stops on them too.
    return isDataEntryControl(widget) || qobject_cast<const QCheckBox*>(widget);
}

bool isMemo(const QWidget* widget)
{
    // Memos keep Enter and the arrows for their own text: FormKeyDown lets those keys through to
    // them instead of walking.
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// Controls whose tag is 13 (Exit, Help, Cancel, lookup buttons) take the focus without the exit
// check of the field being left.
bool skipsExitChecks(const QWidget* widget)
{
    // A null widget, when nothing has the focus, counts as an ordinary control, so the key exit
    // still runs its checks.
    return widget && widget->property("tag").toInt() == 13;
}

bool contains(const std::vector<QWidget*>& widgets, const QWidget* widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}
} // namespace

TMaintenanceForm::TMaintenanceForm(ModuleInstance& module, QWidget* parent) : TModuleForm(module, parent) {}

TMaintenanceForm::TMaintenanceForm(ModuleInstance& module, TMaintenanceData& data, const Frame& frame)
    : TModuleForm(module), data_(&data), frame_(frame)
{
    setObjectName(frame.objectName);
    setHelpContext(frame.helpContext);
    formCaption(frame.caption);
    controls_.table = &data.table;
    controls_.keyLookup = &data.keyLookup;
    controls_.retryKeyEdit = frame.retryKeyEdit;
    // Post, cancel and delete all end in changeEnded, which brings the form back to the first page
    // with the navigator focused.
    data.table.beforePost = [this](db::Dataset&) { beforePost(); };
    const auto ended = [this](db::Dataset&) { changeEnded(); };
    data.table.afterPost = ended;
    data.table.afterCancel = ended;
    data.table.afterDelete = ended;
    MaintenanceTransactionOptions transactions;
    transactions.singleAttempts = frame.singleAttempts;
    transactions.checkDelete = [this](db::Dataset&) { checkDelete(); };
    // installMaintenanceTransactions receives the module's error form and a checkDelete hook that
    // calls back into this form's checkDelete.
    installMaintenanceTransactions(data.table, module.errorForm(), transactions);
}

TTamborelDBEdit* TMaintenanceForm::addKeyField(QFormLayout* layout, const char* name, const char* field,
                                               l10n::Text label, int maxLength)
{
    TTamborelDBEdit* edit = addFieldEdit(layout, name, &data_->source, field, maxLength);
    caption(layout->labelForField(edit), label);
    // The key and its search button share a row.
    searchButton_ = new QPushButton("...");
    searchButton_->setObjectName("Search_btn");
    // Tag 13 makes skipsExitChecks true for this button, so moving to it while a new key is typed
    // does not start keyExit's lookup.
    searchButton_->setProperty("tag", 13);
    // Width is the dots' advance plus 24 pixels: with a 12-pixel advance the button is 36 wide.
    searchButton_->setFixedWidth(searchButton_->fontMetrics().horizontalAdvance("...") + 24);
    keepOutOfTyping(searchButton_);
    hint(searchButton_, frame_.searchHint);
    int row = 0;
    QFormLayout::ItemRole role;
    // The edit is taken out of its row and put back, inside a box with the button and a stretch,
    // in the same row's field role, so its label stays paired with it.
    layout->getWidgetPosition(edit, &row, &role);
    layout->removeWidget(edit);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(edit);
    keyRow->addWidget(searchButton_);
    keyRow->addStretch();
    layout->setLayout(row, QFormLayout::FieldRole, keyRow);
    if (maxLength > 0)
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(maxLength + 2, '9')));
    connect(searchButton_, &QPushButton::clicked, this, [this] { ui::guarded([this] { search(); }); });
    onDoubleClick(edit, [this] { keyDoubleClick(); });
    connect(edit, &TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { keyExit(); }); });
    // Each call appends one key part; keyExit builds the key from keyFields in this order, and the
    // edit added last is where an empty key sends the focus back.
    controls_.keyFields.push_back(field);
    controls_.keyEdits.push_back(edit);
    controls_.keyExitEdit = edit;
    controls_.searchButton = searchButton_;
    return edit;
}

TTamborelDBEdit* TMaintenanceForm::addField(QFormLayout* layout, const char* name, const char* field, l10n::Text label,
                                            int maxLength)
{
    TTamborelDBEdit* edit = addFieldEdit(layout, name, &data_->source, field, maxLength);
    caption(layout->labelForField(edit), label);
    // Only the first addField call becomes firstFieldAfterKey; unless keyExitKeepsFocus is set, it
    // is also where the focus goes after the key exit.
    if (!controls_.firstFieldAfterKey) {
        controls_.firstFieldAfterKey = edit;
        if (!frame_.keyExitKeepsFocus)
            controls_.focusAfterKeyExit = edit;
    }
    return edit;
}

void TMaintenanceForm::addButtonRow(QBoxLayout* layout)
{
    const MaintenanceBar bar = addMaintenanceBar(*this, layout, &data_->source, frame_.withHelp, frame_.printHint);
    controls_.navigator = bar.navigator;
    // The navigator's clicks go through the virtual DBNavigator1Click, so a subclass that
    // overrides it sees every button.
    controls_.navigator->OnClick = [this](TDBNavigator&, TDBNavigator::Button button) { DBNavigator1Click(button); };
    if (frame_.quickLink) {
        auto* quickLink = new QPushButton;
        quickLink->setObjectName("QuickLink_btn");
        // Quick Link sits right after Print in the row.
        bar.row->insertWidget(bar.row->indexOf(bar.print) + 1, quickLink);
        caption(quickLink, quickLinkCaption);
        setQuickLinkButton(quickLink);
    }
    connect(bar.exit, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });
}

void TMaintenanceForm::refuse(const QString& message, QWidget* focus, Box box)
{
    // An empty message tells nothing; Box::Message uses the short message, the others a dialog
    // with OK alone, of Error or Information type.
    if (!message.isEmpty()) {
        if (box == Box::Message)
            ui::showMessage(message);
        else
            ui::messageDlg(message, box == Box::Error ? ui::DialogType::Error : ui::DialogType::Information,
                           {l10n::MsgButton::Ok});
    }
    if (focus) {
        focusOnItsPage(focus);
        saveRefusalTold(focus);
    }
    // Always throws, even with no message and no focus, so a caller never goes on past refuse.
    throw ui::SilentAbort();
}

void TMaintenanceForm::keyDoubleClick()
{
    if (searchButton_ && searchButton_->isEnabled())
        searchButton_->click();
}

bool TMaintenanceForm::showFoundRecord(const std::vector<db::Value>& key)
{
    db::Dataset& table = *controls_.table;
    // A pending insert is dropped, and the controls are set back as after the navigator's Cancel,
    // before the search moves the cursor.
    if (table.state() == db::DatasetState::Insert) {
        table.cancel();
        DBNavigator1Click(TDBNavigator::Button::Cancel);
    }
    // Not found returns false without calling existingRecordShown.
    if (!table.findKey(key))
        return false;
    existingRecordShown();
    return true;
}

void TMaintenanceForm::applyCaptions()
{
    TModuleForm::applyCaptions();
    if (frame_.editHint.en)
        setMaintenanceHints(*controls_.navigator, frame_.editHint.en, frame_.editHint.fr);
}

void TMaintenanceForm::activateModule()
{
    // A form made without a data module opens nothing here.
    if (!data_)
        return;
    data_->open();
    data_->table.first();
}

void TMaintenanceForm::changeEnded()
{
    // Runs after every post, cancel and delete of the table: it forgets the remembered refusal,
    // shows the first page and gives the navigator the focus.
    forgetSaveRefusal();
    if (auto* pages = findChild<QTabWidget*>("PageControl1"))
        pages->setCurrentIndex(0);
    controls_.navigator->setFocus();
}

void TMaintenanceForm::exitClick()
{
    // Editing is dropped before the data closes, then the dialog is accepted.
    cancelEditing(data_->table);
    data_->close();
    accept();
}

void TMaintenanceForm::setControls(const Controls& controls)
{
    // The whole set is replaced, for a form that builds its own controls; the click routing and
    // the key exit connection are then made on the new ones, and an empty editHint keeps the
    // frame's.
    controls_ = controls;
    if (controls.editHint.en)
        frame_.editHint = controls.editHint;
    controls_.navigator->OnClick = [this](TDBNavigator&, TDBNavigator::Button button) { DBNavigator1Click(button); };
    // The key exit runs once the edit's text has reached the field.
    if (auto* edit = qobject_cast<TTamborelCustomMaskEdit*>(controls_.keyExitEdit))
        connect(edit, &TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { keyExit(); }); });
}

void TMaintenanceForm::setLookupButton(QWidget* edit, QAbstractButton* button)
{
    // Pairs keep their order: F2 in an edit clicks its button, and the buttons of key edits follow
    // the key edits' enabled state.
    lookupButtons_.emplace_back(edit, button);
}

QPushButton* TMaintenanceForm::addListButton(QFormLayout* fields, QWidget* edit, const char* name, l10n::Text hintText)
{
    auto* button = new QPushButton("...");
    button->setObjectName(name);
    button->setProperty("tag", 13);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance("...") + 24);
    keepOutOfTyping(button);
    hint(button, hintText);
    int row = 0;
    QFormLayout::ItemRole role;
    fields->getWidgetPosition(edit, &row, &role);
    fields->removeWidget(edit);
    auto* line = new QHBoxLayout;
    line->addWidget(edit);
    line->addWidget(button);
    line->addStretch();
    fields->setLayout(row, QFormLayout::FieldRole, line);
    setLookupButton(edit, button);
    return button;
}

void TMaintenanceForm::Set_Fields_State(bool on)
{
    // Everything but the key edits, the search button, the lookup buttons of key edits and the
    // navigator with its children is toggled here; the kept controls are governed by
    // setKeyEditsEnabled and the search-button lines.
    std::vector<QWidget*> keep = controls_.keyEdits;
    keep.push_back(controls_.searchButton);
    for (const auto& [edit, button] : lookupButtons_)
        if (contains(controls_.keyEdits, edit))
            keep.push_back(button);
    // A group box is toggled only when it holds none of the kept controls, since disabling it
    // would disable them too.
    const auto holdsKept = [&](const QWidget* box) {
        return std::any_of(keep.begin(), keep.end(), [box](const QWidget* w) { return w && box->isAncestorOf(w); });
    };
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (contains(keep, widget) || widget == controls_.navigator || controls_.navigator->isAncestorOf(widget))
            continue;
        const bool lookupButton = std::any_of(lookupButtons_.begin(), lookupButtons_.end(),
                                              [widget](const auto& pair) { return pair.second == widget; });
        // Radio buttons, lookup buttons and qualifying group boxes count besides record fields;
        // any other widget is left as it is.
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
    // After activation the form browses: fields and keys closed, the search button open, the
    // navigator focused.
    Set_Fields_State(false);
    setKeyEditsEnabled(false);
    if (controls_.searchButton)
        controls_.searchButton->setEnabled(true);
    controls_.navigator->setFocus();
}

void TMaintenanceForm::DBNavigator1Click(TDBNavigator::Button button)
{
    using Button = TDBNavigator::Button;
    // Edit opens the fields but keeps the key closed, so an existing record's key cannot change.
    if (button == Button::Edit) {
        Set_Fields_State(true);
        setKeyEditsEnabled(false);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(false);
        focusFirstField(controls_.firstFieldAfterKey);
    } else if (button == Button::Insert) {
        setKeyEditsEnabled(true);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(false);
        Set_Fields_State(true);
        focusFirstField(controls_.keyEdits.empty() ? controls_.firstFieldAfterKey : controls_.keyEdits.front());
    } else {
        Set_Fields_State(false);
        setKeyEditsEnabled(false);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(true);
    }
}

// A record opened for typing has the focus in a field, so that what is typed first goes there: the
// form's own, else the first field of the window in tab order.
void TMaintenanceForm::focusFirstField(QWidget* field)
{
    if (field) {
        field->setFocus();
        return;
    }
    // The fallback walks the focus chain once around, from the form back to itself, and takes the
    // first enabled, visible, tab-focusable data-entry control of this window that has no focus
    // proxy; when none qualifies, the focus stays where it is.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isDataEntryControl(w) && w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisible() && !w->focusProxy()) {
            w->setFocus();
            return;
        }
}

void TMaintenanceForm::keyExit()
{
    db::Dataset& table = *controls_.table;
    // Runs only for a new record, and only when the focus did not leave for a tag-13 control.
    if (table.state() != db::DatasetState::Insert || skipsExitChecks(QApplication::focusWidget()))
        return;
    // Where the user moved the focus: an insert given up for an existing key moves it meanwhile.
    const QPointer<QWidget> movedTo = QApplication::focusWidget();
    keyExitDefaults();
    std::vector<db::Value> key;
    for (const std::string& field : controls_.keyFields)
        key.push_back(table.field(field).value());
    // With emptyKeyKeepsFocus, a key whose every part reads as empty text sends the focus back to
    // the key edit and stops, so no lookup runs on a blank key.
    if (frame_.emptyKeyKeepsFocus
        && std::all_of(key.begin(), key.end(), [](const db::Value& value) { return value.toText().empty(); })) {
        controls_.keyExitEdit->setFocus();
        return;
    }
    // An existing key turns the insert into editing that record: the insert is cancelled, the
    // table is located on the same key (field names joined with ';', as in "A;B"), and the record
    // goes into Edit with the key closed.
    if (controls_.keyLookup->findKey(key)) {
        table.cancel();
        std::string fields;
        for (const std::string& field : controls_.keyFields)
            fields += (fields.empty() ? "" : ";") + field;
        table.locate(fields, key);
        existingRecordShown();
        // With retryKeyEdit, Edit waits out another workstation's lock through RetryWhileLocked;
        // giving up leaves the record browsing and rethrows the SilentAbort so the caller stops.
        if (controls_.retryKeyEdit) {
            try {
                RetryWhileLocked(module().errorForm(), [&table] { table.edit(); });
            } catch (const ui::SilentAbort&) {
                // Given up while another workstation holds the record: the form browses it.
                DBNavigator1Click(TDBNavigator::Button::Cancel);
                throw;
            }
        } else {
            table.edit();
        }
        setKeyEditsEnabled(false);
        if (controls_.searchButton)
            controls_.searchButton->setEnabled(false);
    }
    // Both paths open the fields and move the focus: to focusAfterKeyExit when set, else back
    // where the user had moved it.
    Set_Fields_State(true);
    QWidget* focus = controls_.focusAfterKeyExit ? controls_.focusAfterKeyExit : movedTo.data();
    if (focus)
        focus->setFocus();
}

bool TMaintenanceForm::recordOpen() const
{
    // With keysFollowTransaction, the record counts as open while the database is in a
    // transaction, not only while the table edits.
    if (controls_.keysFollowTransaction)
        return controls_.table->database().inTransaction();
    return controls_.table->isEditing();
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
    // A key with no walk direction, and any key in a memo, goes on to the control unhandled.
    if (!forward || isMemo(focus))
        return false;
    // The walk stops on the controls stopsOn accepts; with no focused control it starts from the
    // form.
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
    // A closed table takes no keys, so they pass to the control.
    if (!table.isOpen())
        return false;
    switch (key->key()) {
    case Qt::Key_F2:
        // F2 is consumed while browsing, even when no search button is enabled.
        if (controls_.searchButton && controls_.searchButton->isEnabled())
            controls_.searchButton->click();
        return true;
    // Up, Down, Home and End move the table directly, while PageUp, PageDown, Insert and Delete go
    // through the navigator's buttons.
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
