/*
 * Builds the reconciliation dialog and keeps its figures in step with the stored bank items. It
 * holds a tag page with the period, the statement date and the item grid, an amounts page, a popup
 * menu for tagging by type, and a row of buttons. Every signal runs its handler inside
 * `ui::guarded`. Each edit, tag or tab change calls `refresh`, which reads the items again from
 * `Trn52_dm`, reconciles them with whatever typed values parse, and shows the result. Print,
 * Preview, Export and Update use `current` instead, which refuses at the first bad field.
 * `activateModule` opens the data module, which must happen before any item or balance is read.
 */
#include "Trn52_frm.h"

#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "Trn52_dm.h"
#include "ReconciliationRules.h"
#include "Trn52_qrfrm.h"

#include "export/ExportReport.h"
#include "kit/FieldRefusal.h"
#include "kit/Glyphs.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/PrintButton.h"
#include "kit/ReportDialogs.h"

#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "preview/Preview.h"
#include "preview/Printing.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
// The enumerator order is the grid's column index. `ColumnCount` (7) is the number of columns the
// grid is created with.
enum Column { ReferenceColumn, DateColumn, CodeColumn, NameColumn, AmountColumn, TypeColumn, TagColumn, ColumnCount };

QPushButton* newButton(const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    return button;
}
} // namespace

