// The entry form's events: the header fields' exits, the lookups, the grid's cells and Accept.
#include "TEntryForm.h"

#include "TEntry_dm.h"

#include "subledger/SalePosting.h"
#include "subledger/SaleRules.h"

#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"
#include "kit/core/TypedAmount.h"
#include "outside/rnquiv/rnquiv.h"

#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace tamdesk::arap {

namespace {

// A widget without a "row" property reads as 0, so a nonzero result marks a cell of the grid,
// whose rows run 1..9.
int rowOf(const QObject* cell)
{
    return cell->property("row").toInt();
}

std::string text(const QString& value)
{
    return value.toStdString();
}

} // namespace

void TEntryForm::connectEvents()
{
    // Each slot runs its handler through ui::guarded, and the handler is called through the member
    // pointer on this form.
    const auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(code_, &kit::TTamborelMaskEdit::exited, &TEntryForm::Tamboreldbedit1Exit);
    on(codeSearch_, &QToolButton::clicked, &TEntryForm::SearchClient);
    on(date_, &kit::TTamborelMaskEdit::exited, &TEntryForm::transactionDateExit);
    on(dueDate_, &kit::TTamborelMaskEdit::exited, &TEntryForm::dueDateExit);
    on(invoice_, &kit::TTamborelMaskEdit::exited, &TEntryForm::InvoiceNumExit);
    on(reference_, &kit::TTamborelMaskEdit::exited, &TEntryForm::DebCreRefExit);
    on(accountSearch_, &QToolButton::clicked, &TEntryForm::SearchAccount);
    on(accept_, &QPushButton::clicked, &TEntryForm::PostBtnClick);
    on(cancel_, &QPushButton::clicked, &TEntryForm::reset_screen);
    // The cash box's slot carries the checked state into cashBoxClicked.
    connect(cashBox_, &QCheckBox::clicked, this,
            [this](bool checked) { ui::guarded([this, checked] { cashBoxClicked(checked); }); });
    // Each row's lambdas capture their own row number, so one handler serves all nine rows.
    for (int row = 1; row <= gridRows; ++row) {
        const GridRow& cells = grid_[std::size_t(row - 1)];
        connect(cells.account, &kit::TTamborelMaskEdit::exited, this,
                [this, row] { ui::guarded([this, row] { AccountEditExit(row); }); });
        connect(cells.debit, &kit::TTamborelMaskEdit::exited, this,
                [this, row] { ui::guarded([this, row] { OnDbExit(row); }); });
        connect(cells.credit, &kit::TTamborelMaskEdit::exited, this,
                [this, row] { ui::guarded([this, row] { OnCDExit(row); }); });
        kit::clickOnDoubleClick(cells.account, accountSearch_);
    }
}

bool TEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // A focused grid cell makes its row the current one, which is the row SearchAccount writes
    // into; the event still goes on to the base filter.
    if (event->type() == QEvent::FocusIn && rowOf(watched) != 0)
        OnEnterGridElem(rowOf(watched));
    return TModuleForm::eventFilter(watched, event);
}

bool TEntryForm::FormKeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        // F2 opens the client lookup only while the code is enabled; it is disabled after an
        // invoice number on a side with lockCodeOnInvoice.
        if (focus == code_ && code_->isEnabled()) {
            ui::guarded([this] { SearchClient(); });
            return true;
        }
        // Debit and credit cells also carry a row, so F2 opens the account search only when the
        // focus is that row's account cell.
        if (focus && rowOf(focus) != 0 && focus == grid_[std::size_t(rowOf(focus) - 1)].account) {
            ui::guarded([this] { SearchAccount(); });
            return true;
        }
    }
    // Every other key, and F2 anywhere else, goes to the base form.
    return TModuleForm::FormKeyDown(key);
}

void TEntryForm::refuseField(QWidget* field, std::function<void()> tell)
{
    kit::refuseOnLeave(field, std::move(tell));
}

void TEntryForm::notify(EntryMessage message, CheckStyle style, QWidget* focus)
{
    // The side's style decides whether the focus moves before or after the message; an Information
    // notice is a modal dialog with OK, and any other notice goes through ui::showMessage.
    if (style.focus == FocusMove::BeforeMessage)
        focus->setFocus();
    if (style.notice == Notice::Information)
        ui::messageDlg(side_.message(message), ui::DialogType::Information, {l10n::MsgButton::Ok});
    else
        ui::showMessage(side_.message(message));
    if (style.focus == FocusMove::AfterMessage)
        focus->setFocus();
}

// Client (supplier) code ------------------------------------------------------------------------

