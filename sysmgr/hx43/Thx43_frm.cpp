/*
 * Builds the user maintenance window with a general tab and a security tab, and keeps the rights
 * manager bound to the record's User_security bytes. The security tab has one button and one check
 * list per menu area. Moving to a record refreshes the password, language, printer and
 * search-setting widgets, which are not bound to fields, and the manager's data change refreshes
 * the checks. A check change writes the whole list's bits to the manager. Before a post, the
 * password is hashed, the unbound settings are written back, and a change that leaves nobody able
 * to maintain users is refused.
 */
#include "Thx43_frm.h"

#include "UserChecks.h"

#include "companydb/PasswordHash.h"
#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/drumal/drumal.h"
#include "outside/sivlot/sivlot.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Flag.h"
#include "settings/Settings.h"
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
// Buttons, lists and rights_ are all indexed by this menu number, 0 to 6.
constexpr int Areas = 7;
// Indexes of the buttons named Security_btn6 and Security_btn7.
constexpr int PayrollArea = 5, TrackerArea = 6;

struct AreaCaption {
    l10n::Text caption;
    l10n::Text hint;
};
// Indexed by menu number, in the same order as the lists built by rightsLists.
const AreaCaption areaCaptions[Areas] = {
    {{"G/L", "G/L"}, {"General Ledger", "General Ledger"}},
    {{"A/R", "CAR"}, {"Accounts Receivable", "Accounts Receivable"}},
    {{"A/P", "CAP"}, {"Accounts Payable", "Accounts Payable"}},
    {{"System", "Système"}, {"System manager", "System manager"}},
    {{"Invoicing", "Facturation"}, {"Invoicing", "Invoicing"}},
    {{"Payroll", "Paie"}, {"Payroll", "Payroll"}},
    {{"Tracker", "Traqueur"}, {"Tracker", "Traqueur"}},
};

const l10n::Text lastMaintainer{"At least one user must keep the right to maintain users.",
                                "Au moins un usager doit garder le droit de maintenance des usagers."};
} // namespace

