#include "Thx43_frm.h"
#include "settings/Flag.h"

#include "kit/FormParts.h"
#include "Thx43_dm.h"
#include "UserChecks.h"

#include "companydb/PasswordHash.h"
#include "kit/MaintenanceTransactions.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/drumal/drumal.h"
#include "outside/sivlot/sivlot.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tamdesk::sysmgr {

namespace {
using Button = kit::TDBNavigator::Button;
constexpr int Areas = 7;
constexpr int PayrollArea = 5, TrackerArea = 6;

struct AreaCaption {
    const char* en;
    const char* fr;
    const char* hintEn;
    const char* hintFr;
};
constexpr AreaCaption areaCaptions[Areas] = {
    {"G/L", "G/L", "General Ledger", "General Ledger"},
    {"A/R", "CAR", "Accounts Receivable", "Accounts Receivable"},
    {"A/P", "CAP", "Accounts Payable", "Accounts Payable"},
    {"System", "Système", "System manager", "System manager"},
    {"Invoicing", "Facturation", "Invoicing", "Invoicing"},
    {"Payroll", "Paie", "Payroll", "Payroll"},
    {"Tracker", "Traqueur", "Tracker", "Traqueur"},
};
} // namespace

Thx43_frm::Thx43_frm(kit::ModuleInstance& module, Thx43_dm& dm) : TMaintenanceForm(module), dm_(dm)
{
    setObjectName("Thx43_frm");
    setHelpContext(903);
    dm_.Table1.beforePost = [this](db::Dataset&) { beforePost(); };
    dm_.UserSecurityManager1.setDataSource(&dm_.DataSource1);
    dm_.UserSecurityManager1.setBytesField("User_security");
    dm_.UserSecurityManager1.OnDataChanged = [this] { showRights(); };
    // Each change of a user is one transaction of the data root, without lock retries.
    kit::MaintenanceTransactionOptions transactions;
    transactions.singleAttempts = true;
    transactions.checkDelete = [this](db::Dataset&) { checkDelete(); };
    kit::installMaintenanceTransactions(dm_.Table1, module.errorForm(), transactions);

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    QWidget* general = kit::addTabSheet(pages_);
    auto* fields = new QFormLayout(general);
    db::DataSource* source = &dm_.DataSource1;
    code_ = kit::addFieldEdit(fields, "Edit_account", source, "User_code", 10);
    search_ = new QPushButton("...");
    search_->setObjectName("Search_btn");
    search_->setProperty("tag", 13);
    fields->addRow(search_);
    name_ = kit::addFieldEdit(fields, "Edit_name", source, "User_name", 30);
    password_ = new QLineEdit;
    password_->setObjectName("TamborelDBEdit1");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(10);
    auto* passwordLabel = new QLabel;
    passwordLabel->setObjectName("Label_TamborelDBEdit1");
    fields->addRow(passwordLabel, password_);
    company_ = kit::addFieldEdit(fields, "TamborelDBEdit2", source, "User_company", 5);
    companySearch_ = new QPushButton("...");
    companySearch_->setObjectName("BitBtn1");
    companySearch_->setProperty("tag", 13);
    fields->addRow(companySearch_);
    language_ = new QComboBox;
    language_->setObjectName("ComboBox1");
    language_->addItems({"English", "Français"});
    printer_ = new QComboBox;
    printer_->setObjectName("DBComboBox1");
    printer_->addItems(QPrinterInfo::availablePrinterNames());
    detail_ = new QComboBox;
    detail_->setObjectName("ComboBox2");
    detail_->addItems({QString(), QString()});
    for (QComboBox* combo : {language_, printer_, detail_}) {
        auto* label = new QLabel;
        label->setObjectName("Label_" + combo->objectName());
        fields->addRow(label, combo);
    }

    QWidget* securityPage = kit::addTabSheet(pages_);
    auto* securityLayout = new QHBoxLayout(securityPage);
    auto* buttons = new QVBoxLayout;
    securityLayout->addLayout(buttons);
    security_ = new QGroupBox;
    security_->setObjectName("GroupBox1");
    auto* listsLayout = new QVBoxLayout(security_);
    securityLayout->addWidget(security_);
    for (int menu = 0; menu < Areas; ++menu) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("Security_btn%1").arg(menu + 1));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        buttons->addWidget(button);
        areaButtons_.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, menu] { showArea(menu); });
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("CheckListBox%1").arg(menu + 1));
        list->setProperty("tag", menu);
        listsLayout->addWidget(list);
        lists_.push_back(list);
        connect(list, &QListWidget::itemChanged, this, [this, menu] { ui::guarded([this, menu] { storeList(menu); }); });
    }
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            areaButtons_.front()->click();
    });

    const kit::MaintenanceBar bar = kit::addMaintenanceBar(*this, layout, source, true, {"Print Screen", "Imprimer l'écran"});
    navigator_ = bar.navigator;
    exit_ = bar.exit;

    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });
    connect(search_, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchUser(); }); });
    connect(companySearch_, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchCompany(); }); });
    connect(password_, &QLineEdit::editingFinished, this, [this] { ui::guarded([this] { passwordLeft(); }); });
    connect(language_, &QComboBox::activated, this, [this](int index) {
        ui::guarded([this, index] {
            dm_.Table1.field("User_language").setAsInteger(l10n::LanguageManager::instance().languages().at(size_t(index)).id);
        });
    });
    connect(printer_, &QComboBox::activated, this, [this] { printerChosen_ = true; });
    connect(&dm_.DataSource1, &db::DataSource::dataChanged, this, [this] { ui::guarded([this] { showRecord(); }); });
    navigator_->TamborelBeforeAction = [this](kit::TDBNavigator&, Button button, bool& allow) {
        navigatorVeto(button, allow);
    };

    // Payroll and tracker rights are offered only where those programs are installed.
    areaButtons_[PayrollArea]->setVisible(settings::flag(settings::keys::payroll, settings::FlagMeaning::OnUnlessNo));
    areaButtons_[TrackerArea]->setVisible(settings::flag(settings::keys::tracker));

    Controls controls;
    controls.navigator = navigator_;
    controls.table = &dm_.Table1;
    controls.keyLookup = &dm_.Table2;
    controls.keyFields = {"User_code"};
    controls.keyEdits = {code_};
    controls.keyExitEdit = code_;
    controls.searchButton = search_;
    controls.firstFieldAfterKey = name_;
    controls.focusAfterKeyExit = name_;
    setControls(controls);
    setLookupButton(company_, companySearch_);
    kit::clickOnDoubleClick(code_, search_);
    kit::clickOnDoubleClick(company_, companySearch_);
}

