/*
 * Builds and runs the entry form shared by both sides from one EntrySide: the header, the nine-row
 * grid with its totals, and the lines bar. The side also supplies the captions, the tab order and
 * the memo's place. entry_ gets two callbacks, one that opens the data module, sets the date masks
 * and builds the period text, and one that closes it. activateModule opens through entry_, closes
 * at once with the year-end dialog when the control record asks for it, and otherwise calls
 * reset_screen. Amounts are kept in amounts_ and copied into the cells and totals by showAmounts
 * and showTotals.
 */
#include "TEntryForm.h"

#include "TEntry_dm.h"
#include "TEoy_dlg.h"

#include "kit/FormParts.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/ShownText.h"
#include "kit/TTamborelMaskEdit.h"

#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "ui/Clock.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::arap {

namespace {
using Role = kit::LinesBarButton::Role;

// Buttons that take the focus without running the exit check of the field being left.
void skipExitChecks(QWidget* widget)
{
    widget->setProperty("tag", 13);
}

// A buddy lets the label's mnemonic send the focus to its field.
QLabel* newLabel(const QString& name, QWidget* buddy = nullptr)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// Shared by the row amounts and the two totals, so every amount column lines up.
kit::TTamborelMaskEdit* newAmountCell(const QString& name)
{
    auto* cell = new kit::TTamborelMaskEdit;
    cell->setObjectName(name);
    cell->setAlignment(Qt::AlignRight);
    cell->setFixedWidth(110);
    return cell;
}

} // namespace

TEntryForm::TEntryForm(kit::ModuleInstance& module, TEntry_dm& dm, CodeLookup lookup)
    : TModuleForm(module), dm_(dm), side_(dm.side), lookup_(lookup),
      entry_(*this, {[this] {
                         dm_.open(this->module().companyFolder());
                         // The date masks follow the short date format in force when the module
                         // opens.
                         kit::SetEditDateMasks(this, l10n::formatsInForce().shortDateFormat);
                         const int period = dm_.period();
                         // With an empty caption the text holds only the period and its month, for
                         // example "3 : March". applyCaptions puts the side's form caption in
                         // front, so the title follows a language change.
                         periodText_ = periodCaption(QString(), period, dm_.monthOf(period));
                     },
                     [this] { dm_.close(); }})
{
    setObjectName(side_.formName);
    setHelpContext(side_.helpContext);
    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    QWidget* page = kit::addTabSheet(pages_);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(buildHeader());
    pageLayout->addWidget(buildGrid(), 1);
    kit::LinesBarSpec bar;
    // accept_ and cancel_ are taken as buttons 0 and 1 below, so the first two entries must stay
    // Post_btn and Cancel_btn.
    bar.buttons = {{"Post_btn"},
                   {"Cancel_btn", Role::Own, true},
                   {"Email_btn", Role::Email},
                   {"QuickLink_btn", Role::QuickLink},
                   {"Print_btn", Role::Print}};
    bar.exit = [this] { entry_.leave(); };
    // While the module is closed the address is empty, so the party table is not read.
    bar.emailAddress = [this] { return dm_.isOpen() ? dm_.partyField(side_.emailField) : QString(); };
    bar.printGlyph = true;
    bar_ = kit::addLinesBar(*this, layout, bar);
    accept_ = bar_.buttons[0];
    cancel_ = bar_.buttons[1];
    // setTabOrder chains in the bar's buttons, so it has to run after addLinesBar has filled bar_.
    setTabOrder();
    connectEvents();
    resize(760, 640);
}

