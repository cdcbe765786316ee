/*
 * Builds the cheque entry form over the data module's datasets: a General tab with the header
 * fields, the amount in words and a grid of payment lines, and an Accounting distribution tab with
 * ten account and amount rows. The header navigator drives editing: entryOpened places the focus,
 * and saveCheque settles the grid and any pending line, lets the cheque library check and
 * recompute the cheque, then saves it under a lock. beforeLinePost checks each line before it
 * enters the work table, and the picker dialog adds lines from the supplier's open invoices. The
 * supplier and account fields are checked when the focus leaves them.
 */
#include "Tkv49_frm.h"

#include "Tkv49_dm.h"
#include "Tkv49_frm2.h"

#include "cheques/ChequeEditing.h"

#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelCustomMaskEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "outside/kvtorne/kvtorne.h"
#include "outside/rnquiv/rnquiv.h"

#include "l10n/Language.h"
#include "l10n/Text.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::ap {

namespace {
using Button = kit::TDBNavigator::Button;
using Role = kit::LinesBarButton::Role;
using cheques::ChequeMessage;

// Lookup buttons carry tag 13. supplierExit and accountExit return early when the focus lands on a
// widget with that tag, so leaving a field for a lookup does not check the half-typed value.
QPushButton* lookupButton(const QString& name)
{
    auto* button = new QPushButton("...");
    button->setObjectName(name);
    button->setProperty("tag", 13);
    button->setFixedWidth(28);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

// The open and close callbacks reach the data module through dm_. That member is set only after
// the base form is built, so the callbacks work only once construction has finished.
Tkv49_frm::Tkv49_frm(kit::ModuleInstance& module, Tkv49_dm& dm)
    : THeaderNavigatorForm(module, {[this] {
                                        const kit::TLinkSection& link = this->module().link();
                                        dm_.open(this->module().companyFolder(), this->module().dataRoot(),
                                                 link.Link_session, link.Link_language);
                                    },
                                    [this] { dm_.close(); }, &dm.apchqh_Table, &dm.apchqdtmp_table}),
      dm_(dm)
{
    setObjectName("Tkv49_frm");
    setHelpContext(309);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = kit::addPageControl(layout);
    PageControl1->setObjectName("PageControl1");
    QWidget* general = buildGeneral();
    QWidget* distribution = buildDistribution();
    PageControl1->addTab(general, QString());
    PageControl1->addTab(distribution, QString());

    kit::LinesBarSpec bar;
    bar.buttons = {{"SpeedButton1", Role::Print}, {"SpeedButton3", Role::QuickLink}};
    bar.header = &dm_.DataSource1;
    // Exit leaves the entry through the base form rather than closing the window directly.
    bar.exit = [this] { entry().leave(); };
    bar_ = kit::addLinesBar(*this, layout, bar);
    bar_.navigator->button(Button::Refresh)->hide();
    // The tag puts the bar's navigator among the widgets whose focus does not trigger the field
    // exit checks.
    bar_.navigator->setProperty("tag", 13);
    // A cancelled cheque gives up the cell being typed with the rest of its lines.
    bar_.navigator->BeforeAction = [this](kit::TDBNavigator&, Button button) {
        if (button == Button::Cancel)
            DBGrid1->DropOpenCell();
    };
    resize(700, 600);

    // The "check" spelling is used only when the international setting is on and the session
    // language is English. Every other case gets "cheque".
    const bool neutral = settings::flag(settings::keys::Intl) && module.link().Link_language == l10n::English;
    formCaption(neutral ? l10n::Text{"Edit check entries", "Modification des chèques à émettre"}
                        : l10n::Text{"Edit cheque entries", "Modification des chèques à émettre"});
    caption(general, {"General", "Général"});
    caption(distribution, {"Accounting distribution", "Distribution comptable"});
    caption(kit::labelOf(this, "Apchqh_fou"), {"Supplier code:", "Fournisseur :"});
    caption(kit::labelOf(this, "Apchqh_date_imp"),
            neutral ? l10n::Text{"Check date", "Date du chèque"} : l10n::Text{"Cheque date:", "Date du chèque"});
    caption(kit::labelOf(this, "Apchqh_Montant"),
            neutral ? l10n::Text{"Check amount", "Montant du chèque"} : l10n::Text{"Cheque amount", "Montant du chèque"});
    caption(kit::labelOf(this, "Apchqh_seq"), {"Sequence", "Séquence"});
    caption(kit::labelOf(this, "Apchqh_nom"), {"Name", "Nom"});
    caption(kit::labelOf(this, "Apchqh_adr1"), {"Address", "Adresse"});
    caption(kit::labelOf(this, "Apchqh_adr2"), {"", ""});
    caption(kit::labelOf(this, "Apchqh_city"), {"City", "Ville"});
    caption(kit::labelOf(this, "Apchqh_prov"), {"Province", "Province"});
    caption(kit::labelOf(this, "Apchqh_country"), {"Country", "Pays"});
    caption(kit::labelOf(this, "Apchqh_code_postal"), {"Postal code", "Code postal"});
    headings(DBGrid1, {{"Apchqd_invoice", {"Invoice", "Facture"}},
                       {"Apchqd_date", {"Date", "Date"}},
                       {"Apchqd_du_date", {"Due date", "Date due"}},
                       {"Apchqd_montant", {"Amount", "Montant"}},
                       {"Apchqd_esc", {"Discount", "Escompte"}},
                       {"Apchqd_payment", {"Payment", "Paiement"}}});
    caption(findChild<QLabel*>("AccountHeading"), {"Account", "Compte"});
    caption(findChild<QLabel*>("AmountHeading"), {"Amount", "Montant"});
    caption(findChild<QLabel*>("Row1Label"), {"Accounts payable", "Comptes à payer"});
    caption(findChild<QLabel*>("Row2Label"), {"Bank", "Banque"});
    caption(findChild<QLabel*>("Row3Label"), {"Discount", "Escompte"});
    // Only rows 4 to 10 have lookup buttons. accountButtons_ is indexed from zero, so row 4 uses
    // slot 3, and slots 0 to 2 stay unset.
    for (int row = 4; row <= 10; ++row)
        hint(accountButtons_[size_t(row - 1)], {"List of accounts", "Liste des comptes"});
    hint(supplierButton_, {"List of suppliers", "Liste des fournisseurs"});
    hint(payeeButton_, {"List of suppliers", "Liste des fournisseurs"});

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ui::guarded([this] { PageControl1Change(); }); });
    // Save and delete go through saveCheque and deleteCheque, which handle the lines with the
    // header.
    entry().saveAndDeleteWithLines(*bar_.navigator, [this] { saveCheque(); }, [this] { deleteCheque(); });
    // Every post of a work line, whether from the navigator, saveCheque or the grid, runs
    // beforeLinePost first. A throw there keeps the line from being posted.
    dm_.apchqdtmp_table.beforePost = [this](db::Dataset&) { beforeLinePost(); };

