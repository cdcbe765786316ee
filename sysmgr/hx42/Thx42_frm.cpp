/*
 * Builds the tabbed parameters form over the records that Thx42_dm reads, and writes back only the
 * fields whose text changed. The constructor creates every control and notes each record field in
 * bound_ with its tab, label, group and row. activateModule applies the international captions,
 * loads the settings-backed controls, opens the data module and calls bindRecords, which adds one
 * entry per period and shows each field as read. Accept stores the grid's open cell, runs
 * checkParameters over entries(), and hands the changes to writeChanges. If that call reports
 * conflicts, the form stays open showing the other workstation's values; otherwise it closes the
 * data module, saves the settings and accepts, while Cancel and Exit close it and reject.
 */
#include "Thx42_frm.h"
#include "settings/Flag.h"

#include "ParameterChecks.h"
#include "MonthList.h"
#include "Thx42_dm.h"

#include "kit/ButtonCaptions.h"
#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/Glyphs.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "outside/rnquiv/rnquiv.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tamdesk::sysmgr {

namespace {
QString shownText(const db::Value& value, db::FieldType type)
{
    if (value.isNull())
        return {};
    if (type == db::FieldType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return QString::fromStdString(value.toText());
}
} // namespace

// An entry with an edit reads the edit. A period entry has no edit and reads its grid row instead.
QString Thx42_frm::Bound::text() const
{
    if (edit)
        return edit->text();
    // Bound rows are numbered from 1 and dataset positions from 0, so period 1 is position 0.
    periodRows->moveToPosition(row - 1);
    return QString::fromStdString(periodRows->field(field).asText());
}

void Thx42_frm::Bound::show(const QString& value)
{
    // shown is the baseline that AcceptClick compares against, so it is set even when the control
    // already holds the value.
    shown = value;
    if (edit) {
        edit->setText(value);
        return;
    }
    // Skips the edit/post cycle on the period dataset when the row already holds this text.
    if (text() == value)
        return;
    periodRows->edit();
    periodRows->field(field).setAsText(value.toStdString());
    periodRows->post();
}

Thx42_frm::Thx42_frm(kit::ModuleInstance& module, Thx42_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Thx42_frm");
    setHelpContext(902);
    formCaption({"Maintenance of parameters", "Maintenance des paramètres"});
    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);

