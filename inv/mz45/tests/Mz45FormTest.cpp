// The registers browse driven through its loaded library: numbers newest first as text, the type
// of each document in both languages, the lines, client and sums of the document chosen, the
// switch between the registers keeping each list's row, the e-mail address of the chosen
// document's client, the captions and the international tax wording, and a history of 100,000
// documents opened without being read.
#include "ModuleFixture.h"

#include "kit/TTamborelDBGrid.h"

#include "db/Database.h"
#include "db/DatasetModel.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <cstdio>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;

class Mz45Test : public ModuleFixture {
protected:
    // Each test starts from a new installation with the date format set to day/month/year, which
    // is why a document dated 2026-03-07 shows as 07/03/2026.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A skipped fixture has nothing to set up.
        if (IsSkipped())
            return;
        makeInstallation();
        settings::Store::instance().write("Settings", "DateFmt", "DD/MM/YYYY");
    }

    // Runs the form with act and then presses Exit_btn if act left the form open, so that the
    // datasets close and the run returns.
    int runBrowse(const std::function<void(QWidget*)>& act)
    {
        return runMaintenanceForm("mz45", "Tmz45_frm", [&](QWidget* form) {
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
    }

    void addClient(const char* code, const char* name, const char* email = "")
    {
        // Clients go into the cli table of the first company folder; the address defaults to
        // empty, meaning a client without one.
        insertRow(companyFolder(1), "cli", {{"Cli_code", db::Value(code)}, {"Cli_name", db::Value(name)},
                                             {"Cli_email", db::Value(email)}});
    }

    // A document of the current register (`prefix` "Fahdr_") or of the history ("Fahdra_").
    void addDocument(const std::string& prefix, const char* type, const char* number, const char* client,
                     const char* total = "0")
    {
        // Any prefix other than Fahdr_ writes to the history table.
        const std::string table = prefix == "Fahdr_" ? "fahdr" : "fahdra";
        // Every document is dated 2026-03-07 and its shipping name is Ship followed by its number,
        // so a test can tell from that edit which document the information page shows.
        insertRow(companyFolder(1), table,
                  {{prefix + "doc", db::Value(type)}, {prefix + "invoice", db::Value(number)},
                   {prefix + "client", db::Value(client)}, {prefix + "date", db::Value(db::Date(2026, 3, 7))},
                   {prefix + "shp_nom", db::Value(std::string("Ship ") + number)},
                   {prefix + "g_total", db::Value(db::Money::fromText(total))}});
    }

    void addLine(const std::string& prefix, const char* type, const char* number, const char* item, double price)
    {
        // Any prefix other than Fadet_ writes to the history's lines; a line belongs to the
        // document with the same type and number.
        const std::string table = prefix == "Fadet_" ? "fadet" : "fadeta";
        insertRow(companyFolder(1), table,
                  {{prefix + "doc", db::Value(type)}, {prefix + "invoice", db::Value(number)},
                   {prefix + "line_code", db::Value("AB ")}, {prefix + "item_code", db::Value(item)},
                   {prefix + "price", db::Value(price)}});
    }
};

kit::TTamborelDBGrid* grid(QWidget* form, const char* name)
{
    return child<kit::TTamborelDBGrid>(form, name);
}

// Finds the grid column that shows field. A missing one records a failure and falls back to column
// 0, so the test goes on and reports the rest.
int column(kit::TTamborelDBGrid* grid, const char* field)
{
    for (int section = 0; section < grid->model()->columnCount(); ++section)
        if (grid->fieldName(section) == field)
            return section;
    ADD_FAILURE() << "no column " << field;
    return 0;
}

QString cell(kit::TTamborelDBGrid* grid, int row, const char* field)
{
    return grid->model()->index(row, column(grid, field)).data().toString();
}

// The texts of a column from the first row down.
QStringList columnTexts(kit::TTamborelDBGrid* grid, const char* field)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << cell(grid, row, field);
    return texts;
}

void clickRow(kit::TTamborelDBGrid* grid, int row)
{
    // Clicks the centre of the row's second cell, which makes that row the grid's current one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
}

// Reads the DBEdit_ line edit of field inside the named page: TabSheet2 for the current register,
// TabSheet5 for the history.
QString edit(QWidget* form, const char* page, const char* field)
{
    return child<QLineEdit>(child<QWidget>(form, page), (QByteArray("DBEdit_") + field).constData())->text();
}

