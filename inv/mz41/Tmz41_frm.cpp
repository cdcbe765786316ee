/*
 * Product maintenance form. The constructor builds the key edits (line code, item code), the
 * descriptive fields, the supplier and sales account each with a list button, five price edits and
 * the two tax check boxes. New records start with all five prices at 0, and the key defaults pad
 * the line code and tick both taxes. Leaving the sales account checks it against the chart, and
 * beforePost repeats the account check together with the key checks through productRefusal.
 * activateModule sets the price formats and reads the price list names that label the price edits.
 */
#include "Tmz41_frm.h"

#include "ProductChecks.h"

#include "ClientReferences.h"
#include "DocumentRecords.h"

#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBCheckBox.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/core/ProductKey.h"
#include "outside/kvtorne/kvtorne.h"
#include "outside/rnquiv/rnquiv.h"
#include "outside/ytxolm/ytxolm.h"

#include "db/Dataset.h"
#include "db/Table.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::inv {

namespace {

// Three decimals so a price such as 1.005 shows and edits in full.
constexpr const char* PriceFormat = "###,##0.000";

// A list button beside `edit` in its row; F2 in the edit runs it. Tag 13: taking the focus runs no
// field check.
bool editing(const db::Dataset& table)
{
    // Only insert and edit states count; in browse the handlers that test this do nothing.
    return table.state() == db::DatasetState::Insert || table.state() == db::DatasetState::Edit;
}

} // namespace

Tmz41_frm::Tmz41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TMaintenanceForm(module, data,
                       {.objectName = "Tmz41_frm",
                        .helpContext = 501,
                        .caption = {"Maintenance of products", "Maintenance des produits"},
                        .searchHint = {"List of products", "Liste des produits"},
                        .quickLink = true,
                        .retryKeyEdit = true,
                        .keyExitKeepsFocus = true})
{
    // Ivprod_price1 to Ivprod_price5 start at 0 on a new record, not empty.
    data.table.onNewRecord = [](db::Dataset& table) {
        for (int i = 1; i <= 5; ++i)
            table.field("Ivprod_price" + std::to_string(i)).setAsFloat(0);
    };

    auto* layout = new QVBoxLayout(this);
    QWidget* general = kit::addTabSheet(kit::addPageControl(layout));
    caption(general, {"General", "Général"});
    auto* fields = new QFormLayout(general);
    // Both key edits; the search button the form shows stands beside the item code, the last key.
    Line_code = addKeyField(fields, "Line_code", "Ivprod_line_code", {"Line", "Ligne"}, 3);
    searchButton()->setObjectName("Line_search_btn");
    searchButton()->hide();
    // The key is left from the item code alone.
    disconnect(Line_code, &kit::TTamborelCustomMaskEdit::exited, this, nullptr);
    Item_code = addKeyField(fields, "Item_code", "Ivprod_item_code", {"Item code ", "Code de produit"}, 18);
    // Entering the item code while the line code is still empty sends the focus back to the line
    // code.
    connect(Item_code, &kit::TTamborelCustomMaskEdit::entered, this, [this] { ui::guarded([this] { itemCodeEnter(); }); });
    addField(fields, "Edit_desc_1", "Ivprod_desc_1", {"Description 1", "Description 1"}, 40);
    addField(fields, "Edit_desc_2", "Ivprod_desc_2", {"Description 2", "Description 2"}, 40);
    addField(fields, "Edit_um", "Ivprod_um", {"Unit of measure", "Unité de mesure"}, 3);
    Edit_sup1 = addField(fields, "Edit_sup1", "Ivprod_sup1", {"Supplier code", "Code fournisseur"}, 10);
    auto* suppliers = addListButton(fields, Edit_sup1, "Suppliers_btn", {"List of suppliers", "Liste des fournisseurs"});
    Edit_sales_accnt =
        addField(fields, "Edit_sales_accnt", "Ivprod_sales_accnt", {"Sales account number", "Compte de ventes"}, 10);
    Accounts_btn = addListButton(fields, Edit_sales_accnt, "Accounts_btn", {"List of accounts", "Liste des comptes"});
    // Each label's caption is a function of priceListNames_, so applyCaptions can show names that
    // activateModule only reads later.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Edit_price" + std::to_string(i + 1);
        priceEdits_[i] = addField(fields, name.c_str(), ("Ivprod_price" + std::to_string(i + 1)).c_str(), {"", ""}, 12);
        caption(fields->labelForField(priceEdits_[i]), [this, i] { return priceListNames_[size_t(i)]; });
    }
    const auto addCheckBox = [&](const char* name, const char* field, l10n::Text text) {
        auto* box = new kit::TDBCheckBox;
        box->setObjectName(name);
        box->setDataSource(&data.source);
        box->setDataField(field);
        caption(box, text);
        fields->addRow(box);
        return box;
    };
    CheckBox_tax1 = addCheckBox("CheckBox_tax1", "Ivprod_tax1", {"GST applicable   ", "TPS applicable   "});
    CheckBox_tax2 = addCheckBox("CheckBox_tax2", "Ivprod_tax2", {"PST applicable", "TVP applicable"});
    addButtonRow(layout);
    connect(suppliers, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { suppliersClick(); }); });
    connect(Accounts_btn, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { accountsClick(); }); });
    // Leaving the sales account runs accountExit's chart check.
    connect(Edit_sales_accnt, &kit::TTamborelCustomMaskEdit::exited, this, [this] { ui::guarded([this] { accountExit(); }); });
}