    // General information.
    QWidget* general = newTab("General Information", "Information Générale");
    auto* generalColumns = new QHBoxLayout(general);
    auto* generalFields = new QFormLayout;
    generalColumns->addLayout(generalFields);
    addField(generalFields, Source::Ctrl, "Ctrl_fed_tax_no", "Federal tax number", "Numéro de taxe fédérale", 20);
    // Registers the label just added by addField. Its alternative caption is applied only when the
    // Intl flag is on at activation.
    intlCaption({"Tax 1 number", "Numéro de taxe 1"});
    addField(generalFields, Source::Ctrl, "Ctrl_pro_tax_no", "Provincial tax number", "Numéro de taxe provinciale", 20);
    intlCaption({"Tax 2 number", "Numéro de taxe 2"});
    const char* periodFields[][3] = {{"Ctrl_periods", "Total number of periods", "Nombre total de périodes"},
                                     {"Ctrl_gl_period", "G/L period number", "Numéro de période G/L"},
                                     {"Ctrl_ar_period", "A/R period number", "Numéro de période CAR"},
                                     {"Ctrl_ap_period", "A/P period number", "Numéro de période CAP"},
                                     {"Ctrl_fa_period", "Invoicing period number", "Numéro de période de fact."}};
    // Each period-number edit is kept in periodFields_ and checked with periodLeftFault as soon as
    // it is left.
    for (const auto& [field, en, fr] : periodFields) {
        QLineEdit* edit = addField(generalFields, Source::Ctrl, field, en, fr);
        periodFields_.push_back(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            ui::guarded([this, edit] { periodFieldLeft(edit); });
        });
    }
    addField(generalFields, Source::Ctrl, "Ctrl_fed_rate", "GST tax rate", "Taux TPS");
    intlCaption({"Tax 1 rate", "Taux taxe 1 "});
    addField(generalFields, Source::Ctrl, "Ctrl_pro_rate1", "PST tax rate", "Taux TVP");
    intlCaption({"Tax 2 rate", "Taux taxe 2"});
    hstEdit_ = addField(generalFields, Source::Ctrl, "Ctrl_pro_rate2", "HST tax rate", "Taux TVH");
    // addField has just appended this field, so bound_.back() holds its label. Both are hidden
    // when the Intl flag is on.
    hstLabel_ = bound_.back().label;
    // The currency symbol, date format, alignment and Internationalization box are settings, not
    // record fields. They never enter bound_ and are read and written only by loadSettings and
    // saveSettings.
    symbol_ = new kit::TTamborelMaskEdit;
    symbol_->setObjectName("CurrSmbl_edit");
    auto* symbolLabel = new QLabel;
    generalFields->addRow(symbolLabel, symbol_);
    caption(symbolLabel, {"Currency symbol", "Symbole devise"});

    auto* accountFields = new QFormLayout;
    generalColumns->addLayout(accountFields);
    addAccount(accountFields, Source::Ctrl, "Ctrl_ar_accnt", "A/R control account", "Compte de contrôle CAR", 1);
    addAccount(accountFields, Source::Ctrl, "Ctrl_ap_accnt", "A/P control account", "Compte de contrôle CAP", 1);
    addAccount(accountFields, Source::Ctrl, "Ctrl_bank_accnt1", "Bank account ", "Compte de banque", 1);
    addAccount(accountFields, Source::Ctrl, "Ctrl_fed_tax_accnt", "GST account", "Compte TPS", 1);
    intlCaption({"Tax 1 account", "Compte taxe 1"});
    addAccount(accountFields, Source::Ctrl, "Ctrl_Pro_tax_accnt", "PST account", "Compte TVP", 1);
    intlCaption({"Tax 2 account", "Compte taxe 2"});
    addAccount(accountFields, Source::Ctrl, "Ctrl_general_sales_accnt", "General sales account",
               "Compte général de ventes", 1);
    // The only field of the comp record. Its event filter lets a double click store the looked-up
    // account, even 0.
    QLineEdit* retained = addAccount(accountFields, Source::Comp, "Comp_Ret_Earn_accnt", "Retained earnings account",
                                     "Compte bénéfices non répartis", 1);
    retained->installEventFilter(this);
    dateFormat_ = new QComboBox;
    dateFormat_->setObjectName("DateFmt_combo");
    dateFormat_->addItems(dateFormatItems());
    auto* dateLabel = new QLabel;
    accountFields->addRow(dateLabel, dateFormat_);
    caption(dateLabel, {"Date Format", "Format de date"});
    alignment_ = new QGroupBox;
    alignment_->setObjectName("CurrAlign_group");
    // Pushed before any newGroup call, so the first group newGroup makes is named GroupBox_2.
    groups_.push_back(alignment_);
    caption(alignment_, {"Currency alignment", "Alignement devise"});
    auto* alignmentRow = new QHBoxLayout(alignment_);
    left_ = new QRadioButton;
    left_->setObjectName("Left_radio");
    right_ = new QRadioButton;
    right_->setObjectName("Right_radio");
    alignmentRow->addWidget(left_);
    alignmentRow->addWidget(right_);
    accountFields->addRow(alignment_);
    intl_ = new QCheckBox;
    intl_->setObjectName("Intl_check");
    accountFields->addRow(intl_);
    caption(left_, {"Left", "Gauche"});
    caption(right_, {"Right", "Droite"});
    caption(intl_, {"Internationalization", "Internationalisation"});

    // The month names are typed in the grid's cells, or picked from the month cell's list.
    grid_ = new kit::TTamborelDBGrid;
    grid_->setObjectName("DBGrid1");
    grid_->setDataSource(&dm_.periodSource);
    // Period_no and Period_mth are the columns of dm_.periodRows, the work table the period
    // entries read and write.
    grid_->setColumns({{"Period_no", {}, 4},
                       {"Period_mth", {}, 12, true, {}, true}});
    connect(grid_, &kit::TTamborelDBGrid::EditButtonClick, this, [this] { ui::guarded([this] { pickMonth(); }); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { pickMonth(); }); });
    headings(grid_, {{"Period_no", {"Per", "Per"}}, {"Period_mth", {"Month", "Mois"}}});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for a period number and a long month name, plus the vertical scroll bar and 8
    // pixels of margin.
    grid_->setMinimumWidth(grid_->fontMetrics().horizontalAdvance(QStringLiteral("Per 00 Septembre 000"))
                           + grid_->verticalScrollBar()->sizeHint().width() + 8);
    generalColumns->addWidget(grid_);

    // Accounts receivable.
    QWidget* receivables = newTab("Accounts Receivable", "Comptes Clients");
    auto* receivablesColumns = new QHBoxLayout(receivables);
    QGroupBox* arAging = newGroup(receivables, "Aging periods", "Périodes d'âge");
    receivablesColumns->addWidget(arAging);
    // Five aging rows, Ctrl_ar_days1..5 with no length limit and Ctrl_ar_dname1..5 of up to 12
    // characters.
    addNumberedRows(static_cast<QFormLayout*>(arAging->layout()), "Ctrl_ar_days", "Ctrl_ar_dname", 5, 12, 0);
    QGroupBox* sales = newGroup(receivables, "Sales accounts", "Comptes de ventes");
    receivablesColumns->addWidget(sales);
    // Eight account edits, Ctrl_sales_accnt1..8, all in account group 2, which the checks receive
    // with each entry.
    addNumberedRows(static_cast<QFormLayout*>(sales->layout()), "Ctrl_sales_accnt", nullptr, 8, 0, 2);
    QGroupBox* receipts = newGroup(receivables, "Cash receipts accounts", "Comptes recettes");
    receivablesColumns->addWidget(receipts);
    addNumberedRows(static_cast<QFormLayout*>(receipts->layout()), "Ctrl_cr_accnt", nullptr, 8, 0, 2);

    // Accounts payable.
    QWidget* payables = newTab("Accounts Payable", "Comptes Fournisseurs");
    auto* payablesColumns = new QHBoxLayout(payables);
    QGroupBox* apAging = newGroup(payables, "Aging periods", "Périodes d'âge");
    payablesColumns->addWidget(apAging);
    auto* apAgingRows = static_cast<QFormLayout*>(apAging->layout());
    addNumberedRows(apAgingRows, "Ctrl_ap_days", "Ctrl_ap_dname", 5, 12, 0);
    addField(apAgingRows, Source::Ctrl, "Ctrl_ap_chqno1", "Last cheque number", "Dernier numéro de chèque");
    intlCaption({"Last check number", "Dernier numéro de chèque"});
    addField(apAgingRows, Source::Ctrl1, "Ctrl1_dollars", "Currency description", "Description de devise", 20);
    addField(apAgingRows, Source::Ctrl1, "Ctrl1_cents", "Fractions description", "Description de fractions", 20);
    QGroupBox* purchases = newGroup(payables, "Purchase accounts", "Comptes d'achats");
    payablesColumns->addWidget(purchases);
    addNumberedRows(static_cast<QFormLayout*>(purchases->layout()), "Ctrl_ap_purch_accnt", nullptr, 8, 0, 3);
    QGroupBox* disbursements = newGroup(payables, "Cash disbursement accounts", "Comptes déboursés");
    payablesColumns->addWidget(disbursements);
    addNumberedRows(static_cast<QFormLayout*>(disbursements->layout()), "Ctrl_ap_disb_accnt", nullptr, 8, 0, 3);

    // Invoicing.
    QWidget* invoicing = newTab("Invoicing", "Facturation");
    auto* invoicingColumns = new QHBoxLayout(invoicing);
    auto* numbers = new QFormLayout;
    invoicingColumns->addLayout(numbers);
    addField(numbers, Source::Ctrl, "Ctrl_fa_invoice", "Last invoice number", "Dernier numéro de facture");
    addField(numbers, Source::Ctrl, "Ctrl_fa_order", "Last order number", "Dernier numéro de commande");
    addField(numbers, Source::Ctrl, "Ctrl_fa_quote", "Last quote number", "Dernier numéro de soumission");
    static const char* priceLists[][2] = {{"Price list 1", "Prix de liste 1"}, {"Price list 2", "Prix de liste 2"},
                                          {"Price list 3", "Prix de liste 3"}, {"Price list 4", "Prix de liste 4"},
                                          {"Price list 5", "Prix de liste 5"}};
    for (int i = 0; i < 5; ++i)
        addField(numbers, Source::Ctrl, ("Ctrl_pl_name" + std::to_string(i + 1)).c_str(), priceLists[i][0],
                 priceLists[i][1], 15);
    QGroupBox* payments = newGroup(invoicing, "Payment modes", "Modes de paiement ");
    invoicingColumns->addWidget(payments);
    // Ten rows of a name of up to 15 characters (Ctrl_pmt_name1..10) and an account of group 4
    // (Ctrl_pmt_accnt1..10).
    addNumberedRows(static_cast<QFormLayout*>(payments->layout()), "Ctrl_pmt_name", "Ctrl_pmt_accnt", 10, 15, 4);

    // Bottom bar.
    auto* bar = new QHBoxLayout;
    print_ = new QPushButton;
    print_->setObjectName("Print_btn");
    auto* navigator = new QWidget;
    navigator->setObjectName("DBNavigator1");
    auto* navigatorRow = new QHBoxLayout(navigator);
    accept_ = new QToolButton;
    accept_->setObjectName("nbPost");
    cancel_ = new QToolButton;
    cancel_->setObjectName("nbCancel");
    accept_->setIcon(kit::glyphIcon(kit::Glyph::Post));
    cancel_->setIcon(kit::glyphIcon(kit::Glyph::Cancel));
    navigatorRow->addWidget(accept_);
    navigatorRow->addWidget(cancel_);
    exit_ = new QPushButton;
    exit_->setObjectName("Exit_btn");
    help_ = new QPushButton;
    help_->setObjectName("Help_btn");
    for (QWidget* widget : std::initializer_list<QWidget*>{print_, navigator, exit_, help_})
        bar->addWidget(widget);
    layout->addLayout(bar);
    layout->addWidget(kit::newStatusBar());
    hint(print_, kit::printScreenTitleHint);
    hint(accept_, {"Accept changes and exit", "Accepter les changements et quitter"});
    hint(cancel_, {"Cancel changes and exit", "Annuler les changements et quitter"});
    caption(exit_, kit::exitCaption);
    caption(help_, kit::helpCaption);

    setPrintScreenButton(print_);
    setHelpButton(help_);
    connect(accept_, &QToolButton::clicked, this, [this] { ui::guarded([this] { AcceptClick(); }); });
    connect(cancel_, &QToolButton::clicked, this, [this] { ui::guarded([this] { CancelClick(); }); });
    // Exit takes the same path as Cancel: the data module is closed and nothing is written.
    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { CancelClick(); }); });
}