    Controls controls;
    controls.navigator = bar_.navigator;
    controls.table = &dm_.apchqh_Table;
    // The supplier code is the field reached first when the entry controls are walked after the
    // key.
    controls.firstFieldAfterKey = supplier_;
    setControls(controls);
    setLookupButton(supplier_, supplierButton_);
    setLookupButton(name_, payeeButton_);
    for (int row = 4; row <= 10; ++row)
        setLookupButton(accountEdits_[size_t(row - 1)], accountButtons_[size_t(row - 1)]);
}

QWidget* Tkv49_frm::buildGeneral()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    db::DataSource* source = &dm_.DataSource1;
    auto* seq = kit::addFieldEdit(form, "Apchqh_seq", source, "Apchqh_seq");
    seq->setReadOnly(true);
    seq->setFocusPolicy(Qt::NoFocus);
    // addFieldEdit puts the edit in a new form row. The edit is then taken out and put back inside
    // a row layout next to its button, in the field role of that same last row.
    supplier_ = kit::addFieldEdit(form, "Apchqh_fou", source, "Apchqh_fou", 10);
    supplierButton_ = lookupButton("SupplierButton");
    supplier_->setMaximumWidth(140);
    auto* supplierRow = new QHBoxLayout;
    form->removeWidget(supplier_);
    supplierRow->addWidget(supplier_);
    supplierRow->addWidget(supplierButton_);
    supplierRow->addStretch(1);
    form->setLayout(form->rowCount() - 1, QFormLayout::FieldRole, supplierRow);
    date_ = kit::addFieldEdit(form, "Apchqh_date_imp", source, "Apchqh_date_imp");
    // The cheque amount is not registered as an entry control. It stays read-only and disabled,
    // because it follows from the lines.
    entry().addEntryControls({date_});
    amount_ = kit::addFieldEdit(form, "Apchqh_Montant", source, "Apchqh_Montant");
    amount_->setReadOnly(true);
    amount_->setEnabled(false);
    amount_->setAlignment(Qt::AlignRight);
    // Words shows the Apchqh_desc field as plain text, refreshed by showWords below.
    words_ = new QLabel;
    words_->setObjectName("Apchqh_desc");
    form->addRow(QString(), words_);
    name_ = kit::addFieldEdit(form, "Apchqh_nom", source, "Apchqh_nom", 60);
    payeeButton_ = lookupButton("PayeeButton");
    auto* nameRow = new QHBoxLayout;
    form->removeWidget(name_);
    nameRow->addWidget(name_);
    nameRow->addWidget(payeeButton_);
    form->setLayout(form->rowCount() - 1, QFormLayout::FieldRole, nameRow);
    for (auto [name, size] : {std::pair{"Apchqh_adr1", 40}, {"Apchqh_adr2", 40}, {"Apchqh_city", 40},
                              {"Apchqh_prov", 20}, {"Apchqh_country", 40}, {"Apchqh_code_postal", 20}})
        entry().addEntryControls({kit::addFieldEdit(form, name, source, name, size)});

    DBGrid1 = new kit::TTamborelDBGrid;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataSource(&dm_.DataSource2);
    // The lines are typed in the grid's cells; the invoice's ellipsis (or F2 there) opens the picker.
    DBGrid1->setColumns({{"Apchqd_invoice", {}, 10, true, {}, true},
                         {"Apchqd_date", {}, 10, true},
                         {"Apchqd_du_date", {}, 10, true},
                         {"Apchqd_montant", {}, 12, true},
                         {"Apchqd_esc", {}, 12, true},
                         {"Apchqd_payment", {}, 12, false}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(DBGrid1, 1);
    auto* lineRow = new QHBoxLayout;
    // lines_ keeps the line navigator so that FormKeyDown can press its Insert button.
    kit::TDBNavigator* lines = lines_ = kit::addLinesNavigator(lineRow, &dm_.DataSource2);
    lineRow->addStretch(1);
    layout->addLayout(lineRow);
    // The cell being typed is stored before a line is added or posted; the new line, below the
    // others, is typed from its invoice.
    lines->BeforeAction = [this](kit::TDBNavigator&, Button button) {
        // If the cell being typed cannot be stored, SilentAbort stops the insert or post without a
        // message. This way no action runs over an unsaved cell.
        if ((button == Button::Insert || button == Button::Post) && !DBGrid1->StoreOpenCell())
            throw ui::SilentAbort();
    };
    lines->OnClick = [this](kit::TDBNavigator&, Button button) {
        // The new line is the last row of the grid, so the cursor moves to that row's invoice
        // cell.
        if (button == Button::Insert)
            toLineCell(DBGrid1->model()->rowCount() - 1, "Apchqd_invoice");
    };
    // Down on the last line and Tab (or Enter) off its last cell add a line as "+" does.
    DBGrid1->setLineAdder([lines] { lines->BtnClick(Button::Insert); });

    entry().addEntryControls({supplier_, supplierButton_, name_, payeeButton_, DBGrid1, lines});
    // The code at entry is kept so that supplierExit can tell a changed code from one that was
    // only passed through.
    connect(supplier_, &kit::TTamborelDBEdit::entered, this, [this] { supplierOnEntry_ = supplier_->text().trimmed().toStdString(); });
    connect(supplier_, &kit::TTamborelDBEdit::exited, this, [this] { ui::guarded([this] { supplierExit(); }); });
    connect(supplierButton_, &QPushButton::clicked, this, [this] { ui::guarded([this] { chooseSupplier(false); }); });
    connect(payeeButton_, &QPushButton::clicked, this, [this] { ui::guarded([this] { chooseSupplier(true); }); });
    connect(DBGrid1, &kit::TTamborelDBGrid::EditButtonClick, this, [this] { ui::guarded([this] { openPicker(); }); });
    const auto showWords = [this] {
        // When the cheque table is closed the words label is emptied, because there is no field to
        // read.
        words_->setText(dm_.apchqh_Table.isOpen() ? QString::fromStdString(dm_.apchqh_Table.field("Apchqh_desc").asText())
                                                  : QString());
    };
    connect(&dm_.DataSource1, &db::DataSource::dataChanged, this, showWords);
    connect(&dm_.DataSource1, &db::DataSource::fieldChanged, this, showWords);
    // The event filters on the supplier edit and the grid route their events to the form's
    // handlers, such as entryFocusIn and FormKeyDown.
    supplier_->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    kit::keepLineOnEscape(DBGrid1);
    return page;
}

QWidget* Tkv49_frm::buildDistribution()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");
    auto* grid = new QGridLayout(page);
    for (const char* name : {"AccountHeading", "AmountHeading"}) {
        auto* heading = new QLabel;
        heading->setObjectName(name);
        // The headings sit in columns 1 and 3, above the account and amount edits. Column 2 holds
        // the lookup buttons and column 0 holds the row labels.
        grid->addWidget(heading, 0, std::string_view(name) == "AccountHeading" ? 1 : 3);
    }
    for (int row = 1; row <= 10; ++row) {
        // Only the first three rows have a label: payables, bank and discount.
        if (row <= 3) {
            auto* label = new QLabel;
            label->setObjectName(QStringLiteral("Row%1Label").arg(row));
            grid->addWidget(label, row, 0);
        }
        auto* account = new kit::TTamborelDBEdit;
        account->setObjectName(QStringLiteral("Apchqh_accnt%1").arg(row));
        account->setDataSource(&dm_.DataSource1);
        account->setDataField(QStringLiteral("Apchqh_accnt%1").arg(row));
        grid->addWidget(account, row, 1);
        auto* amount = new kit::TTamborelDBEdit;
        amount->setObjectName(QStringLiteral("Apchqh_dist%1").arg(row));
        amount->setDataSource(&dm_.DataSource1);
        amount->setDataField(QStringLiteral("Apchqh_dist%1").arg(row));
        amount->setAlignment(Qt::AlignRight);
        grid->addWidget(amount, row, 3);
        accountEdits_[size_t(row - 1)] = account;
        amountEdits_[size_t(row - 1)] = amount;
        if (row <= 2) {
            // The payables and bank accounts come from the control record; their amounts are typed,
            // as for an advance to a supplier that has no invoice yet.
            account->setReadOnly(true);
            account->setFocusPolicy(Qt::NoFocus);
            entry().addEntryControls({amount});
            continue;
        }
        // Row 3, the discount row, can have its account typed and checked on exit, but it has no
        // lookup button.
        entry().addEntryControls({account, amount});
        connect(account, &kit::TTamborelDBEdit::exited, this, [this, row] { ui::guarded([this, row] { accountExit(row); }); });
        if (row >= 4) {
            auto* button = lookupButton(QStringLiteral("AccountButton%1").arg(row));
            grid->addWidget(button, row, 2);
            accountButtons_[size_t(row - 1)] = button;
            entry().addEntryControls({button});
            connect(button, &QPushButton::clicked, this, [this, row] { ui::guarded([this, row] { chooseAccount(row); }); });
        }
    }
    // The stretch below row 10 and right of column 3 keeps the grid packed at the top left.
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(4, 1);
    return page;
}