// With the Intl flag, the check boxes read "Tax 1/Tax 2" instead of GST/PST. The formats are set
// after the base activation, then dataChanged redraws the current record in them. The price list
// names are read before applyCaptions so the price labels show them.
void Tmz41_frm::activateModule()
{
    if (settings::flag(settings::keys::Intl)) {
        caption(CheckBox_tax1, {"Tax 1 applicable", "Taxe 1 applicable"});
        caption(CheckBox_tax2, {"Tax 2 applicable", "Taxe 2 applicable"});
    }
    TMaintenanceForm::activateModule();
    for (int i = 1; i <= 5; ++i) {
        db::Field& price = data().table.field("Ivprod_price" + std::to_string(i));
        price.displayFormat = PriceFormat;
        price.editFormat = PriceFormat;
    }
    emit data().source.dataChanged(); // the record shown again in those formats
    priceListNames_ = arap::readPriceListNames(data().company);
    applyCaptions();
}

void Tmz41_frm::itemCodeEnter()
{
    db::Dataset& table = data().table;
    if (!editing(table))
        return;
    if (table.field("Ivprod_line_code").asText().empty())
        Line_code->setFocus();
}

// Writes only when padding changes the text, e.g. "AB" becomes "AB ", so a code already three
// characters long leaves the field unmodified.
void Tmz41_frm::padLineCode()
{
    db::Field& line = data().table.field("Ivprod_line_code");
    const std::string padded = paddedLineCode(line.asText());
    if (line.asText() != padded)
        line.setAsText(padded);
}

// A product's sales account is valid only if it is a key of the glm table.
bool Tmz41_frm::accountInChart(std::int64_t account)
{
    return db::Table(data().company, "glm").readByKey({db::Value(account)}).has_value();
}

void Tmz41_frm::accountExit()
{
    QWidget* focus = QApplication::focusWidget();
    // No check outside editing, when the focus went to the accounts list button (so the list can
    // still be used to pick one), or when kit::focusReturningPast says so for this edit.
    if (!editing(data().table) || focus == Accounts_btn || kit::focusReturningPast(Edit_sales_accnt))
        return;
    if (accountInChart(data().table.field("Ivprod_sales_accnt").asInteger()))
        return;
    kit::refuseOnLeave(Edit_sales_accnt, [] { ui::showMessage(productMessage(ProductMessage::Account)()); });
}

// Pads the line code and ticks both taxes.
void Tmz41_frm::keyExitDefaults()
{
    padLineCode();
    data().table.field("Ivprod_tax1").setAsBoolean(true);
    data().table.field("Ivprod_tax2").setAsBoolean(true);
}

// Only a new record's line code is padded, so an existing record's key is left as stored. The
// account's chart lookup is done here and passed to productRefusal. An account refusal is shown as
// information on the account edit, a line code or item code refusal as an error on its key edit.
void Tmz41_frm::beforePost()
{
    db::Dataset& table = data().table;
    if (table.state() == db::DatasetState::Insert)
        padLineCode();
    const std::int64_t account = table.field("Ivprod_sales_accnt").asInteger();
    const auto refusal = productRefusal(table.field("Ivprod_line_code").asText(),
                                        table.field("Ivprod_item_code").asText(), account, accountInChart(account));
    if (!refusal)
        return;
    switch (*refusal) {
    case ProductMessage::Account:
        refuse(productMessage(*refusal)(), Edit_sales_accnt, Box::Information);
    case ProductMessage::LineCode:
        refuse(productMessage(*refusal)(), Line_code, Box::Error);
    case ProductMessage::ItemCode:
        refuse(productMessage(*refusal)(), Item_code, Box::Error);
    }
}

// Link_detail is set to 0 only for the list call and then restored. An empty choice means nothing
// was picked. The chosen key is split into line and item code to show that record, and the focus
// goes to the item code only while it is enabled.
void Tmz41_frm::search()
{
    kit::TLinkSection& link = module().link();
    const int detail = link.Link_detail;
    link.Link_detail = 0;
    std::string chosen;
    GetLineCd(link, &chosen);
    link.Link_detail = detail;
    if (chosen.empty())
        return;
    const kitcore::ProductKey product = kitcore::splitProductKey(chosen);
    showFoundRecord({db::Value(product.lineCode), db::Value(product.itemCode)});
    if (Item_code->isEnabled())
        Item_code->setFocus();
}

// An empty code leaves Ivprod_sup1 unchanged; the focus returns to the supplier edit either way.
void Tmz41_frm::suppliersClick()
{
    std::string code;
    ApGetSupplier(module().link(), &code);
    if (!code.empty())
        data().table.field("Ivprod_sup1").setAsText(code);
    Edit_sup1->setFocus();
}

// Account 0 means none was chosen, and the field keeps its value.
void Tmz41_frm::accountsClick()
{
    const int account = GlGetAccount(module().link());
    if (account != 0)
        data().table.field("Ivprod_sales_accnt").setAsInteger(account);
    Edit_sales_accnt->setFocus();
}

} // namespace tamdesk::inv
