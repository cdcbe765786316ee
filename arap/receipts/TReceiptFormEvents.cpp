// The receipt form's events: the client code and its lookup, the header fields, the two grids,
// Cancel and Accept.
#include "TReceiptForm.h"

#include "ReceiptSide.h"
#include "TReceipt_dm.h"

#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"
#include "db/Owner.h"
#include "outside/rnquiv/rnquiv.h"
#include "subledger/ReceiptMessages.h"
#include "subledger/ReceiptPosting.h"

#include "l10n/LanguageManager.h"

#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace tamdesk::arap {

void TReceiptForm::connectEvents()
{
    // Wraps each handler that takes no arguments in ui::guarded, so a signal from any of these
    // controls runs its handler under the same guard. The checkbox is connected separately because
    // its handler needs the checked flag, which this helper cannot pass.
    const auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(code_, &kit::TTamborelMaskEdit::exited, &TReceiptForm::Client_code_editExit);
    on(code_, &kit::TTamborelMaskEdit::textEdited, &TReceiptForm::Client_code_editChange);
    on(search_, &QToolButton::clicked, &TReceiptForm::SearchBtnClick);
    on(date_, &kit::TTamborelMaskEdit::exited, &TReceiptForm::TransDateExit);
    on(invoices_, &QAbstractItemView::doubleClicked, &TReceiptForm::DBGrid1DblClick);
    on(accountSearch_, &QToolButton::clicked, &TReceiptForm::DBGrid2EditButtonClick);
    on(accept_, &QPushButton::clicked, &TReceiptForm::PostBtnClick);
    on(cancel_, &QPushButton::clicked, &TReceiptForm::CancelBtnClick);
    connect(notFromParty_, &QCheckBox::clicked, this,
            [this](bool checked) { ui::guarded([this, checked] { notFromPartyClick(checked); }); });
}

bool TReceiptForm::inGrid(const QWidget* widget) const
{
    // Walks up the parent chain, so a cell editor opened inside either grid also counts as being
    // in the grid.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == invoices_ || w == distribution_)
            return true;
    return false;
}

namespace {

// The field of the grid's current column.
QString currentField(const kit::TTamborelDBGrid* grid)
{
    return grid->fieldName(grid->currentIndex().column());
}

} // namespace

bool TReceiptForm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    // A key with only the keypad modifier counts as unmodified, so the F2 checks below accept it
    // just as they accept a bare F2.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (focus && inGrid(focus)) {
        // A row edit is never cancelled with Escape.
        if (key->key() == Qt::Key_Escape)
            return true;
        // F2 on the invoice column pays the current row in full only on sides that allow it. On
        // other sides the key is still consumed, so the grid never receives it.
        if (key->key() == Qt::Key_F2 && plain && focus == invoices_ && currentField(invoices_) == "Car_invoice") {
            if (side_.f2PaysInFull)
                dm_.payInFull();
            return true;
        }
        // F2 on the account column opens the same lookup as the grid's account button.
        if (key->key() == Qt::Key_F2 && plain && focus == distribution_ && currentField(distribution_) == "Tmp_account") {
            DBGrid2EditButtonClick();
            return true;
        }
        return false; // Enter, Down and Up are the grid's own
    }
    // F2 in the code field opens the party lookup, as the search button does.
    if (focus == code_ && key->key() == Qt::Key_F2 && plain) {
        SearchBtnClick();
        return true;
    }
    if (focus == code_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // The client is accepted, and the date takes the focus.
        Client_code_editExit();
        return true;
    }
    if (focus == code_ && key->key() == Qt::Key_Tab && plain && !code_->text().trimmed().isEmpty()) {
        // Tab as Enter: the fields after the code open only once the client is accepted, so a Tab
        // left to itself would pass them by for the buttons, and what is typed next would be lost.
        Client_code_editExit();
        return true;
    }
    // Any key not handled above goes to kit::walkOverLines, and its result is returned as the
    // handled flag.
    return kit::walkOverLines(key, this);
}

// Client (supplier) code ------------------------------------------------------------------------

void TReceiptForm::Client_code_editChange()
{
    // Each edit moves the party table to the nearest code. Empty text leaves the table where it
    // was.
    dm_.nearParty(code_->text().trimmed());
}