void Tkv49_frm::activationDone()
{
    THeaderNavigatorForm::activationDone();
    // An empty list leaves nothing to edit, so Edit is disabled each time the form is activated.
    bar_.navigator->button(Button::Edit)->setEnabled(!dm_.apchqh_Table.isEmpty());
}

// An empty list has no cheque to edit: Edit gives up and stays disabled.
void Tkv49_frm::DBNavigator1Click(Button button)
{
    // The empty check is made before the base click, which might otherwise start an edit on a
    // missing row. Editing is cancelled first and Edit is disabled again afterwards.
    const bool nothingToEdit = button == Button::Edit && dm_.apchqh_Table.isEmpty();
    if (nothingToEdit)
        kit::cancelEditing(dm_.apchqh_Table);
    THeaderNavigatorForm::DBNavigator1Click(button);
    if (nothingToEdit)
        bar_.navigator->button(Button::Edit)->setEnabled(false);
}

void Tkv49_frm::entryOpened(Button button)
{
    amount_->setEnabled(false); // the running total of the payments is never typed, and looks so

    if (button == Button::Insert)
        supplier_->setReadOnly(false);
    // A cheque that pays invoices keeps its supplier, whose code then takes no typing: the cheque's
    // date is the first field that does.
    if (button == Button::Edit && !dm_.apchqdtmp_table.isEmpty())
        date_->setFocus();
    else
        supplier_->setFocus();
}