QWidget* Thx42_frm::newTab(const char* en, const char* fr)
{
    // Fields added after this call are tagged with this page's index, because addField uses
    // pages_->count() - 1.
    QWidget* page = kit::addTabSheet(pages_);
    caption(page, {en, fr});
    return page;
}

QGroupBox* Thx42_frm::newGroup(QWidget* page, const char* en, const char* fr)
{
    auto* group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox_%1").arg(groups_.size() + 1));
    // The group owns this QFormLayout, which is why callers may static_cast group->layout() to
    // QFormLayout.
    new QFormLayout(group);
    groups_.push_back(group);
    caption(group, {en, fr});
    return group;
}

void Thx42_frm::intlCaption(l10n::Text text)
{
    // Must be called right after the addField whose label it replaces, since it pairs the text
    // with the last bound label.
    intlCaptions_.emplace_back(bound_.back().label, text);
}

QLineEdit* Thx42_frm::addField(QFormLayout* layout, Source source, const char* field, const char* en, const char* fr,
                               int maxLength)
{
    auto* edit = new kit::TTamborelMaskEdit;
    edit->setObjectName(field);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // Wide enough for what the field holds: a text of its length (up to 20), a number of 10 digits.
    const int characters = maxLength > 0 ? std::min(maxLength, 20) : 10;
    // Example: maxLength 20 gives room for twenty zeros, a maxLength of 30 is clamped to twenty,
    // and no limit gives ten.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(characters, u'0')) + 12);
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("Label_") + field);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    caption(label, {en, fr});
    // The record and the real field type are left open here. bindRecords fills them from the data
    // module and its catalogue once it is opened.
    bound_.push_back({source, field, edit, nullptr, nullptr, db::FieldType::String, {}, pages_->count() - 1, label});
    return edit;
}