QWidget* TEntryForm::buildHeader()
{
    auto* header = new QWidget;
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);

    code_ = new kit::TTamborelMaskEdit;
    code_->setObjectName("Tamboreldbedit1");
    code_->setMaxLength(10);
    code_->setFixedWidth(120);
    codeLabel_ = newLabel("Label_code", code_);
    codeSearch_ = new QToolButton;
    codeSearch_->setText("...");
    codeSearch_->setObjectName("SearchCode_btn");
    kit::keepOutOfTyping(codeSearch_);
    skipExitChecks(codeSearch_);
    cashBox_ = new QCheckBox;
    cashBox_->setObjectName("CashSale");
    // With click focus, Tab never stops on the box even though setTabOrder lists it.
    cashBox_->setFocusPolicy(Qt::ClickFocus);
    skipExitChecks(cashBox_);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_);
    codeRow->addWidget(codeSearch_);
    codeRow->addSpacing(12);
    codeRow->addWidget(cashBox_);
    codeRow->addStretch(1);
    grid->addWidget(codeLabel_, 0, 0);
    grid->addLayout(codeRow, 0, 1);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    const char* lineNames[] = {"PartyName", "PartyAdr1", "PartyAdr2", "PartyCity", "PartyProv"};
    // The lines keep their room while hidden, so that confirming a client moves no field under the
    // pointer or the caret.
    for (std::size_t i = 0; i < partyLines_.size(); ++i) {
        partyLines_[i] = newLabel(lineNames[i]);
        // The fixed height of one text line keeps an empty label from collapsing its row.
        partyLines_[i]->setFixedHeight(partyLines_[i]->fontMetrics().height());
        QSizePolicy policy = partyLines_[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        partyLines_[i]->setSizePolicy(policy);
        lines->addWidget(partyLines_[i]);
    }
    grid->addLayout(lines, 1, 1);

    memo_ = new QPlainTextEdit;
    memo_->setObjectName("Memo");
    memo_->setFixedHeight(56);
    memo_->setTabChangesFocus(true); // Tab goes on to the next field, as everywhere on the form
    memoLabel_ = newLabel("Label_Memo", memo_);
    // The memo stands where the tab order reaches it: before the type, or after the reference.
    const bool memoLast = side_.tabOrder.back() == HeaderField::Memo;
    grid->addWidget(memoLabel_, memoLast ? 3 : 2, 0, Qt::AlignTop);
    grid->addWidget(memo_, memoLast ? 3 : 2, 1);

    type_ = new QComboBox;
    type_->setObjectName("TransType");
    // Four placeholders whose texts applyCaptions sets from subledger::EntryTypes. typeAtIndex
    // maps the chosen index back to a type.
    type_->addItems({QString(), QString(), QString(), QString()});
    typeLabel_ = newLabel("Label_TransType", type_);
    invoice_ = new kit::TTamborelMaskEdit;
    invoice_->setObjectName("InvoiceNum");
    invoice_->setMaxLength(10); // the invoice number of the rows holds ten characters
    invoice_->setFixedWidth(120);
    invoiceLabel_ = newLabel("Label_InvoiceNum", invoice_);
    date_ = new kit::TTamborelMaskEdit;
    date_->setObjectName("TransDate");
    date_->setEditMask(QStringLiteral("!99/99/9999;1; "));
    date_->setFixedWidth(110);
    dateLabel_ = newLabel("Label_TransDate", date_);
    dueDate_ = new kit::TTamborelMaskEdit;
    dueDate_->setObjectName("DueDate");
    dueDate_->setEditMask(QStringLiteral("!99/99/9999;1; "));
    dueDate_->setFixedWidth(110);
    dueDateLabel_ = newLabel("Label_DueDate", dueDate_);
    reference_ = new kit::TTamborelMaskEdit;
    reference_->setObjectName("DebCreRef");
    reference_->setMaxLength(10);
    reference_->setFixedWidth(120);
    referenceLabel_ = newLabel("Label_DebCreRef", reference_);

    auto* fields = new QGridLayout;
    fields->addWidget(typeLabel_, 0, 0);
    fields->addWidget(type_, 0, 1);
    fields->addWidget(invoiceLabel_, 0, 2);
    fields->addWidget(invoice_, 0, 3);
    fields->addWidget(dateLabel_, 1, 0);
    fields->addWidget(date_, 1, 1);
    fields->addWidget(dueDateLabel_, 1, 2);
    fields->addWidget(dueDate_, 1, 3);
    fields->addWidget(referenceLabel_, 2, 0);
    fields->addWidget(reference_, 2, 1);
    fields->setColumnStretch(4, 1);
    grid->addLayout(fields, memoLast ? 2 : 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return header;
}

QWidget* TEntryForm::buildGrid()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setVerticalSpacing(2);
    const char* headerNames[] = {"Header_account", "Header_desc", "Header_debit", "Header_credit"};
    for (std::size_t i = 0; i < gridHeader_.size(); ++i) {
        gridHeader_[i] = newLabel(headerNames[i]);
        grid->addWidget(gridHeader_[i], 0, int(i) + 1);
    }
    accountSearch_ = new QToolButton;
    accountSearch_->setText("...");
    accountSearch_->setObjectName("SearchAccount_btn");
    kit::keepOutOfTyping(accountSearch_);
    skipExitChecks(accountSearch_);
    grid->addWidget(accountSearch_, 0, 0);
    for (int row = 1; row <= gridRows; ++row) {
        GridRow& cells = grid_[std::size_t(row - 1)];
        cells.account = new kit::TTamborelMaskEdit;
        cells.account->setObjectName(QStringLiteral("Account%1").arg(row));
        cells.account->setToolTip(QStringLiteral("1"));
        cells.account->setFixedWidth(90);
        cells.description = new QLineEdit;
        cells.description->setObjectName(QStringLiteral("Desc%1").arg(row));
        cells.debit = newAmountCell(QStringLiteral("Debit%1").arg(row));
        cells.credit = newAmountCell(QStringLiteral("Credit%1").arg(row));
        QWidget* rowCells[] = {cells.account, cells.description, cells.debit, cells.credit};
        for (int column = 0; column < 4; ++column) {
            // Each cell carries its row in the "row" property, and one event filter, this form,
            // serves all 36 cells.
            rowCells[column]->setProperty("row", row);
            rowCells[column]->installEventFilter(this);
            grid->addWidget(rowCells[column], row, column + 1);
        }
        QLabel* number = newLabel(QStringLiteral("RowNo%1").arg(row));
        number->setText(QString::number(row));
        grid->addWidget(number, row, 0, Qt::AlignRight);
    }
    totalsLabel_ = newLabel("Label_Totals");
    totalDebit_ = newAmountCell("TotalDebit");
    totalCredit_ = newAmountCell("TotalCredit");
    for (QLineEdit* total : {totalDebit_, totalCredit_}) {
        // Totals take no typing or focus; only showTotals writes them.
        total->setReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
    }
    grid->addWidget(totalsLabel_, gridRows + 1, 2, Qt::AlignRight);
    grid->addWidget(totalDebit_, gridRows + 1, 3);
    grid->addWidget(totalCredit_, gridRows + 1, 4);
    grid->setColumnStretch(2, 1);
    // The empty stretch row below the totals keeps the grid at the top of the page.
    grid->setRowStretch(gridRows + 2, 1);
    return box;
}

