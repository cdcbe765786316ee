/*
 * Builds the invoice/order/quote entry form and wires together the parts that run it. The
 * constructor lays out four tabs and the bottom bar and registers captions. It also hands entry_
 * the steps that open and close dm_. The parts (lines, totals, dates, header fields, client, grid,
 * loading, acceptance) are made only in activateModule, after entry_.open. A start button enables
 * the fields and starts an empty document of its kind. Accept or Cancel return through
 * StartNewDocument and ClearEntryForm to the start panel.
 */
#include "Tmz42_frm.h"

#include "ClientChoice.h"
#include "DocumentAcceptance.h"
#include "DocumentLoading.h"
#include "FocusTag.h"
#include "HeaderDates.h"
#include "HeaderFields.h"
#include "LinesGrid.h"
#include "QueuedMessage.h"
#include "Tmz42_dm.h"
#include "TotalsRow.h"

#include "TEoy_dlg.h"

#include "kit/FormParts.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"

#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Clock.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::inv {

namespace {
using Role = kit::LinesBarButton::Role;

// A maxLength or width of zero or less leaves the Qt default; for example newEdit(name, 0, 100)
// sets only the width.
kit::TTamborelMaskEdit* newEdit(const QString& name, int maxLength, int width)
{
    auto* edit = new kit::TTamborelMaskEdit;
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

// The fixed mask is a starting one: activateModule later passes the form to SetEditDateMasks with
// the short date format in force.
kit::TTamborelMaskEdit* newDateEdit(const QString& name)
{
    kit::TTamborelMaskEdit* edit = newEdit(name, 0, 100);
    edit->setEditMask(QStringLiteral("!99/99/9999;1; "));
    return edit;
}

// Field labels are named Label_ plus the field's name, and registerCaptions reaches them with
// kit::labelOf and that field name.
QLabel* newLabel(const QString& name, QWidget* buddy = nullptr)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// The "..." list buttons; setFieldsEnabled keeps them enabled whether the fields are on or off.
QToolButton* newListButton(const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    kit::keepOutOfTyping(button);
    skipExitChecks(button);
    return button;
}

// One start button: its index i gives the tag i + 1, and key is the plain key that presses it
// while the start panel shows.
struct StartChoice {
    const char* name;
    l10n::Text caption;
    l10n::Text hint;
    Qt::Key key;
};

// The order is the contract. The tag becomes document_.type, so an invoice is "1", an order "2"
// and a quote "3". Tag 4 is the reprint, which SpeedButton1Click sends to DocumentAcceptance
// instead of starting a document.
const StartChoice startChoices[] = {
    {"SpeedButton1", {"Invoice", "Facture"}, {"Enter a new invoice", "Entrer une nouvelle facture"}, Qt::Key_I},
    {"SpeedButton2", {"Order", "Commande"}, {"Enter a new order", "Entrer une nouvelle commande"}, Qt::Key_O},
    {"SpeedButton3", {"Quote", "Soumission"}, {"Enter a new quote", "Entrer une nouvelle soumission"}, Qt::Key_Q},
    {"SpeedButton4", {"Reprint", "Impression"},
     {"Reprint invoice/order/quote", "Réimprimer facture/commande/soumission"}, Qt::Key_P},
};

// The ship-to fields in their order on the form, with what each holds.
struct ShipToField {
    const char* name;
    l10n::Text caption;
    int maxLength;
};

// The eight entries fill shipTo_ by index, and connectEvents relies on index 6 being the postal
// code edit. The second address line has empty captions, so its label shows nothing.
const ShipToField shipToFields[] = {
    {"Fahdr_shp_nom", {"Name", "Nom"}, 40},          {"Fahdr_shp_adr1", {"Address", "Adresse"}, 40},
    {"Fahdr_shp_adr2", {"", ""}, 40},                {"Fahdr_shp_city", {"City", "Ville"}, 40},
    {"Fahdr_shp_prov", {"Province", "Province"}, 40}, {"Fahdr_shp_country", {"Country", "Pays"}, 40},
    {"Fahdr_shp_cp", {"Postal code", "Code postal"}, 12}, {"Fahdr_shp_tel", {"Telephone", "Téléphone"}, 20},
};

// One name per clientTexts_ label (five) and per total (four). Totals 0 and 3 are captioned in
// registerCaptions; 1 and 2 are captioned in activateModule because their captions depend on a
// setting.
const char* const clientTextNames[] = {"DBText1", "DBText2", "DBText3", "DBText4", "DBText5"};
const char* const totalNames[] = {"Fahdr_total", "Fahdr_tax1", "Fahdr_tax2", "Fahdr_g_total"};

} // namespace

// The open step builds periodText_ from the control's period. For period 3 it is "3 : " followed
// by the month name, or just "3 : " when Periods has no row for it.
Tmz42_frm::Tmz42_frm(kit::ModuleInstance& module, Tmz42_dm& dm)
    : TModuleForm(module), dm_(dm),
      entry_(*this, {[this] {
                         const kit::TLinkSection& link = this->module().link();
                         dm_.open(this->module().companyFolder(), this->module().dataRoot(), link.Link_session);
                         const int period = dm_.control().period;
                         periodText_ = QString::number(period) + QStringLiteral(" : ") + dm_.monthOf(period);
                     },
                     [this] { dm_.close(); }})
{
    setObjectName("Tmz42_frm");
    setHelpContext(502);
    auto* layout = new QVBoxLayout(this);
    // The tab order fixes the indices registerCaptions uses: 0 document, 1 comments, 2 products, 3
    // clients. addTabSheet is called in exactly that order.
    PageControl1 = kit::addPageControl(layout);
    auto* documentPage = kit::addTabSheet(PageControl1);
    auto* documentLayout = new QVBoxLayout(documentPage);
    documentLayout->setContentsMargins(4, 4, 4, 4);
    documentLayout->addWidget(buildDocumentPage());
    auto* commentsPage = kit::addTabSheet(PageControl1);
    (new QVBoxLayout(commentsPage))->addWidget(buildCommentsPage());
    auto* productsPage = kit::addTabSheet(PageControl1);
    DBGrid1 = new kit::TTamborelDBGrid;
    DBGrid1->setObjectName("DBGrid1");
    (new QVBoxLayout(productsPage))->addWidget(DBGrid1);
    auto* clientsPage = kit::addTabSheet(PageControl1);
    DBGrid2 = new kit::TTamborelDBGrid;
    DBGrid2->setObjectName("DBGrid2");
    (new QVBoxLayout(clientsPage))->addWidget(DBGrid2);
    buildBottomBar(layout);
    registerCaptions();
    resize(900, 680);
}

Tmz42_frm::~Tmz42_frm() = default;

QWidget* Tmz42_frm::buildStartPanel()
{
    Panel1 = new QFrame;
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(Panel1);
    row->addStretch(1);
    // startButtons_ and startChoices both have four entries, and the index i reads both.
    for (size_t i = 0; i < startButtons_.size(); ++i) {
        auto* button = new QToolButton;
        button->setObjectName(startChoices[i].name);
        button->setProperty("tag", int(i) + 1);
        button->setMinimumSize(120, 48);
        // NoFocus keeps a click on a start button from pulling focus away from the field being
        // typed.
        button->setFocusPolicy(Qt::NoFocus);
        // The inner lambda runs inside guarded before the outer one returns, so capturing i by
        // reference stays within its life.
        connect(button, &QToolButton::clicked, this, [this, i] { ui::guarded([&] { SpeedButton1Click(int(i) + 1); }); });
        row->addWidget(button);
        startButtons_[i] = button;
    }
    row->addStretch(1);
    return Panel1;
}

QWidget* Tmz42_frm::buildDocumentPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(buildClientGroup(), 1);
    top->addWidget(buildShipToGroup(), 1);
    layout->addLayout(top);
    layout->addWidget(buildStartPanel());
    layout->addWidget(buildDateRow());
    DBGrid3 = new kit::TTamborelDBGrid;
    DBGrid3->setObjectName("DBGrid3");
    layout->addWidget(DBGrid3, 1);
    layout->addWidget(buildTotalsRow());
    return page;
}

