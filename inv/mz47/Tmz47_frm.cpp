/*
 * Builds the purge form over Tmz47_dm. The radio buttons pick orders or quotes, the grid lists
 * that type's headers, and read-only edits show the current header's client and totals. The number
 * edit is refilled from the current header after grid scrolls through afterScroll and after each
 * move the handlers make. activateModule opens the data module for the type checked. Delete passes
 * the typed number to deleteOrderOrQuote, warns only when another workstation blocks it, and after
 * a deletion rereads the headers from the deleted key. Exit closes the tables before accepting.
 */
#include "Tmz47_frm.h"

#include "Tmz47_dm.h"

#include "inv/closing/DocumentPurge.h"

#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "kit/Glyphs.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"

#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tamdesk::inv {

Tmz47_frm::Tmz47_frm(kit::ModuleInstance& module, Tmz47_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Tmz47_frm");
    setHelpContext(507);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* group = new QGroupBox;
    group->setObjectName("RadioGroup1");
    auto* choices = new QHBoxLayout(group);
    order_ = new QRadioButton;
    order_->setObjectName("RadioGroup1_1");
    order_->setChecked(true);
    quote_ = new QRadioButton;
    quote_->setObjectName("RadioGroup1_2");
    choices->addWidget(order_);
    choices->addWidget(quote_);
    top->addWidget(group);
    auto* numberLabel = new QLabel;
    numberLabel->setObjectName("Label1");
    Order_no = new kit::TTamborelMaskEdit;
    Order_no->setObjectName("Order_no");
    // Ten characters at most are kept in the number edit.
    Order_no->setMaxLength(10);
    Order_no->setFixedWidth(110);
    numberLabel->setBuddy(Order_no);
    Delete_btn = new QPushButton;
    Delete_btn->setObjectName("Delete_btn");
    top->addSpacing(12);
    top->addWidget(numberLabel);
    top->addWidget(Order_no);
    top->addWidget(Delete_btn);
    top->addStretch(1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    DBGrid1 = new kit::TTamborelDBGrid;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataSource(&dm_.DataSource1);
    DBGrid1->verticalHeader()->setVisible(false);
    middle->addWidget(DBGrid1, 3);
    middle->addWidget(buildDisplay(), 2);
    layout->addLayout(middle, 1);

    auto* bar = new QHBoxLayout;
    auto* print = new QPushButton;
    print->setObjectName("SpeedButton1");
    print->setIcon(kit::glyphIcon(kit::Glyph::Printer));
    bar->addWidget(print);
    bar->addStretch(1);
    auto* exit = new QPushButton;
    exit->setObjectName("Exit_btn");
    bar->addWidget(exit);
    auto* help = new QPushButton;
    help->setObjectName("Help_btn");
    bar->addWidget(help);
    layout->addLayout(bar);
    layout->addWidget(kit::newStatusBar());
    resize(760, 440);

    formCaption({"Purge orders/quotes", "Épuration des commandes/soumissions"});
    caption(group, {"Document to delete", "Document à épurer"});
    caption(order_, {"Order", "Commande"});
    caption(quote_, {"Quote", "Soumission"});
    caption(numberLabel, {"Number to delete", "Numéro à épurer"});
    caption(Delete_btn, {"Delete", "Épurer"});
    headings(DBGrid1, {{"Fahdr_invoice", {"Number", "Numéro"}, 10},
                       {"Fahdr_client", {"Client", "Client"}, 10},
                       {"Fahdr_date", {"Date", "Date"}, 12},
                       {"Fahdr_shp_nom", {"Name", "Nom"}, 0}});
    caption(exit, kit::exitCaption);
    caption(help, kit::helpCaption);
    hint(print, kit::printScreenHint);

    setPrintScreenButton(print);
    setHelpButton(help);
    // Both radio buttons share one handler, which rereads the headers for whichever button is now
    // checked.
    for (QRadioButton* choice : {order_, quote_})
        connect(choice, &QRadioButton::clicked, this, [this] { ui::guarded([this] { RadioGroup1Click(); }); });
    connect(Delete_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Delete_btnClick(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });
    // Grid scrolls refill the number edit; the explicit showNumber calls after open, showType and
    // showFrom cover the moves the handlers make themselves.
    dm_.Table1.afterScroll = [this](db::Dataset&) { showNumber(); };
}

// Makes a read-only edit bound to field, on the client's data source when client is true, else on
// the header's.
kit::TTamborelDBEdit* Tmz47_frm::displayEdit(const char* name, bool client, const char* field)
{
    auto* edit = new kit::TTamborelDBEdit;
    edit->setObjectName(name);
    edit->setDataSource(client ? &dm_.DataSource3 : &dm_.DataSource1);
    edit->setDataField(field);
    edit->setReadOnly(true);
    // NoFocus keeps Tab and clicks off these display edits, so focus stays with the grid, the
    // number edit and the buttons.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The document shown: its client with the client's address, then its totals.
QWidget* Tmz47_frm::buildDisplay()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(displayEdit("Client_code", false, "Fahdr_client"));
    // These five fields are read from Table3, which follows the current header's client.
    for (const auto& [name, field] : {std::pair{"Cli_name", "Cli_name"}, std::pair{"Cli_adr1", "Cli_adr1"},
                                      std::pair{"Cli_adr2", "Cli_adr2"}, std::pair{"Cli_city", "Cli_city"},
                                      std::pair{"Cli_prov", "Cli_prov"}})
        column->addWidget(displayEdit(name, true, field));
    auto* totals = new QFormLayout;
    // Returns the label so activateModule can recaption the two tax rows; the edit's text takes
    // the #,##0.00 format set on these fields in Tmz47_dm::open.
    const auto addTotal = [&](const char* name, const char* field, l10n::Text label) {
        kit::TTamborelDBEdit* edit = displayEdit(name, false, field);
        edit->setAlignment(Qt::AlignRight);
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("Label_") + name);
        caption(text, label);
        totals->addRow(text, edit);
        return text;
    };
    addTotal("Total", "Fahdr_total", {"Sub total", "Sous-total"});
    tax1Label_ = addTotal("Tax1", "Fahdr_tax1", {"G.S.T.", "TPS"});
    tax2Label_ = addTotal("Tax2", "Fahdr_tax2", {"P.S.T.", "TVP"});
    addTotal("G_total", "Fahdr_g_total", {"Total", "Total"});
    column->addLayout(totals);
    column->addStretch(1);
    return panel;
}

