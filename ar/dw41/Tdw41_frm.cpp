/*
 * Builds the client maintenance form on TAccountFileForm: three tab pages of data-bound edits,
 * plus a ship-via edit and a price-list combo that are bound to no field and are copied to and
 * from the record by hand. showRecordExtras fills those two from the current row on each
 * data-source change, unless extrasChanged_ says the user changed them in an open record;
 * beforePost writes them back. Leaving the salesrep, territory or terms edit checks its code
 * against the company and data-root tables and sends the focus back with a message when it is
 * refused, while the list buttons skip those checks. beforePost runs the full check, sets the due
 * days and refuses with the focus on the failing control, and checkDelete refuses a client that
 * has transaction rows.
 */
#include "Tdw41_frm.h"

#include "ClientReferences.h"
#include "ClientRules.h"
#include "MasterFileRules.h"

#include "kit/FieldRefusal.h"
#include "kit/core/ClientTerms.h"
#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBCheckBox.h"
#include "kit/TTamborelCurrencyField.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/dwkresh/dwkresh.h"
#include "outside/dwnalve/dwnalve.h"
#include "outside/dwsaple/dwsaple.h"
#include "outside/dwtrisp/dwtrisp.h"

#include "db/Dataset.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::ar {

namespace {
using Button = kit::TDBNavigator::Button;
using arap::ClientControl;
using arap::ClientMessage;

// The client file's messages, in ClientMessage order.
const l10n::Text messages[] = {
    {"Salesrep does not exist.", "Vendeur n'existe pas."},
    {"Term does not exist.", "Le terme n'existe pas."},
    {"Territory does not exist.", "La territoire n'existe pas."},
    {"Please enter a postal code.", "Entrez une code postal SVP."},
    {"There are outstanding transactions for this client.  The record can not be deleted.",
     "Il y a des transactions pour ce client.  La fiche ne peut pas être détruite."},
};

// The enum's value indexes the array, so messages must keep ClientMessage's order with one entry
// per value. Calling the l10n::Text yields its string.
QString message(ClientMessage id)
{
    return messages[static_cast<int>(id)]();
}

// Controls tagged 13 (Exit, Help, the list buttons) take the focus without the field's checks.
bool checksSkippedFor(const QWidget* focus)
{
    // A null focus counts as untagged, so the checks run when nothing has the focus.
    return focus && focus->property("tag").toInt() == 13;
}

bool editing(const db::Dataset& table)
{
    // True only while a record is open for insert or edit. Every other state skips the leave
    // checks and lets showRecordExtras overwrite the extras.
    return table.state() == db::DatasetState::Insert || table.state() == db::DatasetState::Edit;
}
} // namespace

Tdw41_frm::Tdw41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TAccountFileForm(module, data,
                       {.objectName = "Tdw41_frm",
                        .helpContext = 201,
                        .caption = {"Maintenance of clients", "Maintenance des clients"},
                        .searchHint = {"List of clients", "Liste des clients"},
                        .quickLink = true,
                        .retryKeyEdit = true},
                       {"Cli_", {"Client address", "Adresse du client"}, {"Telephone", "Téléphone"},
                        {"E-mail address", "Adresse courriel"}})
{
    // These four figures get the currency field class, set on the table itself so every edit bound
    // to them uses it.
    for (const char* field : {"Cli_current_bal", "Cli_last_sale", "Cli_sales_mth", "Cli_sales_ytd"})
        data.table.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    // Runs for each new record, before the user types anything into it.
    data.table.onNewRecord = [this](db::Dataset& table) {
        arap::newRecordDefaults(table, "Cli_date_created", ui::Clock::today());
        // Terms its edit takes, with their due days, rather than a 0 that traps the user who passes
        // through the terms.
        if (const auto terms = arap::newClientTerms(kitcore::readClientTerms(this->data().dataRoot))) {
            // Code and due days are set together so the days belong to those terms. When no terms
            // come back, both fields keep what newRecordDefaults gave them.
            table.field("Cli_terms").setAsInteger(terms->code);
            table.field("Cli_du_days").setAsInteger(terms->days);
        }
        // The ship-via edit is bound to no field, so a new record must empty it here.
        Edit_ship_via->clear();
    };
    auto* layout = new QVBoxLayout(this);
    // Page 0 is the General page that DBNavigator1Click shows for Edit and Insert.
    pages_ = addPages(layout);
    buildGeneralPage(kit::addTabSheet(pages_));
    buildControlPage(kit::addTabSheet(pages_));
    buildCommentsPage(kit::addTabSheet(pages_));
    addButtonRow(layout);
    // Each change of the data source refreshes the two unbound extras from the current row.
    connect(&data.source, &db::DataSource::dataChanged, this, [this] { showRecordExtras(); });
}