// An account edit with its lookup button beside it; F2 in the edit looks an account up too.
QLineEdit* Thx42_frm::addAccount(QFormLayout* layout, Source source, const char* field, const char* en,
                                 const char* fr, int group)
{
    QLineEdit* edit = addField(layout, source, field, en, fr);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("%1_btn").arg(field));
    button->setText("...");
    button->setProperty("tag", 13);
    kit::keepOutOfTyping(button);
    // The edit already sits in a form row. Its row index is looked up so a row widget holding the
    // edit and the button can take its place in the field column.
    int at = 0;
    QFormLayout::ItemRole role;
    layout->getWidgetPosition(edit, &at, &role);
    layout->removeWidget(edit);
    rowLayout->addWidget(edit);
    rowLayout->addWidget(button);
    layout->setWidget(at, QFormLayout::FieldRole, row);
    // accounts_ gives entries() each edit's account group and tells FormKeyDown which edits answer
    // F2.
    accounts_.push_back({edit, group});
    hint(button, {"List of accounts", "Liste des comptes"});
    connect(button, &QToolButton::clicked, this, [this, edit] {
        ui::guarded([this, edit] { lookupAccount(edit, false); });
    });
    return edit;
}

// Rows "1-", "2-", ... of one or two edits each; the second (or only) one an account edit of the
// group when `accountGroup` is not 0.
void Thx42_frm::addNumberedRows(QFormLayout* layout, const char* firstField, const char* secondField, int count,
                                int maxLength, int accountGroup)
{
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        // Example: firstField "Ctrl_sales_accnt" with n = 3 gives the field Ctrl_sales_accnt3.
        const QByteArray first = (firstField + number).toUtf8();
        auto* label = new QLabel(number + "-");
        label->setObjectName("Label_" + first);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        // The "n-" label sits on the group's layout. The fields sit in an inner form with empty
        // captions, so captionOf falls back to the group title and row.
        layout->addRow(label, row);
        auto* rowFields = new QFormLayout;
        rowLayout->addLayout(rowFields);
        // Every entry this row adds, one or two, gets the row number and the group made just
        // before.
        const size_t rowStart = bound_.size();
        if (!secondField) {
            addAccount(rowFields, Source::Ctrl, first.constData(), "", "", accountGroup);
        } else {
            // Aging rows: days and a column title; payment modes: a name and an account.
            addField(rowFields, Source::Ctrl, first.constData(), "", "", accountGroup ? maxLength : 0);
            const QByteArray second = (secondField + number).toUtf8();
            if (accountGroup)
                addAccount(rowFields, Source::Ctrl, second.constData(), "", "", accountGroup);
            else
                addField(rowFields, Source::Ctrl, second.constData(), "", "", maxLength);
        }
        for (size_t i = rowStart; i < bound_.size(); ++i) {
            // groups_.back() is the group the caller created right before this call.
            bound_[i].group = groups_.back();
            bound_[i].row = n;
        }
    }
}