void TEntryForm::Tamboreldbedit1Exit()
{
    // The check is skipped while field checks are suspended, and also once the code has been
    // locked.
    if (entry_.skipsFieldChecks() || !code_->isEnabled())
        return;
    if (dm_.findParty(code_->text().trimmed())) {
        partyConfirmed();
        showPartyLines(true);
        return;
    }
    // After the unknown-code message the whole screen is reset; only then is the due date set to
    // the date field's text.
    refuseField(code_, [this] {
        ui::messageDlg(side_.message(EntryMessage::UnknownParty), ui::DialogType::Information, {l10n::MsgButton::Ok});
        reset_screen();
        // No client stands behind the screen now: the due date is today, not today with the terms
        // of whichever client the table was left on.
        dueDate_->setText(date_->text());
    });
}

void TEntryForm::SearchClient()
{
    std::string chosen;
    // The lookup leaves `chosen` empty when cancelled, so nothing changes then; the focus returns
    // to the code either way.
    lookup_(module().link(), &chosen);
    if (!chosen.empty() && dm_.findParty(QString::fromStdString(chosen)))
        partyConfirmed();
    code_->setFocus();
}

// The client of the code: its stored code in the field, today's date and the due date of its terms.
void TEntryForm::partyConfirmed()
{
    // The field takes the code as stored in the found record, not as typed; the due date is then
    // computed from the date just written and Party2's terms.
    code_->setText(dm_.partyCode());
    date_->setText(l10n::Formatter().shortDate(ui::Clock::today()));
    Calc_due_date_change();
}

// Dates ------------------------------------------------------------------------------------------

std::optional<QDate> TEntryForm::typedDate(kit::TTamborelMaskEdit* edit)
{
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, edit->text());
    // A blank field parses as accepted but null and gets the form's own prompt; text the parser
    // refuses gets the parser's reason.
    if (input.accepted() && !input.value.isNull())
        return input.value.toDate().toQDate();
    const QString reason = input.accepted() ? l10n::text("Please enter a date.", "Entrez une date SVP.") : input.refusal;
    refuseField(edit, [reason] { ui::showMessage(reason); });
    return std::nullopt;
}

void TEntryForm::transactionDateExit()
{
    if (entry_.skipsFieldChecks() || !typedDate(date_))
        return;
    // findParty moves Party2 to the typed code first, so the due date uses that client's terms and
    // not the record the view was last on.
    if (dm_.findParty(code_->text().trimmed()))
        Calc_due_date_change();
}

void TEntryForm::dueDateExit()
{
    // The due date is only checked: a valid date stays as typed and nothing is recomputed.
    if (!entry_.skipsFieldChecks())
        typedDate(dueDate_);
}

void TEntryForm::cashBoxClicked(bool checked)
{
    // Unchecking leaves both dates as they are; checking sets both to today.
    if (!checked)
        return;
    const QString today = l10n::Formatter().shortDate(ui::Clock::today());
    date_->setText(today);
    dueDate_->setText(today);
}

void TEntryForm::calc_due_date()
{
    // Counts from today with the terms of the first view, Party.
    setDueDate(ui::Clock::today(), dm_.dueDays(dm_.Party));
}

void TEntryForm::Calc_due_date_change()
{
    // A date that does not parse leaves the due date unchanged.
    const auto base = l10n::Formatter().parseDate(date_->text());
    if (base)
        setDueDate(*base, dm_.dueDays(dm_.Party2));
}

void TEntryForm::setDueDate(const QDate& base, int dueDays)
{
    const db::Date due = subledger::dueDate(db::Date::fromQDate(base), dueDays);
    dueDate_->setText(l10n::Formatter().shortDate(due.toQDate()));
}

// Invoice number and reference -----------------------------------------------------------------

QString TEntryForm::invoiceText() const
{
    return invoice_->text().trimmed();
}

void TEntryForm::InvoiceNumExit()
{
    if (entry_.skipsFieldChecks())
        return;
    // The number is upper-cased before it is checked and written back.
    const QString number = invoiceText().toUpper();
    if (number.isEmpty()) {
        refuseField(invoice_, [this] {
            ui::messageDlg(side_.message(EntryMessage::InvoiceMissing), ui::DialogType::Information,
                           {l10n::MsgButton::Ok});
        });
        return;
    }
    // The code is locked as soon as a number is typed, before the number is checked, so a refused
    // number still leaves the code locked.
    if (side_.lockCodeOnInvoice)
        setCodeEnabled(false);
    invoice_->setText(number);
    // invoiceRefusal checks the number against the side, the type, the code and the database; an
    // empty result lets the number stand.
    const auto refusal = subledger::invoiceRefusal(dm_.Database1, side_.side, type(), text(code_->text().trimmed()),
                                                   text(number));
    if (!refusal)
        return;
    // Some sides clear a refused number; on the rest it stays and is selected after the message.
    if (side_.emptyRefusedInvoice)
        invoice_->setText(QString());
    refuseField(invoice_, [this, message = *refusal] {
        ui::showMessage(side_.message(message));
        invoice_->selectAll();
    });
}