void Thx43_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    setWindowTitle(l10n::text("Maintenance of users", "Maintenance des usagers"));
    pages_->setTabText(0, l10n::text("General", "Général"));
    pages_->setTabText(1, l10n::text("Security", "Sécurité"));
    security_->setTitle(l10n::text("Security", "Sécurité"));
    kit::labelOf(this, "Edit_account")->setText(l10n::text("User code", "Code d'usager"));
    kit::labelOf(this, "Edit_name")->setText(l10n::text("Name", "Nom"));
    kit::labelOf(this, "TamborelDBEdit1")->setText(l10n::text("Password", "Mot de passe"));
    kit::labelOf(this, "TamborelDBEdit2")->setText(l10n::text("Startup company", "Compagnie d'entrée"));
    kit::labelOf(this, "ComboBox1")->setText(l10n::text("Working language", "Langue"));
    kit::labelOf(this, "DBComboBox1")->setText(l10n::text("Default printer", "Imprimante par défaut"));
    kit::labelOf(this, "ComboBox2")
        ->setText(l10n::text("Add/Edit from search functions", "Ajout/Édition à partir des recherches"));
    detail_->setItemText(0, l10n::text("Allow", "Permettre"));
    detail_->setItemText(1, l10n::text("Disallow", "Ne pas permettre"));
    search_->setToolTip(l10n::text("List of users", "Liste des usagers"));
    companySearch_->setToolTip(l10n::text("List of companies", "Liste des compagnies"));
    for (int menu = 0; menu < Areas; ++menu) {
        const AreaCaption& caption = areaCaptions[menu];
        areaButtons_[size_t(menu)]->setText(l10n::text(caption.en, caption.fr));
        areaButtons_[size_t(menu)]->setToolTip(l10n::text(caption.hintEn, caption.hintFr));
    }
    kit::setMaintenanceHints(*navigator_, "Edit current record", "Modifier la fiche courante");
    fillLists();
}