// Rows of the grid: 0 the client code and its list button, 1 the five client text labels, 2 the
// order number. Row 3 takes the stretch and keeps the rows packed at the top.
QGroupBox* Tmz42_frm::buildClientGroup()
{
    clientGroup_ = new QGroupBox;
    clientGroup_->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(clientGroup_);
    Client_code = newEdit("Client_code", 10, 110);
    Search_btn = newListButton("Search_btn");
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(Client_code);
    codeRow->addWidget(Search_btn);
    codeRow->addStretch(1);
    grid->addWidget(newLabel("Label_Client_code", Client_code), 0, 0);
    grid->addLayout(codeRow, 0, 1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    for (size_t i = 0; i < clientTexts_.size(); ++i) {
        clientTexts_[i] = newLabel(clientTextNames[i]);
        texts->addWidget(clientTexts_[i]);
    }
    grid->addLayout(texts, 1, 1);
    Order_no = newEdit("Order_no", 10, 110);
    BitBtn1 = newListButton("BitBtn1");
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(Order_no);
    orderRow->addWidget(BitBtn1);
    orderRow->addStretch(1);
    grid->addWidget(newLabel("Label_Order_no", Order_no), 2, 0);
    grid->addLayout(orderRow, 2, 1);
    grid->setRowStretch(3, 1);
    return clientGroup_;
}

QGroupBox* Tmz42_frm::buildShipToGroup()
{
    shipToGroup_ = new QGroupBox;
    shipToGroup_->setObjectName("GroupBox2");
    auto* grid = new QGridLayout(shipToGroup_);
    grid->setVerticalSpacing(2);
    // Row i holds the label and edit of shipToFields[i], so the on-screen order follows the table.
    for (size_t i = 0; i < shipTo_.size(); ++i) {
        shipTo_[i] = newEdit(shipToFields[i].name, shipToFields[i].maxLength, 0);
        grid->addWidget(newLabel(QStringLiteral("Label_") + shipToFields[i].name, shipTo_[i]), int(i), 0);
        grid->addWidget(shipTo_[i], int(i), 1);
    }
    return shipToGroup_;
}

QWidget* Tmz42_frm::buildDateRow()
{
    dateRow_ = new QWidget;
    dateRow_->setObjectName("DateRow");
    auto* row = new QGridLayout(dateRow_);
    row->setContentsMargins(0, 0, 0, 0);
    Fahdr_date = newDateEdit("Fahdr_date");
    Fahdr_du_date = newDateEdit("Fahdr_du_date");
    Fahdr_po = newEdit("Fahdr_po", 10, 100);
    Fahdr_slsm = new QComboBox;
    Fahdr_slsm->setObjectName("Fahdr_slsm");
    Fahdr_terms = new QComboBox;
    Fahdr_terms->setObjectName("Fahdr_terms");
    Fahdr_ship_via = newEdit("Fahdr_ship_via", 40, 0);
    // Position in this array is the column: the label goes in row 0 and the field in row 1. Column
    // 5, the ship-via edit, takes the spare width.
    QWidget* fields[] = {Fahdr_date, Fahdr_du_date, Fahdr_po, Fahdr_slsm, Fahdr_terms, Fahdr_ship_via};
    for (int column = 0; column < 6; ++column) {
        // The label name follows the Label_ convention, so registerCaptions finds it through the
        // field's object name.
        row->addWidget(newLabel("Label_" + fields[column]->objectName(), fields[column]), 0, column);
        row->addWidget(fields[column], 1, column);
    }
    row->setColumnStretch(5, 1);
    return dateRow_;
}

QWidget* Tmz42_frm::buildTotalsRow()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (size_t i = 0; i < totals_.size(); ++i) {
        totals_[i] = new QLineEdit;
        totals_[i]->setObjectName(totalNames[i]);
        // Totals are display only: read-only, no focus and right-aligned. TotalsRow fills and
        // clears them.
        totals_[i]->setReadOnly(true);
        totals_[i]->setFocusPolicy(Qt::NoFocus);
        totals_[i]->setAlignment(Qt::AlignRight);
        totals_[i]->setFixedWidth(100);
        // A hidden total keeps its place, so that the captions stay where they stand.
        QSizePolicy policy = totals_[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        totals_[i]->setSizePolicy(policy);
        totalLabels_[i] = newLabel(QStringLiteral("Label_") + totalNames[i], totals_[i]);
        row->addWidget(totalLabels_[i]);
        row->addWidget(totals_[i]);
    }
    return box;
}

QWidget* Tmz42_frm::buildCommentsPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    Fahdr_date_shp = newDateEdit("Fahdr_date_shp");
    layout->addWidget(newLabel("Label_Fahdr_date_shp", Fahdr_date_shp), 0, 0);
    layout->addWidget(Fahdr_date_shp, 0, 1, Qt::AlignLeft);
    auto* comments = new QGroupBox;
    comments->setObjectName("GroupBox3");
    Fahdr_memo = new QPlainTextEdit;
    Fahdr_memo->setObjectName("Fahdr_memo");
    (new QVBoxLayout(comments))->addWidget(Fahdr_memo);
    layout->addWidget(comments, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    caption(comments, {"Comments", "Commentaires"});
    return page;
}

// Copies run from 1 to 10 and start at 1; printing is checked by default. DocumentAcceptance
// receives both controls.
void Tmz42_frm::buildBottomBar(QBoxLayout* layout)
{
    CheckBox1 = new QCheckBox;
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    SpinEdit1 = new QSpinBox;
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setRange(1, 10);
    SpinEdit1->setValue(1);
    auto* copiesLabel = newLabel("Label_SpinEdit1", SpinEdit1);
    kit::LinesBarSpec bar;
    bar.buttons = {{"Printfrm_Btn", Role::Print}, {"SpeedButton5", Role::Email}, {"SpeedButton6", Role::QuickLink}};
    bar.controls = {CheckBox1, copiesLabel, SpinEdit1};
    // Accept is wired in connectEvents once the parts exist; Cancel is wired right below by the
    // form itself.
    bar.rightButtons = {{"Accept_btn"}, {"Cancel_btn", Role::Own, true}};
    // The loaded document goes back to other workstations and the work table stays on disk, empty.
    bar.exit = [this] {
        abandonDocument();
        entry_.leave();
    };
    // Mail goes to the document's client, wherever the client list stands.
    bar.emailAddress = [this] {
        // An empty client code skips the lookup and returns an empty address, as does a code with
        // no client row. findKey leaves cli_table's current row on the client it found.
        if (document_.client.empty() || !dm_.cli_table.findKey({db::Value(document_.client)}))
            return QString();
        return QString::fromStdString(dm_.cli_table["Cli_email"].asText());
    };
    bar.printHint.reset();
    bar.printGlyph = true;
    const kit::LinesBar parts = kit::addLinesBar(*this, layout, bar);
    // parts.buttons is read in the order given above: 0 print, 1 e-mail, 2 quick link, then 3
    // Accept and 4 Cancel from rightButtons.
    Accept_btn = parts.buttons[3];
    Cancel_btn = parts.buttons[4];
    hint(parts.buttons[1], {"E-mail to", "Courriel"});
    connect(Cancel_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Cancel_btnClick(); }); });
    caption(CheckBox1, {"Print document", "Imprimer document"});
    caption(copiesLabel, {"# Copies", "# Copies"});
    caption(Accept_btn, {"Accept", "Accepter"});
    caption(Cancel_btn, l10n::cancelCaption);
}