void Tdw41_frm::buildGeneralPage(QWidget* page)
{
    caption(page, {"General", "Général"});
    auto* fields = new QFormLayout(page);
    // Kept so that search and a refusal on the code can put the focus back on it.
    Edit_account = addKeyField(fields, "Edit_account", "Cli_code", {"Client code", "Code client"}, 10);
    addField(fields, "Edit_name", "Cli_name", {"Name", "Nom"}, 60);
    addContactFields(fields);
}

void Tdw41_frm::buildControlPage(QWidget* page)
{
    caption(page, {"Control information", "Information de contrôle"});
    auto* columns = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    Edit_salesrep = addPartyField(left, "Edit_salesrep", "salesrep", {"Sales rep.", "Vendeur"});
    // The list buttons are wired to their handlers at the end of this method, after all the fields
    // are built.
    auto* salesmen = addListButton(left, Edit_salesrep, "Salesmen_btn", {"List of salesmen", "Liste des vendeurs"});
    addCreatedDate(left, {"Date created", "Date de création"});
    addPartyField(left, "Edit_date_last_sale", "date_last_sale", {"Date last sale", "Date dernière vente"});
    addPartyField(left, "Edit_date_last_pmt", "date_last_pmt", {"Date last payment", "Date dernier paiement"});
    addPartyField(left, "Edit_language", "language", {"Product description (1/2)", "Description produit (1/2)"});
    Edit_terr = addPartyField(left, "Edit_terr", "terr", {"Territory", "Territoire"});
    auto* territories
        = addListButton(left, Edit_terr, "Territories_btn", {"List of territories", "Liste des territoires"});
    Edit_terms = addPartyField(left, "Edit_terms", "terms", {"Terms code", "Type de terme"});
    auto* terms = addListButton(left, Edit_terms, "Terms_btn", {"List of terms", "Liste des termes"});

    addPartyField(right, "Edit_credit_limit", "credit_limit", {"Credit limit", "Limite de crédit"});
    addPartyField(right, "Edit_du_days", "du_days", {"No. due days", "Nb. jours dus"});
    addPartyField(right, "Edit_discount", "discount", {"Discount %", "Escompte %"});
    const auto addCheckBox = [&](const char* name, const char* field, l10n::Text text) {
        auto* box = new kit::TDBCheckBox;
        box->setObjectName(name);
        box->setDataSource(&data().source);
        box->setDataField(field);
        caption(box, text);
        right->addRow(box);
        return box;
    };
    CheckBox_tax_fed
        = addCheckBox("CheckBox_tax_fed", "Cli_tax_fed", {"Charge G.S.T./H.S.T.", "Charger T.P.S./T.V.H."});
    CheckBox_tax_pro = addCheckBox("CheckBox_tax_pro", "Cli_tax_pro", {"Charge P.S.T.", "Charger T.V.P."});
    ComboBox_price_list = new QComboBox;
    ComboBox_price_list->setObjectName("ComboBox_price_list");
    auto* priceLabel = new QLabel;
    priceLabel->setObjectName("Label_ComboBox_price_list");
    priceLabel->setBuddy(ComboBox_price_list);
    caption(priceLabel, {"Price list ", "Liste de prix"});
    right->addRow(priceLabel, ComboBox_price_list);
    // activated fires only when the user picks an item, so the setCurrentIndex calls in
    // showRecordExtras never set the flag.
    connect(ComboBox_price_list, &QComboBox::activated, this, [this] { extrasChanged_ = true; });
    addPartyField(right, "Edit_nsf_date", "nsf_date", {"Date last NSF cheque", "Date dernier chèque NSF"});
    // Kept so that activateModule can recaption this label for international use.
    nsfLabel_ = kit::labelOf(page, "Edit_nsf_date");
    addPartyField(right, "Edit_last_sale", "last_sale", {"Last invoice", "Dernière facture"});
    addPartyField(right, "Edit_sales_mth", "sales_mth", {"Sales MTD", "Ventes du mois"});
    addPartyField(right, "Edit_sales_ytd", "sales_ytd", {"Sales YTD", "Ventes de l'année"});

    // Each click and each leave check runs inside ui::guarded.
    connect(salesmen, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { salesmenListClick(); }); });
    connect(territories, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { territoriesListClick(); }); });
    connect(terms, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { termsListClick(); }); });
    using kit::TTamborelCustomMaskEdit;
    // The exited signal of each edit starts its leave check.
    connect(Edit_salesrep, &TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { salesrepExit(); }); });
    connect(Edit_terr, &TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { territoryExit(); }); });
    connect(Edit_terms, &TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { termsExit(); }); });
}