Trn52_frm::Trn52_frm(kit::ModuleInstance& module, Trn52_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Trn52_frm");
    setHelpContext(112);
    resize(780, 560);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = kit::addPageControl(layout);
    // The tabs start with empty titles; `caption` sets them further down.
    PageControl1->addTab(buildTagPage(), {});
    PageControl1->addTab(buildAmountsPage(), {});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1Deposits1 = PopupMenu1->addAction(QString());
    N1Deposits1->setObjectName("N1Deposits1");
    N2Cheques1 = PopupMenu1->addAction(QString());
    N2Cheques1->setObjectName("N2Cheques1");
    N3Payrollcheques1 = PopupMenu1->addAction(QString());
    N3Payrollcheques1->setObjectName("N3Payrollcheques1");

    auto* buttons = new QHBoxLayout;
    PrintDialog = new QCheckBox;
    PrintDialog->setObjectName("PrintDialog");
    Button1 = newButton("Button1");
    Button2 = newButton("Button2");
    ExportButton = newButton("ExportButton");
    SpeedButton1 = newButton("SpeedButton1");
    SpeedButton1->setIcon(kit::glyphIcon(kit::Glyph::Printer));
    SpeedButton3 = newButton("SpeedButton3");
    Exit_btn = newButton("Exit_btn");
    Help_btn = newButton("Help_btn");
    buttons->addWidget(PrintDialog);
    buttons->addStretch();
    for (QPushButton* button : {Button1, Button2, ExportButton, SpeedButton1, SpeedButton3, Exit_btn, Help_btn})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    layout->addWidget(kit::newStatusBar());

    // Each text is given as an English and a French pair.
    formCaption({"Bank reconciliation", "Conciliation bancaire"});
    caption(PageControl1->widget(0), {"Tag entries", "Entrée à la banque"});
    caption(PageControl1->widget(1), {"Additional amounts", "Montants additionnels"});
    caption(PeriodLabel, {"For which period", "Pour quelle période"});
    caption(BankRecDateLabel, {"For which date", "Pour quelle date"});
    headings(DBCtrlGrid1, {{"Reference", "Référence"}, {"Date", "Date"}, {"Code", "Code"}, {"Name", "Nom"},
                           {"Amount", "Montant"}, {"Type", "Type"}, {"Tag", "Sel"}});
    // Entry n labels `amounts_[n]` (Curr_n+1). Indices 6 to 8 are the three "Other charges" lines.
    const l10n::Text amountCaptions[] = {
        {"Balance as per bank statement", "Solde selon état de compte"},
        {"Deposits in circulation", "Dépôts en circulation"},
        {"Cheques in circulation", "Chèques en circulation"},
        {"Bank charges", "Frais bancaires"},
        {"Interest on line of credit", "Intérêts sur marge de credit"},
        {"Interest on long term loans", "Intérêts sur prêt à long terme"},
        {"Other charges", "Autres frais"},
        {"Other charges", "Autres frais"},
        {"Other charges", "Autres frais"},
        {"Difference", "Différence"},
    };
    for (int n = 0; n < 10; ++n)
        caption(amountLabels_[n], amountCaptions[n]);
    caption(glBalanceLabel, {"Balance of G/L account", "Solde au compte du G/L"});
    caption(Button3, {"Update", "Mise à jour"});
    caption(N1Deposits1, {"Deposits", "Dépôts"});
    caption(N2Cheques1, {"Cheques", "Chèques"});
    caption(N3Payrollcheques1, {"Payroll cheques", "Chèques de paie"});
    caption(PrintDialog, {"Display Print Dialog box", "Afficher la boîte de dialogue d'impression"});
    caption(Button1, {"Print", "Imprimer"});
    caption(Button2, {"Preview", "Aperçu"});
    caption(ExportButton, {"Export", "Exporter"});
    hint(SpeedButton1, kit::printScreenHint);
    caption(SpeedButton3, kit::quickLinkCaption);
    caption(Exit_btn, kit::exitCaption);
    caption(Help_btn, kit::helpCaption);

    setPrintScreenButton(SpeedButton1);
    setQuickLinkButton(SpeedButton3);
    setHelpButton(Help_btn);
    // The handler pointer is captured by value. Each click runs its handler inside `ui::guarded`,
    // so a failure in the handler stays inside that wrapper.
    const auto wire = [this](QPushButton* button, void (Trn52_frm::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    wire(Button1, &Trn52_frm::Button1Click);
    wire(Button2, &Trn52_frm::Button2Click);
    wire(ExportButton, &Trn52_frm::ExportButtonClick);
    wire(Button3, &Trn52_frm::Button3Click);
    wire(Exit_btn, &Trn52_frm::Exit_btnClick);
    connect(N1Deposits1, &QAction::triggered, this, [this] { ui::guarded([&] { tagEveryItemOfType(DepositItem); }); });
    connect(N2Cheques1, &QAction::triggered, this, [this] { ui::guarded([&] { tagEveryItemOfType(ChequeItem); }); });
    connect(N3Payrollcheques1, &QAction::triggered, this,
            [this] { ui::guarded([&] { tagEveryItemOfType(PayrollChequeItem); }); });
    // Validation happens when the user leaves a field, not on each keystroke.
    connect(Period, &QLineEdit::editingFinished, this, [this] { ui::guarded([&] { PeriodExit(); }); });
    connect(BankRecDate, &QLineEdit::editingFinished, this, [this] { ui::guarded([&] { BankRecDateExit(); }); });
    // `itemChanged` also fires for cells set from code. `showItems` blocks the grid's signals
    // while it fills the grid, so only the user's check toggles reach `tagChanged`.
    connect(DBCtrlGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        ui::guarded([&] { tagChanged(cell); });
    });
    // Switching tabs recomputes, so the second tab shows the tags just set on the first.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ui::guarded([&] { refresh(); }); });
}

Trn52_frm::~Trn52_frm() = default;

QWidget* Trn52_frm::buildTagPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    auto* layout = new QVBoxLayout(page);
    auto* fields = new QHBoxLayout;
    PeriodLabel = new QLabel;
    Period = new QLineEdit;
    Period->setObjectName("Period");
    // The period takes at most two characters.
    Period->setMaxLength(2);
    Period->setFixedWidth(50);
    BankRecDateLabel = new QLabel;
    BankRecDate = new kit::TTamborelMaskEdit;
    BankRecDate->setObjectName("BankRecDate");
    BankRecDate->setEditMask(QStringLiteral("!99/99/9999;1; ")); // the date format's own at activation
    BankRecDate->setFixedWidth(110);
    PeriodLabel->setBuddy(Period);
    BankRecDateLabel->setBuddy(BankRecDate);
    fields->addWidget(PeriodLabel);
    fields->addWidget(Period);
    fields->addSpacing(20);
    fields->addWidget(BankRecDateLabel);
    fields->addWidget(BankRecDate);
    fields->addStretch();
    layout->addLayout(fields);
    DBCtrlGrid1 = new QTableWidget(0, ColumnCount);
    DBCtrlGrid1->setObjectName("DBCtrlGrid1");
    // No cell can be edited as text. The tag column changes only through its user-checkable flag.
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCtrlGrid1->verticalHeader()->hide();
    DBCtrlGrid1->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    layout->addWidget(DBCtrlGrid1);
    return page;
}