void Tmz42_frm::registerCaptions()
{
    PageControl1->widget(0)->setObjectName("TabSheet1");
    caption(PageControl1->widget(0), {"Invoice/order/quote", "Factures/cmds/soum"});
    caption(PageControl1->widget(1), {"Comments", "Commentaires"});
    caption(PageControl1->widget(2), {"List of products", "Liste des produits"});
    caption(PageControl1->widget(3), {"List of clients", "Liste des clients"});
    for (size_t i = 0; i < startButtons_.size(); ++i) {
        caption(startButtons_[i], startChoices[i].caption);
        hint(startButtons_[i], startChoices[i].hint);
    }
    caption(clientGroup_, {"Client", "Client"});
    caption(kit::labelOf(this, "Client_code"), {"Client", "Client"});
    hint(Search_btn, {"List of clients", "Liste des clients"});
    caption(kit::labelOf(this, "Order_no"), {"Order #", "Commande"});
    hint(BitBtn1, {"List of invoices/orders/quotes", "Liste des factures/commandes/soumissions"});
    caption(shipToGroup_, {"Ship to information", "Information d'expédition"});
    for (const ShipToField& field : shipToFields)
        caption(kit::labelOf(this, field.name), field.caption);
    caption(kit::labelOf(this, "Fahdr_date"), {"Date", "Date"});
    caption(kit::labelOf(this, "Fahdr_du_date"), {"Due date", "Échéance"});
    caption(kit::labelOf(this, "Fahdr_po"), {"Client P.O.", "B.C. client"});
    caption(kit::labelOf(this, "Fahdr_slsm"), {"Sales rep.", "Vendeur"});
    caption(kit::labelOf(this, "Fahdr_terms"), {"Terms", "Termes"});
    caption(kit::labelOf(this, "Fahdr_ship_via"), {"Ship via", "Expédié par"});
    caption(kit::labelOf(this, "Fahdr_date_shp"), {"Date shipped", "Date d'expédition"});
    // Total labels 1 and 2 are left out here; activateModule captions them on each activation from
    // the Intl setting.
    caption(totalLabels_[0], {"Sub-Total", "Sous-total"});
    caption(totalLabels_[3], {"TOTAL", "TOTAL"});
    // The lambda reads periodText_ whenever the caption is built, so the caption shows the period
    // set when entry_ opens the company.
    formCaption([this] { return l10n::text("Current period is ", "Période courante est  ") + periodText_; });
}

