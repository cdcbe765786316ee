/*
 * Builds and drives the read-only browse of the two registers. The constructor lays out a check
 * box above one page control that holds three pages per register: the current register's at
 * indexes 0 to 2 and the history's at 3 to 5. It then hides the history's pages, and the check box
 * later swaps which three are visible. Every grid, edit and memo is bound to one of the register's
 * data sources, so choosing a row in a list moves its information and detail pages with it.
 * activateModule sets the tax captions that the constructor recorded and opens the data module;
 * the exit button closes it.
 */
#include "Tmz45_frm.h"

#include "Tmz45_dm.h"

#include "kit/FormParts.h"
#include "kit/HeaderLinesForm.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBMemo.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"

#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::inv {

namespace {

// The pages of one register in the page control: its list, the information, the lines.
constexpr int PagesPerRegister = 3;
// Page indexes follow the order in which the constructor calls addRegisterPages: the current
// register fills 0 to 2 and the history fills 3 to 5.
constexpr int CurrentList = 0;
constexpr int HistoryList = PagesPerRegister;

// Makes a grid bound to source, with the row header at its left hidden.
kit::TTamborelDBGrid* newGrid(const char* name, db::DataSource* source)
{
    auto* grid = new kit::TTamborelDBGrid;
    grid->setObjectName(name);
    grid->setDataSource(source);
    grid->verticalHeader()->setVisible(false);
    return grid;
}

// Wraps content in a page with a vertical layout; commentsPage passes an empty name, which leaves
// the page unnamed.
QWidget* pageOf(QWidget* content, const QString& name)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    return page;
}

} // namespace