void TEntryForm::DebCreRefExit()
{
    // Only a non-sale type with an empty reference is refused; a sale needs no reference.
    if (entry_.leaving() || type() == RowType::Sale || !reference_->text().trimmed().isEmpty())
        return;
    // On a silent side the field keeps the focus with no message, and this happens even while
    // field checks are skipped.
    if (side_.silentReferenceExit) {
        refuseField(reference_, [] {});
        return;
    }
    if (!entry_.skipsFieldChecks())
        refuseField(reference_, [this] { ui::showMessage(side_.message(EntryMessage::ReferenceMissing)); });
}

// Grid -------------------------------------------------------------------------------------------

void TEntryForm::OnEnterGridElem(int row)
{
    currentRow_ = row;
}

// An account the chart lacks becomes 0 and keeps the focus, without a message: the description
// would otherwise stay that of the account it replaced. Only another account writes its name over
// the description: passing through the account again leaves a description typed by hand.
void TEntryForm::AccountEditExit(int row)
{
    if (entry_.leaving())
        return;
    const std::int64_t account = GetGridAccount(row);
    // A blank account (0) leaves the row alone, and so does the account the description was last
    // written for.
    if (account == 0 || account == describedAccounts_[std::size_t(row - 1)])
        return;
    if (const auto description = dm_.accountDescription(account)) {
        SetGridDesc(row, account, *description);
        return;
    }
    SetGridAccount(row, 0);
    refuseField(grid_[std::size_t(row - 1)].account, [] {});
}

void TEntryForm::SearchAccount()
{
    // A result of 0 means nothing was chosen.
    const int account = GlGetAccount(module().link());
    if (account == 0)
        return;
    // An account the chart does not describe is ignored; a known one goes into currentRow_, the
    // row whose cell last had the focus (row 1 until then).
    if (const auto description = dm_.accountDescription(account)) {
        SetGridAccount(currentRow_, account);
        SetGridDesc(currentRow_, account, *description);
    }
}

std::optional<db::Money> TEntryForm::typedAmount(kit::TTamborelMaskEdit* cell)
{
    // The cells hold cents, as the amounts they stand for.
    const kitcore::TypedAmount typed = kitcore::ParseAmountText(cell->text());
    // A refused amount keeps the focus in its cell, and neither amounts_ nor the totals change.
    if (!typed.accepted()) {
        refuseField(cell, [reason = typed.refusal] { ui::showMessage(reason); });
        return std::nullopt;
    }
    return typed.amount;
}

void TEntryForm::OnDbExit(int row)
{
    if (entry_.leaving())
        return;
    const auto typed = typedAmount(grid_[std::size_t(row - 1)].debit);
    if (!typed)
        return;
    // The row's debit from before this edit is read first, because setDebit overwrites it and
    // leaveDebit is given that earlier value.
    const db::Money remembered = amounts_.debit(row);
    amounts_.setDebit(row, *typed);
    amounts_.leaveDebit(row, remembered);
    // The row's cells and the totals are redrawn from amounts_, not from the typed text.
    showAmounts(row);
    showTotals();
}

void TEntryForm::OnCDExit(int row)
{
    if (entry_.leaving())
        return;
    const auto typed = typedAmount(grid_[std::size_t(row - 1)].credit);
    if (!typed)
        return;
    // Same steps as OnDbExit, on the credit side.
    const db::Money remembered = amounts_.credit(row);
    amounts_.setCredit(row, *typed);
    amounts_.leaveCredit(row, remembered);
    showAmounts(row);
    showTotals();
}

// Accept -----------------------------------------------------------------------------------------

AcceptScreen TEntryForm::acceptScreen()
{
    // The screen's state is gathered for checkAccept; amounts come from amounts_ and the accounts
    // from the grid.
    AcceptScreen screen;
    screen.type = type();
    screen.invoice = invoiceText();
    screen.reference = reference_->text();
    screen.cashSale = cashBox_->isChecked();
    for (int row = 1; row <= gridRows; ++row)
        screen.accounts[std::size_t(row - 1)] = GetGridAccount(row);
    screen.amounts = amounts_;
    screen.controlAccount = dm_.controlAccount();
    return screen;
}