// The side's order of the header fields, then the grid row by row: account, description, debit,
// credit.
void TEntryForm::setTabOrder()
{
    std::vector<QWidget*> order;
    for (HeaderField field : side_.tabOrder) {
        switch (field) {
        case HeaderField::Code: order.push_back(code_); break;
        case HeaderField::CashBox: order.push_back(cashBox_); break;
        case HeaderField::Memo: order.push_back(memo_); break;
        case HeaderField::Type: order.push_back(type_); break;
        case HeaderField::Invoice: order.push_back(invoice_); break;
        case HeaderField::Date: order.push_back(date_); break;
        case HeaderField::DueDate: order.push_back(dueDate_); break;
        case HeaderField::Reference: order.push_back(reference_); break;
        }
    }
    for (const GridRow& cells : grid_)
        order.insert(order.end(), {cells.account, cells.description, cells.debit, cells.credit});
    // After the grid come the bar's buttons, then its exit and help controls.
    order.insert(order.end(), bar_.buttons.begin(), bar_.buttons.end());
    order.insert(order.end(), {bar_.exit, bar_.help});
    // Consecutive pairs are chained, so each widget's Tab leads to the next one in `order`.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TEntryForm::applyCaptions()
{
    TModuleForm::applyCaptions();
    const EntryCaptions& c = side_.captions;
    setWindowTitle(c.form() + periodText_);
    pages_->setTabText(0, c.tab());
    codeLabel_->setText(c.code());
    cashBox_->setText(c.cashBox());
    memoLabel_->setText(c.memo());
    typeLabel_->setText(c.type());
    // Item i takes EntryTypes[i]'s name in the side's terms, so the index means the same type that
    // typeAtIndex reads back.
    for (std::size_t i = 0; i < subledger::EntryTypes.size(); ++i)
        type_->setItemText(int(i), subledger::typeName(side_.side, subledger::EntryTypes[i], l10n::currentLanguage()));
    invoiceLabel_->setText(c.invoice());
    dateLabel_->setText(c.date());
    dueDateLabel_->setText(c.dueDate());
    referenceLabel_->setText(c.reference());
    codeSearch_->setToolTip(c.codeSearchHint());
    gridHeader_[0]->setText(l10n::text("Account", "Compte"));
    gridHeader_[1]->setText(l10n::text("Description", "Description"));
    gridHeader_[2]->setText(l10n::text("Debit", "Débit"));
    gridHeader_[3]->setText(l10n::text("Credit", "Crédit"));
    accountSearch_->setToolTip(l10n::text("List of accounts", "Liste des comptes"));
    totalsLabel_->setText(c.totals());
    accept_->setText(l10n::text("Accept", "Accepter"));
    accept_->setToolTip(c.acceptHint());
    cancel_->setText(l10n::cancelCaption());
    cancel_->setToolTip(c.cancelHint());
}

void TEntryForm::activateModule()
{
    setPosting(false);
    entry_.open();
    // No entry until the general ledger's year end is done: the dialog says so and the module closes.
    if (dm_.endOfYear()) {
        entry_.closeAtOnce([this] {
            TEoy_dlg dialog(side_.captions.eoyDialogCaption, this);
            dialog.exec();
        });
        return;
    }
    reset_screen();
}

void TEntryForm::reset_screen()
{
    // The code is enabled before setFocus because a disabled widget cannot take the focus.
    setCodeEnabled(true);
    code_->clear();
    code_->setFocus();
    showPartyLines(false);
    type_->setCurrentIndex(0);
    invoice_->setText(QString());
    memo_->clear();
    reference_->clear();
    date_->setText(l10n::Formatter().shortDate(ui::Clock::today()));
    calc_due_date();
    // The control record is read again, so its values are current for this new entry.
    dm_.readControl();
    // Clearing resets both totals; LoadGridRow zeroes the cells through the setters, which leave
    // the totals untouched.
    amounts_.clear();
    std::array<std::int64_t, gridRows> accounts = dm_.startAccounts();
    for (int row = 1; row <= gridRows; ++row)
        LoadGridRow(row, accounts[std::size_t(row - 1)]);
    // For example, start accounts in rows 1 to 3 and 0 elsewhere give row 4; all nine filled give
    // row 1.
    currentRow_ = firstFreeRow(accounts);
    showTotals();
    cashBox_->setChecked(false);
    setCodeEnabled(true);
}

std::int64_t TEntryForm::GetGridAccount(int row)
{
    if (row < 1 || row > gridRows)
        return 0;
    kit::TTamborelMaskEdit* edit = grid_[std::size_t(row - 1)].account;
    const std::int64_t account = accountOf(edit->text());
    // Text that does not read as a whole number is rewritten as "0", so the cell shows the account
    // the code uses. A cell that already reads "0" is left alone.
    if (account == 0 && edit->text() != QStringLiteral("0"))
        edit->setText(QStringLiteral("0"));
    return account;
}

void TEntryForm::SetGridAccount(int row, std::int64_t account)
{
    if (row >= 1 && row <= gridRows)
        grid_[std::size_t(row - 1)].account->setText(QString::number(account));
}

QString TEntryForm::GetGridDesc(int row) const
{
    return row >= 1 && row <= gridRows ? grid_[std::size_t(row - 1)].description->text() : QString();
}

// The account's exit runs once the focus has moved: a description the user has just entered shows
// the name selected, to be typed over as the text it replaced.
void TEntryForm::SetGridDesc(int row, std::int64_t account, const QString& text)
{
    if (row < 1 || row > gridRows)
        return;
    kit::showText(*grid_[std::size_t(row - 1)].description, text);
    // Records which account the row's description belongs to.
    describedAccounts_[std::size_t(row - 1)] = account;
}

void TEntryForm::LoadGridRow(int row, std::int64_t account)
{
    SetGridAccount(row, account);
    // An account the chart lacks shows an empty description.
    SetGridDesc(row, account, dm_.accountDescription(account).value_or(QString()));
    amounts_.setDebit(row, {});
    amounts_.setCredit(row, {});
    showAmounts(row);
}

namespace {
QString amountText(db::Money amount)
{
    return l10n::Formatter().formatMoney(QStringLiteral("0.00"), amount);
}
} // namespace

void TEntryForm::showAmounts(int row)
{
    // No range check here: the caller must pass a row from 1 to 9.
    const GridRow& cells = grid_[std::size_t(row - 1)];
    cells.debit->setText(amountText(amounts_.debit(row)));
    cells.credit->setText(amountText(amounts_.credit(row)));
}

void TEntryForm::showTotals()
{
    totalDebit_->setText(amountText(amounts_.totalDebit()));
    totalCredit_->setText(amountText(amounts_.totalCredit()));
}

void TEntryForm::showPartyLines(bool shown)
{
    for (std::size_t i = 0; i < partyLines_.size(); ++i) {
        // addressFields[i] feeds partyLines_[i]. Hidden lines also lose their text, so no old
        // party shows when they are shown again.
        partyLines_[i]->setText(shown ? dm_.partyField(side_.addressFields[i]) : QString());
        partyLines_[i]->setVisible(shown);
    }
}

void TEntryForm::setCodeEnabled(bool on)
{
    code_->setEnabled(on);
    codeSearch_->setEnabled(on);
}

RowType TEntryForm::type() const
{
    // With no current item, the index is -1 and reads as Sale.
    return typeAtIndex(type_->currentIndex());
}

} // namespace tamdesk::arap