void Tkv49_frm::saveCheque()
{
    // The steps run in this order: the grid cell is stored, every enabled editor's text is written
    // to its field, and then the pending line is settled. Otherwise the checks would run on values
    // the user has typed but not yet stored.
    if (!DBGrid1->StoreOpenCell())
        throw ui::SilentAbort();
    for (kit::TTamborelDBEdit* edit : findChildren<kit::TTamborelDBEdit*>())
        if (edit->isEnabled())
            edit->UpdateData();
    if (dm_.apchqdtmp_table.isEditing()) {
        // A line left without an invoice is dropped rather than refused. Any other line is posted,
        // which runs beforeLinePost and may throw.
        if (dm_.apchqdtmp_table.field("Apchqd_invoice").asText().empty())
            dm_.apchqdtmp_table.cancel();
        else
            dm_.apchqdtmp_table.post();
    }
    cheques::ChequeEdit edit = dm_.currentEdit();
    const cheques::SaveLookups lookups{
        [this](const std::string& code) { return dm_.supplierExists(code); },
        [this](std::int64_t account) { return dm_.accountExists(account); },
        [this](const cheques::ChequeHeader& header) { return dm_.chequeBooks(header); }};
    // The second argument tells the library whether the distribution tab is showing, so that the
    // user has seen the distribution being checked.
    const auto refusal
        = cheques::prepareSave(edit, PageControl1->currentIndex() == 1, lookups, dm_.language, dm_.words);
    // The header is stored even when the save is refused. This way the form shows the amount,
    // words and distribution the rules recomputed.
    dm_.storeHeader(edit.cheque.header);
    if (refusal) {
        if (refusal->focus == cheques::SaveFocus::DistributionPage) {
            // For this refusal the distribution page is brought forward with the payables amount
            // enabled as the supplier allows, and the save stops without a message so the
            // recomputed figures can be reviewed.
            PageControl1->setCurrentIndex(1);
            payablesAmountFollowsSupplier();
            throw ui::SilentAbort();
        }
        if (!refusal->text.isEmpty())
            refuse(refusal->text, nullptr);
        QWidget* focus = nullptr;
        if (refusal->focus == cheques::SaveFocus::SupplierCode)
            focus = supplier_;
        else if (refusal->focus == cheques::SaveFocus::DistributionAccount)
            focus = accountEdits_[size_t(refusal->row - 1)];
        // The library's box kind chooses between an information box and a plain message.
        const auto box = cheques::boxKind(*refusal->message) == cheques::BoxKind::Information ? Box::Information
                                                                                                 : Box::Message;
        refuse(cheques::chequeMessage(*refusal->message, dm_.language), focus, box);
    }
    // The wait object lets the data module's save wait on the cheque's lock through a dialog.
    kit::DialogLockWait wait;
    dm_.saveCheque(wait);
    // Only after the data module has written the cheque is the header posted through the
    // navigator.
    DBNavigator1Click(Button::Post);
}