void Thx42_frm::activateModule()
{
    // Applied before the records are bound, so captions change only for this activation's Intl
    // setting.
    if (settings::flag(settings::keys::Intl)) {
        for (const auto& [label, text] : intlCaptions_)
            caption(label, text);
        hstLabel_->hide();
        hstEdit_->hide();
    }
    loadSettings();
    // Must precede bindRecords, which reads dm_.periods and the records this call fills.
    dm_.open(module().companyFolder(), module().dataRoot(), module().companyNumber(), l10n::currentLanguage(),
             module().link().Link_session);
    bindRecords();
    // The first bound entry is the federal tax number edit, the first field added.
    bound_.front().edit->setFocus();
}

void Thx42_frm::loadSettings()
{
    dateFormat_->setCurrentIndex(dateFormatItem(settings::read(settings::keys::DateFmt)));
    symbol_->setText(settings::read(settings::keys::CurrSmbl));
    // Intl is read with OnUnlessNo, and any alignment other than "L" or "l", empty included,
    // checks Right.
    intl_->setChecked(settings::flag(settings::keys::Intl, settings::FlagMeaning::OnUnlessNo));
    const QString align = settings::read(settings::keys::CurrAlign);
    (align == "L" || align == "l" ? left_ : right_)->setChecked(true);
}