void Tdw41_frm::buildCommentsPage(QWidget* page)
{
    caption(page, {"Comments ", "Commentaires"});
    auto* layout = new QVBoxLayout(page);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    addPartyField(fields, "Edit_bank", "bank", {"Bank name", "Nom de la banque"});
    addPartyField(fields, "Edit_bank_tel", "bank_tel", {"Bank telephone", "Téléphone de la banque"});
    Edit_ship_via = new QLineEdit;
    Edit_ship_via->setObjectName("Edit_ship_via");
    // Unbound, so its 40-character limit is set here instead of coming from a field.
    Edit_ship_via->setMaxLength(40);
    auto* shipLabel = new QLabel;
    shipLabel->setObjectName("Label_Edit_ship_via");
    shipLabel->setBuddy(Edit_ship_via);
    caption(shipLabel, {"Ship via", "Exp. via"});
    fields->addRow(shipLabel, Edit_ship_via);
    // textEdited fires on user typing only, never on setText, so only the user marks the extras
    // changed.
    connect(Edit_ship_via, &QLineEdit::textEdited, this, [this] { extrasChanged_ = true; });
    addCommentsGroup(layout);
}

void Tdw41_frm::fillPriceLists()
{
    // The combo's index is a position in priceLists_, not a list number. For example, with lists 1
    // and 2 unnamed and lists 3 and 4 named, the combo holds two items and index 0 stands for list
    // 3. priceListPlace and priceListToStore convert between the two.
    priceLists_ = arap::namedPriceLists(arap::readPriceListNames(data().company));
    ComboBox_price_list->clear();
    for (const arap::PriceList& list : priceLists_)
        ComboBox_price_list->addItem(list.name);
}

void Tdw41_frm::activateModule()
{
    // The international captions replace the tax and cheque wording before the base class
    // activates the form.
    if (settings::flag(settings::keys::Intl)) {
        recaption(CheckBox_tax_fed, {"Charge tax 1", "Charger taxe 1"});
        recaption(CheckBox_tax_pro, {"Charge tax 2", "Charger taxe 2"});
        recaption(nsfLabel_, {"Date last NSF check", "Date dernier chèque NSF"});
    }
    TAccountFileForm::activateModule();
    // The lists are filled before showRecordExtras, which needs them to map the stored list number
    // to an index.
    fillPriceLists();
    showRecordExtras();
}

