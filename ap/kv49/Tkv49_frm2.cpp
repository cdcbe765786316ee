/*
 * Shows the invoices of the data module's DataSource3 in a modal grid and turns a double click or
 * Enter on a row into a picked invoice; both paths run DBGrid1DblClick inside ui::guarded. A pick
 * does nothing on an empty list, and warns and leaves the dialog open when the cheque already
 * includes that invoice. Otherwise it has the data module append the invoice and closes the dialog
 * as accepted. Close rejects the dialog.
 */
#include "Tkv49_frm2.h"

#include "Tkv49_dm.h"

#include "kit/TTamborelDBGrid.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::ap {

Tkv49_frm2::Tkv49_frm2(Tkv49_dm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName("Tkv49_frm2");
    setWindowTitle(l10n::text("List of invoices", "Liste des factures"));
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new kit::TTamborelDBGrid;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataSource(&dm_.DataSource3);
    DBGrid1->setColumns({{"Car_invoice", l10n::text("Invoice", "Facture"), 10, false},
                         {"Car_date", l10n::text("Date", "Date"), 10, false},
                         {"Car_du_date", l10n::text("Due date", "Date du"), 10, false},
                         {"Car_amount", l10n::text("Amount", "Montant"), 12, false}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The filter lets Enter on the grid pick the current row.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* close = new QPushButton(l10n::text("Close", "Fermer"));
    close->setObjectName("Close_btn");
    // Without this, Enter in the dialog could press Close instead of picking.
    close->setAutoDefault(false);
    row->addWidget(close);
    layout->addLayout(row);
    resize(520, 360);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
}

bool Tkv49_frm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { DBGrid1DblClick(); });
            // Consuming the key keeps the grid from also handling Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tkv49_frm2::DBGrid1DblClick()
{
    if (dm_.CaXTempTable.isEmpty())
        return;
    // The invoice checked is the one on the temp table's current row.
    if (dm_.includes(dm_.CaXTempTable.field("Car_invoice").asText())) {
        ui::showMessage(cheques::chequeMessage(cheques::ChequeMessage::InvoiceAlreadyIncluded, dm_.language));
        return;
    }
    dm_.appendPickedInvoice();
    accept();
}

} // namespace tamdesk::ap