// The lists in the current language (neutral wording when the "intl" switch is on), checked from
// the current rights.
void Thx43_frm::fillLists()
{
    rights_ = rightsLists(l10n::currentLanguage(), neutral_);
    for (int menu = 0; menu < Areas; ++menu) {
        QListWidget* list = lists_[size_t(menu)];
        const QSignalBlocker blocker(list);
        list->clear();
        for (const RightsItem& item : rights_[size_t(menu)].items) {
            auto* row = new QListWidgetItem(item.text, list);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(Qt::Unchecked);
        }
    }
    showRights();
}

void Thx43_frm::activateModule()
{
    neutral_ = settings::flag(settings::keys::Intl);
    fillLists();
    dm_.open(module().dataRoot());
    dm_.Table1.first();
    showArea(0);
}

void Thx43_frm::showArea(int menu)
{
    areaButtons_[size_t(menu)]->setChecked(true);
    for (int i = 0; i < Areas; ++i)
        lists_[size_t(i)]->setVisible(i == menu);
}

// The rights, language, printer and search setting of the current record.
void Thx43_frm::showRecord()
{
    password_->clear();
    password_->setModified(false);
    printerChosen_ = false;
    db::Dataset& table = dm_.Table1;
    if (!table.isOpen())
        return;
    const auto& languages = l10n::LanguageManager::instance().languages();
    const int language = int(table.field("User_language").asInteger());
    const auto at = std::find_if(languages.begin(), languages.end(), [&](const auto& l) { return l.id == language; });
    language_->setCurrentIndex(at == languages.end() ? -1 : int(at - languages.begin()));
    printer_->setCurrentIndex(printer_->findText(QString::fromStdString(table.field("User_printer").asText())));
    detail_->setCurrentIndex(table.field("User_detail").asInteger() == 0 ? 1 : 0);
}