Thx43_frm::Thx43_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TMaintenanceForm(module, data,
                       {.objectName = "Thx43_frm",
                        .helpContext = 903,
                        .caption = {"Maintenance of users", "Maintenance des usagers"},
                        .searchHint = {"List of users", "Liste des usagers"},
                        .editHint = {"Edit current record", "Modifier la fiche courante"},
                        // Each change of a user is one transaction of the data root, without lock retries.
                        .singleAttempts = true})
{
    // The rights go into the row after the form's own checks of a post.
    rightsManager_.setDataSource(&data.source);
    rightsManager_.setBytesField("User_security");
    // Fires when the manager's bytes change, such as on moving to another record, so the checks
    // follow the stored rights.
    rightsManager_.OnDataChanged = [this] { showRights(); };

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    QWidget* general = kit::addTabSheet(pages_);
    caption(general, {"General", "Général"});
    auto* fields = new QFormLayout(general);
    code_ = addKeyField(fields, "Edit_account", "User_code", {"User code", "Code d'usager"}, 10);
    name_ = addField(fields, "Edit_name", "User_name", {"Name", "Nom"}, 30);
    // Not bound to User_password, so the stored hash is never shown; only newly typed text reaches
    // the field, hashed in beforePost.
    password_ = new QLineEdit;
    password_->setObjectName("TamborelDBEdit1");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(10);
    auto* passwordLabel = new QLabel;
    passwordLabel->setObjectName("Label_TamborelDBEdit1");
    caption(passwordLabel, {"Password", "Mot de passe"});
    fields->addRow(passwordLabel, password_);
    company_ = addField(fields, "TamborelDBEdit2", "User_company", {"Startup company", "Compagnie d'entrée"}, 5);
    auto* companySearch = new QPushButton("...");
    companySearch->setObjectName("BitBtn1");
    companySearch->setProperty("tag", 13);
    kit::keepOutOfTyping(companySearch);
    hint(companySearch, {"List of companies", "Liste des compagnies"});
    fields->addRow(companySearch);
    language_ = new QComboBox;
    language_->setObjectName("ComboBox1");
    language_->addItems({"English", "Français"});
    printer_ = new QComboBox;
    printer_->setObjectName("DBComboBox1");
    printer_->addItems(QPrinterInfo::availablePrinterNames());
    detail_ = new QComboBox;
    detail_->setObjectName("ComboBox2");
    // Two blank choices whose texts, Allow and Disallow, are set in applyCaptions.
    detail_->addItems({QString(), QString()});
    const std::pair<QComboBox*, l10n::Text> combos[] = {
        {language_, {"Working language", "Langue"}},
        {printer_, {"Default printer", "Imprimante par défaut"}},
        {detail_, {"Add/Edit from search functions", "Ajout/Édition à partir des recherches"}},
    };
    for (const auto& [combo, label] : combos) {
        auto* comboLabel = new QLabel;
        comboLabel->setObjectName("Label_" + combo->objectName());
        caption(comboLabel, label);
        fields->addRow(comboLabel, combo);
    }

    QWidget* securityPage = kit::addTabSheet(pages_);
    caption(securityPage, {"Security", "Sécurité"});
    auto* securityLayout = new QHBoxLayout(securityPage);
    auto* buttons = new QVBoxLayout;
    securityLayout->addLayout(buttons);
    auto* security = new QGroupBox;
    security->setObjectName("GroupBox1");
    caption(security, {"Security", "Sécurité"});
    auto* listsLayout = new QVBoxLayout(security);
    securityLayout->addWidget(security);
    // Button and list n are made together so both vectors index by the same menu number;
    // auto-exclusive buttons keep one area checked.
    for (int menu = 0; menu < Areas; ++menu) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("Security_btn%1").arg(menu + 1));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        caption(button, areaCaptions[menu].caption);
        hint(button, areaCaptions[menu].hint);
        buttons->addWidget(button);
        areaButtons_.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, menu] { showArea(menu); });
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("CheckListBox%1").arg(menu + 1));
        list->setProperty("tag", menu);
        listsLayout->addWidget(list);
        lists_.push_back(list);
        // Every check change stores the list; code in this form that sets checks blocks the list's
        // signals first so that filling does not store.
        connect(list, &QListWidget::itemChanged, this, [this, menu] { ui::guarded([this, menu] { storeList(menu); }); });
    }
    // Page 1 is the security tab; entering it clicks the first area button, which shows the first
    // list.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            areaButtons_.front()->click();
    });

    addButtonRow(layout);

    connect(companySearch, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchCompany(); }); });
    // Checked only when the text changed since showRecord cleared the modified flag.
    connect(password_, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            if (password_->isModified() && passwordTaken())
                kit::refuseOnLeave(password_, [this] { refuseTakenPassword(); });
        });
    });
    // The chosen index is taken as a position in the language manager's list, and its id is
    // written to User_language at once.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        ui::guarded([this, index] {
            this->data().table.field("User_language").setAsInteger(
                l10n::LanguageManager::instance().languages().at(size_t(index)).id);
        });
    });
    // Only a printer the user picks is written at post, so a stored printer not installed here is
    // kept while the combo shows blank.
    connect(printer_, &QComboBox::activated, this, [this] { printerChosen_ = true; });
    connect(&data.source, &db::DataSource::dataChanged, this, [this] { ui::guarded([this] { showRecord(); }); });
    navigator()->TamborelBeforeAction = [this](kit::TDBNavigator&, Button button, bool& allow) {
        navigatorVeto(button, allow);
    };

    // Payroll and tracker rights are offered only where those programs are installed.
    areaButtons_[PayrollArea]->setVisible(settings::flag(settings::keys::payroll, settings::FlagMeaning::OnUnlessNo));
    // The tracker uses the flag's default meaning, under which an unset key hides its button.
    areaButtons_[TrackerArea]->setVisible(settings::flag(settings::keys::tracker));

    setLookupButton(company_, companySearch);
    kit::clickOnDoubleClick(company_, companySearch);
}

// The captions the registry does not hold: the search setting's choices and the rights lists.
void Thx43_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    detail_->setItemText(0, l10n::text("Allow", "Permettre"));
    detail_->setItemText(1, l10n::text("Disallow", "Ne pas permettre"));
    // Rebuilds the lists so the rights texts follow a language change.
    fillLists();
}

// The lists in the current language (neutral wording when the "intl" switch is on), checked from
// the current rights.
void Thx43_frm::fillLists()
{
    // rights_ and the list rows are rebuilt together, so row r of list m is rights_[m].items[r].
    rights_ = rightsLists(l10n::currentLanguage(), neutral_);
    for (int menu = 0; menu < Areas; ++menu) {
        QListWidget* list = lists_[size_t(menu)];
        // Keeps itemChanged from calling storeList and putting the record into edit while rows are
        // added.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const RightsItem& item : rights_[size_t(menu)].items) {
            auto* row = new QListWidgetItem(item.text, list);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(Qt::Unchecked);
        }
    }
    // New rows start unchecked; the manager's current bits then set the checks.
    showRights();
}

