/*
 * A maintenance form for the installation's companies, with edits bound to comp fields and one
 * password edit that is not bound. Its navigator veto handles Post of an inserted record and every
 * Delete itself. A new company goes through TUpdateForm and then TCopy_data, which runs the
 * creation engine; the typed fields and password are then written onto the row the engine made. A
 * deletion runs through deleteCompany, with the row removal done under lock retry. beforePost
 * turns a typed password into a stored hash.
 */
#include "Tvrosk_frm.h"

#include "CompanyDeletion.h"
#include "CreationDialogs.h"

#include "companydb/CompanyCreation.h"
#include "companydb/PasswordHash.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/drumal/drumal.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"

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

// One bound edit: its object name, comp column, label in both languages and maximum length.
struct CompanyField {
    const char* name;
    const char* field;
    l10n::Text label;
    int maxLength;
};
// Walked in order by the constructor, so this order is the order of the rows on the form.
const CompanyField addressFields[] = {
    {"Edit_adr1", "Comp_Adr1", {"Address line 1", "Adresse ligne 1"}, 40},
    {"Edit_adr2", "Comp_adr2", {"Address line 2", "Adresse ligne 2"}, 40},
    {"Edit_city", "Comp_city", {"City", "Ville"}, 40},
    {"Edit_prov", "Comp_Prov", {"Province/State", "Province/État"}, 40},
    {"Edit_postal", "Comp_Postal_code", {"Postal/Zip code", "Code postal"}, 30},
};
const CompanyField contactFields[] = {
    {"Edit_telephone", "Comp_telephone", {"Telephone", "Téléphone"}, 30},
    {"Edit_contact", "Comp_Contact", {"Contact", "Contact"}, 40},
};
} // namespace

Tvrosk_frm::Tvrosk_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data, TUpdateForm& updateForm,
                       TCopy_data& copyForm)
    : TMaintenanceForm(module, data,
                       {.objectName = "Tvrosk_frm",
                        .helpContext = 904,
                        .caption = {"Maintenance of companies", "Maintenance des compagnies"},
                        .searchHint = {"List of companies", "Liste des compagnies"},
                        .editHint = {"Modify the current record", "Modifier la fiche courante"},
                        .printHint = {"Print form", "Imprimer l'écran"},
                        .retryKeyEdit = true}),
      updateForm_(updateForm), copyForm_(copyForm)
{
    auto* layout = new QVBoxLayout(this);
    QWidget* general = kit::addTabSheet(kit::addPageControl(layout));
    caption(general, {"General", "Général"});
    auto* page = new QVBoxLayout(general);

    auto* top = new QFormLayout;
    page->addLayout(top);
    // The key edit, limited to 5 characters and paired below with the search button for lookups.
    code_ = addKeyField(top, "Edit_code", "Comp_Code", {"Company code", "Code de compagnie"}, 5);
    // code_ is kept in edits_ so that UpdateData reaches it too; postNewCompany skips it when it
    // collects the fields to copy.
    edits_ = {code_, addField(top, "Edit_name", "Comp_Name", {"Name", "Nom"}, 60)};

    auto* address = new QGroupBox;
    address->setObjectName("GroupBox1");
    caption(address, {"Address", "Adresse"});
    auto* addressRows = new QFormLayout(address);
    page->addWidget(address);
    for (const CompanyField& field : addressFields)
        edits_.push_back(addField(addressRows, field.name, field.field, field.label, field.maxLength));

    auto* bottom = new QFormLayout;
    page->addLayout(bottom);
    for (const CompanyField& field : contactFields)
        edits_.push_back(addField(bottom, field.name, field.field, field.label, field.maxLength));
    // Not bound to a field; beforePost alone moves its text into Comp_Passwd.
    password_ = new QLineEdit;
    password_->setObjectName("Edit_password");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(10);
    auto* passwordLabel = new QLabel;
    passwordLabel->setObjectName("Label_Edit_password");
    caption(passwordLabel, {"Password", "Mot de passe"});
    bottom->addRow(passwordLabel, password_);

    addButtonRow(layout);
    setLookupButton(code_, searchButton());

    // A new record's password edit starts empty; what it shows is never the stored hash.
    connect(&data.source, &db::DataSource::dataChanged, this, [this] {
        password_->clear();
        // Clearing the modified flag as well means that moving between records never leads
        // beforePost to touch the stored hash.
        password_->setModified(false);
    });
    navigator()->TamborelBeforeAction = [this](kit::TDBNavigator&, Button button, bool& allow) {
        navigatorVeto(button, allow);
    };
}

// With the international wording on, the English address labels name no province.
void Tvrosk_frm::applyNeutralCaptions()
{
    // Only the English wording changes; the French labels stay as they were, and applyCaptions
    // then writes the whole form again.
    caption(kit::labelOf(this, "Edit_prov"), {"State", "Province/État"});
    caption(kit::labelOf(this, "Edit_postal"), {"Zip code", "Code postal"});
    applyCaptions();
}

// A new company needs a number of 1 or more before anything else.
void Tvrosk_frm::keyExitDefaults()
{
    // A code of 0 or below is refused, and code_ is passed along as the edit concerned.
    if (data().table.field("Comp_Code").asInteger() < 1)
        refuse({}, code_);
}