void TReceiptForm::Client_code_editExit()
{
    // Once a party is chosen, the code field is disabled. Leaving the field again then returns
    // here without repeating the choice.
    if (!code_->isEnabled() || entry_.skipsFieldChecks())
        return;
    const QString code = code_->text().trimmed();
    if (code.isEmpty())
        return;
    // A code that is not found is handed to kit::refuseOnLeave. Its callback shows the side's
    // unknown-party message and clears the field.
    if (!dm_.findParty(code)) {
        kit::refuseOnLeave(code_, [this] {
            const QString message = subledger::receiptMessage(side_.side, subledger::ReceiptMessage::UnknownParty,
                                                              l10n::currentLanguage());
            ui::messageDlg(message, ui::DialogType::Information, {l10n::MsgButton::Ok});
            code_->clear();
        });
        return;
    }
    // findParty has already positioned the party record. The code and name are therefore shown as
    // stored in that record.
    code_->setText(dm_.partyField(side_.codeField));
    name_->setText(dm_.partyField(side_.nameField));
    // The fields are opened and the work tables filled first. startPayments(true) then resets the
    // applied total after loading, so later payment edits count from zero and update the
    // distribution.
    startEntry();
    dm_.startPayments(true);
    if (side_.choiceFocusesDate)
        date_->setFocus();
}

void TReceiptForm::SearchBtnClick()
{
    if (!code_->isEnabled())
        return;
    std::string result;
    // The lookup writes "" when it is cancelled. An empty or unknown result leaves the code as it
    // was, and the focus returns to the code field in every case.
    lookup_(module().link(), &result);
    if (!result.empty() && dm_.findParty(QString::fromStdString(result)))
        code_->setText(dm_.partyField(side_.codeField));
    code_->setFocus();
    // On some sides a choice from the lookup is accepted at once, as if the field had been left.
    // On the other sides the user confirms it with Enter or Tab.
    if (side_.lookupLeavesCodeAtOnce)
        Client_code_editExit();
}

// What choosing a client and "not from a client" share: the fields open, the work tables are
// filled, the code is closed, and the date is today's.
void TReceiptForm::startEntry()
{
    Set_Fields_State(true);
    // Disabling the code is what makes Client_code_editExit and SearchBtnClick return early for
    // the rest of the entry.
    setCodeEnabled(false);
    date_->setText(today());
    reference_->clear();
    // nsf_ is tested for null here and in PostBtnClick, so the form also works without that
    // checkbox.
    if (nsf_)
        nsf_->setChecked(false);
    set_temp_table();
}

void TReceiptForm::set_temp_table()
{
    // With no party, no invoices are loaded, but the distribution is seeded in both cases.
    if (!notFromParty_->isChecked())
        dm_.loadInvoices(code_->text().trimmed(), reference_->text());
    try {
        dm_.seedDistribution();
    } catch (const EInvalidAccount& refused) {
        ui::messageDlg(QString::fromStdString(refused.what()), ui::DialogType::Information, {l10n::MsgButton::Ok});
    }
}

void TReceiptForm::notFromPartyClick(bool checked)
{
    // Only checking the box starts an entry. Unchecking it does nothing here.
    if (!checked)
        return;
    startEntry();
    // Whether later payment edits rewrite the distribution depends on the side's flag. The invoice
    // grid is disabled because no invoices were loaded.
    dm_.startPayments(side_.notFromPartyMarksChosen);
    date_->setFocus();
    invoices_->setEnabled(false);
}

void TReceiptForm::TransDateExit()
{
    if (entry_.skipsFieldChecks() || !date_->isEnabled())
        return;
    // A date that cannot be parsed, or an empty one, is replaced with today's date instead of
    // being refused.
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, date_->text());
    if (!input.accepted() || input.value.isNull())
        date_->setText(today());
}

// Grids --------------------------------------------------------------------------------------------

void TReceiptForm::DBGrid1DblClick()
{
    // payInFull does nothing unless a party was chosen and the table has rows.
    dm_.payInFull();
}