void Tmz47_frm::activateModule()
{
    // Read on each activation; when the flag is off the G.S.T. and P.S.T. captions set at
    // construction stay.
    if (settings::flag(settings::keys::Intl)) {
        caption(tax1Label_, {"Tax 1", "Taxe 1"});
        caption(tax2Label_, {"Tax 2", "Taxe 2"});
    }
    // Opens on the type checked now, Order unless the user changed the radio group first.
    dm_.open(module().companyFolder(), chosenType());
    showNumber();
    DBGrid1->setFocus();
}

DocumentType Tmz47_frm::chosenType() const
{
    // Any state but Quote checked counts as Order, the button checked at construction.
    return quote_->isChecked() ? DocumentType::Quote : DocumentType::Order;
}

void Tmz47_frm::showNumber()
{
    // Empty when the table is closed or no header of the type is left, as after deleting the last
    // quote.
    Order_no->setText(QString::fromStdString(dm_.currentNumber()));
}

void Tmz47_frm::RadioGroup1Click()
{
    // Resets the range and moves to the first header of the new type before the edit is refilled.
    dm_.showType(chosenType());
    showNumber();
}

// The number as typed, blanks included; nothing is said, found or not.
void Tmz47_frm::Delete_btnClick()
{
    const DocumentType type = chosenType();
    const std::string number = Order_no->text().toStdString();
    kit::DialogLockWait wait;
    const ClosingResult result = deleteOrderOrQuote(dm_.Database1, type, number, wait);
    // Only the OtherWorkstation outcome shows a message; every other outcome passes without one.
    if (result.outcome == ClosingOutcome::OtherWorkstation)
        ui::messageDlg(closingMessage(result), ui::DialogType::Warning, {l10n::MsgButton::Ok});
    // Only after a deletion are the headers reread; deleting order 40 of orders 40, 41 and 42
    // leaves findNearest on 41, whose number the edit then holds.
    if (result.outcome == ClosingOutcome::Done) {
        dm_.showFrom(documentTypeCode(type), number);
        showNumber();
    }
    // Focus goes back to the grid whatever the outcome.
    DBGrid1->setFocus();
}

void Tmz47_frm::exitClick()
{
    // The tables are closed before accept ends the module.
    dm_.close();
    accept();
}

} // namespace tamdesk::inv
