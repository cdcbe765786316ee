// The lines grid over the work table, its keys and its pop-up, the product lookup and the product
// list; the totals under the grid follow the lines.
#include "TChange_account.h"
#include "Tmz42_dm.h"
#include "Tmz42_frm.h"

#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/ProductKey.h"
#include "outside/ytxolm/ytxolm.h"

#include "l10n/Formatter.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace tamdesk::inv {

void Tmz42_frm::configureLinesGrid()
{
    const bool international = settings::flag(settings::keys::Intl);
    db::Dataset& lines = dm_.fadetTmp_Table;
    for (const char* price : {"Fadet_price"})
        lines[price].displayFormat = lines[price].editFormat = "#####0.000;0";
    lines["Fadet_discount"].displayFormat = "0.00";
    lines["Fadet_total"].displayFormat = "0.00";
    for (const char* taxFlag : {"Fadet_tax1_code", "Fadet_tax2_code"})
        lines[taxFlag].displayFormat = "T;N";
    DBGrid3->setDataSource(&dm_.fadet_ds);
    headings(DBGrid3, {{"Fadet_line_code", {"Line", "Ligne"}, 6, true, {}, true},
                       {"Fadet_item_code", {"Item", "Item"}, 16, true, {}, true},
                       {"Fadet_desc", {"Description", "Description"}, 30, true},
                       {"Fadet_qty_order", {"Qty order", "Qté cmd."}, 10, true},
                       {"Fadet_qty_ship", {"Qty ship", "Qté livrée"}, 10, true},
                       {"Fadet_price", {"Price", "Prix"}, 10, true},
                       {"Fadet_discount", {"Dis.", "Esc."}, 6, true},
                       {"Fadet_tax1_code", international ? l10n::Text{"T1", "T1"} : l10n::Text{"gst", "tps"}, 4, true},
                       {"Fadet_tax2_code", international ? l10n::Text{"T2", "T2"} : l10n::Text{"pst", "tvp"}, 4, true},
                       {"Fadet_total", {"Total", "Total"}, 10, false}});
    connect(DBGrid3, &kit::TTamborelDBGrid::EditButtonClick, this, [this] { ui::guarded([this] { DBGrid3EditButtonClick(); }); });
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(DBGrid3);
    menu->setObjectName("PopupMenu1");
    QAction* changeAccount = menu->addAction(QString());
    changeAccount->setObjectName("Changecost1");
    caption(changeAccount, {"Change sales account", "Modifier le compte de vente"});
    connect(changeAccount, &QAction::triggered, this, [this] { ui::guarded([this] { Changecost1Click(); }); });
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [menu, this](const QPoint& at) { menu->popup(DBGrid3->viewport()->mapToGlobal(at)); });

    DBGrid1->setDataSource(&dm_.ivprod_ds);
    headings(DBGrid1, {{"Ivprod_line_code", {"Line", "Ligne"}, 5}, {"Ivprod_item_code", {"Item", "Item"}, 14},
                       {"Ivprod_desc_1", {"Description", "Description"}, 30}, {"Ivprod_price1", {"Price 1", "Prix 1"}, 9},
                       {"Ivprod_price2", {"Price 2", "Prix 2"}, 9}, {"Ivprod_price3", {"Price 3", "Prix 3"}, 9},
                       {"Ivprod_price4", {"Price 4", "Prix 4"}, 9}, {"Ivprod_price5", {"Price 5", "Prix 5"}, 9},
                       {"Ivprod_sup1", {"Supplier", "Fournisseur"}, 10}});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { DBGrid1DblClick(); }); });

    DBGrid2->setDataSource(&dm_.cli_ds);
    headings(DBGrid2, {{"Cli_code", {"Code", "Code"}, 10},         {"Cli_name", {"Name", "Nom"}, 30},
                       {"Cli_tel", {"Telephone", "Téléphone"}, 14}, {"Cli_fax", {"Fax", "Fax"}, 14},
                       {"Cli_contact", {"Contact", "Contact"}, 20}, {"Cli_adr1", {"Address", "Adresse"}, 25},
                       {"Cli_adr2", {"Address 2", "Adresse 2"}, 25}, {"Cli_city", {"City", "Ville"}, 16},
                       {"Cli_prov", {"Province", "Province"}, 10},  {"Cli_postal_code", {"Postal code", "Code postal"}, 10},
                       {"Cli_contact_tel", {"Contact telephone", "Téléphone du contact"}, 14}});
    connect(DBGrid2, &QAbstractItemView::clicked, this, [this] { ui::guarded([this] { DBGrid2CellClick(); }); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { DBGrid2DblClick(); }); });
}

