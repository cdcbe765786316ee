#include "Trn41_frm.h"

#include "AccountUse.h"
#include "ChartRules.h"
#include "kit/FormParts.h"
#include "Trn41_dm.h"

#include "kit/MaintenanceTransactions.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBComboBox.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/rnquiv/rnquiv.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
using Button = kit::TDBNavigator::Button;
using kit::labelOf;

// IntlStrings1, then the refusals the chart adds, in ChartMessage order.
const l10n::Text messages[] = {
    {"Please enter a description.", "Entrez un description SVP."},
    {"There are transactions for this account.  The account can not be deleted.",
     "Il y a des transactions pour ce compte.  La fiche ne peut pas être détruite."},
    {"This account has an openning balance.  The account can not be deleted.",
     "Ce compte a un solde d'ouverture.  La fiche ne peut pas être détruite."},
    {"There are unposted journal entries for this account.  The account can not be deleted.",
     "Il y a des écritures de journal non reportées pour ce compte.  La fiche ne peut pas être détruite."},
    {"This account is used in the company parameters.  The account can not be deleted.",
     "Ce compte est utilisé dans les paramètres de la compagnie.  La fiche ne peut pas être détruite."},
    {"This account is the retained earnings account of the company.  The account can not be deleted.",
     "Ce compte est le compte de bénéfices non répartis de la compagnie.  La fiche ne peut pas être détruite."},
    {"The account number must be between 1 and 999999999.", "Le numéro de compte doit être entre 1 et 999999999."},
};

QString message(ChartMessage id)
{
    return messages[static_cast<int>(id)]();
}

// A button after the print-screen button of the form's bottom row.
QPushButton* addBesidePrint(QBoxLayout* layout, QPushButton* print, const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    for (int i = 0; i < layout->count(); ++i)
        if (auto* row = qobject_cast<QBoxLayout*>(layout->itemAt(i)->layout()); row && row->indexOf(print) >= 0)
            row->insertWidget(row->indexOf(print) + 1, button);
    return button;
}

// Column 14 (the opening amount) first, then periods 1 to 13.
int periodOfRow(int row)
{
    return row == 0 ? 14 : row;
}
} // namespace

Trn41_frm::Trn41_frm(kit::ModuleInstance& module, Trn41_dm& dm) : TMaintenanceForm(module), dm_(dm)
{
    setObjectName("Trn41_frm");
    setHelpContext(101);
    dm_.Table1.onNewRecord = [this](db::Dataset&) { dm_.newAccountDefaults(DBComboBox1->itemText(0)); };
    dm_.Table1.beforePost = [this](db::Dataset&) { beforePost(); };

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    pages_->addTab(buildGeneralPage(), {});
    pages_->addTab(buildBudgetPage(), {});

    const kit::MaintenanceBar bar = kit::addMaintenanceBar(*this, layout, &dm_.DataSource1, true);
    DBNavigator1 = bar.navigator;
    print_ = bar.print;
    quickLink_ = addBesidePrint(layout, print_, "QuickLink_btn");
    Exit_btn = bar.exit;
    setQuickLinkButton(quickLink_);
    connect(Exit_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
    connect(Search_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Search_btnClick(); }); });
    connect(Edit_account, &QLineEdit::textEdited, this, [this](const QString& text) { typedAccount_ = text; });

    // Each change is one transaction; once it ends the first page shows and the navigator has the focus.
    const auto changeEnded = [this](db::Dataset&) {
        pages_->setCurrentIndex(0);
        DBNavigator1->setFocus();
    };
    dm_.Table1.afterPost = changeEnded;
    dm_.Table1.afterCancel = changeEnded;
    dm_.Table1.afterDelete = changeEnded;
    kit::MaintenanceTransactionOptions transactions;
    transactions.checkDelete = [this](db::Dataset&) { checkDelete(); };
    kit::installMaintenanceTransactions(dm_.Table1, module.errorForm(), transactions);

    Controls controls;
    controls.navigator = DBNavigator1;
    controls.table = &dm_.Table1;
    controls.keyLookup = &dm_.Table2;
    controls.keyFields = {"Glm_account"};
    controls.keyEdits = {Edit_account};
    controls.keyExitEdit = Edit_account;
    controls.searchButton = Search_btn;
    controls.firstFieldAfterKey = Edit_desc;
    controls.focusAfterKeyExit = Edit_desc;
    setControls(controls);
    kit::clickOnDoubleClick(Edit_account, Search_btn);
}

QWidget* Trn41_frm::buildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    auto* fields = new QFormLayout(page);
    Edit_account = kit::addFieldEdit(fields, "Edit_account", &dm_.DataSource1, "Glm_account", 10);
    // The number and its lookup share a row.
    Search_btn = new QPushButton("...");
    Search_btn->setObjectName("Search_btn");
    Search_btn->setProperty("tag", 13);
    Search_btn->setFixedWidth(Search_btn->fontMetrics().horizontalAdvance("...") + 24);
    auto* accountRow = new QHBoxLayout;
    const int row = fields->rowCount() - 1;
    fields->takeRow(row);
    accountRow->addWidget(Edit_account);
    accountRow->addWidget(Search_btn);
    accountRow->addStretch();
    fields->addRow(labelOf(page, "Edit_account"), accountRow);
    Edit_account->setMaximumWidth(Edit_account->fontMetrics().horizontalAdvance(QString(12, '9')));
    Edit_desc = kit::addFieldEdit(fields, "Edit_desc", &dm_.DataSource1, "Glm_description", 60);
    DBComboBox1 = new kit::TDBComboBox;
    DBComboBox1->setObjectName("DBComboBox1");
    auto* typeLabel = new QLabel;
    typeLabel->setObjectName("Label_DBComboBox1");
    typeLabel->setBuddy(DBComboBox1);
    fields->addRow(typeLabel, DBComboBox1);
    return page;
}

