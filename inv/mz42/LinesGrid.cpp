#include "LinesGrid.h"

#include "DocumentInProgress.h"
#include "LineEntry.h"
#include "QueuedMessage.h"
#include "TChange_account.h"
#include "Tmz42_dm.h"

#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/ProductKey.h"
#include "db/ServerAction.h"
#include "outside/ytxolm/ytxolm.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QTabWidget>

namespace tamdesk::inv {

LinesGrid::LinesGrid(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module,
                     const DocumentInProgress& document, LineEntry& lines, QWidget& form)
    : ui_(controls), dm_(dm), module_(module), document_(document), lines_(lines), form_(form)
{
}

// Escape never cancels a line; F2 on the codes opens the product list, also from a cell being typed;
// Down on the last line (the cell being typed stored first) and Insert give a new line; Ctrl+Delete
// takes the current line away.
bool LinesGrid::DBGrid3KeyDown(QKeyEvent* key)
{
    kit::TTamborelDBGrid* grid = ui_.DBGrid3;
    const bool editorOpen = QApplication::focusWidget() != grid;
    if (key->key() == Qt::Key_Escape)
        return true;
    const bool lastRow = grid->currentIndex().row() + 1 >= grid->model()->rowCount();
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (key->key() == Qt::Key_Down && plain && lastRow) {
        if (grid->StoreOpenCell())
            newLine();
        return true;
    }
    // The codes' cells open on the route that reaches them: F2 there is for the list, the cell being
    // typed stored first as the ellipsis button stores it.
    const QString column = grid->fieldName(grid->currentIndex().column());
    if (key->key() == Qt::Key_F2 && plain && (column == "Fadet_line_code" || column == "Fadet_item_code")) {
        if (grid->StoreOpenCell())
            DBGrid3EditButtonClick();
        return true;
    }
    if (editorOpen)
        return false;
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

void LinesGrid::newLine()
{
    const db::ServerActionScope action(db::ServerAction::AddLine);
    lines_.appendEmptyLine();
    ui_.DBGrid3->setCurrentIndex(
        ui_.DBGrid3->model()->index(ui_.DBGrid3->model()->rowCount() - 1, linesColumn("Fadet_line_code")));
}

int LinesGrid::linesColumn(const char* field) const
{
    for (int section = 0; section < ui_.DBGrid3->model()->columnCount(); ++section)
        if (ui_.DBGrid3->fieldName(section).compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return section;
    return 0;
}

// The line the list was opened for is filled, and the grid stays on the cell it was opened from:
// the rows read again after the fill would otherwise leave the grid without a current cell, and
// the focus coming back would put it on the first line.
void LinesGrid::DBGrid3EditButtonClick()
{
    kit::TTamborelDBGrid* grid = ui_.DBGrid3;
    const int row = grid->currentIndex().row();
    const int column = grid->currentIndex().column();
    std::string chosen;
    GetLineCd(module_.link(), &chosen);
    if (chosen.empty())
        return;
    const kitcore::ProductKey product = kitcore::splitProductKey(chosen);
    if (!lines_.fillCurrentLine(product.lineCode, product.itemCode))
        tellLater(&form_, {"The product does not exist.", "Le produit entré n'existe pas."});
    if (row >= 0 && row < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(row, column));
    grid->setFocus(Qt::OtherFocusReason);
}

void LinesGrid::DBGrid1DblClick()
{
    if (!document_.open || ui_.Client_code->text().isEmpty() || dm_.ivprod_table.isEmpty())
        return;
    lines_.addProductLine(dm_.ivprod_table["Ivprod_line_code"].asText(), dm_.ivprod_table["Ivprod_item_code"].asText());
    if (!ui_.Panel1->isVisible()) {
        ui_.PageControl1->setCurrentIndex(0);
        ui_.DBGrid3->setFocus();
    }
}

void LinesGrid::Changecost1Click()
{
    if (dm_.fadetTmp_Table.isEmpty())
        return;
    TChange_account dialog(dm_.fadetTmp_Table, module_.link(), &form_);
    dialog.exec();
}

} // namespace tamdesk::inv
