// The report runner driven through the loaded module on the report fixture company: a definition
// of the data root chosen in the list and printed with the criteria typed on its ledger's page.
#include "ReportCompany.h"
#include "ExportedText.h"
#include "ModuleFixture.h"
#include "ReportLayout.h"

#include "kit/RegionalSettings.h"
#include "l10n/Language.h"
#include "preview/Printing.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <tuple>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;
using db::Value;

// Each test starts from the same installation: company 1 filled with the report fixture and, in
// the data root, definition 1 named Balances.
class Rn59Test : public ModuleFixture {
protected:
    // The columns go through writeLayout into the three layout memos, stored as report 1, "List",
    // in portrait.
    static void insertDefinition(const std::filesystem::path& dataRoot, const std::string& table,
                                 const std::vector<ReportColumn>& columns)
    {
        const LayoutMemos layout = writeLayout(columns);
        insertRow(dataRoot, table,
                  {{"Glmrpt_report", Value(1)}, {"Glmrpt_desc", Value("List")}, {"Glmrpt_orientation", Value(true)},
                   {"Glmrpt_objects", Value(layout.headings)}, {"Glmrpt_objects2", Value(layout.details)},
                   {"Glmrpt_objects3", Value(layout.totals)}});
    }

    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the columns, lines and rows the ledger's reports read; posts nothing");
        makeInstallation();
        fillReportCompany(companyFolder(1));
        // Columns at left 0, 85 and 290; only the year-to-date column is totalled, which gives the
        // summary one total.
        const LayoutMemos layout = writeLayout({{"Glm_account", "Account", 0, 80, false},
                                                {"Glm_description", "Description", 85, 200, false},
                                                {"Glm_tot_ytd", "Year to date", 290, 120, true}});
        insertRow(dataRoot(), "glmrpt",
                  {{"Glmrpt_report", Value(1)}, {"Glmrpt_desc", Value("Balances")}, {"Glmrpt_title1", Value("Balances")},
                   {"Glmrpt_orientation", Value(true)}, {"Glmrpt_objects", Value(layout.headings)},
                   {"Glmrpt_objects2", Value(layout.details)}, {"Glmrpt_objects3", Value(layout.totals)}});
    }
};

// With the upper account bound 1200, the two accounts up to it print. The total 3,675.00 is
// 2,600.00 plus 1,075.00, and the count is 2.
TEST_F(Rn59Test, TheChosenDefinitionPrintsItsColumnsTotalAndCount)
{
    // The check reads the PDF written to the file the responder supplies, so the test is skipped
    // where a printer is installed.
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("rn59", "Trn59_frm", [&](QWidget* form) {
        auto* list = child<QTableWidget>(form, "DBGrid1");
        EXPECT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 2)->text(), "Portrait");
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QLineEdit>(form, "to_accnt")->setText("1200");
        child<QPushButton>(form, "Button1")->click();
    });
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    for (const char* expected : {"Account Description Year to date", "1010 Bank $2,600.00", "1200 Accounts receivable $1,075.00",
                                 "$3,675.00", "Number of records printed 2"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("GST/HST"));
}