QStringList visibleTabs(QWidget* form)
{
    // Lists the texts of the visible tabs only, so the result shows which register's pages the
    // switch left on.
    QStringList tabs;
    auto* pages = child<QTabWidget>(form, "PageControl1");
    for (int page = 0; page < pages->count(); ++page)
        if (pages->isTabVisible(page))
            tabs << pages->tabText(page);
    return tabs;
}

// The addresses the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    // QDesktopServices calls its handler's method by name, which is why open is Q_INVOKABLE.
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

TEST_F(Mz45Test, NumbersListNewestFirstAsTextWithEachTypeInTheLanguage)
{
    addClient("C1", "First");
    // The numbers 9, 10, 95, 2 and 9 compare as text, descending: 95, 9, 9, 2, 10, since 10 sorts
    // below 2 as text.
    addDocument("Fahdr_", "1", "9", "C1", "1234.5");
    addDocument("Fahdr_", "2", "10", "C1");
    addDocument("Fahdr_", "3", "95", "C1");
    addDocument("Fahdr_", "7", "2", "C1");
    addDocument("Fahdr_", "2", "9", "C1"); // an order may carry an invoice's number
    struct Case {
        int language;
        QStringList types;
    };
    // Types 1, 2 and 3 name an invoice, an order and a quote; the document of type 7 shows an
    // empty type.
    const Case cases[] = {{l10n::English, {"Quote", "Invoice", "Order", "", "Order"}},
                          {l10n::French, {"Soumission", "Facture", "Commande", "", "Commande"}}};
    for (const Case& c : cases) {
        link.Link_language = c.language;
        runBrowse([&](QWidget* form) {
            kit::TTamborelDBGrid* documents = grid(form, "DBGrid1");
            // The list grid has the focus as soon as the form opens.
            EXPECT_EQ(QApplication::focusWidget(), documents);
            EXPECT_EQ(columnTexts(documents, "Fahdr_invoice"), QStringList({"95", "9", "9", "2", "10"}));
            EXPECT_EQ(columnTexts(documents, "Fahdr_type"), c.types) << c.language;
            // Row 1 is the invoice numbered 9: its total 1234.5 shows with a thousands separator
            // and two decimals.
            EXPECT_EQ(cell(documents, 1, "Fahdr_g_total"), "1,234.50");
            EXPECT_EQ(cell(documents, 1, "Fahdr_date"), "07/03/2026");
            const auto alignment = [&](const char* field) {
                return documents->model()->index(0, column(documents, field)).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            };
            // Money is right aligned and dates are centred.
            EXPECT_TRUE(alignment("Fahdr_g_total") & Qt::AlignRight);
            EXPECT_TRUE(alignment("Fahdr_date") & Qt::AlignHCenter);
        });
    }
}

TEST_F(Mz45Test, TheChosenDocumentShowsItsLinesItsClientAndItsSums)
{
    addClient("C1", "First");
    // As text, 1002 lists above 1001, so row 1 is document 1001 and row 0 is document 1002.
    addDocument("Fahdr_", "1", "1001", "C1", "57.5");
    addDocument("Fahdr_", "1", "1002", "GONE");
    addLine("Fadet_", "1", "1001", "X1", 1234.5);
    addLine("Fadet_", "1", "1001", "X2", 0.125);
    addLine("Fadet_", "2", "1001", "X3", 1); // an order of the same number is another document
    addLine("Fadet_", "1", "1002", "X4", 2);
    runBrowse([&](QWidget* form) {
        kit::TTamborelDBGrid* lines = grid(form, "DBGrid2");
        clickRow(grid(form, "DBGrid1"), 1);
        // Only the lines with both the type and the number of 1001 show; X3 has the order's type.
        EXPECT_EQ(columnTexts(lines, "Fadet_item_code"), QStringList({"X1", "X2"}));
        // Line prices show three decimals with a thousands separator.
        EXPECT_EQ(columnTexts(lines, "Fadet_price"), QStringList({"1,234.500", "0.125"}));
        EXPECT_EQ(edit(form, "TabSheet2", "Cli_name"), "First");
        EXPECT_EQ(edit(form, "TabSheet2", "Fahdr_shp_nom"), "Ship 1001");
        EXPECT_EQ(edit(form, "TabSheet2", "Fahdr_g_total"), "57.50");

        clickRow(grid(form, "DBGrid1"), 0);
        EXPECT_EQ(columnTexts(lines, "Fadet_item_code"), QStringList({"X4"}));
        EXPECT_EQ(edit(form, "TabSheet2", "Cli_code"), "") << "a client not in the file leaves the box empty";
        EXPECT_EQ(edit(form, "TabSheet2", "Cli_name"), "");
        EXPECT_EQ(edit(form, "TabSheet2", "Fahdr_shp_nom"), "Ship 1002");
    });
}

