/*
 * Builds the chart's maintenance form on the kit form. The constructor creates a General page and
 * a budget page with fourteen fields per column, sends each new record to newAccountDefaults and
 * keeps each number the user edits. beforePost judges the number and description through
 * saveRefusal. checkDelete reads the account's uses from the company database and the data root
 * and asks deletionRefusal. Both report through refuse, with the bilingual text table below. Each
 * time the captions are applied, the type list is refilled in the current language.
 */
#include "Trn41_frm.h"

#include "AccountUse.h"
#include "ChartRules.h"

#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBComboBox.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/rnquiv/rnquiv.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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

// The table is indexed by the enum's value, so entries must keep ChartMessage order. For example,
// AccountOutOfRange is 6, the seventh and last entry.
QString message(ChartMessage id)
{
    return messages[static_cast<int>(id)]();
}

// Column 14 (the opening amount) first, then periods 1 to 13.
int periodOfRow(int row)
{
    // Row 0 therefore shows Glm_budget14 or Glm_ly14, and rows 1 to 13 show periods 1 to 13 in
    // order.
    return row == 0 ? 14 : row;
}
} // namespace

Trn41_frm::Trn41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TMaintenanceForm(module, data,
                       {.objectName = "Trn41_frm",
                        .helpContext = 101,
                        .caption = {"Maintenance of accounts", "Maintenance des comptes"},
                        .searchHint = {"List of accounts", "Liste des comptes"},
                        .quickLink = true})
{
    // This runs for every new record, so the type and the zero amounts are in place before the
    // user types anything.
    data.table.onNewRecord = [this](db::Dataset&) { newAccountDefaults(); };
    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    buildGeneralPage(kit::addTabSheet(pages_));
    buildBudgetPage(kit::addTabSheet(pages_));
    addButtonRow(layout);
    // textEdited fires only on the user's own edits, not when the record changes, so typedAccount_
    // holds only what was typed since the last Insert.
    connect(Edit_account, &QLineEdit::textEdited, this, [this](const QString& text) { typedAccount_ = text; });
}

void Trn41_frm::buildGeneralPage(QWidget* page)
{
    caption(page, {"General", "Général"});
    auto* fields = new QFormLayout(page);
    Edit_account = addKeyField(fields, "Edit_account", "Glm_account", {"Account number", "Numéro de compte"}, 10);
    Edit_desc = addField(fields, "Edit_desc", "Glm_description", {"Description", "Description"}, 60);
    DBComboBox1 = new kit::TDBComboBox;
    DBComboBox1->setObjectName("DBComboBox1");
    auto* typeLabel = new QLabel;
    typeLabel->setObjectName("Label_DBComboBox1");
    typeLabel->setBuddy(DBComboBox1);
    caption(typeLabel, {"Type", "Type"});
    fields->addRow(typeLabel, DBComboBox1);
}

void Trn41_frm::buildBudgetPage(QWidget* page)
{
    caption(page, {"Budget/Previous year", "Budget/Année passée"});
    auto* columns = new QHBoxLayout(page);
    const auto addColumnGroup = [&](const char* name, const char* fieldPrefix, l10n::Text title) {
        auto* group = new QGroupBox;
        group->setObjectName(name);
        caption(group, title);
        auto* fields = new QFormLayout(group);
        for (int row = 0; row < 14; ++row) {
            const int period = periodOfRow(row);
            const std::string field = fieldPrefix + std::to_string(period);
            const std::string editName = "Edit_" + field.substr(4); // Edit_budget14, Edit_ly1, ...
            kit::addFieldEdit(fields, editName.c_str(), &this->data().source, field.c_str())->setAlignment(Qt::AlignRight);
            if (period == 14)
                caption(labelOf(group, editName.c_str()), {"Opening balance", "Ouverture"});
            else
                caption(labelOf(group, editName.c_str()),
                        [period] { return l10n::text("Period %1", "Période %1").arg(period); });
        }
        columns->addWidget(group);
    };
    addColumnGroup("GroupBox1", "Glm_budget", {"Budget ", "Budget "});
    addColumnGroup("GroupBox2", "Glm_ly", {"Previous year", "Année passée"});
}

void Trn41_frm::fillTypeList()
{
    // Signals are held while the items are replaced, and the box is bound to Glm_type only
    // afterward.
    DBComboBox1->blockSignals(true);
    DBComboBox1->clear();
    DBComboBox1->addItems(accountTypeWords(l10n::currentLanguage()));
    DBComboBox1->blockSignals(false);
    DBComboBox1->setDataSource(&data().source);
    DBComboBox1->setDataField("Glm_type");
}

void Trn41_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    // The type words are the language's own, stored as shown.
    fillTypeList();
}

void Trn41_frm::newAccountDefaults()
{
    db::Dataset& table = data().table;
    // Item 0 is the form language's first word: "Asset" in English and "Actif" in French, because
    // accountTypeWords lists that language first.
    table.field("Glm_type").setAsText(DBComboBox1->itemText(0).toStdString());
    // The budget, current and last-year columns start at 0, never empty.
    for (const auto& field : table.fields())
        if (field->type() == db::FieldType::Money && field->isNull())
            field->setAsMoney(db::Money());
}

void Trn41_frm::DBNavigator1Click(Button button)
{
    // This keeps a number typed for an earlier record from being judged as the new record's
    // number.
    if (button == Button::Insert)
        typedAccount_.clear();
    if (button == Button::Edit || button == Button::Insert)
        pages_->setCurrentIndex(0);
    TMaintenanceForm::DBNavigator1Click(button);
}

void Trn41_frm::beforePost()
{
    db::Dataset& table = data().table;
    // A new account is judged by the number as typed; an edited one keeps its stored number.
    const QString account = table.state() == db::DatasetState::Insert
                                ? typedAccount_
                                : QString::fromStdString(table.field("Glm_account").asText());
    const auto refusal = saveRefusal(account.toStdString(), table.field("Glm_description").asText());
    if (refusal)
        refuse(refusal->message ? message(*refusal->message) : QString(),
               refusal->focusAccount ? Edit_account : Edit_desc, Box::Information);
}

void Trn41_frm::checkDelete()
{
    // The uses are read for the current record's stored integer number, from the company database
    // and from the data root's company list.
    const AccountUse use = readAccountUse(data().company, data().dataRoot, module().companyNumber(),
                                          data().table.field("Glm_account").asInteger());
    if (const auto refusal = deletionRefusal(use))
        refuse(message(*refusal), nullptr);
}

void Trn41_frm::search()
{
    // An answer of 0 is taken to mean no account was chosen, and the cursor stays where it was.
    const int account = GlGetAccount(module().link());
    if (account != 0)
        data().table.findKey({db::Value(account)});
}

} // namespace tamdesk::gl