QLineEdit* Trn52_frm::newAmountEdit(const char* name, bool readOnly)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(readOnly);
    edit->setFixedWidth(150);
    // Read-only edits get no exit handler: only `showFigures` writes them.
    if (!readOnly)
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ui::guarded([&] { TamborelDBEdit1Exit(edit); }); });
    return edit;
}

QWidget* Trn52_frm::buildAmountsPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");
    auto* form = new QFormLayout(page);
    // The G/L balance row goes in just before Difference (n == 9), so the form's order matches the
    // printed amount lines.
    for (int n = 0; n < 10; ++n) {
        const QByteArray name = "Curr_" + QByteArray::number(n + 1);
        // Curr_2, Curr_3 (the sums in circulation) and Curr_10 (the difference) are computed.
        amounts_[n] = newAmountEdit(name.constData(), n == 1 || n == 2 || n == 9);
        amountLabels_[n] = new QLabel;
        amountLabels_[n]->setBuddy(amounts_[n]);
        if (n == 9) {
            gl_balance = newAmountEdit("gl_balance", true);
            glBalanceLabel = new QLabel;
            form->addRow(glBalanceLabel, gl_balance);
        }
        form->addRow(amountLabels_[n], amounts_[n]);
    }
    Button3 = newButton("Button3");
    auto* update = new QHBoxLayout;
    update->addWidget(Button3);
    update->addStretch();
    form->addRow(QString(), update);
    return page;
}

void Trn52_frm::applyCaptions()
{
    // The cached `shown_` is redrawn in the new formats without reading the items again.
    TModuleForm::applyCaptions();
    // The items' dates and amounts in the formats of the language.
    showItems(shown_);
}

void Trn52_frm::applyNeutralCaptions()
{
    // Remembered so that the report also uses the US spelling.
    neutralCaptions_ = true;
    caption(amountLabels_[2], {"Checks in circulation", "Chèques en circulation"});
}

void Trn52_frm::activateModule()
{
    // Everything after this reads through `dm_`, so the database must be open first.
    dm_.open(module().companyFolder());
    // Pre-filled with the control table's G/L period, which is 0 when that table is empty.
    Period->setText(QString::number(dm_.glPeriod()));
    // Written and read in the date format in force, as every date the user types.
    kit::SetEditDateMasks(this, l10n::formatsInForce().shortDateFormat);
    // The statement date defaults to today, in the short date format of the language in force.
    BankRecDate->setText(l10n::Formatter().shortDate(ui::Clock::today()));
}

void Trn52_frm::activationDone()
{
    // The form always starts on the tag tab with the grid filled. The period's text is selected so
    // that typing replaces it.
    PageControl1->setCurrentIndex(0);
    refresh();
    Period->setFocus();
    Period->selectAll();
}

void Trn52_frm::contextMenuEvent(QContextMenuEvent* event)
{
    // A right-click anywhere on the form opens the tag-by-type menu.
    PopupMenu1->popup(event->globalPos());
}

std::optional<int> Trn52_frm::typedPeriod(bool tell)
{
    const auto typed = reconciliationPeriod(Period->text());
    if (!typed.period && tell) {
        // Only `current` passes `tell` = true. `refresh` checks silently, so only an action shows
        // a refusal.
        kit::refuseAtButton(Period, typed.refusal);
    }
    return typed.period;
}

std::optional<QDate> Trn52_frm::typedDate(bool tell)
{
    const auto date = l10n::Formatter().parseDate(BankRecDate->text());
    if (!date && tell) {
        kit::refuseAtButton(BankRecDate, statementDateMessage());
    }
    return date;
}