// Order matters here. entry_.open must come before LineEntry, which takes dm_'s work table and
// control. makeParts needs lines_. The callbacks need totalsRow_. fillLists and connectEvents need
// the parts.
void Tmz42_frm::activateModule()
{
    const bool international = settings::flag(settings::keys::Intl);
    caption(totalLabels_[1], international ? l10n::Text{"Tax 1", "Taxe 1"} : l10n::Text{"G.S.T", "T.P.S."});
    caption(totalLabels_[2], international ? l10n::Text{"Tax 2", "Taxe 2"} : l10n::Text{"P.S.T.", "T.V.P."});
    entry_.open();
    // Each activation makes a new LineEntry, and makeParts then makes a new set of parts over it.
    lines_ = std::make_unique<LineEntry>(dm_.fadetTmp_Table, dm_.mz42db, dm_.control());
    makeParts();
    lines_->totalsChanged = [this] { totalsRow_->show(lines_->totals()); };
    lines_->creditLimitPassed = [this] {
        tellLater(this, {"Credit limit for this client has been passed.", "Limite de crédit dépassée."});
    };
    configureLinesGrid();
    client_->fillLists();
    connectEvents();
    // The date masks follow the regional short date format, replacing the fixed mask set when the
    // edits were made.
    kit::SetEditDateMasks(this, l10n::formatsInForce().shortDateFormat);
    // Told once the form stands ready, so that the notice comes over the form and entry goes on.
    if (dm_.control().endOfYearPending)
        QMetaObject::invokeMethod(this, [this] { ui::guarded([this] { showEndOfYearNotice(); }); }, Qt::QueuedConnection);
    // The work table starts with no document type until a start button sets one. ClearEntryForm
    // then shows the start panel with every field off.
    lines_->startDocument("", "");
    ClearEntryForm();
}

