#include "Tvrosk_frm.h"

#include "CompanyDeletion.h"
#include "CreationDialogs.h"
#include "kit/FormParts.h"
#include "Tvrosk_dm.h"

#include "companydb/CompanyCreation.h"
#include "companydb/PasswordHash.h"
#include "outside/drumal/drumal.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::sysmgr {

namespace {
using Button = kit::TDBNavigator::Button;

struct Caption {
    const char* edit;
    const char* en;
    const char* fr;
};
constexpr Caption captions[] = {
    {"Edit_code", "Company code", "Code de compagnie"},
    {"Edit_name", "Name", "Nom"},
    {"Edit_adr1", "Address line 1", "Adresse ligne 1"},
    {"Edit_adr2", "Address line 2", "Adresse ligne 2"},
    {"Edit_city", "City", "Ville"},
    {"Edit_prov", "Province/State", "Province/État"},
    {"Edit_postal", "Postal/Zip code", "Code postal"},
    {"Edit_telephone", "Telephone", "Téléphone"},
    {"Edit_contact", "Contact", "Contact"},
};
} // namespace

Tvrosk_frm::Tvrosk_frm(kit::ModuleInstance& module, Tvrosk_dm& dm, TUpdateForm& updateForm, TCopy_data& copyForm)
    : TMaintenanceForm(module), dm_(dm), updateForm_(updateForm), copyForm_(copyForm)
{
    setObjectName("Tvrosk_frm");
    setHelpContext(904);
    // The password reaches the row before the edits write their texts.
    dm_.tab1.beforePost = [this](db::Dataset&) { storePassword(); };

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    QWidget* general = kit::addTabSheet(pages_);
    auto* page = new QVBoxLayout(general);

    auto* top = new QFormLayout;
    page->addLayout(top);
    db::DataSource* source = &dm_.DataSource1;
    code_ = kit::addFieldEdit(top, "Edit_code", source, "Comp_Code", 5);
    search_ = new QPushButton("...");
    search_->setObjectName("Search_btn");
    search_->setProperty("tag", 13);
    top->addRow(search_);
    name_ = kit::addFieldEdit(top, "Edit_name", source, "Comp_Name", 60);

    address_ = new QGroupBox;
    address_->setObjectName("GroupBox1");
    auto* addressRows = new QFormLayout(address_);
    page->addWidget(address_);
    auto* adr1 = kit::addFieldEdit(addressRows, "Edit_adr1", source, "Comp_Adr1", 40);
    auto* adr2 = kit::addFieldEdit(addressRows, "Edit_adr2", source, "Comp_adr2", 40);
    auto* city = kit::addFieldEdit(addressRows, "Edit_city", source, "Comp_city", 40);
    auto* prov = kit::addFieldEdit(addressRows, "Edit_prov", source, "Comp_Prov", 40);
    auto* postal = kit::addFieldEdit(addressRows, "Edit_postal", source, "Comp_Postal_code", 30);

    auto* bottom = new QFormLayout;
    page->addLayout(bottom);
    auto* telephone = kit::addFieldEdit(bottom, "Edit_telephone", source, "Comp_telephone", 30);
    auto* contact = kit::addFieldEdit(bottom, "Edit_contact", source, "Comp_Contact", 40);
    password_ = new QLineEdit;
    password_->setObjectName("Edit_password");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(10);
    auto* passwordLabel = new QLabel;
    passwordLabel->setObjectName("Label_Edit_password");
    bottom->addRow(passwordLabel, password_);
    edits_ = {code_, name_, adr1, adr2, city, prov, postal, telephone, contact};

    const kit::MaintenanceBar bar = kit::addMaintenanceBar(*this, layout, source, true, {"Print form", "Imprimer l'écran"});
    navigator_ = bar.navigator;
    exit_ = bar.exit;

    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });
    connect(search_, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchCompany(); }); });
    // A new record's password edit starts empty; what it shows is never the stored hash.
    connect(&dm_.DataSource1, &db::DataSource::dataChanged, this, [this] {
        password_->clear();
        password_->setModified(false);
    });
    navigator_->TamborelBeforeAction = [this](kit::TDBNavigator&, Button button, bool& allow) {
        navigatorVeto(button, allow);
    };

    Controls controls;
    controls.navigator = navigator_;
    controls.table = &dm_.tab1;
    controls.keyLookup = &dm_.Tab2;
    controls.keyFields = {"Comp_Code"};
    controls.keyEdits = {code_};
    controls.keyExitEdit = code_;
    controls.searchButton = search_;
    controls.firstFieldAfterKey = name_;
    controls.focusAfterKeyExit = name_;
    controls.retryKeyEdit = true;
    setControls(controls);
    setLookupButton(code_, search_);
    kit::clickOnDoubleClick(code_, search_);
}

void Tvrosk_frm::applyNeutralCaptions()
{
    neutral_ = true;
    applyCaptions();
}