TEST_F(Mz45Test, TheSwitchShowsOneRegisterAtATimeAndEachListKeepsItsRow)
{
    addClient("C1", "First");
    // Both registers hold documents 1, 2 and 3, listed as 3, 2, 1, so row 2 is document 1 and row
    // 1 is document 2.
    for (const char* number : {"1", "2", "3"}) {
        addDocument("Fahdr_", "1", number, "C1");
        addDocument("Fahdra_", "1", number, "C1");
    }
    runBrowse([&](QWidget* form) {
        auto* current = child<QCheckBox>(form, "CheckBox1");
        auto* pages = child<QTabWidget>(form, "PageControl1");
        EXPECT_TRUE(current->isChecked());
        // Only the current register's three pages are visible at opening.
        EXPECT_EQ(visibleTabs(form), QStringList({"Current register", "Information", "Detail"}));
        clickRow(grid(form, "DBGrid1"), 2);

        // The first click shows the history and moves to its list, page 3, with its grid focused.
        current->click();
        EXPECT_EQ(visibleTabs(form), QStringList({"History register", "Information", "Detail"}));
        EXPECT_EQ(pages->currentIndex(), 3);
        EXPECT_EQ(QApplication::focusWidget(), grid(form, "DBGrid3"));
        clickRow(grid(form, "DBGrid3"), 1);

        // Back on the current register, its grid still stands on row 2 and its information page
        // still shows document 1.
        current->click();
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), grid(form, "DBGrid1"));
        EXPECT_EQ(grid(form, "DBGrid1")->currentIndex().row(), 2);
        EXPECT_EQ(edit(form, "TabSheet2", "Fahdr_shp_nom"), "Ship 1");

        // The history kept row 1 as well, and its own information page, TabSheet5, shows document
        // 2.
        current->click();
        EXPECT_EQ(grid(form, "DBGrid3")->currentIndex().row(), 1);
        EXPECT_EQ(edit(form, "TabSheet5", "Fahdra_shp_nom"), "Ship 2");

        // Back to the current register, then its list tab chosen again: its grid takes the focus.
        current->click();
        pages->setCurrentIndex(2);
        QApplication::focusWidget()->clearFocus();
        // Choosing tab 0 runs PageControl1Change, which gives DBGrid1 back the focus cleared just
        // before.
        pages->setCurrentIndex(0);
        EXPECT_EQ(QApplication::focusWidget(), grid(form, "DBGrid1"));
    });
}

TEST_F(Mz45Test, EmailWritesToTheClientOfTheDocumentChosenInTheRegisterShown)
{
    // C1's address holds & and ?, which must stay part of the address rather than start a query;
    // C3 has no address.
    addClient("C1", "Current client", "a&b?c@example.ca");
    addClient("C2", "History client", "history@example.ca");
    addClient("C3", "No address");
    addDocument("Fahdr_", "1", "2", "C1");
    addDocument("Fahdr_", "1", "1", "C3");
    addDocument("Fahdra_", "1", "1", "C2");
    UrlRecorder opened;
    // Every mailto request goes to the recorder instead of the desktop; the handler is removed
    // after the run so later tests are not affected.
    QDesktopServices::setUrlHandler("mailto", &opened, "open");
    // Three clicks: document 2 of C1 in row 0, then document 1 of C3 in row 1, then after the
    // switch the history's only document, of C2.
    runBrowse([&](QWidget* form) {
        auto* email = child<QPushButton>(form, "Email_btn");
        email->click();
        clickRow(grid(form, "DBGrid1"), 1);
        email->click();
        child<QCheckBox>(form, "CheckBox1")->click();
        email->click();
    });
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0].path(), "a&b?c@example.ca");
    EXPECT_FALSE(opened.urls[0].hasQuery()) << "the address adds nothing to the message";
    // Encoding & and ? keeps the whole address in the path.
    EXPECT_EQ(opened.urls[0].toEncoded(), "mailto:a%26b%3Fc@example.ca");
    // A client without an address gives a bare mailto with no recipient.
    EXPECT_EQ(opened.urls[1].toString(), "mailto:");
    EXPECT_EQ(opened.urls[2], QUrl("mailto:history@example.ca"));
}