// The parts of the entry, each over the controls it acts on; made once the company is open.
void Tmz42_frm::makeParts()
{
    // Each part keeps references to those passed to it, so it is made after them: client after
    // dates, loading after header fields, client, dates and grid, and acceptance after loading.
    // The members are declared in the same order, so they are destroyed in reverse and each part
    // goes before the parts it refers to.
    totalsRow_ = std::make_unique<TotalsRow>(totals_);
    dates_ = std::make_unique<HeaderDates>(
        HeaderDates::Controls{PageControl1, Fahdr_date, Fahdr_du_date, Fahdr_date_shp, Fahdr_terms}, dm_.dataRootDb);
    headerFields_ = std::make_unique<HeaderFields>(HeaderFields::Controls{
        Client_code, shipTo_, Fahdr_date, Fahdr_du_date, Fahdr_po, Fahdr_slsm, Fahdr_terms, Fahdr_ship_via,
        Fahdr_date_shp, Fahdr_memo});
    client_ = std::make_unique<ClientChoice>(
        ClientChoice::Controls{PageControl1, Client_code, clientTexts_, Order_no, shipTo_, Fahdr_slsm, Fahdr_terms,
                               Fahdr_ship_via, Fahdr_date, Accept_btn},
        dm_, module(), document_, *lines_, *dates_, *this);
    // ClientChoice turns the ship-to group, date row, lines grid and totals on through this
    // callback once a client is chosen.
    client_->documentPanels = [this](bool on) { setDocumentPanels(on); };
    grid_ = std::make_unique<LinesGrid>(LinesGrid::Controls{PageControl1, Panel1, Client_code, DBGrid3}, dm_, module(),
                                        document_, *lines_, *this);
    loading_ = std::make_unique<DocumentLoading>(DocumentLoading::Controls{Order_no, DBGrid3}, dm_, module(), document_,
                                                 *lines_, DocumentLoading::Parts{*headerFields_, *client_, *dates_, *grid_},
                                                 *this);
    acceptance_ = std::make_unique<DocumentAcceptance>(
        DocumentAcceptance::Controls{Accept_btn, CheckBox1, SpinEdit1}, dm_, module(), document_, *lines_,
        DocumentAcceptance::Parts{*headerFields_, *dates_, *client_, *loading_}, *this);
    // After a successful save the form returns to the start panel, ready for the next document.
    acceptance_->saved = [this] {
        StartNewDocument();
        ClearEntryForm();
    };
}