// Escape never cancels a line; F2 on the codes opens the product list; Down on the last line (the
// cell being typed stored first) and Insert give a new line; Ctrl+Delete takes the current line away.
bool Tmz42_frm::DBGrid3KeyDown(QKeyEvent* key)
{
    const bool editorOpen = QApplication::focusWidget() != DBGrid3;
    if (key->key() == Qt::Key_Escape)
        return true;
    const bool lastRow = DBGrid3->currentIndex().row() + 1 >= DBGrid3->model()->rowCount();
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (key->key() == Qt::Key_Down && plain && lastRow) {
        if (DBGrid3->StoreOpenCell())
            newLine();
        return true;
    }
    if (editorOpen)
        return false;
    const QString column = DBGrid3->fieldName(DBGrid3->currentIndex().column());
    if (key->key() == Qt::Key_F2 && (column == "Fadet_line_code" || column == "Fadet_item_code")) {
        DBGrid3EditButtonClick();
        return true;
    }
    if (key->key() == Qt::Key_Insert) {
        newLine();
        return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && !dm_.fadetTmp_Table.isEmpty()) {
        dm_.fadetTmp_Table.remove();
        return true;
    }
    return false;
}

void Tmz42_frm::newLine()
{
    lines_->appendEmptyLine();
    DBGrid3->setCurrentIndex(DBGrid3->model()->index(DBGrid3->model()->rowCount() - 1, linesColumn("Fadet_line_code")));
}

int Tmz42_frm::linesColumn(const char* field) const
{
    for (int section = 0; section < DBGrid3->model()->columnCount(); ++section)
        if (DBGrid3->fieldName(section).compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return section;
    return 0;
}

void Tmz42_frm::DBGrid3EditButtonClick()
{
    std::string chosen;
    GetLineCd(module().link(), &chosen);
    if (chosen.empty())
        return;
    const kitcore::ProductKey product = kitcore::splitProductKey(chosen);
    if (!lines_->fillCurrentLine(product.lineCode, product.itemCode))
        tell({"The product does not exist.", "Le produit entré n'existe pas."});
}

void Tmz42_frm::DBGrid1DblClick()
{
    if (!isOpenDocument() || Client_code->text().isEmpty() || dm_.ivprod_table.isEmpty())
        return;
    lines_->addProductLine(dm_.ivprod_table["Ivprod_line_code"].asText(), dm_.ivprod_table["Ivprod_item_code"].asText());
    if (!Panel1->isVisible()) {
        PageControl1->setCurrentIndex(0);
        DBGrid3->setFocus();
    }
}

void Tmz42_frm::Changecost1Click()
{
    if (dm_.fadetTmp_Table.isEmpty())
        return;
    TChange_account dialog(dm_.fadetTmp_Table, module().link(), this);
    dialog.exec();
}

void Tmz42_frm::showTotals()
{
    const DocumentTotals& totals = lines_->totals();
    const db::Money amounts[] = {totals.total, totals.tax1, totals.tax2, totals.gTotal};
    for (size_t i = 0; i < totals_.size(); ++i)
        totals_[i]->setText(l10n::Formatter().formatMoney(QStringLiteral("#,##0.00"), amounts[i]));
}

// The entry's messages are told once the event that raised them is over: never from a focus change
// or while a cell is being stored.
void Tmz42_frm::tell(l10n::Text message)
{
    QMetaObject::invokeMethod(
        this, [message] { ui::messageDlg(message(), ui::DialogType::Information, {l10n::MsgButton::Ok}); },
        Qt::QueuedConnection);
}

} // namespace tamdesk::inv