std::optional<AdditionalAmounts> Trn52_frm::typedAmounts(bool tell)
{
    const auto& formats = l10n::formatsInForce();
    // Slots 1, 2 and 9 are the computed fields; they stay zero here and are never read.
    std::array<db::Money, 10> typed{};
    // These are Curr_1 and Curr_4 to Curr_9, the amounts the user types.
    for (int n : {0, 3, 4, 5, 6, 7, 8}) {
        const auto amount = typedAmount(amounts_[n]->text(), formats.decimalSeparator, formats.thousandSeparator);
        if (!amount) {
            if (tell) {
                kit::refuseAtButton(amounts_[n], amountMessage());
            }
            // The first bad amount ends the check, so fields after it are not examined.
            return std::nullopt;
        }
        typed[n] = *amount;
    }
    // The slots map in order to the statement balance, bank charges, line-of-credit interest,
    // long-term interest and the three other charges.
    return AdditionalAmounts{typed[0], typed[3], typed[4], typed[5], {typed[6], typed[7], typed[8]}};
}

std::optional<Reconciliation> Trn52_frm::current()
{
    // The fields are checked in the order period, date, amounts. The first failure refuses and
    // stops, so at most one message appears.
    const auto period = typedPeriod(true);
    if (!period)
        return std::nullopt;
    const auto date = typedDate(true);
    if (!date)
        return std::nullopt;
    const auto amounts = typedAmounts(true);
    if (!amounts)
        return std::nullopt;
    // The book balance is read now from glm, for the typed period.
    return reconcile(dm_.items(), *period, *date, *amounts, dm_.bookBalance(*period));
}

void Trn52_frm::refresh()
{
    // Invalid fields fall back to period 0, a null date and default amounts. For example, Period
    // "ab" gives no period, so the book balance shown is zero rather than the opening balance.
    const auto date = typedDate(false);
    const auto period = typedPeriod(false);
    const auto amounts = typedAmounts(false);
    const Reconciliation reconciliation = reconcile(dm_.items(), period.value_or(0), date.value_or(QDate()),
                                                    amounts.value_or(AdditionalAmounts{}),
                                                    period ? dm_.bookBalance(*period) : db::Money());
    showItems(reconciliation.shown);
    showFigures(reconciliation);
}

void Trn52_frm::showItems(const std::vector<ReconciliationItem>& shown)
{
    // Cached for `applyCaptions` and for `tagEveryItemOfType`.
    shown_ = shown;
    const l10n::Formatter formats;
    // Without this, each new tag cell would emit `itemChanged` and write its tag back to the store
    // through `tagChanged`.
    const QSignalBlocker quiet(DBCtrlGrid1);
    DBCtrlGrid1->setRowCount(int(shown.size()));
    int row = 0;
    for (const ReconciliationItem& item : shown) {
        const auto cell = [&](int column, const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
            auto* entry = new QTableWidgetItem(text);
            entry->setTextAlignment(alignment | Qt::AlignVCenter);
            DBCtrlGrid1->setItem(row, column, entry);
        };
        cell(ReferenceColumn, item.reference);
        cell(DateColumn, formats.shortDate(item.date));
        cell(CodeColumn, item.code);
        cell(NameColumn, item.name);
        cell(AmountColumn, formats.formatMoney(QStringLiteral("#,##0.00"), item.amount), Qt::AlignRight);
        cell(TypeColumn, QString::number(item.type));
        auto* tag = new QTableWidgetItem;
        tag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        tag->setCheckState(item.tagged ? Qt::Checked : Qt::Unchecked);
        // The stored item's id rides in the tag cell, so `tagChanged` can name the item without
        // looking up the row.
        tag->setData(Qt::UserRole, QVariant::fromValue<qint64>(item.id));
        DBCtrlGrid1->setItem(row, TagColumn, tag);
        ++row;
    }
    DBCtrlGrid1->resizeColumnToContents(TagColumn);
}

void Trn52_frm::showFigures(const Reconciliation& r)
{
    const l10n::Formatter formats;
    const auto show = [&](QLineEdit* edit, db::Money amount) { edit->setText(formats.formatMoney(QStringLiteral("#,##0.00"), amount)); };
    // Only the computed fields are overwritten. The typed amounts stay as the user typed them.
    show(amounts_[1], r.circulation.deposits);
    show(amounts_[2], r.circulation.cheques);
    show(amounts_[9], r.difference);
    show(gl_balance, r.bookBalance);
}

void Trn52_frm::PeriodExit()
{
    // `closing_` is set by `Exit_btnClick`. A field left while the form closes is then not refused
    // or recomputed.
    if (closing_)
        return;
    if (const auto typed = reconciliationPeriod(Period->text()); typed.period)
        refresh();
    else
        kit::refuseOnLeave(Period, typed.refusal);
}