// Every control shows its field as read; the period grid gets one row per period.
void Thx42_frm::bindRecords()
{
    // Period entries go after every form control and have no edit, so entries() skips them and
    // checkParameters never sees the month names.
    for (std::size_t row = 0; row < dm_.periods.size(); ++row)
        bound_.push_back({Source::Ctrl, "Period_mth", nullptr, &dm_.periodRows, &dm_.periods[row], db::FieldType::String,
                          {}, GeneralTab, nullptr, nullptr, int(row) + 1});
    for (Bound& b : bound_) {
        // Entries made in the constructor get their record by source; the period entries already
        // hold theirs.
        if (!b.record)
            b.record = b.source == Source::Ctrl ? &dm_.ctrl : b.source == Source::Ctrl1 ? &dm_.ctrl1 : &dm_.comp;
        const auto table = b.record->database->catalogue().info(b.record->table);
        // The field's type comes from the catalogue definition of the record's table. It decides
        // both how the value is shown and how typedValue converts it at Accept.
        b.type = table->definition.fields.at(size_t(table->fieldIndex(b.field))).type;
        b.show(shownText(b.record->read[b.field], b.type));
        // A number field refuses a text that is no number as soon as it is left.
        if (b.edit && db::holdsNumber(b.type))
            connect(b.edit, &QLineEdit::editingFinished, this, [this, edit = b.edit] {
                ui::guarded([this, edit] { numberFieldLeft(edit); });
            });
    }
}

void Thx42_frm::periodFieldLeft(QLineEdit* edit)
{
    // An empty fault means the text is accepted.
    const QString fault = periodLeftFault(edit->text());
    if (!fault.isEmpty())
        refuseLeaving(edit, fault);
}

void Thx42_frm::numberFieldLeft(QLineEdit* edit)
{
    // Controls are named after their fields, so the edit's objectName finds its entry. The whole
    // entry list is rebuilt on each call.
    for (const ParameterEntry& entry : entries())
        if (entry.field == edit->objectName().toStdString()) {
            if (const QString fault = numberFault(entry); !fault.isEmpty())
                refuseLeaving(edit, fault);
            return;
        }
}

// Told once the focus is back in the field, never from inside the move that left it.
void Thx42_frm::refuseLeaving(QLineEdit* edit, const QString& fault)
{
    // refuseOnLeave gets the callback that raises the error dialog.
    kit::refuseOnLeave(edit, [fault] { ui::messageDlg(fault, ui::DialogType::Error, {l10n::MsgButton::Ok}); });
}

