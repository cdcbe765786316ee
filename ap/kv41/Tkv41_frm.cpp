/*
 * Builds the supplier maintenance form on top of TAccountFileForm. The constructor gives the sup
 * table its currency fields and new-record defaults, then lays out three tab pages (general,
 * control information, comments) and the button row. The overrides hook into the base form's
 * navigator, post, delete and search steps. beforePost refuses a record whose Sup_code is empty,
 * and checkDelete refuses a supplier that arap::supplierHasRows reports. search and the territory
 * button fetch a code through the module's link with the outside pickers. pages_ and DBEdit1 are
 * set while the constructor builds the pages, and DBNavigator1Click and beforePost use them
 * afterwards.
 */
#include "Tkv41_frm.h"

#include "MasterFileRules.h"

#include "kit/FormParts.h"
#include "kit/Help.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBCheckBox.h"
#include "kit/TTamborelCurrencyField.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/kvkresh/kvkresh.h"
#include "outside/kvtorne/kvtorne.h"

#include "db/Dataset.h"
#include "ui/Clock.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::ap {

namespace {
using Button = kit::TDBNavigator::Button;
}

// The second options block passes "Sup_" with the captions of the address, telephone and e-mail
// fields.
Tkv41_frm::Tkv41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TAccountFileForm(module, data,
                       {.objectName = "Tkv41_frm",
                        .helpContext = 301,
                        .caption = {"Maintenance of suppliers", "Maintenance des fournisseurs"},
                        .searchHint = {"List of suppliers", "Liste des fournisseurs"},
                        .quickLink = true,
                        .singleAttempts = true,
                        .retryKeyEdit = true},
                       {"Sup_", {"Supplier address", "Adresse du fournisseur"},
                        {"Telephone number", "Numéro de téléphone"}, {"E-Mail address", "Adresse courriel"}})
{
    // The balance and purchase totals get the currency field class on the table itself.
    for (const char* field : {"Sup_current_bal", "Sup_last_purch", "Sup_purch_mth", "Sup_purch_ytd"})
        data.table.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    // Each new record gets today in Sup_date_created through the shared arap defaults. Sup_po_req
    // is set to false so it is stored as false rather than left empty.
    data.table.onNewRecord = [](db::Dataset& table) {
        arap::newRecordDefaults(table, "Sup_date_created", ui::Clock::today());
        table.field("Sup_po_req").setAsBoolean(false);
    };
    // Page order matters: the general page is index 0, which DBNavigator1Click selects for Edit
    // and Insert.
    auto* layout = new QVBoxLayout(this);
    pages_ = addPages(layout);
    buildGeneralPage(kit::addTabSheet(pages_));
    buildControlPage(kit::addTabSheet(pages_));
    QWidget* comments = kit::addTabSheet(pages_);
    caption(comments, {"Comments", "Commentaires"});
    addCommentsGroup(new QVBoxLayout(comments));
    addButtonRow(layout);
}

void Tkv41_frm::buildGeneralPage(QWidget* page)
{
    caption(page, {"General", "Général"});
    auto* fields = new QFormLayout(page);
    // DBEdit1 keeps the 10-character code edit, which beforePost hands to refuse when the code is
    // empty.
    DBEdit1 = addKeyField(fields, "DBEdit1", "Sup_code", {"Supplier code", "Code fournisseur"}, 10);
    addField(fields, "Edit_name", "Sup_name", {"Supplier name", "Nom du fournisseur"}, 60);
    addContactFields(fields);
}

void Tkv41_frm::buildControlPage(QWidget* page)
{
    caption(page, {"Control information", "Informations de contrôle"});
    auto* columns = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    addPartyField(left, "Edit_language", "language", {"Supplier language", "Langue du fournisseur"});
    kit::TTamborelDBEdit* territory
        = addPartyField(left, "Edit_terr", "terr", {"Territory code", "Code de territoire"});
    // The territory list button sits beside Edit_terr, and its click runs territoriesListClick
    // through ui::guarded.
    QAbstractButton* territories
        = addListButton(left, territory, "Territories_btn", {"List of territories", "Liste des territoires"});
    connect(territories, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { territoriesListClick(); }); });
    addCreatedDate(left, {"Date created", "Date de création"});
    addPartyField(left, "Edit_date_last_purch", "date_last_purch", {"Date of last purchase", "Date du dernier achat"});
    addPartyField(left, "Edit_date_last_pmt", "date_last_pmt", {"Date of last payment", "Date du dernier paiement"});
    // The checkbox is built by hand and bound to Sup_po_req on the form's data source, then
    // captioned in both languages.
    auto* poRequired = new kit::TDBCheckBox;
    poRequired->setObjectName("CheckBox_po_req");
    poRequired->setDataSource(&data().source);
    poRequired->setDataField("Sup_po_req");
    caption(poRequired, {"P.O. required", "B/A requis"});
    left->addRow(poRequired);

    addPartyField(right, "Edit_credit_limit", "credit_limit", {"Credit limit", "Limite de crédit"});
    addPartyField(right, "Edit_du_days", "du_days", {"Number of due days", "Nombre de jours dus"});
    addPartyField(right, "Edit_purch_discount", "purch_discount", {"Purchase discount", "Escompte d'achat"});
    addPartyField(right, "Edit_pmt_discount", "pmt_discount", {"Payment discount", "Escompte de paiement"});
    addPartyField(right, "Edit_purch_mth", "purch_mth", {"Purchases month to date", "Achats du mois"});
    addPartyField(right, "Edit_purch_ytd", "purch_ytd", {"Purchases year to date", "Achats de l'année"});
}

// Edit and Insert bring the general page forward before the base class handles the button, so the
// code and name are on view.
void Tkv41_frm::DBNavigator1Click(Button button)
{
    if (button == Button::Edit || button == Button::Insert)
        pages_->setCurrentIndex(0);
    TAccountFileForm::DBNavigator1Click(button);
}

void Tkv41_frm::beforePost()
{
    // The code is required by the table: a supplier without one stays open, and nothing is said.
    if (data().table.field("Sup_code").asText().empty())
        refuse({}, DBEdit1);
}

// The check uses the data's company and the record's Sup_code. The refusal text is in both
// languages and points at no widget.
void Tkv41_frm::checkDelete()
{
    if (arap::supplierHasRows(data().company, data().table.field("Sup_code").asText()))
        refuse(l10n::text("There are outstanding transactions for this supplier.  The record can not be deleted.",
                          "Il y a des transactions pour ce fournisseur.  La fiche ne peut pas être détruite."),
               nullptr);
}

void Tkv41_frm::search()
{
    kit::TLinkSection& link = module().link();
    // Link_detail is zeroed for the picker call and restored afterwards, so the picker runs
    // without it and the link returns as it was. An empty code, a cancelled list, shows nothing.
    const int detail = link.Link_detail;
    link.Link_detail = 0;
    std::string code;
    ApGetSupplier(link, &code);
    link.Link_detail = detail;
    if (!code.empty())
        showFoundRecord({db::Value(code)});
}

void Tkv41_frm::territoriesListClick()
{
    // A cancelled list leaves the territory as it was.
    std::string code;
    // The picker writes its choice into code, and only a nonempty code replaces Sup_terr.
    ApGetTerritory(module().link(), &code);
    if (!code.empty())
        data().table.field("Sup_terr").setAsText(code);
}

QString Tkv41_frm::helpFileName() const
{
    return kit::suiteHelpFileName();
}

} // namespace tamdesk::ap