QWidget* TEntryForm::focusOfRefusal(const AcceptRefusal& refusal)
{
    switch (refusal.step) {
    case AcceptStep::InvoiceNumber: return invoice_;
    case AcceptStep::Reference: return reference_;
    case AcceptStep::Balance:
    case AcceptStep::CashSale:
    case AcceptStep::MarkPosting: break;
    }
    // Balance, cash-sale and posting-mark refusals point at an account cell; a row below 1 goes to
    // row 1, e.g. row 0 gives max(0, 1) = 1, index 0.
    return grid_[std::size_t(std::max(refusal.row, 1) - 1)].account;
}

void TEntryForm::setPosting(bool on)
{
    // The link's parameter becomes the single character 'Y' while marked as posting and 'N'
    // otherwise.
    module().link().Link_parameter.assign(1, on ? 'Y' : 'N');
}

void TEntryForm::PostBtnClick()
{
    // The field left for the button was refused: its message comes first, and Accept is not run.
    if (kit::focusReturningPast(accept_))
        return;
    // The control record is read again before the screen is gathered, so the control account used
    // in the check is the current one.
    dm_.readControl();
    const AcceptScreen screen = acceptScreen();
    const AcceptCheck check = checkAccept(side_, screen);
    // The posting mark is set whenever the check asks for it, even when the check then refuses;
    // 'N' is written back only after a successful post.
    if (check.markedPosting)
        setPosting(true);
    if (check.refusal) {
        // A posting-mark refusal falls through to the cash-sale style along with a cash-sale
        // refusal.
        const CheckStyle style = check.refusal->step == AcceptStep::Balance         ? side_.balanceCheck
                                 : check.refusal->step == AcceptStep::InvoiceNumber ? side_.invoiceCheck
                                 : check.refusal->step == AcceptStep::Reference     ? side_.referenceCheck
                                                                                    : side_.cashSaleCheck;
        notify(check.refusal->message, style, focusOfRefusal(*check.refusal));
        return;
    }

    subledger::SaleEntry entry;
    entry.side = side_.side;
    entry.code = text(code_->text().trimmed());
    entry.invoice = text(screen.invoice.toUpper());
    // A sale carries no reference, even if one is on screen.
    entry.reference = text(screen.type == RowType::Sale ? QString() : screen.reference.trimmed());
    const auto date = typedDate(date_);
    // The due date is checked only when the date is good, so at most one date refusal is shown.
    const auto dueDate = date ? typedDate(dueDate_) : std::nullopt;
    if (!date || !dueDate)
        return;
    entry.date = db::Date::fromQDate(*date);
    entry.dueDate = db::Date::fromQDate(*dueDate);
    entry.type = screen.type;
    entry.memo = text(memo_->toPlainText());
    entry.cash = screen.cashSale;
    // All nine rows are passed, including blank ones.
    for (int row = 1; row <= gridRows; ++row)
        entry.rows.push_back({screen.accounts[std::size_t(row - 1)], text(GetGridDesc(row)), amounts_.debit(row),
                              amounts_.credit(row)});

    kit::DialogLockWait wait;
    try {
        // The wait object goes with the posting, for any wait on a locked record.
        subledger::postSale(dm_.Database1, entry, module().link().Link_language, wait);
    } catch (const subledger::SaleRefused& refused) {
        ui::messageDlg(refused.message(), ui::DialogType::Information, {l10n::MsgButton::Ok});
        // The code is the focus unless the refusal names another field.
        QWidget* focus = code_;
        switch (refused.field()) {
        case subledger::EntryField::Code: focus = code_; break;
        case subledger::EntryField::Invoice: focus = invoice_; break;
        case subledger::EntryField::Reference: focus = reference_; break;
        case subledger::EntryField::Date: focus = date_; break;
        case subledger::EntryField::DueDate: focus = dueDate_; break;
        case subledger::EntryField::Type: focus = type_; break;
        case subledger::EntryField::Memo: focus = memo_; break;
        case subledger::EntryField::RowAccount:
        case subledger::EntryField::RowDebit:
        case subledger::EntryField::RowCredit: {
            // The refused row is kept within 1..9, e.g. row 12 gives the cells of row 9.
            const GridRow& cells = grid_[std::size_t(std::clamp(refused.row(), 1, gridRows) - 1)];
            focus = refused.field() == subledger::EntryField::RowAccount ? static_cast<QWidget*>(cells.account)
                    : refused.field() == subledger::EntryField::RowDebit ? cells.debit
                                                                         : cells.credit;
            break;
        }
        }
        focus->setFocus();
        return;
    }
    // Only a post that succeeds clears the posting mark and resets the screen for the next entry.
    setPosting(false);
    reset_screen();
}

} // namespace tamdesk::arap