void Thx42_frm::lookupAccount(QLineEdit* edit, bool storeNone)
{
    // An account of 0 is taken as no choice.
    const int account = GlGetAccount(module().link());
    // With storeNone, a lookup with no choice writes "0". Otherwise the edit keeps its text.
    if (account != 0 || storeNone)
        edit->setText(QString::number(account));
    // Focus returns to the edit in every case except a retained-earnings lookup that picked
    // nothing.
    if (account != 0 || edit->objectName() != "Comp_Ret_Earn_accnt")
        edit->setFocus();
}

// The edits as the checks see them, in the order of the form's controls.
std::vector<ParameterEntry> Thx42_frm::entries() const
{
    std::vector<ParameterEntry> all;
    for (const Bound& b : bound_) {
        if (!b.edit)
            continue;
        // 0 for edits that are not account edits; account edits get the group given to addAccount.
        int group = 0;
        for (const AccountEdit& account : accounts_)
            if (account.edit == b.edit)
                group = account.group;
        all.push_back({b.field, b.text(), b.type, b.tab, group});
    }
    return all;
}

// The checks before anything is written; the first that fails is shown and stops the Accept.
bool Thx42_frm::validate()
{
    // The account check goes through the data module, so only accounts it reports as existing
    // pass.
    const ParameterFault fault = checkParameters(entries(), [this](int account) { return dm_.accountExists(account); });
    if (!fault.found())
        return true;
    ui::messageDlg(fault.message, fault.information ? ui::DialogType::Information : ui::DialogType::Error,
                   {l10n::MsgButton::Ok});
    pages_->setCurrentIndex(fault.tab);
    // Relies on the control's objectName equalling the field name reported by the fault.
    findChild<QLineEdit*>(QString::fromStdString(fault.field))->setFocus();
    return false;
}

// What the user reads beside a field: its label, else its group's title and row number, else the
// month column and the period.
QString Thx42_frm::captionOf(const Bound& bound) const
{
    if (bound.label && !bound.label->text().trimmed().isEmpty())
        return bound.label->text().trimmed();
    // Example: Ctrl_sales_accnt3 reads as "Sales accounts 3-".
    if (bound.group)
        return QStringLiteral("%1 %2-").arg(bound.group->title().trimmed()).arg(bound.row);
    // Only period entries reach this, having neither label nor group. Period 4 reads as "Month 4".
    return QStringLiteral("%1 %2").arg(l10n::text("Month", "Mois")).arg(bound.row);
}