void Tmz42_frm::connectEvents()
{
    ClientChoice* client = client_.get();
    DocumentLoading* loading = loading_.get();
    HeaderDates* dates = dates_.get();
    connect(Client_code, &kit::TTamborelMaskEdit::entered, this,
            [client] { ui::guarded([client] { client->Client_codeEnter(); }); });
    connect(Client_code, &kit::TTamborelMaskEdit::exited, this,
            [client] { ui::guarded([client] { client->Client_codeExit(); }); });
    connect(Search_btn, &QToolButton::clicked, this, [client] { ui::guarded([client] { client->Search_btnClick(); }); });
    // A double-click on the client code opens the same client list as the button.
    kit::onDoubleClick(Client_code, [client] { client->Search_btnClick(); });
    connect(Order_no, &kit::TTamborelMaskEdit::entered, this,
            [loading] { ui::guarded([loading] { loading->Order_noEnter(); }); });
    connect(Order_no, &kit::TTamborelMaskEdit::exited, this,
            [loading] { ui::guarded([loading] { loading->Order_noExit(); }); });
    connect(BitBtn1, &QToolButton::clicked, this, [loading] { ui::guarded([loading] { loading->BitBtn1Click(); }); });
    // Index 6 is Fahdr_shp_cp in shipToFields, so leaving the postal code edit runs the client's
    // postal code check.
    connect(shipTo_[6], &kit::TTamborelMaskEdit::exited, this,
            [client] { ui::guarded([client] { client->shipToPostalCodeExit(); }); });
    // Each date edit passes itself, so HeaderDates knows which of the three dates was left.
    for (kit::TTamborelMaskEdit* date : {Fahdr_date, Fahdr_du_date, Fahdr_date_shp})
        connect(date, &kit::TTamborelMaskEdit::exited, this,
                [dates, date] { ui::guarded([dates, date] { dates->dateExit(date); }); });
    // activated fires only on a user choice, so the setCurrentIndex in ClearEntryForm does not
    // recompute the due date.
    connect(Fahdr_terms, &QComboBox::activated, this, [dates] { ui::guarded([dates] { dates->recomputeDueDate(); }); });
    connect(Accept_btn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { acceptance_->Accept_btnClick(); }); });
    // A Delphi-like grid hands its keys to the form first; the form looks at them only as a grid's.
    DBGrid3->installEventFilter(this);
}