TEST_F(Mz45Test, CaptionsFollowTheLanguageAndTheInternationalSettingNamesTheTaxes)
{
    struct Case {
        const char* intl;
        int language;
        const char* page;  // the summary's register
        const char* field; // the tax field whose label is read
        const char* label;
    };
    // With Intl set to N, the labels keep the register's own tax names in each language; Y and
    // lowercase y both turn on the Tax 1 and Tax 2 wording.
    const Case cases[] = {
        {"N", l10n::English, "TabSheet2", "Fahdr_tax1", "G.S.T."},
        {"N", l10n::French, "TabSheet2", "Fahdr_tax2", "TVP"},
        {"N", l10n::French, "TabSheet5", "Fahdra_tax1", "T.P.S."},
        {"Y", l10n::English, "TabSheet2", "Fahdr_tax1", "Tax 1"},
        {"y", l10n::English, "TabSheet5", "Fahdra_tax2", "Tax 2"},
        {"Y", l10n::French, "TabSheet2", "Fahdr_tax2", "Taxe 2"},
        {"Y", l10n::French, "TabSheet5", "Fahdra_tax1", "Taxe 1"},
    };
    for (const Case& c : cases) {
        settings::Store::instance().write("Settings", "Intl", c.intl);
        link.Link_language = c.language;
        runBrowse([&](QWidget* form) {
            // The label of each field is found by the name Label_DBEdit_ plus the field, inside
            // the summary's register page.
            QLabel* label = child<QLabel>(child<QWidget>(form, c.page), (QByteArray("Label_DBEdit_") + c.field).constData());
            EXPECT_EQ(label->text(), QString::fromUtf8(c.label)) << c.intl << " " << c.language << " " << c.field;
            const bool french = c.language == l10n::French;
            EXPECT_EQ(form->windowTitle(), french ? QString::fromUtf8("Affichage des factures/commandes/soumissions")
                                                  : "Display invoices/orders/quotes");
            const auto heading = [&](const char* name, const char* field) {
                kit::TTamborelDBGrid* shown = grid(form, name);
                return shown->model()->headerData(column(shown, field), Qt::Horizontal).toString();
            };
            // The current and history line grids carry headings of their own for the same column,
            // and the English current one begins with two spaces.
            EXPECT_EQ(heading("DBGrid2", "Fadet_qty_ship"), french ? QString::fromUtf8("Qté exp.") : "  Ship");
            EXPECT_EQ(heading("DBGrid4", "Fadeta_qty_ship"), french ? QString::fromUtf8("Livrée") : "Ship");
            EXPECT_EQ(heading("DBGrid3", "Fahdra_client"), french ? "Client" : "Client #");
        });
    }
}

TEST_F(Mz45Test, QuickLinkIsDisabledWhileTheQuickLinkWindowIsOpen)
{
    // A window titled Quick Link, shown or not, decides whether the browse's QuickLink button is
    // enabled.
    for (const bool open : {false, true}) {
        QWidget quickLink;
        quickLink.setWindowTitle("Quick Link");
        if (open)
            quickLink.show();
        runBrowse([&](QWidget* form) { EXPECT_EQ(child<QPushButton>(form, "QuickLink_btn")->isEnabled(), !open); });
    }
}

TEST_F(Mz45Test, AHistoryOf100000DocumentsOpensWithoutBeingRead)
{
    constexpr int Documents = 100'000;
    {
        db::Owner owner;
        db::Database database(owner, companyFolder(1));
        database.open();
        db::Table history(database, "fahdra");
        db::Transaction transaction(database);
        for (int n = 1; n <= Documents; ++n)
            history.insert({db::Value("1"), db::Value(std::to_string(n)), db::Value("C1")});
        transaction.commit();
    }
    runBrowse([&](QWidget* form) {
        // The switch opens the history's list, the page under test.
        child<QCheckBox>(form, "CheckBox1")->click();
        kit::TTamborelDBGrid* documents = grid(form, "DBGrid3");
        auto* model = qobject_cast<db::DatasetModel*>(documents->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->rowCount(), Documents);
        // The model reports every row but caches no more than its limit, so opening did not read
        // all 100,000.
        EXPECT_LE(model->cachedRows(), db::DatasetModel::MaxCachedRows);
        // As text, 99999 sorts highest and 99998 next, while 1 sorts lowest because it is a prefix
        // of every other number that starts with 1.
        EXPECT_EQ(cell(documents, 0, "Fahdra_invoice"), "99999");
        EXPECT_EQ(cell(documents, 1, "Fahdra_invoice"), "99998");
        EXPECT_EQ(cell(documents, Documents - 1, "Fahdra_invoice"), "1");
    });
}