void Thx43_frm::showRights()
{
    for (int menu = 0; menu < Areas && size_t(menu) < rights_.size(); ++menu) {
        QListWidget* list = lists_[size_t(menu)];
        const QSignalBlocker blocker(list);
        const auto& items = rights_[size_t(menu)].items;
        for (int row = 0; row < list->count(); ++row) {
            const RightsItem& item = items[size_t(row)];
            const bool right = dm_.UserSecurityManager1.HasRight(std::uint8_t(menu), std::uint8_t(item.group),
                                                                 std::uint8_t(item.item));
            list->item(row)->setCheckState(right ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// A click stores the whole list as it is checked.
void Thx43_frm::storeList(int menu)
{
    db::Dataset& table = dm_.Table1;
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    QListWidget* list = lists_[size_t(menu)];
    const auto& items = rights_[size_t(menu)].items;
    for (int row = 0; row < list->count(); ++row)
        dm_.UserSecurityManager1.SetRight(std::uint8_t(menu), std::uint8_t(items[size_t(row)].group),
                                          std::uint8_t(items[size_t(row)].item),
                                          list->item(row)->checkState() == Qt::Checked);
}

void Thx43_frm::checkAll()
{
    for (int menu = 0; menu < Areas; ++menu) {
        QListWidget* list = lists_[size_t(menu)];
        {
            const QSignalBlocker blocker(list);
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setCheckState(Qt::Checked);
        }
        storeList(menu);
    }
}

void Thx43_frm::keyExitDefaults()
{
    checkAll();
}

void Thx43_frm::DBNavigator1Click(Button button)
{
    pages_->setCurrentIndex(0);
    TMaintenanceForm::DBNavigator1Click(button);
    if (button == Button::Insert)
        newUserDefaults();
}

// A new user: the first printer, the first language, searches allowed, the first company, every right.
void Thx43_frm::newUserDefaults()
{
    db::Dataset& table = dm_.Table1;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    table.field("User_printer").setAsText(printers.isEmpty() ? std::string() : printers.front().toStdString());
    printer_->setCurrentIndex(printers.isEmpty() ? -1 : 0);
    table.field("User_language").setAsInteger(l10n::LanguageManager::instance().languages().front().id);
    language_->setCurrentIndex(0);
    detail_->setCurrentIndex(0);
    dm_.Table3.first();
    if (!dm_.Table3.isEmpty())
        table.field("User_company").setValue(dm_.Table3.field("Comp_Code").value());
    checkAll();
}

// Code, name, company and, for a new user, the password must be given before the record moves on.
void Thx43_frm::navigatorVeto(Button button, bool& allow)
{
    const auto state = dm_.Table1.state();
    if (button == Button::Delete || button == Button::Cancel || (state != db::DatasetState::Edit && state != db::DatasetState::Insert))
        return;
    const bool newUser = state == db::DatasetState::Insert;
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{code_, name_, password_, company_}) {
        if (edit == password_ && !newUser)
            continue;
        if (edit->text().trimmed().isEmpty()) {
            edit->setFocus();
            allow = false;
            return;
        }
    }
}

bool Thx43_frm::passwordTaken()
{
    if (password_->text().isEmpty())
        return false;
    if (!passwordInUse(dm_.Database1, password_->text().toStdString(), dm_.Table1.field("User_code").asText()))
        return false;
    ui::messageDlg(l10n::text("This password cannot be used. Please choose another one.",
                              "Ce mot de passe ne peut pas être utilisé. Veuillez en choisir un autre."),
                   ui::DialogType::Error, {l10n::MsgButton::Ok});
    password_->setFocus();
    password_->selectAll();
    return true;
}

void Thx43_frm::passwordLeft()
{
    if (password_->isModified())
        passwordTaken();
}

void Thx43_frm::beforePost()
{
    db::Dataset& table = dm_.Table1;
    code_->UpdateData();
    if (password_->isModified() && !password_->text().isEmpty()) {
        if (passwordTaken())
            throw ui::SilentAbort();
        table.field("User_password").setAsText(companydb::hashPassword(password_->text().toStdString()));
    }
    table.field("User_detail").setAsInteger(detail_->currentIndex() == 1 ? 0 : 1);
    if (printerChosen_)
        table.field("User_printer").setAsText(printer_->currentText().toStdString());
    // Someone must keep the right to maintain users; the rights manager stores the bits after this.
    const auto& rights = dm_.UserSecurityManager1.rights();
    if (maintainsUsers(db::Bytes(rights.begin(), rights.end())))
        return;
    const auto holders = usersMaintainers(dm_.Database1);
    if (holders.size() == 1 && holders.front() == table.field("User_code").asText()) {
        ui::messageDlg(l10n::text("At least one user must keep the right to maintain users.",
                                  "Au moins un usager doit garder le droit de maintenance des usagers."),
                       ui::DialogType::Error, {l10n::MsgButton::Ok});
        throw ui::SilentAbort();
    }
}

void Thx43_frm::checkDelete()
{
    db::Dataset& users = dm_.Table2;
    if (users.recordCount() == 1) {
        ui::messageDlg(l10n::text("The system does not allow you to delete users when only one user is left on file.",
                                  "Le système ne vous permet pas de suprimmer des usagers quand un seul usager s'existe."),
                       ui::DialogType::Information, {l10n::MsgButton::Ok});
        throw ui::SilentAbort();
    }
    const auto holders = usersMaintainers(dm_.Database1);
    if (holders.size() == 1 && holders.front() == dm_.Table1.field("User_code").asText()) {
        ui::messageDlg(l10n::text("At least one user must keep the right to maintain users.",
                                  "Au moins un usager doit garder le droit de maintenance des usagers."),
                       ui::DialogType::Error, {l10n::MsgButton::Ok});
        throw ui::SilentAbort();
    }
}

void Thx43_frm::searchUser()
{
    std::string code;
    Get_User(module().link(), &code);
    if (!code.empty())
        dm_.Table1.locate("User_code", {db::Value(code)});
}

void Thx43_frm::searchCompany()
{
    const int company = GetCompany(module().link());
    if (company == 0)
        return;
    if (dm_.Table1.state() == db::DatasetState::Browse)
        dm_.Table1.edit();
    dm_.Table1.field("User_company").setAsInteger(company);
}

void Thx43_frm::exitClick()
{
    kit::cancelEditing(dm_.Table1);
    dm_.close();
    accept();
}

} // namespace tamdesk::sysmgr