QWidget* Trn41_frm::buildBudgetPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");
    auto* columns = new QHBoxLayout(page);
    budgetGroup_ = buildColumnGroup("GroupBox1", "Glm_budget");
    lastYearGroup_ = buildColumnGroup("GroupBox2", "Glm_ly");
    columns->addWidget(budgetGroup_);
    columns->addWidget(lastYearGroup_);
    return page;
}

QGroupBox* Trn41_frm::buildColumnGroup(const char* name, const char* fieldPrefix)
{
    auto* group = new QGroupBox;
    group->setObjectName(name);
    auto* fields = new QFormLayout(group);
    for (int row = 0; row < 14; ++row) {
        const std::string field = fieldPrefix + std::to_string(periodOfRow(row));
        const std::string editName = "Edit_" + field.substr(4); // Edit_budget14, Edit_ly1, ...
        kit::TTamborelDBEdit* edit = kit::addFieldEdit(fields, editName.c_str(), &dm_.DataSource1, field.c_str());
        edit->setAlignment(Qt::AlignRight);
    }
    return group;
}

void Trn41_frm::fillTypeList()
{
    DBComboBox1->blockSignals(true);
    DBComboBox1->clear();
    DBComboBox1->addItems(accountTypeWords(l10n::currentLanguage()));
    DBComboBox1->blockSignals(false);
    DBComboBox1->setDataSource(&dm_.DataSource1);
    DBComboBox1->setDataField("Glm_type");
}

void Trn41_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    setWindowTitle(l10n::text("Maintenance of accounts", "Maintenance des comptes"));
    pages_->setTabText(0, l10n::text("General", "Général"));
    pages_->setTabText(1, l10n::text("Budget/Previous year", "Budget/Année passée"));
    labelOf(this, "Edit_account")->setText(l10n::text("Account number", "Numéro de compte"));
    labelOf(this, "Edit_desc")->setText(l10n::text("Description", "Description"));
    labelOf(this, "DBComboBox1")->setText(l10n::text("Type", "Type"));
    Search_btn->setToolTip(l10n::text("List of accounts", "Liste des comptes"));
    budgetGroup_->setTitle(l10n::text("Budget ", "Budget "));
    lastYearGroup_->setTitle(l10n::text("Previous year", "Année passée"));
    for (const char* prefix : {"Edit_budget", "Edit_ly"})
        for (int row = 0; row < 14; ++row) {
            const int period = periodOfRow(row);
            const QString name = prefix + QString::number(period);
            labelOf(this, name.toUtf8().constData())
                ->setText(period == 14 ? l10n::text("Opening balance", "Ouverture")
                                       : l10n::text("Period %1", "Période %1").arg(period));
        }
    fillTypeList();
    quickLink_->setText(l10n::text("Quick Link", "Lien Rapide"));
}

void Trn41_frm::activateModule()
{
    dm_.open(module().companyFolder(), module().dataRoot());
    dm_.Table1.first();
}

void Trn41_frm::DBNavigator1Click(Button button)
{
    if (button == Button::Insert)
        typedAccount_.clear();
    if (button == Button::Edit || button == Button::Insert)
        pages_->setCurrentIndex(0);
    TMaintenanceForm::DBNavigator1Click(button);
}

void Trn41_frm::beforePost()
{
    db::Dataset& table = dm_.Table1;
    // A new account is judged by the number as typed; an edited one keeps its stored number.
    const QString account = table.state() == db::DatasetState::Insert
                                ? typedAccount_
                                : QString::fromStdString(table.field("Glm_account").asText());
    const auto refusal = saveRefusal(account.toStdString(), table.field("Glm_description").asText());
    if (!refusal)
        return;
    if (refusal->message)
        ui::messageDlg(message(*refusal->message), ui::DialogType::Information, {l10n::MsgButton::Ok});
    pages_->setCurrentIndex(0);
    (refusal->focusAccount ? Edit_account : Edit_desc)->setFocus();
    throw ui::SilentAbort();
}

void Trn41_frm::checkDelete()
{
    const AccountUse use = readAccountUse(dm_.Database1, dm_.DataRoot, module().companyNumber(),
                                          dm_.Table1.field("Glm_account").asInteger());
    if (const auto refusal = deletionRefusal(use)) {
        ui::showMessage(message(*refusal));
        throw ui::SilentAbort();
    }
}

void Trn41_frm::Search_btnClick()
{
    const int account = GlGetAccount(module().link());
    if (account != 0)
        dm_.Table1.findKey({db::Value(account)});
}

void Trn41_frm::Exit_btnClick()
{
    kit::cancelEditing(dm_.Table1);
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