void Tdw41_frm::showRecordExtras()
{
    db::Dataset& table = data().table;
    // Nothing happens while the table is closed. While a record is open and the user has changed
    // an extra, a data change must not overwrite the typing.
    if (!table.isOpen() || (extrasChanged_ && editing(table)))
        return;
    extrasChanged_ = false;
    // A new record shows no ship via and no chosen list, whatever the row before it held.
    if (table.state() == db::DatasetState::Insert) {
        Edit_ship_via->clear();
        ComboBox_price_list->setCurrentIndex(-1);
        return;
    }
    Edit_ship_via->setText(QString::fromStdString(table.field("Cli_ship_via").asText()));
    // A stored number whose list has no name maps to -1, so nothing is shown as chosen.
    ComboBox_price_list->setCurrentIndex(
        arap::priceListPlace(priceLists_, int(table.field("Cli_price_list").asInteger())));
}

void Tdw41_frm::existingRecordShown()
{
    // The record just shown replaces whatever the user changed in the record before it.
    extrasChanged_ = false;
    showRecordExtras();
}

void Tdw41_frm::DBNavigator1Click(Button button)
{
    // Edit and Insert bring back the General page, where the code and the name are.
    if (button == Button::Edit || button == Button::Insert)
        pages_->setCurrentIndex(0);
    // Every other button drops the user's unsaved extras and shows the current row's, before the
    // base class handles the button.
    if (button != Button::Edit && button != Button::Insert) {
        extrasChanged_ = false;
        showRecordExtras();
    }
    TAccountFileForm::DBNavigator1Click(button);
}

void Tdw41_frm::keyExitDefaults()
{
    // Both tax flags start set once the code has been left, so a new client is taxed unless the
    // user unchecks them.
    data().table.field("Cli_tax_fed").setAsBoolean(true);
    data().table.field("Cli_tax_pro").setAsBoolean(true);
}

bool Tdw41_frm::checksLeaving(const QWidget* edit) const
{
    // A check runs only while a record is open, when the new focus is not a tag-13 control, and
    // when kit::focusReturningPast does not hold for the edit.
    return editing(data().table) && !checksSkippedFor(QApplication::focusWidget()) && !kit::focusReturningPast(edit);
}

void Tdw41_frm::refuseLeaving(QWidget* edit, ClientMessage id)
{
    // The focus goes back to the edit through kit::refuseOnLeave, and the callback shows the
    // message as an information box with a single Ok.
    kit::refuseOnLeave(edit, [id] { ui::messageDlg(message(id), ui::DialogType::Information, {l10n::MsgButton::Ok}); });
}

void Tdw41_frm::salesrepExit()
{
    if (!checksLeaving(Edit_salesrep))
        return;
    // The reference tables are opened for each check, from the company folder and the data root.
    arap::ClientTables references(data().company, data().dataRoot);
    // An empty optional means the salesrep is accepted.
    if (const auto refusal = arap::salesrepExitRefusal(references, data().table.field("Cli_salesrep").asText()))
        refuseLeaving(Edit_salesrep, *refusal);
}

void Tdw41_frm::territoryExit()
{
    if (!checksLeaving(Edit_terr))
        return;
    arap::ClientTables references(data().company, data().dataRoot);
    if (const auto refusal = arap::territoryExitRefusal(references, data().table.field("Cli_terr").asText()))
        refuseLeaving(Edit_terr, *refusal);
}

void Tdw41_frm::termsExit()
{
    if (!checksLeaving(Edit_terms))
        return;
    arap::ClientTables references(data().company, data().dataRoot);
    db::Dataset& table = data().table;
    // The terms code goes in as text. The result carries either a refusal or the due days of those
    // terms.
    const arap::TermsExit exit = arap::termsExit(references, QString::fromStdString(table.field("Cli_terms").asText()));
    if (exit.refusal)
        refuseLeaving(Edit_terms, *exit.refusal);
    else
        table.field("Cli_du_days").setAsInteger(exit.dueDays);
}

void Tdw41_frm::salesmenListClick()
{
    std::string code;
    // An empty code means the list was cancelled, and the salesrep already typed is kept.
    ArGetSalesMan(module().link(), &code);
    if (!code.empty())
        data().table.field("Cli_salesrep").setAsText(code);
    // The focus goes back to the edit whether or not a code was chosen.
    Edit_salesrep->setFocus();
}