// Read back from the printed PDF: the runner's page header words, an amount column in the regional
// currency (here the symbol "Fr" after the amount) while the total keeps its own mask as written,
// and a runner started without a company printing for "My company inc.".
TEST_F(Rn59Test, HeaderWordsAmountsInTheRegionalCurrencyAndTotalsAsWritten)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    // The symbol Fr goes after the amount in the data cells, while the total's own mask still
    // prints $.
    settings::write(settings::keys::CurrSmbl, "Fr");
    settings::write(settings::keys::CurrAlign, "R");
    struct Case {
        int language;
        const char* company; // the context's company number
        std::vector<const char*> printed;
        std::vector<const char*> absent;
    };
    // English runs for company 1 and prints the context's company name. French has no company
    // number, so "My company inc." prints, together with the French time caption.
    const Case cases[] = {
        {l10n::English, "1", {"Books Ltd", "Balances", "Time: ", "Page 1", "1010 Bank 2,600.00Fr", "$3,675.00"},
         {"Time :", "Page :", "Date :", "My company inc.", "3,675.00Fr"}},
        {l10n::French, "", {"My company inc.", "Heure : ", "Page 1", "1200 Accounts receivable 1,075.00Fr", "$3,675.00"},
         {"Books Ltd", "Page :", "Date :"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        link.Link_language = c.language;
        link.Link_company = c.company;
        link.Link_company_name = "Books Ltd";
        QTemporaryDir folder;
        ui::ScriptedResponder responder;
        responder.thenFile(folder.filePath("printed.pdf"));
        runMaintenanceForm("rn59", "Trn59_frm", [&](QWidget* form) {
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            child<QLineEdit>(form, "to_accnt")->setText("1200");
            child<QPushButton>(form, "Button1")->click();
        });
        const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
        // The date caption is "Date" followed by a space in either language, and it starts the
        // text.
        EXPECT_TRUE(text.contains(QRegularExpression("^Date \\d"))) << text.toStdString();
        for (const char* expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
        for (const char* unexpected : c.absent)
            EXPECT_FALSE(text.contains(unexpected)) << unexpected << "\n" << text.toStdString();
    }
    // The formats in force are the process's: back to the default currency for the tests that follow.
    settings::write(settings::keys::CurrSmbl, "$");
    settings::write(settings::keys::CurrAlign, "L");
    kit::LoadRegionalSettings();
}

// A stored definition of 20,000 columns (no designer makes one) is refused with a message before
// anything is read or printed.
TEST_F(Rn59Test, AStoredDefinitionWiderThanItsPageIsRefusedBeforeAnythingPrints)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    // Landscape is chosen, and 20,000 columns 85 apart exceed its width, so the report is refused
    // before any table opens.
    std::vector<ReportColumn> columns;
    for (int i = 0; i < 20000; ++i)
        columns.push_back({"Glm_account", "Account", i * 85, 80, false});
    const LayoutMemos layout = writeLayout(columns);
    insertRow(dataRoot(), "glmrpt",
              {{"Glmrpt_report", Value(2)}, {"Glmrpt_desc", Value("Too wide")}, {"Glmrpt_orientation", Value(false)},
               {"Glmrpt_objects", Value(layout.headings)}, {"Glmrpt_objects2", Value(layout.details)},
               {"Glmrpt_objects3", Value(layout.totals)}});
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("rn59", "Trn59_frm", [&](QWidget* form) {
        auto* list = child<QTableWidget>(form, "DBGrid1");
        // Definition 2 is picked by its number in the list.
        const auto found = list->findItems("2", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found[0]);
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QPushButton>(form, "Button1")->click();
        // After the refusal the form stays open for another choice.
        EXPECT_TRUE(form->isVisible());
    });
    // The responder's only request is the refusal message, so no file is asked for and no PDF is
    // written.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "This report's columns do not fit on the page: the page is 1057 pixels wide. "
                                            "Remove columns in the report's maintenance first.");
    EXPECT_FALSE(QFile::exists(folder.filePath("printed.pdf")));
}