void Trn52_frm::BankRecDateExit()
{
    if (closing_)
        return;
    if (typedDate(false))
        refresh();
    else
        kit::refuseOnLeave(BankRecDate, statementDateMessage());
}

void Trn52_frm::TamborelDBEdit1Exit(QLineEdit* edit)
{
    if (closing_)
        return;
    const auto& formats = l10n::formatsInForce();
    // Only this edit is checked here; `refresh` reads the others silently.
    if (!typedAmount(edit->text(), formats.decimalSeparator, formats.thousandSeparator)) {
        kit::refuseOnLeave(edit, amountMessage());
        return;
    }
    refresh();
}

void Trn52_frm::tagChanged(QTableWidgetItem* cell)
{
    // Changes to any column other than the tag column are ignored.
    if (cell->column() != TagColumn)
        return;
    // The tag is written to the store at once. `refresh` then reads it back, so the grid and the
    // sums show the stored state.
    dm_.setTagged({cell->data(Qt::UserRole).toLongLong()}, cell->checkState() == Qt::Checked);
    refresh();
}

void Trn52_frm::tagEveryItemOfType(int type)
{
    // Refreshing first makes `shown_` match the current period, date and stored tags. Only items
    // shown and still untagged, of the given type, get tagged.
    refresh();
    dm_.setTagged(untaggedOfType(shown_, type), true);
    refresh();
}

std::unique_ptr<Trn52_qrfrm> Trn52_frm::reportFor(const Reconciliation& reconciliation)
{
    const kit::TLinkSection& link = module().link();
    // The period (trimmed) and the date are printed as typed, not as parsed.
    ReconciliationHeader header{QString::fromStdString(link.Link_company_name), QString::fromStdString(link.Link_user),
                                Period->text().trimmed(), BankRecDate->text(), neutralCaptions_};
    auto report = std::make_unique<Trn52_qrfrm>(reconciliation, header);
    kit::SetReportCurrencyMasks(report->QuickRep1);
    return report;
}

bool Trn52_frm::printReconciliation(const Reconciliation& reconciliation)
{
    auto report = reportFor(reconciliation);
    // The PrintDialog check box decides whether a print dialog appears before printing.
    const report::PrintRequest request = kit::printButtonRequest(module().link(), PrintDialog->isChecked());
    kit::ReportDialogs dialogs;
    const report::RunResult result = report::printReport(report->QuickRep1, request, dialogs);
    // The function returns `printed_`, not this print's status, so a completed earlier print or
    // export still counts as true.
    if (result.status == report::RunStatus::Completed)
        printed_ = true;
    return printed_;
}

void Trn52_frm::Button1Click()
{
    // With a bad field there is no print, but the form still refreshes.
    if (const auto reconciliation = current())
        printReconciliation(*reconciliation);
    refresh();
}

void Trn52_frm::Button2Click()
{
    // A preview never sets `printed_`, so it does not allow Update.
    const auto reconciliation = current();
    if (!reconciliation)
        return;
    refresh();
    auto report = reportFor(*reconciliation);
    kit::ReportDialogs dialogs;
    report::previewReport(report->QuickRep1, dialogs, {}, {}, this);
}

void Trn52_frm::ExportButtonClick()
{
    const auto reconciliation = current();
    if (!reconciliation)
        return;
    refresh();
    auto report = reportFor(*reconciliation);
    // Only a completed export counts as the reconciliation's copy; the form then closes.
    if (exporting::exportReport(*this, report->QuickRep1) == 1)
        printed_ = true;
}

void Trn52_frm::Button3Click()
{
    const auto reconciliation = current();
    if (!reconciliation)
        return;
    // Without an earlier completed print or export, Update prints now and stops unless that print
    // completes.
    if (!printed_ && !printReconciliation(*reconciliation))
        return;
    // The tagged items shown now, all removed in one transaction or none.
    dm_.remove(taggedItems(reconciliation->shown));
    Exit_btnClick();
}

void Trn52_frm::Exit_btnClick()
{
    // The field being left as the form closes has nothing more to check.
    closing_ = true;
    // The database is closed before the dialog is accepted.
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