void Thx42_frm::AcceptClick()
{
    // The month cell being typed is stored first, so its text is already in periodRows when texts
    // are compared to shown.
    if (!grid_->StoreOpenCell() || !validate())
        return;
    for (Bound& b : bound_)
        if (b.text() != b.shown && (b.record->id || b.record != &dm_.comp)) // comp.DB rows are made elsewhere
            b.record->changes[b.field] = typedValue(b.text(), b.type);
    kit::DialogLockWait wait;
    const auto conflicts = kitcore::writeChanges(dm_.records(), wait);
    if (!conflicts.empty()) {
        // Another workstation changed some of the same fields: show its values and keep the form.
        QStringList fields;
        for (const FieldConflict& conflict : conflicts) {
            // read takes the other workstation's value, and show makes it the new baseline in the
            // control.
            conflict.record->read[conflict.field] = conflict.current;
            for (Bound& b : bound_)
                if (b.record == conflict.record && b.field == conflict.field) {
                    b.show(shownText(conflict.current, b.type));
                    fields << captionOf(b);
                }
        }
        // Cleared on every record, not only the conflicting ones. Fields still differing from
        // their shown baseline are collected again at the next Accept.
        for (RecordEdit* record : dm_.records())
            record->changes.clear();
        ui::messageDlg(l10n::text("Another workstation changed these fields meanwhile; their new values are shown:\n",
                                  "Un autre poste a modifié ces champs entre-temps; leurs nouvelles valeurs sont "
                                  "affichées :\n")
                           + fields.join(", "),
                       ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return;
    }
    // Settings are written only once the records were written without conflict.
    dm_.close();
    saveSettings();
    accept();
}

void Thx42_frm::saveSettings()
{
    // writesDateFormat decides from the stored format and the chosen index whether the date format
    // is written back.
    if (writesDateFormat(settings::read(settings::keys::DateFmt), dateFormat_->currentIndex()))
        settings::write(settings::keys::DateFmt, dateFormat_->currentText());
    settings::write(settings::keys::CurrSmbl, symbol_->text());
    settings::write(settings::keys::Intl, intl_->isChecked() ? "y" : "n");
    settings::write(settings::keys::CurrAlign, right_->isChecked() ? "R" : "L");
    // Reloads the regional settings so the values just written take effect.
    kit::LoadRegionalSettings();
}

void Thx42_frm::CancelClick()
{
    dm_.close();
    reject();
}

bool Thx42_frm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    // F2 in an account edit writes the looked-up number even when it is 0, unlike the lookup
    // button, which leaves the text alone.
    if (key->key() == Qt::Key_F2)
        for (const AccountEdit& account : accounts_)
            if (account.edit == focus) {
                account.edit->setText(QString::number(GlGetAccount(module().link())));
                return true;
            }
    // Keys other than plain F2 in the month cell are left to the grid, bypassing the form's own
    // handling.
    if (focus && grid_->isAncestorOf(focus)) {
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && inMonthCell()) {
            pickMonth();
            return true;
        }
        return false;
    }
    return TModuleForm::FormKeyDown(key);
}

bool Thx42_frm::inMonthCell() const
{
    // The month column is recognised by its field name, whatever its position.
    return grid_->fieldName(grid_->currentIndex().column()) == "Period_mth";
}

// The month picked lands in the period of the line the list was opened from, and the grid stays on
// its cell; the cell being typed is stored first, as the ellipsis stores it.
void Thx42_frm::pickMonth()
{
    const QModelIndex cell = grid_->currentIndex();
    // Nothing is picked when there is no current cell, when it is not in the month column, or when
    // the open cell cannot be stored.
    if (!cell.isValid() || !inMonthCell() || !grid_->StoreOpenCell())
        return;
    // The rows are read again once the month is stored: the line is kept by its number.
    const int row = grid_->currentIndex().row();
    const int column = grid_->currentIndex().column();
    // The list opens on the cell's current text.
    MonthList list(grid_->currentIndex().data(Qt::DisplayRole).toString(), this);
    list.exec();
    // The row is checked against the row count again, since the rows can change while the list is
    // open.
    if (list.picked() && row < grid_->model()->rowCount()) {
        db::Dataset& periods = dm_.periodRows;
        // The grid row index is 0-based, the same as the dataset position.
        periods.moveToPosition(row);
        periods.edit();
        periods["Period_mth"].setAsText(list.picked()->toStdString());
        periods.post();
    }
    // Restores the cell and the focus whether or not a month was picked.
    grid_->setCurrentIndex(grid_->model()->index(row, column));
    grid_->setFocus(Qt::OtherFocusReason);
}

// Double-clicking the retained-earnings edit stores the chosen account, even none.
bool Thx42_frm::eventFilter(QObject* watched, QEvent* event)
{
    // The month cell open for typing takes the double click that opens its list.
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()
        && grid_->viewport()->isAncestorOf(static_cast<QWidget*>(watched)) && inMonthCell()) {
        // Handled here and consumed, so the double click does not also reach the watched cell.
        ui::guarded([this] { pickMonth(); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == "Comp_Ret_Earn_accnt") {
        auto* edit = static_cast<QLineEdit*>(watched);
        // storeNone is true here, so picking nothing writes "0" into the edit.
        ui::guarded([this, edit] { lookupAccount(edit, true); });
        return true;
    }
    return TModuleForm::eventFilter(watched, event);
}

} // namespace tamdesk::sysmgr