void Tmz42_frm::showEndOfYearNotice()
{
    arap::TEoy_dlg dialog({"Dialog", "Dialogue"}, this,
                          {"The end of year procedure for the G/L \nmodule has not been performed.  \n"
                           "Transactions will not be posted to the \nnew year.",
                           "La procédure de fin d'année pour le \nGrand Livre n'a pas été effectué.\n"
                           "Les transactions ne pourront être\nenregistrées au Grand Livre."});
    dialog.exec();
}

// document_.type is kept, so abandonDocument restarts the work table for the kind chosen last. The
// loaded document is abandoned before document_.open is cleared.
void Tmz42_frm::StartNewDocument()
{
    PageControl1->setCurrentIndex(0);
    abandonDocument();
    document_.open = false;
    document_.client.clear();
    Order_no->clear();
    loading_->newDocument();
    setDocumentPanels(false);
}

void Tmz42_frm::ClearEntryForm()
{
    client_->showClientTexts(false);
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{Client_code, Fahdr_date, Fahdr_du_date, Fahdr_po,
                                                             Fahdr_ship_via, Order_no, Fahdr_date_shp})
        edit->clear();
    for (QLineEdit* edit : shipTo_)
        edit->clear();
    // The cleared form stands as it opens, its totals showing empty.
    totalsRow_->clear();
    Fahdr_memo->clear();
    // Index 0 is the first entry of each list, whatever fillLists put there.
    Fahdr_slsm->setCurrentIndex(0);
    Fahdr_terms->setCurrentIndex(0);
    // With the fields off and Accept and Cancel disabled, nothing can be typed or saved until a
    // start button is pressed.
    setFieldsEnabled(false);
    Panel1->setVisible(true);
    Accept_btn->setEnabled(false);
    Cancel_btn->setEnabled(false);
    loading_->newDocument();
    Client_code->setReadOnly(false);
}

// A new document of the kind chosen; whatever was typed of another is abandoned first.
void Tmz42_frm::SpeedButton1Click(int tag)
{
    // Reprint leaves the document being typed and the form as they are.
    if (tag == 4) {
        acceptance_->showReprintDialog();
        return;
    }
    document_.type = std::to_string(tag);
    Panel1->setVisible(false);
    if (tag == 1)
        dm_.cli_table.first();
    setFieldsEnabled(true);
    // The panels stay off until a client is chosen; ClientChoice turns them on through
    // documentPanels.
    setDocumentPanels(false);
    // The previous document's hold is released and its lines are dropped before the header is
    // reset for the new kind.
    abandonDocument();
    document_.header = DocumentHeader{};
    document_.header.doc = document_.type;
    // The header date and the date edit both come from the same ui::Clock::today, so they agree.
    document_.header.date = db::Date::fromQDate(ui::Clock::today());
    // A new document is dated today; a client double-clicked in the list keeps that date.
    Fahdr_date->setText(l10n::Formatter().shortDate(ui::Clock::today()));
    lines_->startDocument(document_.type, "");
    document_.client.clear();
    loading_->newDocument();
    document_.open = true;
    client_->showClientTexts(true);
    Client_code->setFocus();
    Accept_btn->setEnabled(true);
    Cancel_btn->setEnabled(true);
}