void Thx43_frm::activateModule()
{
    // Read before fillLists so the lists use the neutral wording when the Intl switch is on.
    neutral_ = settings::flag(settings::keys::Intl);
    fillLists();
    TMaintenanceForm::activateModule();
    showArea(0);
}

void Thx43_frm::showArea(int menu)
{
    // setChecked does not emit clicked, so this does not call back into showArea.
    areaButtons_[size_t(menu)]->setChecked(true);
    for (int i = 0; i < Areas; ++i)
        lists_[size_t(i)]->setVisible(i == menu);
}

// The rights, language, printer and search setting of the current record.
void Thx43_frm::showRecord()
{
    // The password box holds only a new entry, so it starts empty and unmodified for each record,
    // and beforePost keeps the stored hash unless something is typed.
    password_->clear();
    password_->setModified(false);
    printerChosen_ = false;
    db::Dataset& table = data().table;
    if (!table.isOpen())
        return;
    const auto& languages = l10n::LanguageManager::instance().languages();
    const int language = int(table.field("User_language").asInteger());
    const auto at = std::find_if(languages.begin(), languages.end(), [&](const auto& l) { return l.id == language; });
    // An id not in the manager's list leaves the combo blank (-1).
    language_->setCurrentIndex(at == languages.end() ? -1 : int(at - languages.begin()));
    // findText gives -1 for a printer not installed here, which shows blank.
    printer_->setCurrentIndex(printer_->findText(QString::fromStdString(table.field("User_printer").asText())));
    // A stored 0 shows Disallow (index 1); any other value shows Allow.
    detail_->setCurrentIndex(table.field("User_detail").asInteger() == 0 ? 1 : 0);
}