// The password reaches the row before the edits write their texts.
void Tvrosk_frm::beforePost()
{
    // An untouched edit leaves the stored hash as it is.
    if (!password_->isModified())
        return;
    db::Field& stored = data().table.field("Comp_Passwd");
    // An emptied edit clears the stored password; typed text is stored only as its hash.
    if (password_->text().isEmpty())
        stored.clear();
    else
        stored.setAsText(companydb::hashPassword(password_->text().toStdString()));
}

void Tvrosk_frm::navigatorVeto(Button button, bool& allow)
{
    // Only Post in the Insert state goes to the creation path; posting an edited company runs
    // normally.
    if (button == Button::Post && data().table.state() == db::DatasetState::Insert) {
        allow = false;
        postNewCompany();
    } else if (button == Button::Delete) {
        // Every Delete goes to deleteCurrentCompany.
        allow = false;
        deleteCurrentCompany();
    }
}

// Posting a new company makes it through the creation engine, which writes its comp.DB row once
// the company is whole; the other typed fields then go onto that row.
void Tvrosk_frm::postNewCompany()
{
    // Pushes every edit's text into its field before the values are read below.
    for (kit::TTamborelDBEdit* edit : edits_)
        edit->UpdateData();
    db::Dataset& table = data().table;
    const int company = int(table.field("Comp_Code").asInteger());
    // Without a code of 1 or more nothing is created, and focus returns to the code.
    if (company < 1) {
        code_->setFocus();
        return;
    }
    // The typed values are copied now because table.cancel() below discards the inserted record
    // that holds them.
    std::vector<std::pair<std::string, db::Value>> typed;
    for (kit::TTamborelDBEdit* edit : edits_)
        if (edit != code_)
            typed.emplace_back(edit->DataField().toStdString(), edit->Field()->value());
    const std::string name = table.field("Comp_Name").asText();
    const QString password = password_->text();
    const bool passwordTyped = password_->isModified();

    // Cancelling here creates nothing and leaves the insert in progress.
    if (updateForm_.exec() != QDialog::Accepted)
        return;
    // Any link language other than French creates the company in English.
    const int language = module().link().Link_language == l10n::French ? l10n::French : l10n::English;
    const std::filesystem::path dataRoot = module().dataRoot();
    // Capturing locals by reference holds because run() is modal and returns only after the
    // callback has finished.
    const bool made = copyForm_.run([&](bool withDefaultData, const std::function<void(int)>& progress) {
        try {
            companydb::createCompany(dataRoot, {company, name, language, withDefaultData},
                                     [&](companydb::CreationPhase, int percent) { progress(percent); });
        } catch (const companydb::CompanyCreationError& refused) {
            // The creation engine's refusal is rethrown as a plain runtime_error carrying its
            // message in the current language.
            throw std::runtime_error(refused.message(l10n::currentLanguage()));
        }
    });
    // The insert stays open, so the user can change it and post again.
    if (!made)
        return;

    // Drops the insert, then refreshes and positions on the row that the creation engine wrote.
    table.cancel();
    table.refresh();
    table.findKey({db::Value(company)});
    // Editing retries while another session holds the row.
    kit::RetryWhileLocked(module().errorForm(), [&table] { table.edit(); });
    for (const auto& [field, value] : typed)
        table.field(field).setValue(value);
    // Puts back the password text and its modified flag as they were before the creation, for
    // beforePost to act on.
    password_->setText(password);
    password_->setModified(passwordTyped);
    table.post();
    DBNavigator1Click(Button::Post);
}

void Tvrosk_frm::deleteCurrentCompany()
{
    db::Dataset& table = data().table;
    // Deletes only a shown record while browsing, and only after the first confirmation.
    if (table.state() != db::DatasetState::Browse || table.isEmpty() || !ui::confirm("Delete record?"))
        return;
    // A second confirmation states whether files on disk or data on the server will go.
    if (ui::messageDlg(deletionWarning(data().dataRoot), ui::DialogType::Confirmation,
                       {l10n::MsgButton::Ok, l10n::MsgButton::Cancel}, "Delete a company")
        != l10n::MsgButton::Ok) {
        ui::showMessage("The company was not deleted");
        return;
    }
    // The code is read before the row is removed.
    const int company = int(table.field("Comp_Code").asInteger());
    try {
        // The row removal is handed over as deleteRow, so it runs under the exclusive lock and
        // after the removal is prepared.
        deleteCompany(data().dataRoot, company,
                      [this, &table] { kit::RetryWhileLocked(module().errorForm(), [&table] { table.remove(); }); });
    } catch (const CompanyInUse&) {
        // Nothing has been deleted at this point; the company stays as it was.
        ui::showMessage(l10n::text("Company %1 is in use by another session and cannot be deleted.",
                                   "La compagnie %1 est utilisée par une autre session et ne peut pas être "
                                   "supprimée.")
                            .arg(company));
        return;
    }
    DBNavigator1Click(Button::Delete);
}

void Tvrosk_frm::search()
{
    // A result of 0 leaves the current record unchanged.
    const int company = GetCompany(module().link());
    if (company != 0)
        data().table.findKey({db::Value(company)});
}

} // namespace tamdesk::sysmgr