// Both parts are checked because the bar's exit can run before activateModule has made them.
void Tmz42_frm::abandonDocument()
{
    if (loading_)
        loading_->abandon();
    if (lines_)
        lines_->startDocument(document_.type, "");
}

void Tmz42_frm::setFieldsEnabled(bool on)
{
    // The lines grid DBGrid3 is not in this list; setDocumentPanels alone turns it on and off.
    for (QWidget* widget : std::initializer_list<QWidget*>{clientGroup_, shipToGroup_, dateRow_, Fahdr_date_shp,
                                                           Fahdr_memo, DBGrid1, DBGrid2, CheckBox1, SpinEdit1})
        widget->setEnabled(on);
    // The list buttons stay usable in both states.
    Search_btn->setEnabled(true);
    BitBtn1->setEnabled(true);
}

void Tmz42_frm::setDocumentPanels(bool on)
{
    shipToGroup_->setEnabled(on);
    dateRow_->setEnabled(on);
    DBGrid3->setEnabled(on);
    totalsRow_->setShown(on);
}

// Entering an empty grid gives it a line to type in; leaving it posts the line being edited.
bool Tmz42_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Only an empty work table gets a new line on focus, so returning to a grid that already has
    // lines adds nothing.
    if (watched == DBGrid3 && event->type() == QEvent::FocusIn && dm_.fadetTmp_Table.isEmpty())
        ui::guarded([this] { grid_->newLine(); });
    // A line still in edit is posted when focus leaves the grid, for example to the Accept button,
    // so it counts as part of the document.
    if (watched == DBGrid3 && event->type() == QEvent::FocusOut)
        ui::guarded([this] {
            if (dm_.fadetTmp_Table.isEditing())
                dm_.fadetTmp_Table.post();
        });
    return TModuleForm::eventFilter(watched, event);
}

bool Tmz42_frm::FormKeyDown(QKeyEvent* key)
{
    // Keypad keys carry KeypadModifier, so they count as plain too; any other modifier makes the
    // shortcuts below ignore the key.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    // While the start panel shows, only I, O, Q and P act; P gives tag 4, the reprint. Other keys
    // are left unhandled.
    if (Panel1->isVisible()) {
        for (size_t i = 0; i < startButtons_.size(); ++i)
            if (key->key() == startChoices[i].key && plain) {
                SpeedButton1Click(int(i) + 1);
                return true;
            }
        return false;
    }
    // With no document open, keys go nowhere else, not even to the base form.
    if (!document_.open)
        return false;
    if (key->key() == Qt::Key_F7 && plain) {
        // A grid line still in edit is posted first, so the line being typed is included in what
        // Accept saves.
        if (dm_.fadetTmp_Table.isEditing())
            dm_.fadetTmp_Table.post();
        acceptance_->Accept_btnClick();
        return true;
    }
    QWidget* focus = QApplication::focusWidget();
    // Keys typed in the lines grid or its editor go to LinesGrid, which decides whether it handled
    // them; F2 there is not the list key below.
    if (focus && (focus == DBGrid3 || DBGrid3->isAncestorOf(focus)))
        return grid_->DBGrid3KeyDown(key);
    // F2 opens the list that belongs to the focused field: clients for the client code, documents
    // for the order number.
    if (key->key() == Qt::Key_F2 && plain) {
        if (focus == Client_code) {
            client_->Search_btnClick();
            return true;
        }
        if (focus == Order_no) {
            loading_->BitBtn1Click();
            return true;
        }
    }
    return TModuleForm::FormKeyDown(key);
}

// Cancel drops the document as typed, along with any loaded one, and returns to the start panel.
void Tmz42_frm::Cancel_btnClick()
{
    StartNewDocument();
    ClearEntryForm();
}

} // namespace tamdesk::inv