void Tkv49_frm::deleteCheque()
{
    // The navigator's Delete runs only when deleteWithLines reports that the cheque and its lines
    // were deleted.
    if (entry().deleteWithLines([this](kitcore::LockWait& wait) { dm_.deleteCheque(wait); }))
        DBNavigator1Click(Button::Delete);
}

void Tkv49_frm::beforeLinePost()
{
    db::Dataset& line = dm_.apchqdtmp_table;
    const std::string invoice = line.field("Apchqd_invoice").asText();
    // A line with no invoice is refused quietly. saveCheque cancels such a line before it posts.
    if (invoice.empty())
        throw ui::SilentAbort();
    const std::string supplier = dm_.apchqh_Table.field("Apchqh_fou").asText();
    // Without a supplier code the invoice is not looked up. Only the duplicate check below
    // applies.
    if (!supplier.empty()) {
        const auto found = dm_.invoiceRow(supplier, invoice);
        if (!found)
            throw kit::InvalidInputError(cheques::chequeMessage(ChequeMessage::InvoiceNotFound, dm_.language));
        // Dates the user has already typed are kept. Only empty dates take the invoice's values.
        if (line.field("Apchqd_date").isNull())
            line.field("Apchqd_date").setValue(found->date ? db::Value(*found->date) : db::Value());
        if (line.field("Apchqd_du_date").isNull())
            line.field("Apchqd_du_date").setValue(found->dueDate ? db::Value(*found->dueDate) : db::Value());
    }
    cheques::ChequeEdit edit = dm_.currentEdit();
    std::optional<std::size_t> self;
    if (line.state() == db::DatasetState::Edit)
        for (std::size_t n = 0; n < edit.cheque.lines.size(); ++n)
            if (edit.cheque.lines[n].lineNo == line.field("Apchqd_inc").asInteger())
                self = n;
    if (edit.includes(invoice, self))
        throw kit::InvalidInputError(cheques::chequeMessage(ChequeMessage::InvoiceAlreadyIncluded, dm_.language));
}