Tmz45_frm::Tmz45_frm(kit::ModuleInstance& module, Tmz45_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Tmz45_frm");
    setHelpContext(505);
    // The browse never edits, so Enter, Down and Up keep their meaning in the grids.
    setKeyPreview(false);
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    CheckBox1 = new QCheckBox;
    CheckBox1->setObjectName("CheckBox1");
    // Checked at start so that the form opens on the current register, which agrees with the
    // history pages being hidden just below.
    CheckBox1->setChecked(true);
    caption(CheckBox1, {"Current invoices/orders/quotes", "Factures/commandes/soumissions courantes"});
    layout->addWidget(CheckBox1);

    PageControl1 = kit::addPageControl(layout);
    // Current first, then history: CurrentList and HistoryList rely on this order.
    DBGrid1 = addRegisterPages(dm_.Current, "DBGrid1", "DBGrid2", "PageControl2");
    DBGrid3 = addRegisterPages(dm_.History, "DBGrid3", "DBGrid4", "PageControl3");
    // Only the current register's three pages show at first; from then on CheckBox1Click keeps
    // exactly one register's pages visible.
    for (int page = HistoryList; page < HistoryList + PagesPerRegister; ++page)
        PageControl1->setTabVisible(page, false);
    addButtonBar(layout);
    formCaption({"Display invoices/orders/quotes", "Affichage des factures/commandes/soumissions"});

    connect(CheckBox1, &QCheckBox::clicked, this, [this] { ui::guarded([this] { CheckBox1Click(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        ui::guarded([&] { PageControl1Change(page); });
    });
}

kit::TTamborelDBGrid* Tmz45_frm::addRegisterPages(RegisterData& data, const char* listGrid, const char* lineGrid,
                                                  const char* informationPages)
{
    auto* documents = newGrid(listGrid, &data.DocumentSource);
    documents->setSelectionBehavior(QAbstractItemView::SelectRows);
    headings(documents, data.side.documentColumns);
    // Each tab sheet is numbered from the count before its tab is added. The current register's
    // pages become TabSheet1 to TabSheet3 and the history's TabSheet4 to TabSheet6, and the tests
    // find the information pages as TabSheet2 and TabSheet5.
    auto* list = pageOf(documents, QStringLiteral("TabSheet%1").arg(PageControl1->count() + 1));
    PageControl1->addTab(list, {});
    caption(list, data.side.listPage);

    QWidget* information = informationPage(data, informationPages);
    information->setObjectName(QStringLiteral("TabSheet%1").arg(PageControl1->count() + 1));
    PageControl1->addTab(information, {});
    caption(information, {"Information", "Informations"});

    auto* lines = newGrid(lineGrid, &data.LineSource);
    headings(lines, data.side.lineColumns);
    auto* detail = pageOf(lines, QStringLiteral("TabSheet%1").arg(PageControl1->count() + 1));
    PageControl1->addTab(detail, {});
    caption(detail, {"Detail", "Détails"});
    return documents;
}

QWidget* Tmz45_frm::informationPage(RegisterData& data, const char* name)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* pages = new QTabWidget;
    pages->setObjectName(name);
    layout->addWidget(pages);
    // All four inner pages are added first, and then each is captioned through its index 0 to 3 in
    // this same order.
    for (QWidget* content : {clientPage(data), shippingPage(data), commentsPage(data), summaryPage(data)})
        pages->addTab(content, {});
    caption(pages->widget(0), {"Client", "Client"});
    caption(pages->widget(1), data.side.shippingPage);
    caption(pages->widget(2), {"Comments", "Commentaires"});
    caption(pages->widget(3), {"Summary", "Sommaire"});
    return page;
}

void Tmz45_frm::addField(QFormLayout* fields, db::DataSource* source, const char* field, l10n::Text label)
{
    // Each edit is named DBEdit_ plus its field, and summaryPage finds the tax labels through that
    // name.
    const QByteArray name = QByteArray("DBEdit_") + field;
    kit::TTamborelDBEdit* edit = kit::addFieldEdit(fields, name.constData(), source, field);
    edit->setReadOnly(true);
    caption(fields->labelForField(edit), label);
}

QWidget* Tmz45_frm::clientPage(RegisterData& data)
{
    auto* page = new QWidget;
    auto* fields = new QFormLayout(page);
    db::DataSource* client = &data.ClientSource;
    addField(fields, client, "Cli_code", {"Client code", "Code client"});
    addField(fields, client, "Cli_name", {"Name", "Nom"});
    addField(fields, client, "Cli_adr1", {"Address line 1", "Adresse ligne 1"});
    addField(fields, client, "Cli_adr2", {"Address line 2", "Adresse ligne 2"});
    addField(fields, client, "Cli_city", {"City", "Ville"});
    addField(fields, client, "Cli_prov", {"Province", "Province"});
    addField(fields, client, "Cli_contact", {"Contact", "Contact"});
    addField(fields, client, "Cli_tel", {"Telephone", "Téléphone"});
    return page;
}

QWidget* Tmz45_frm::shippingPage(RegisterData& data)
{
    auto* page = new QWidget;
    auto* fields = new QFormLayout(page);
    // The shipping fields are columns of the document row itself, not of the client, so they bind
    // to the document source; headerField turns each stem into the register's own column name.
    db::DataSource* header = &data.DocumentSource;
    const RegisterSide& side = data.side;
    addField(fields, header, side.headerField("ship_via").c_str(), {"Ship via", "Expédié par"});
    addField(fields, header, side.headerField("shp_nom").c_str(), {"Name", "Nom"});
    addField(fields, header, side.headerField("shp_adr1").c_str(), {"Address line 1", "Adresse ligne 1"});
    addField(fields, header, side.headerField("shp_adr2").c_str(), {"Address line 2", "Adresse ligne 2"});
    addField(fields, header, side.headerField("shp_city").c_str(), {"City", "Ville"});
    addField(fields, header, side.headerField("shp_cp").c_str(), {"Postal code", "Code postal"});
    return page;
}

QWidget* Tmz45_frm::commentsPage(RegisterData& data)
{
    auto* memo = new kit::TDBMemo;
    const std::string field = data.side.headerField("memo");
    memo->setObjectName(QString::fromStdString("DBMemo_" + field));
    memo->setDataSource(&data.DocumentSource);
    memo->setDataField(QString::fromStdString(field));
    memo->setReadOnly(true);
    return pageOf(memo, {});
}

QWidget* Tmz45_frm::summaryPage(RegisterData& data)
{
    auto* page = new QWidget;
    auto* fields = new QFormLayout(page);
    const RegisterSide& side = data.side;
    // Indexes 1 and 2 are the two taxes, and summaryCaptions is read at the same index, so its
    // captions must come in this order.
    const char* sums[] = {"total", "tax1", "tax2", "g_total"};
    for (size_t i = 0; i < std::size(sums); ++i) {
        const std::string field = side.headerField(sums[i]);
        addField(fields, &data.DocumentSource, field.c_str(), side.summaryCaptions[i]);
        // Only the tax labels are kept, each with its tax number, for activateModule to recaption.
        // Both registers build a summary, so the vector ends up with four pairs.
        if (i == 1 || i == 2)
            taxLabels_.emplace_back(kit::labelOf(page, ("DBEdit_" + field).c_str()), int(i));
    }
    return page;
}

void Tmz45_frm::addButtonBar(QBoxLayout* layout)
{
    using Role = kit::LinesBarButton::Role;
    kit::LinesBarSpec spec;
    // The e-mail button is listed first because bar.buttons[0] below is taken to be it.
    spec.buttons = {{"Email_btn"}, {"QuickLink_btn", Role::QuickLink}, {"Print_btn", Role::Print}};
    spec.printCaption.reset();
    spec.exit = [this] { Exit_btnClick(); };
    const kit::LinesBar bar = kit::addLinesBar(*this, layout, spec);
    // The e-mail button says whom it writes to, and follows the register shown.
    QPushButton* email = bar.buttons[0];
    caption(email, {"E-Mail to", "Courriel"});
    // The address is looked up at each click, in whichever register the check box shows, so it
    // follows both the switch and the row chosen.
    setEmailButton(email, [this] {
        return CheckBox1->isChecked() ? dm_.Current.clientEmail() : dm_.History.clientEmail();
    });
}

void Tmz45_frm::activateModule()
{
    // Runs at each activation and replaces the captions only when the international flag is set;
    // otherwise the summaryCaptions given at construction stay.
    if (settings::flag(settings::keys::Intl))
        for (const auto& [label, tax] : taxLabels_)
            caption(label, tax == 1 ? l10n::Text{"Tax 1", "Taxe 1"} : l10n::Text{"Tax 2", "Taxe 2"});
    dm_.open(module().companyFolder());
}

void Tmz45_frm::activationDone()
{
    // Opening always lands on the current list with its grid focused.
    PageControl1->setCurrentIndex(CurrentList);
    DBGrid1->setFocus();
}

void Tmz45_frm::CheckBox1Click()
{
    const bool current = CheckBox1->isChecked();
    // Shows one register's three pages and hides the other's, then moves to the list of the
    // register shown: index 0 for current, 3 for history.
    for (int page = 0; page < PagesPerRegister; ++page) {
        PageControl1->setTabVisible(CurrentList + page, current);
        PageControl1->setTabVisible(HistoryList + page, !current);
    }
    PageControl1->setCurrentIndex(current ? CurrentList : HistoryList);
    (current ? DBGrid1 : DBGrid3)->setFocus();
}

void Tmz45_frm::PageControl1Change(int page)
{
    // Only the current list takes the focus back when its tab is chosen; choosing any other page
    // leaves the focus where it is.
    if (page == CurrentList)
        DBGrid1->setFocus();
}

void Tmz45_frm::Exit_btnClick()
{
    // The datasets close before the form is accepted.
    dm_.close();
    accept();
}

} // namespace tamdesk::inv