void Tdw41_frm::territoriesListClick()
{
    // A cancelled list clears the territory: an empty territory passes every check.
    std::string code;
    ArGetTerritory(module().link(), &code);
    // Set whatever the list returned, so an empty answer clears the field.
    data().table.field("Cli_terr").setAsText(code);
    Edit_terr->setFocus();
}

void Tdw41_frm::termsListClick()
{
    // A cancelled list sets terms 0, which the post refuses unless terms 0 exist.
    data().table.field("Cli_terms").setAsInteger(ArGet_Terms(module().link()));
    Edit_terms->setFocus();
}

void Tdw41_frm::beforePost()
{
    db::Dataset& table = data().table;
    arap::ClientTables references(data().company, data().dataRoot);
    const arap::PostCheck check = arap::postCheck(
        references,
        {table.field("Cli_code").asText(), table.field("Cli_salesrep").asText(), table.field("Cli_terr").asText(),
         int(table.field("Cli_terms").asInteger()), table.field("Cli_postal_code").asText()},
        settings::flag(settings::keys::Intl));
    // The due days are taken from the check when it passed, or when its refusal is only about the
    // postal code or the code.
    const bool termsPassed = !check.refusal || check.refusal->focus == ClientControl::PostalCode
                             || check.refusal->focus == ClientControl::Code;
    if (termsPassed)
        table.field("Cli_du_days").setAsInteger(check.dueDays);
    // The extras are copied into the row when the check passed or refused only the code.
    // priceListToStore is given the number already stored so it can use it when the combo's index
    // does not name a list.
    if (!check.refusal || check.refusal->focus == ClientControl::Code) {
        table.field("Cli_ship_via").setAsText(Edit_ship_via->text().toStdString());
        table.field("Cli_price_list").setAsInteger(arap::priceListToStore(
            priceLists_, ComboBox_price_list->currentIndex(), int(table.field("Cli_price_list").asInteger())));
    }
    // An accepted record leaves beforePost without refusing, and the post goes on.
    if (!check.refusal)
        return;
    QWidget* focus = nullptr;
    // The switch has a case for each ClientControl handled by this form; any other value leaves
    // the focus null.
    switch (check.refusal->focus) {
    case ClientControl::Code: focus = Edit_account; break;
    case ClientControl::Salesrep: focus = Edit_salesrep; break;
    case ClientControl::Territory: focus = Edit_terr; break;
    case ClientControl::Terms: focus = Edit_terms; break;
    case ClientControl::PostalCode: focus = postalCodeEdit(); break;
    }
    // A refusal without a message is passed on with an empty text.
    refuse(check.refusal->message ? message(*check.refusal->message) : QString(), focus, Box::Information);
}

void Tdw41_frm::checkDelete()
{
    // A client is refused as soon as clientHasRows finds rows for its code, even rows that sum to
    // zero.
    if (arap::clientHasRows(data().company, data().table.field("Cli_code").asText()))
        refuse(message(ClientMessage::OutstandingTransactions), nullptr);
}

void Tdw41_frm::search()
{
    kit::TLinkSection& link = module().link();
    // Link_detail is zeroed only for this lookup and restored at once, so the rest of the module
    // sees its own value.
    const int detail = link.Link_detail;
    link.Link_detail = 0;
    std::string code;
    ArGetClient(link, &code);
    link.Link_detail = detail;
    // An empty code means the list was cancelled, and the current record stays shown.
    if (code.empty())
        return;
    showFoundRecord({db::Value(code)});
    // The code edit takes the focus only when the shown record leaves it enabled.
    if (Edit_account->isEnabled())
        Edit_account->setFocus();
}

void Tdw41_frm::keyDoubleClick()
{
    std::string code;
    ArGetClient(module().link(), &code);
    // The same client list as search, but with Link_detail left as it is and no focus move.
    if (!code.empty())
        showFoundRecord({db::Value(code)});
}

} // namespace tamdesk::ar