void Tkv49_frm::supplierExit()
{
    // The check is skipped when nothing has focus, or when the focus went to a widget with tag 13.
    if (!dm_.apchqh_Table.isEditing() || QApplication::focusWidget() == nullptr
        || QApplication::focusWidget()->property("tag").toInt() == 13)
        return;
    // The typed text is written to the field first, so the code read next is the current one.
    supplier_->UpdateData();
    const std::string code = dm_.apchqh_Table.field("Apchqh_fou").asText();
    // Only a changed code brings its supplier's name and address: passing back through the same code
    // leaves a payee name or address typed by hand as it is.
    if (code.empty() || code == supplierOnEntry_ || dm_.copySupplier(code))
        return;
    // An unknown code is cleared, and the message is shown by tell once the focus has left.
    dm_.apchqh_Table.field("Apchqh_fou").clear();
    tell(ChequeMessage::SupplierNotFound, supplier_);
}

void Tkv49_frm::accountExit(int row)
{
    kit::TTamborelDBEdit* edit = accountEdits_[size_t(row - 1)];
    if (!dm_.apchqh_Table.isEditing() || (QApplication::focusWidget() && QApplication::focusWidget()->property("tag").toInt() == 13))
        return;
    bool number = false;
    // Text that is not a number is left for the save checks. No message is shown here.
    const std::int64_t account = edit->text().trimmed().toLongLong(&number);
    if (!number)
        return;
    // The account is checked against two of the default accounts and against whether the account
    // exists. Any refusal clears the field.
    const auto refusal = cheques::checkFreeAccount(account, dm_.accounts[1], dm_.accounts[0], dm_.accountExists(account));
    if (!refusal)
        return;
    dm_.apchqh_Table.field(QStringLiteral("Apchqh_accnt%1").arg(row).toStdString()).clear();
    tell(*refusal, edit);
}

void Tkv49_frm::tell(ChequeMessage message, QWidget* focus)
{
    const QString text = cheques::chequeMessage(message, dm_.language);
    const bool information = cheques::boxKind(message) == cheques::BoxKind::Information;
    // The message is shown through refuseOnLeave, with the box kind that the cheque library
    // assigns to it.
    kit::refuseOnLeave(focus, [text, information] {
        if (information)
            ui::messageDlg(text, ui::DialogType::Information, {l10n::MsgButton::Ok});
        else
            ui::showMessage(text);
    });
}

void Tkv49_frm::chooseSupplier(bool payee)
{
    if (!dm_.apchqh_Table.isEditing())
        return;
    const bool hasSupplier = !dm_.apchqh_Table.field("Apchqh_fou").asText().empty();
    // The payee button works only while the cheque has no supplier code. The supplier button works
    // only while there are no lines, so a cheque that pays invoices keeps its supplier.
    if (payee ? hasSupplier : !dm_.apchqdtmp_table.isEmpty())
        return;
    std::string code;
    ApGetSupplier(module().link(), &code);
    if (code.empty())
        return;
    // A chosen payee brings its name and address but does not set the supplier code.
    if (!payee)
        dm_.apchqh_Table.field("Apchqh_fou").setAsText(code);
    dm_.copySupplier(code);
    (payee ? static_cast<QWidget*>(name_) : supplier_)->setFocus();
}