TEST_F(Rn59Test, EachLedgerPrintsTheRowsItsTypedCriteriaChoose)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    const std::filesystem::path company = companyFolder(1);
    const auto money = [](const char* text) { return Value(db::Money::fromText(text)); };
    const auto date = [](const char* iso) { return Value(db::Date::fromIsoText(iso)); };
    // The clients are chosen so that one rule drops each: C001 has salesrep R1, C002 territory B1
    // and C004 a last sale in 2025. Every balance is 1.00, so the zero-balance rule drops none.
    for (const auto& [code, salesrep, territory, lastSale, ytd] :
         {std::tuple{"C001", "R1", "A1", "2026-01-15", "100.00"}, std::tuple{"C002", "R2", "B1", "2026-02-15", "200.00"},
          std::tuple{"C003", "R2", "A2", "2026-03-15", "300.00"}, std::tuple{"C004", "R2", "A3", "2025-06-15", "400.00"}})
        insertRow(company, "cli",
                  {{"Cli_code", Value(code)}, {"Cli_name", Value(std::string("Client ") + code)},
                   {"Cli_salesrep", Value(salesrep)}, {"Cli_terr", Value(territory)},
                   {"Cli_date_last_sale", date(lastSale)}, {"Cli_sales_ytd", money(ytd)}, {"Cli_current_bal", money("1.00")}});
    // Territory T1 keeps S01 and S03, and the lower year-to-date bound 200 then drops S01 at 100.
    for (const auto& [code, territory, ytd] :
         {std::tuple{"S01", "T1", "100.00"}, std::tuple{"S02", "T2", "500.00"}, std::tuple{"S03", "T1", "900.00"}})
        insertRow(company, "sup",
                  {{"Sup_code", Value(code)}, {"Sup_name", Value(std::string("Supplier ") + code)},
                   {"Sup_terr", Value(territory)}, {"Sup_purch_ytd", money(ytd)}, {"Sup_current_bal", money("1.00")}});
    for (const char* code : {"E01", "E02", "E03"})
        insertRow(company, "emp", {{"Emp_Code", Value(code)}, {"Emp_Name", Value(std::string("Worker ") + code)}});
    insertDefinition(dataRoot(), "clirpt", {{"Cli_code", "Code", 0, 60, false}, {"Cli_name", "Name", 65, 150, false}});
    insertDefinition(dataRoot(), "suprpt", {{"Sup_code", "Code", 0, 60, false}, {"Sup_name", "Name", 65, 150, false}});
    insertDefinition(dataRoot(), "emprpt", {{"Emp_Code", "Code", 0, 60, false}, {"Emp_Name", "Name", 65, 150, false}});

    struct Case {
        const char* option; // the menu option that starts the runner for its ledger
        const char* firstField; // where the criteria page puts the focus
        std::vector<std::pair<const char*, const char*>> typed; // edit, text
        const char* checked;                                    // a check box to check, or none
        std::vector<const char*> printed;
        std::vector<const char*> left;
        const char* emptiedAfter; // a year-to-date edit emptied by the run, or none
    };
    // "abc" is no amount, so the lower year-to-date bound becomes 0. An empty To_salesrep leaves
    // the salesrep range open above R2, and only C003 passes every rule.
    const Case cases[] = {
        {"dw49", "From_client",
         {{"From_salesrep", "R2"}, {"ar_Which_terr", "A??"}, {"From_date_last_sale", "01012026"},
          {"To_date_last_sale", "31122026"}, {"From_ytd_sales", "abc"}},
         "Ar_date_range",
         {"C003 Client C003", "Number of records printed 1"},
         {"C001", "C002", "C004"},
         "From_ytd_sales"},
        {"kv47", "From_supplier", {{"Ap_Which_terr", "T1"}, {"From_ytd_purch", "200"}}, nullptr,
         {"S03 Supplier S03", "Number of records printed 1"}, {"S01", "S02"}, "From_ytd_purch"},
        {"bq701", "From_Employee", {{"From_Employee", "E02"}, {"To_Employee", "E02"}}, nullptr,
         {"E02 Worker E02", "Number of records printed 1"}, {"E01", "E03"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QTemporaryDir folder;
        ui::ScriptedResponder responder;
        responder.thenFile(folder.filePath("printed.pdf"));
        runMaintenanceForm(c.option, "Trn59_frm", [&](QWidget* form) {
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            // Opening the criteria page is expected to put the focus on the ledger's first
            // criterion.
            child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
            EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, c.firstField));
            for (const auto& [edit, text] : c.typed)
                type(form, edit, text);
            if (c.checked)
                child<QCheckBox>(form, c.checked)->setChecked(true);
            child<QPushButton>(form, "Button1")->click();
            // The run empties a year-to-date edit the case names.
            if (c.emptiedAfter) {
                EXPECT_TRUE(child<QLineEdit>(form, c.emptiedAfter)->text().isEmpty());
            }
        });
        const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
        for (const char* expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
        for (const char* absent : c.left)
            EXPECT_FALSE(text.contains(absent)) << absent;
    }
}

// A crossed range is emptied when focus leaves its upper bound, and focus returns to the lower
// bound; a range in order is kept.
TEST_F(Rn59Test, LeavingACrossedEmployeeRangeEmptiesItAndGoesBackToItsStart)
{
    runMaintenanceForm("bq701", "Trn59_frm", [&](QWidget* form) {
        child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
        type(form, "From_Employee", "E03");
        type(form, "To_Employee", "E01");
        child<QLineEdit>(form, "From_Employee")->setFocus(); // leaves the upper bound
        // Pending focus events are processed so the form's leave handling runs before the checks.
        QApplication::processEvents();
        EXPECT_TRUE(child<QLineEdit>(form, "From_Employee")->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(form, "To_Employee")->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, "From_Employee"));

        type(form, "From_Employee", "E01");
        type(form, "To_Employee", "E03");
        child<QLineEdit>(form, "From_Employee")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(child<QLineEdit>(form, "To_Employee")->text(), "E03"); // in order: kept
    });
}

} // namespace
} // namespace tamdesk::gl::test