void Thx43_frm::showRights()
{
    // rights_ stays empty until fillLists runs, and the manager may report a change before that.
    for (int menu = 0; menu < Areas && size_t(menu) < rights_.size(); ++menu) {
        QListWidget* list = lists_[size_t(menu)];
        const QSignalBlocker blocker(list);
        const auto& items = rights_[size_t(menu)].items;
        for (int row = 0; row < list->count(); ++row) {
            // Row r maps to items[r] because fillLists added the rows in that order.
            const RightsItem& item = items[size_t(row)];
            const bool right =
                rightsManager_.HasRight(std::uint8_t(menu), std::uint8_t(item.group), std::uint8_t(item.item));
            list->item(row)->setCheckState(right ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// A click stores the whole list as it is checked.
void Thx43_frm::storeList(int menu)
{
    // A check click on a browsed record starts an edit so the new bits are posted with the record.
    db::Dataset& table = data().table;
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    QListWidget* list = lists_[size_t(menu)];
    const auto& items = rights_[size_t(menu)].items;
    // Every row is written, not only the clicked one, so the manager's bits for this area match
    // the whole list.
    for (int row = 0; row < list->count(); ++row)
        rightsManager_.SetRight(std::uint8_t(menu), std::uint8_t(items[size_t(row)].group),
                                std::uint8_t(items[size_t(row)].item), list->item(row)->checkState() == Qt::Checked);
}

// Sets each row with signals blocked, then stores each list once instead of once per row.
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
    // Back to the general tab, where the fields the veto checks are.
    pages_->setCurrentIndex(0);
    TMaintenanceForm::DBNavigator1Click(button);
    // Runs after the base class has inserted the record, so the defaults land in the new row.
    if (button == Button::Insert)
        newUserDefaults();
}

// A new user: the first printer, the first language, searches allowed, the first company, every right.
void Thx43_frm::newUserDefaults()
{
    db::Dataset& table = data().table;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // With no installed printer, User_printer is empty and the combo is blank.
    table.field("User_printer").setAsText(printers.isEmpty() ? std::string() : printers.front().toStdString());
    printer_->setCurrentIndex(printers.isEmpty() ? -1 : 0);
    table.field("User_language").setAsInteger(l10n::LanguageManager::instance().languages().front().id);
    language_->setCurrentIndex(0);
    // Index 0 is Allow, written as 1 by beforePost.
    detail_->setCurrentIndex(0);
    // The first read table, comp, gives the startup company: its first record's Comp_Code, left
    // unset when the table is empty.
    db::Dataset& companies = data().reads.front();
    companies.first();
    if (!companies.isEmpty())
        table.field("User_company").setValue(companies.field("Comp_Code").value());
    checkAll();
}

// Code, name, company and, for a new user, the password must be given before the record moves on.
void Thx43_frm::navigatorVeto(Button button, bool& allow)
{
    const auto state = data().table.state();
    // Delete, Cancel and actions outside edit or insert pass without checks.
    if (button == Button::Delete || button == Button::Cancel || (state != db::DatasetState::Edit && state != db::DatasetState::Insert))
        return;
    const bool newUser = state == db::DatasetState::Insert;
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{code_, name_, password_, company_}) {
        // An edited user keeps the stored hash when the box is blank, so a password is required
        // only for a new user.
        if (edit == password_ && !newUser)
            continue;
        // The first blank field in the order code, name, password, company gets the focus and
        // stops the action.
        if (edit->text().trimmed().isEmpty()) {
            edit->setFocus();
            allow = false;
            return;
        }
    }
}

bool Thx43_frm::passwordTaken() const
{
    // An empty entry is never taken; the record's own code is excluded, so a user may keep their
    // own password.
    return !password_->text().isEmpty()
        && passwordInUse(data().dataRoot, password_->text().toStdString(), data().table.field("User_code").asText());
}

// A password another user has is refused without naming them.
void Thx43_frm::refuseTakenPassword()
{
    // Checked again because the text may have changed between the queued refusal and its run.
    if (!passwordTaken())
        return;
    password_->selectAll();
    refuse(l10n::text("This password cannot be used. Please choose another one.",
                      "Ce mot de passe ne peut pas être utilisé. Veuillez en choisir un autre."),
           password_, Box::Error);
}

// Refuses when `code` is the only user who may maintain users.
void Thx43_frm::refuseLastMaintainer(const std::string& code)
{
    // Reads the stored rights of all users: with holders {ADMIN} and code ADMIN it refuses; with
    // {ADMIN, CLERK} it does not.
    const auto holders = usersMaintainers(data().dataRoot);
    if (holders.size() == 1 && holders.front() == code)
        refuse(lastMaintainer(), nullptr, Box::Error);
}

void Thx43_frm::beforePost()
{
    db::Dataset& table = data().table;
    code_->UpdateData();
    // A blank or untouched password leaves the stored hash; a taken one is refused before it is
    // hashed.
    if (password_->isModified() && !password_->text().isEmpty()) {
        refuseTakenPassword();
        table.field("User_password").setAsText(companydb::hashPassword(password_->text().toStdString()));
    }
    // Inverse of showRecord: Disallow (index 1) is stored as 0, Allow as 1.
    table.field("User_detail").setAsInteger(detail_->currentIndex() == 1 ? 0 : 1);
    if (printerChosen_)
        table.field("User_printer").setAsText(printer_->currentText().toStdString());
    // Someone must keep the right to maintain users; the rights manager stores the bits after this.
    const auto& rights = rightsManager_.rights();
    // Only when the new bits lack the right do the stored rights matter: the user is refused when
    // they are the only stored holder.
    if (!maintainsUsers(db::Bytes(rights.begin(), rights.end())))
        refuseLastMaintainer(table.field("User_code").asText());
}

void Thx43_frm::checkDelete()
{
    // keyLookup counts the users on file; with one left, deletion is refused.
    if (data().keyLookup.recordCount() == 1)
        refuse(l10n::text("The system does not allow you to delete users when only one user is left on file.",
                          "Le système ne vous permet pas de suprimmer des usagers quand un seul usager s'existe."),
               nullptr, Box::Information);
    // Also refused when this user is the only one with the right to maintain users.
    refuseLastMaintainer(data().table.field("User_code").asText());
}

void Thx43_frm::search()
{
    std::string code;
    Get_User(module().link(), &code);
    // An empty code means no user was picked, and the current record stays.
    if (!code.empty())
        data().table.locate("User_code", {db::Value(code)});
}

void Thx43_frm::searchCompany()
{
    const int company = GetCompany(module().link());
    // 0 means no company was chosen.
    if (company == 0)
        return;
    db::Dataset& table = data().table;
    // Starts an edit on a browsed record so the chosen code is posted.
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    table.field("User_company").setAsInteger(company);
}

} // namespace tamdesk::sysmgr