void Tkv49_frm::chooseAccount(int row)
{
    if (!dm_.apchqh_Table.isEditing())
        return;
    const int account = GlGetAccount(module().link());
    // An account of 0 means nothing was chosen, so the field is left as it is.
    if (account != 0)
        dm_.apchqh_Table.field(QStringLiteral("Apchqh_accnt%1").arg(row).toStdString()).setAsInteger(account);
}

void Tkv49_frm::openPicker()
{
    if (!dm_.apchqh_Table.isEditing() || dm_.apchqh_Table.field("Apchqh_fou").asText().empty())
        return;
    // Any line pending in the work table is cancelled before the picker fills and appends lines.
    if (dm_.apchqdtmp_table.isEditing())
        dm_.apchqdtmp_table.cancel();
    const int from = DBGrid1->currentIndex().row();
    dm_.fillOpenInvoices();
    Tkv49_frm2 picker(dm_, this);
    const bool picked = picker.exec() == QDialog::Accepted;
    // The grid goes on from the line the pick added, or the one it was opened from.
    const int rows = DBGrid1->model()->rowCount();
    if (rows > 0)
        toLineCell(picked || from < 0 ? rows - 1 : std::min(from, rows - 1), "Apchqd_invoice");
}

// The grid's current cell becomes `field` of line `row`, with the focus.
void Tkv49_frm::toLineCell(int row, const char* field)
{
    // The field name is matched without regard to case. If no column matches, the current cell
    // stays as it was, but the grid still takes focus.
    for (int section = 0; section < DBGrid1->model()->columnCount(); ++section)
        if (DBGrid1->fieldName(section).compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, section));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// F2 on a line's invoice, its cell being typed or not, opens the picker, as its ellipsis does: the
// line's pending edit is given up, what was typed with it; elsewhere in the grid F2 opens the cell.
// Inside the grid Enter goes to the next cell as Tab does, Up and Down are the grid's own (from line
// to line, Down on the last adding one), and Insert adds a line as "+" does, its invoice open for
// typing: the walk over the fields stops at the grid.
bool Tkv49_frm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    const bool inGrid = focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus));
    // The keypad modifier counts as plain, so the keypad Enter and Insert keys act like the main
    // keys.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (key->key() == Qt::Key_F2 && inGrid && plain
        && DBGrid1->fieldName(DBGrid1->currentIndex().column()).compare("Apchqd_invoice", Qt::CaseInsensitive) == 0) {
        // The open cell is dropped before the picker opens, which also gives up what was typed in
        // it.
        DBGrid1->DropOpenCell();
        ui::guarded([this] { openPicker(); });
        return true;
    }
    if (key->key() == Qt::Key_Insert && inGrid && plain) {
        const int rows = DBGrid1->model()->rowCount();
        ui::guarded([this] { lines_->BtnClick(Button::Insert); });
        // The new line is opened for typing only when a row was actually added. A refused insert
        // leaves the grid alone.
        if (DBGrid1->model()->rowCount() > rows)
            DBGrid1->edit(DBGrid1->currentIndex());
        return true;
    }
    if (inGrid && plain) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab is sent to the widget that has focus, which may be the grid's cell editor
            // rather than the grid itself.
            QApplication::sendEvent(focus, &tab);
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            return false;
    }
    return THeaderNavigatorForm::FormKeyDown(key);
}

// The distribution shown after lines changed is recomputed from them.
void Tkv49_frm::PageControl1Change()
{
    // The distribution is recomputed only when the distribution tab is shown during editing after
    // the lines changed. Otherwise any amounts typed there are kept.
    if (PageControl1->currentIndex() != 1 || !dm_.apchqh_Table.isEditing() || !dm_.linesChanged)
        return;
    dm_.recomputeDistribution();
    payablesAmountFollowsSupplier();
}

// Only a cheque to a supplier debits the payables account.
void Tkv49_frm::payablesAmountFollowsSupplier()
{
    // Without a supplier code the payables amount cannot be typed.
    amountEdits_[0]->setEnabled(!dm_.apchqh_Table.field("Apchqh_fou").asText().empty());
}

// The supplier of a cheque that pays invoices no longer changes.
void Tkv49_frm::entryFocusIn(QObject* watched)
{
    if (watched == supplier_)
        supplier_->setReadOnly(!dm_.apchqdtmp_table.isEmpty());
}

} // namespace tamdesk::ap
