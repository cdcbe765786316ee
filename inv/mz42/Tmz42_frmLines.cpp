// The three grids of the form: the lines over the work table with their pop-up, the product list
// and the client list, each with its columns and wired to the part that acts on it.
#include "ClientChoice.h"
#include "LinesGrid.h"
#include "Tmz42_dm.h"
#include "Tmz42_frm.h"
#include "TotalsRow.h"

#include "kit/TTamborelDBGrid.h"

#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Guard.h"

#include <QAction>
#include <QMenu>

namespace tamdesk::inv {

void Tmz42_frm::configureLinesGrid()
{
    // With the Intl setting, the tax columns are headed T1 and T2 instead of gst/tps and pst/tvp.
    const bool international = settings::flag(settings::keys::Intl);
    db::Dataset& lines = dm_.fadetTmp_Table;
    // The price and the discount are shown as the line entry holds them.
    lines["Fadet_total"].displayFormat = AmountFormat;
    // Both tax flag columns share one display format.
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
    // Every slot here runs inside ui::guarded; the edit button and the pop-up go to grid_, the
    // client list goes to client_.
    connect(DBGrid3, &kit::TTamborelDBGrid::EditButtonClick, this,
            [this] { ui::guarded([this] { grid_->DBGrid3EditButtonClick(); }); });
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is a child of DBGrid3, so it lives as long as the grid; its single action gets its
    // caption through caption().
    auto* menu = new QMenu(DBGrid3);
    menu->setObjectName("PopupMenu1");
    QAction* changeAccount = menu->addAction(QString());
    changeAccount->setObjectName("Changecost1");
    caption(changeAccount, {"Change sales account", "Modifier le compte de vente"});
    connect(changeAccount, &QAction::triggered, this, [this] { ui::guarded([this] { grid_->Changecost1Click(); }); });
    // The requested position is in viewport coordinates, so it is mapped from the viewport to
    // global coordinates for popup.
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [menu, this](const QPoint& at) { menu->popup(DBGrid3->viewport()->mapToGlobal(at)); });

    // The product list is read-only here; a double-click hands the row to grid_.
    DBGrid1->setDataSource(&dm_.ivprod_ds);
    headings(DBGrid1, {{"Ivprod_line_code", {"Line", "Ligne"}, 5}, {"Ivprod_item_code", {"Item", "Item"}, 14},
                       {"Ivprod_desc_1", {"Description", "Description"}, 30}, {"Ivprod_price1", {"Price 1", "Prix 1"}, 9},
                       {"Ivprod_price2", {"Price 2", "Prix 2"}, 9}, {"Ivprod_price3", {"Price 3", "Prix 3"}, 9},
                       {"Ivprod_price4", {"Price 4", "Prix 4"}, 9}, {"Ivprod_price5", {"Price 5", "Prix 5"}, 9},
                       {"Ivprod_sup1", {"Supplier", "Fournisseur"}, 10}});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { grid_->DBGrid1DblClick(); }); });

    // On the client list, a single click and a double-click go to different handlers of client_:
    // the click chooses and dates the document, the double-click chooses without dating and
    // enables Accept.
    DBGrid2->setDataSource(&dm_.cli_ds);
    headings(DBGrid2, {{"Cli_code", {"Code", "Code"}, 10},         {"Cli_name", {"Name", "Nom"}, 30},
                       {"Cli_tel", {"Telephone", "Téléphone"}, 14}, {"Cli_fax", {"Fax", "Fax"}, 14},
                       {"Cli_contact", {"Contact", "Contact"}, 20}, {"Cli_adr1", {"Address", "Adresse"}, 25},
                       {"Cli_adr2", {"Address 2", "Adresse 2"}, 25}, {"Cli_city", {"City", "Ville"}, 16},
                       {"Cli_prov", {"Province", "Province"}, 10},  {"Cli_postal_code", {"Postal code", "Code postal"}, 10},
                       {"Cli_contact_tel", {"Contact telephone", "Téléphone du contact"}, 14}});
    connect(DBGrid2, &QAbstractItemView::clicked, this, [this] { ui::guarded([this] { client_->DBGrid2CellClick(); }); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { client_->DBGrid2DblClick(); }); });
}

} // namespace tamdesk::inv