void TReceiptForm::DBGrid2EditButtonClick()
{
    if (!distribution_->isEnabled())
        return;
    const int account = GlGetAccount(module().link());
    // A zero account ends the handler without adding a row.
    if (account == 0)
        return;
    // appendAccount checks the account through accountCheck, and a refused account throws out to
    // the guard. The new row is posted at once, so it is stored before the cursor moves.
    dm_.appendAccount(account);
    dm_.Distribution.post();
    distribution_->setFocus();
    const int debit = 2; // account, description, debit, credit
    // The cursor goes to the debit cell of the last row. With three rows that is index (2, 2).
    distribution_->setCurrentIndex(distribution_->model()->index(distribution_->model()->rowCount() - 1, debit));
}

// Buttons ------------------------------------------------------------------------------------------

void TReceiptForm::CancelBtnClick()
{
    toIdle(side_.cancelKeepsToday);
}

void TReceiptForm::PostBtnClick()
{
    // The field left for the button was refused: its message comes first, and Accept is not run.
    if (kit::focusReturningPast(accept_))
        return;
    subledger::ReceiptEntry entry;
    entry.side = side_.side;
    entry.notFromParty = notFromParty_->isChecked();
    // An entry with no party carries no code and no payments. The distribution rows are sent in
    // both cases.
    entry.code = entry.notFromParty ? std::string() : code_->text().trimmed().toStdString();
    entry.reference = reference_->text().trimmed().toStdString();
    const kitcore::FieldInput date = kitcore::ParseFieldText(db::FieldType::Date, date_->text());
    // This uses the same fallback as TransDateExit: an unusable date is posted as today.
    entry.date = date.accepted() && !date.value.isNull() ? date.value.toDate() : db::Date::fromQDate(ui::Clock::today());
    entry.memo = memo_->toPlainText().toStdString();
    entry.nsf = nsf_ && nsf_->isChecked();
    if (!entry.notFromParty)
        entry.payments = dm_.payments();
    entry.rows = dm_.distributionRows();
    if (!entry.reference.empty())
        setPosting(true);

    kit::DialogLockWait wait;
    try {
        subledger::postReceipt(dm_.Database1, entry, module().link().Link_language, wait);
    } catch (const subledger::InvoiceChanged& changed) {
        // The payments were typed against balances another entry has since changed: the user sees
        // them as they are now before accepting again.
        const int row = dm_.readInvoicesAgain(code_->text().trimmed(), reference_->text(), changed.invoice());
        showRefusal(subledger::SaleRefused(changed.message(), changed.field(), row));
        return;
    } catch (const subledger::SaleRefused& refused) {
        showRefusal(refused);
        return;
    }
    setPosting(false);
    toIdle(side_.cancelKeepsToday);
}

// A refused posting says why, and the focus goes where the user corrects it.
void TReceiptForm::showRefusal(const subledger::SaleRefused& refused)
{
    using subledger::EntryField;
    // A refused reference is focused first and then reported through ui::showMessage. Every other
    // field gets a dialog first, and the focus moves afterwards.
    if (refused.field() == EntryField::Reference) {
        reference_->setFocus();
        ui::showMessage(refused.message());
        return;
    }
    ui::messageDlg(refused.message(), ui::DialogType::Information, {l10n::MsgButton::Ok});
    const auto pointAt = [](kit::TTamborelDBGrid* grid, int row, int column) {
        if (!grid->isEnabled() || !grid->model())
            return;
        grid->setFocus();
        // Refusal rows are 1-based, and anything below 1 is clamped to the first row. For example,
        // row 3 becomes index 2, and row 0 becomes index 0.
        grid->setCurrentIndex(grid->model()->index(std::max(row, 1) - 1, column));
    };
    switch (refused.field()) {
    case EntryField::Invoice: pointAt(invoices_, refused.row(), 4); break;
    case EntryField::RowAccount: pointAt(distribution_, refused.row(), 0); break;
    case EntryField::RowDebit: pointAt(distribution_, refused.row(), 2); break;
    case EntryField::RowCredit: pointAt(distribution_, refused.row(), 3); break;
    case EntryField::Date: date_->setFocus(); break;
    case EntryField::Memo: memo_->setFocus(); break;
    // These fields get only the message and no focus change. Reference was already handled above.
    case EntryField::Code:
    case EntryField::DueDate:
    case EntryField::Type:
    case EntryField::Reference: break;
    }
}

} // namespace tamdesk::arap