// A grid's columns are wide enough for their headings and for what their rows show.
void expectColumnsWideEnough(QWidget* form, const QString& what)
{
    // Only grids that are shown and have a model are checked, and hidden columns are skipped.
    for (QTableView* shown : form->findChildren<QTableView*>()) {
        if (!shown->isVisible() || !shown->model())
            continue;
        for (int section = 0; section < shown->model()->columnCount(); ++section) {
            if (shown->isColumnHidden(section))
                continue;
            for (int row = 0; row < shown->model()->rowCount(); ++row) {
                const QString text = shown->model()->index(row, section).data().toString();
                // Each cell's text plus 8 pixels must fit its column, and the column must also be
                // as wide as its heading asks for.
                EXPECT_GE(shown->columnWidth(section), shown->fontMetrics().horizontalAdvance(text) + 8)
                    << what.toStdString() << " " << shown->objectName().toStdString() << " " << text.toStdString();
            }
            EXPECT_GE(shown->columnWidth(section), shown->horizontalHeader()->sectionSizeHint(section))
                << what.toStdString() << " " << shown->objectName().toStdString() << " heading " << section;
        }
    }
}

// Every page of both registers in both languages: the captions whole, the focus on the current
// list at opening. With TAMDESK_SNAPSHOT_DIR set, each page is saved there as a PNG image.
TEST_F(Mz45Test, EveryPageShowsItsCaptionsWholeInBothLanguages)
{
    addClient("C1", "Client One", "c1@example.ca");
    addDocument("Fahdr_", "1", "1001", "C1", "1234.5");
    addDocument("Fahdr_", "3", "1002", "C1", "20");
    addLine("Fadet_", "3", "1002", "X1", 1234.5);
    addDocument("Fahdra_", "1", "900", "C1", "99.99");
    addLine("Fadeta_", "1", "900", "X2", 99.99);
    const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        // The responder records any dialog the form asks for during the run.
        ui::ScriptedResponder responder;
        runBrowse([&](QWidget* form) {
            auto* pages = child<QTabWidget>(form, "PageControl1");
            for (int page = 0; page < pages->count(); ++page) {
                // The history pages stay hidden until the switch, so it is clicked once on
                // reaching page 3; setCurrentIndex then moves among the history's pages.
                if (page == 3)
                    child<QCheckBox>(form, "CheckBox1")->click();
                pages->setCurrentIndex(page);
                // Pages 1 and 4 are information pages with four inner pages each (client,
                // shipping, comments, summary); every other page has a single view.
                const int inner = page % 3 == 1 ? 4 : 1;
                for (int sub = 0; sub < inner; ++sub) {
                    if (inner > 1)
                        pages->currentWidget()->findChild<QTabWidget*>()->setCurrentIndex(sub);
                    // Pending events are processed so that layout settles before sizes are
                    // compared.
                    QApplication::processEvents();
                    // Named by language value, page and inner page, each counted from 1.
                    const QString name = QStringLiteral("Tmz45_frm_%1_%2_%3").arg(language).arg(page + 1).arg(sub + 1);
                    for (QWidget* widget : form->findChildren<QWidget*>())
                        if (widget->isVisible() && (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))) {
                            EXPECT_GE(widget->width(), widget->sizeHint().width()) << name.toStdString() << " "
                                                                                    << widget->objectName().toStdString();
                        }
                    expectColumnsWideEnough(form, name);
                    if (!folder.isEmpty())
                        form->grab().save(QDir(folder).filePath(name + ".png"));
                }
            }
        });
        // No dialog was asked for while going through every page.
        EXPECT_TRUE(responder.requests().empty());
    }
}

} // namespace
} // namespace tamdesk::inv::test

#include "Mz45FormTest.moc"