void Tvrosk_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    setWindowTitle(l10n::text("Maintenance of companies", "Maintenance des compagnies"));
    pages_->setTabText(0, l10n::text("General", "Général"));
    address_->setTitle(l10n::text("Address", "Adresse"));
    const bool neutral = neutral_ && l10n::LanguageManager::instance().isEnglish();
    for (const Caption& caption : captions) {
        QString text = l10n::text(caption.en, caption.fr);
        if (neutral && QString(caption.edit) == "Edit_prov")
            text = "State";
        if (neutral && QString(caption.edit) == "Edit_postal")
            text = "Zip code";
        kit::labelOf(this, caption.edit)->setText(text);
    }
    kit::labelOf(this, "Edit_password")->setText(l10n::text("Password", "Mot de passe"));
    search_->setToolTip(l10n::text("List of companies", "Liste des compagnies"));
    kit::setMaintenanceHints(*navigator_, "Modify the current record", "Modifier la fiche courante");
}

void Tvrosk_frm::activateModule()
{
    dm_.root.setPath(module().dataRoot());
    dm_.open();
    dm_.tab1.first();
}

// A new company needs a number of 1 or more before anything else.
void Tvrosk_frm::keyExitDefaults()
{
    if (dm_.tab1.field("Comp_Code").asInteger() < 1) {
        code_->setFocus();
        throw ui::SilentAbort();
    }
}

void Tvrosk_frm::navigatorVeto(Button button, bool& allow)
{
    if (button == Button::Post && dm_.tab1.state() == db::DatasetState::Insert) {
        allow = false;
        postNewCompany();
    } else if (button == Button::Delete) {
        allow = false;
        deleteCurrentCompany();
    }
}

void Tvrosk_frm::storePassword()
{
    if (!password_->isModified())
        return;
    db::Field& stored = dm_.tab1.field("Comp_Passwd");
    if (password_->text().isEmpty())
        stored.clear();
    else
        stored.setAsText(companydb::hashPassword(password_->text().toStdString()));
}

// Posting a new company makes it through the creation engine, which writes its comp.DB row once
// the company is whole; the other typed fields then go onto that row.
void Tvrosk_frm::postNewCompany()
{
    for (kit::TTamborelDBEdit* edit : edits_)
        edit->UpdateData();
    db::Dataset& table = dm_.tab1;
    const int company = int(table.field("Comp_Code").asInteger());
    if (company < 1) {
        code_->setFocus();
        return;
    }
    std::vector<std::pair<std::string, db::Value>> typed;
    for (kit::TTamborelDBEdit* edit : edits_)
        if (edit != code_)
            typed.emplace_back(edit->DataField().toStdString(), edit->Field()->value());
    const std::string name = table.field("Comp_Name").asText();
    const QString password = password_->text();
    const bool passwordTyped = password_->isModified();

    if (updateForm_.exec() != QDialog::Accepted)
        return;
    const int language = module().link().Link_language == l10n::French ? l10n::French : l10n::English;
    const std::filesystem::path dataRoot = module().dataRoot();
    const bool made = copyForm_.run([&](bool withDefaultData, const std::function<void(int)>& progress) {
        try {
            companydb::createCompany(dataRoot, {company, name, language, withDefaultData},
                                     [&](companydb::CreationPhase, int percent) { progress(percent); });
        } catch (const companydb::CompanyCreationError& refused) {
            throw std::runtime_error(refused.message(l10n::currentLanguage()));
        }
    });
    if (!made)
        return;

    table.cancel();
    table.refresh();
    table.findKey({db::Value(company)});
    kit::RetryWhileLocked(module().errorForm(), [&table] { table.edit(); });
    for (const auto& [field, value] : typed)
        table.field(field).setValue(value);
    password_->setText(password);
    password_->setModified(passwordTyped);
    table.post();
    DBNavigator1Click(Button::Post);
}

void Tvrosk_frm::deleteCurrentCompany()
{
    db::Dataset& table = dm_.tab1;
    if (table.state() != db::DatasetState::Browse || table.isEmpty() || !ui::confirm("Delete record?"))
        return;
    if (ui::messageDlg("This will remove all data files from the disk", ui::DialogType::Confirmation,
                       {l10n::MsgButton::Ok, l10n::MsgButton::Cancel}, "Delete a company")
        != l10n::MsgButton::Ok) {
        ui::showMessage("The company was not deleted");
        return;
    }
    const int company = int(table.field("Comp_Code").asInteger());
    try {
        deleteCompany(dm_.root, company,
                      [this, &table] { kit::RetryWhileLocked(module().errorForm(), [&table] { table.remove(); }); });
    } catch (const CompanyInUse&) {
        ui::showMessage(l10n::text("Company %1 is in use by another session and cannot be deleted.",
                                   "La compagnie %1 est utilisée par une autre session et ne peut pas être "
                                   "supprimée.")
                            .arg(company));
        return;
    }
    DBNavigator1Click(Button::Delete);
}

void Tvrosk_frm::searchCompany()
{
    const int company = GetCompany(module().link());
    if (company != 0)
        dm_.tab1.findKey({db::Value(company)});
}

void Tvrosk_frm::exitClick()
{
    kit::cancelEditing(dm_.tab1);
    dm_.close();
    accept();
}

} // namespace tamdesk::sysmgr
