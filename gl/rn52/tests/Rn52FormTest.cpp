// The bank reconciliation driven through its loaded library over a company with deposits and
// cheques, tagged and not, dated on and after the statement date: the screen and the printed
// reconciliation (read back by pdftotext), tagging from the pop-up menu, and Update.
#include "FileSizeLimit.h"
#include "ExportedText.h"
#include "ModuleFixture.h"

#include "preview/Printing.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "settings/Settings.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

// Each test starts from an installation whose company 1 has bank account 1010 at period 3, plus
// eight concil items. The item types are 1 (deposits), 2 (payables cheques) and 3 (payroll
// cheques), as the printed lists show.
class Rn52Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // With a printer installed, printing would not ask for a PDF file, so the file answers
        // scripted in the tests would never be used.
        if (!report::printerNames().isEmpty())
            GTEST_SKIP() << "this machine has printers: printing would not be offered as PDF";
        makeInstallation();
        // Dates show day first, as in 31/03/2026.
        settings::Store::instance().write("Settings", "DateFmt", "DD/MM/YYYY");
        // The fixed clock supplies the statement date the form shows by default.
        ui::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        setCompany();
        breaksBooksOnPurpose("lays out the bank items and balances a reconciliation reads, without their postings");
        // Period 3 of the bank account: opening 1000.00, then 200.00, 100.00, -50.00 (1,250.00).
        item(1, "D1", "500", QDate(2026, 3, 2), false);
        // D2 falls on the statement date itself and still counts as shown.
        item(1, "D2", "300", QDate(2026, 3, 31), false);
        // D3 is tagged and dated before the statement, so an Update removes it.
        item(1, "D3", "250", QDate(2026, 3, 10), true);
        item(2, "101", "-200", QDate(2026, 3, 15), false);
        item(2, "102", "-150", QDate(2026, 3, 20), false);
        item(3, "P1", "-400", QDate(2026, 3, 25), false);
        item(1, "D9", "999", QDate(2026, 4, 2), false);  // after the statement
        item(2, "109", "-50", QDate(2026, 4, 3), true);  // after the statement, tagged
    }
    void TearDown() override
    {
        ui::Clock::release();
        ModuleFixture::TearDown();
    }

    void setCompany()
    {
        db::Owner owner;
        db::Database company(owner, companyFolder(1));
        company.open();
        db::Dataset control(company);
        control.setTableName("ctrl");
        control.open();
        control.first();
        control.edit();
        control.field("Ctrl_bank_accnt1").setAsInteger(1010);
        control.field("Ctrl_gl_period").setAsInteger(3);
        control.post();
        db::Dataset glm(company);
        glm.setTableName("glm");
        glm.open();
        ASSERT_TRUE(glm.findKey({db::Value(1010)}));
        glm.edit();
        glm.field("Glm_current14").setAsMoney(db::Money::fromText("1000"));
        glm.field("Glm_current1").setAsMoney(db::Money::fromText("200"));
        glm.field("Glm_current2").setAsMoney(db::Money::fromText("100"));
        glm.field("Glm_current3").setAsMoney(db::Money::fromText("-50"));
        // Period 4 lies past the control period 3, so the book balance stays 1000 + 200 + 100 - 50
        // = 1250.
        glm.field("Glm_current4").setAsMoney(db::Money::fromText("7777")); // a later period: not counted
        glm.post();
    }

    void item(int type, const char* reference, const char* amount, QDate date, bool tagged)
    {
        insertRow(companyFolder(1), "concil",
                  RowValues{{"Concil_type", db::Value(type)}, {"Concil_reference", db::Value(reference)},
                            {"Concil_nom", db::Value(std::string("Name ") + reference)},
                            {"Concil_date", db::Value(db::Date::fromQDate(date))},
                            {"Concil_montant", db::Value(db::Money::fromText(amount))}, {"Concil_tag", db::Value(tagged)}});
    }

    // The references of the stored items and whether each is tagged ("101*" when tagged).
    std::vector<std::string> storedItems()
    {
        std::vector<std::string> items;
        // The expectations depend on the order in which rows() returns the items: deposits, then
        // cheques, then P1.
        for (const auto& row : rows(companyFolder(1), "concil"))
            items.push_back(row.at("Concil_reference").toText() + (row.at("Concil_tag").toBool() ? "*" : ""));
        return items;
    }

    QString pdfFile(const char* name) const
    {
        return QString::fromStdString((dataDrive() / name).string());
    }

    static void enterAmount(QWidget* form, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(form, name);
        edit->setText(text);
        // setText does not emit editingFinished, so the signal is emitted by hand to make the form
        // recompute as if the user had left the field.
        emit edit->editingFinished();
    }

    static QString shown(QWidget* form, const char* name)
    {
        return child<QLineEdit>(form, name)->text();
    }

    static void tagRow(QWidget* form, const QString& reference)
    {
        // Column 0 holds the reference and column 6 the tag check box.
        auto* grid = child<QTableWidget>(form, "DBCtrlGrid1");
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == reference) {
                grid->item(row, 6)->setCheckState(Qt::Checked);
                return;
            }
        // ADD_FAILURE reports the failure without stopping the test, which then goes on without
        // the tag.
        ADD_FAILURE() << "no row " << reference.toStdString();
    }
};

// A line of the printed text with its blanks squeezed ("Difference $0.00").
bool printedLine(const QString& text, const QString& line)
{
    // simplified() collapses the runs of blanks that pdftotext leaves between columns, so a line
    // can be matched with single spaces.
    return text.simplified().contains(line);
}

TEST_F(Rn52Test, ScreenAndPrintShowTheSumsInCirculationAndTagsApplyAtOnce)
{
    ui::ScriptedResponder responder;
    // One file answer per print. A pending count of 0 afterwards shows that both prints asked for
    // their file.
    responder.thenFile(pdfFile("first.pdf")).thenFile(pdfFile("second.pdf"));
    EXPECT_EQ(runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
                  EXPECT_EQ(shown(form, "Period"), "3");
                  EXPECT_EQ(shown(form, "BankRecDate"), "31/03/2026");
                  // D1, D2, D3, 101, 102 and P1 are shown. The tagged D3 is listed too, while D9
                  // and 109 are dated April and left out.
                  EXPECT_EQ(child<QTableWidget>(form, "DBCtrlGrid1")->rowCount(), 6); // none after the 31st
                  // Deposits: 500 + 300 = 800. Cheques: -200 - 150 - 400 = -750. Difference: 1200
                  // + 800 - 750 - 1250 = 0.
                  enterAmount(form, "Curr_1", "1,200.00");
                  EXPECT_EQ(shown(form, "Curr_2"), "800.00");
                  EXPECT_EQ(shown(form, "Curr_3"), "-750.00");
                  EXPECT_EQ(shown(form, "gl_balance"), "1,250.00");
                  EXPECT_EQ(shown(form, "Curr_10"), "0.00");
                  // Button1 prints to first.pdf.
                  child<QPushButton>(form, "Button1")->click();

                  // "Cheques" tags the payables cheques shown, and no payroll cheque.
                  form->findChild<QAction*>("N2Cheques1")->trigger();
                  // The menu tags 101 and 102 but not P1, and the tags are stored at once, with no
                  // Update.
                  EXPECT_EQ(storedItems(), (std::vector<std::string>{"D1", "D2", "D3*", "D9", "101*", "102*", "109*", "P1"}));
                  // One more deposit tagged, then printed at once: the new sums.
                  tagRow(form, "D2");
                  child<QPushButton>(form, "Button1")->click();
                  // The difference is 1200 + 500 - 400 - 1250 = 50.
                  EXPECT_EQ(shown(form, "Curr_10"), "50.00");
              }),
              1);
    EXPECT_EQ(responder.pending(), 0u);
    const QString first = pdfText(pdfFile("first.pdf"));
    EXPECT_TRUE(printedLine(first, "Bank Reconciliation")) << first.toStdString();
    EXPECT_TRUE(printedLine(first, "Period : 3 Date: 31/03/2026")) << first.toStdString();
    EXPECT_TRUE(printedLine(first, "Deposits in circulation $800.00"));
    EXPECT_TRUE(printedLine(first, "Cheques in circulation -$750.00")) << first.toStdString();
    EXPECT_TRUE(printedLine(first, "Balance of G/L account $1,250.00"));
    EXPECT_TRUE(printedLine(first, "Difference $0.00"));
    EXPECT_TRUE(printedLine(first, "AP Cheques"));
    EXPECT_TRUE(printedLine(first, "Payroll Cheques"));
    // Only untagged items up to the statement date are listed: D3 is tagged, and D9 and 109 fall
    // after the date.
    for (const char* listed : {"Name D1", "Name D2", "Name 101", "Name 102", "Name P1"})
        EXPECT_TRUE(first.contains(listed)) << listed;
    for (const char* absent : {"Name D3", "Name D9", "Name 109"})
        EXPECT_FALSE(first.contains(absent)) << absent;

    // D2 and both cheques tagged since: deposits 500.00, cheques -400.00, difference 50.00.
    const QString second = pdfText(pdfFile("second.pdf"));
    EXPECT_TRUE(printedLine(second, "Deposits in circulation $500.00")) << second.toStdString();
    EXPECT_TRUE(printedLine(second, "Difference $50.00")) << second.toStdString();
    EXPECT_FALSE(second.contains("Name D2"));
    // With both payables cheques tagged, the AP Cheques section is not printed at all.
    EXPECT_FALSE(second.contains("AP Cheques"));
}

TEST_F(Rn52Test, UpdateAfterACancelledExportPrintsFirstThenRemovesExactlyTheTaggedItemsShown)
{
    ui::ScriptedResponder responder;
    responder.thenFile(pdfFile("update.pdf"));
    // Every export dialog that appears is cancelled.
    ui::WindowShownHook cancelExport("ExportDialog", [](QWidget* dialog) {
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    bool stillOpenAfterExport = false;
    runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
        tagRow(form, "102");
        child<QPushButton>(form, "ExportButton")->click();
        // The form is checked right after the export, before Update closes it.
        stillOpenAfterExport = form->isVisible();
        // The cancelled export leaves all eight items stored.
        EXPECT_EQ(storedItems().size(), 8u);
        // Button3 is Update. It must print to update.pdf before it removes anything and closes the
        // form.
        child<QPushButton>(form, "Button3")->click();
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(cancelExport.timesRun(), 1);
    EXPECT_TRUE(stillOpenAfterExport);
    // The cancelled export did not count: Update printed first.
    EXPECT_EQ(responder.pending(), 0u);
    const QString printed = pdfText(pdfFile("update.pdf"));
    EXPECT_TRUE(printed.contains("Name D1")) << printed.toStdString();
    // 102 was tagged before the print, so it is not listed as in circulation.
    EXPECT_FALSE(printed.contains("Name 102"));
    // D3 and 102 are gone; the tagged item after the statement date stays.
    EXPECT_EQ(storedItems(), (std::vector<std::string>{"D1", "D2", "D9", "101", "109*", "P1"}));
}

// The disk fills up once the PDF's name is chosen, and has room again when the user is told.
class FullDiskWhilePrinting : public ui::ScriptedResponder {
public:
    // A save-file request sets a FileSizeLimit of 1024, and any other request lifts it. The PDF
    // write therefore fails, and the message that reports the failure restores room.
    ui::DialogAnswer answer(const ui::DialogRequest& request) override
    {
        if (request.kind == ui::DialogRequest::Kind::SaveFile)
            fullDisk.emplace(1024);
        else
            fullDisk.reset();
        // Every request is still answered from the script.
        return ScriptedResponder::answer(request);
    }
    std::optional<FileSizeLimit> fullDisk;
};

TEST_F(Rn52Test, UpdateWhoseCopyCouldNotBeWrittenKeepsEveryItem)
{
    FullDiskWhilePrinting responder;
    // A file answer for the PDF, then OK for the write error.
    responder.thenFile(pdfFile("update.pdf")).thenButton(l10n::MsgButton::Ok);
    bool stillOpen = false;
    runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
        tagRow(form, "102");
        child<QPushButton>(form, "Button3")->click();
        stillOpen = form->isVisible();
    });
    // Lifts any limit still set so that it cannot outlast the test.
    responder.fullDisk.reset();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(responder.pending(), 0u);
    // The two requests are the save-file request and the error message.
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_TRUE(responder.requests()[1].text.startsWith("Cannot write the file ")) << responder.requests()[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(pdfFile("update.pdf")));
    // Every item keeps its tag as set up, and 102 keeps the tag added in the test, so no removal
    // was written.
    EXPECT_EQ(storedItems(), (std::vector<std::string>{"D1", "D2", "D3*", "D9", "101", "102*", "109*", "P1"}));
}

} // namespace
} // namespace tamdesk::gl::test

namespace tamdesk::gl::test {
namespace {

TEST_F(Rn52Test, APeriodPastThirteenOrAStatementDateThatIsNoDateIsRefusedAndNothingPrints)
{
    struct Case {
        const char* period;
        const char* date;
        const char* message;
    };
    // 31/02/2026 does not exist, so it is refused even though it has the right format.
    for (const Case& c : {Case{"14", "31/03/2026", "The period must be a number from 0 to 13."},
                          Case{"x", "31/03/2026", "The period must be a number from 0 to 13."},
                          Case{"3", "31/02/2026", "The statement date is not a valid date."}}) {
        ui::ScriptedResponder responder;
        runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
            child<QLineEdit>(form, "Period")->setText(c.period);
            child<QLineEdit>(form, "BankRecDate")->setText(c.date);
            child<QPushButton>(form, "Button1")->click();
            child<QPushButton>(form, "Button3")->click();
            EXPECT_TRUE(form->isVisible()) << c.period << " " << c.date;
        });
        // Print and Update each tell it (leaving the field may tell it once more).
        ASSERT_GE(responder.requests().size(), 2u) << c.period << " " << c.date;
        for (const auto& request : responder.requests()) {
            EXPECT_EQ(request.kind, ui::DialogRequest::Kind::Message);
            EXPECT_EQ(request.text, c.message);
        }
    }
    // No case removes any item.
    EXPECT_EQ(storedItems().size(), 8u);
}

} // namespace
} // namespace tamdesk::gl::test

namespace tamdesk::gl::test {
namespace {

TEST_F(Rn52Test, APreviewDoesNotCountAsPrintedAndACompletedExportClosesTheModuleKeepingEveryItem)
{
    {
        ui::ScriptedResponder responder;
        responder.thenFile(pdfFile("after-preview.pdf"));
        // The preview window is closed as soon as it is shown.
        ui::WindowShownHook preview("PreviewWindow", [&](QWidget* window) { window->close(); });
        runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
            child<QPushButton>(form, "Button2")->click();
            child<QPushButton>(form, "Button3")->click();
        });
        EXPECT_EQ(preview.timesRun(), 1);
        // Update still asked for the PDF, so the preview did not count as a printed copy.
        EXPECT_EQ(responder.pending(), 0u); // Update printed: the preview was no copy
        // D3 (tagged, 10 March) is gone. 109 is tagged but dated April, so it stays.
        EXPECT_EQ(storedItems(), (std::vector<std::string>{"D1", "D2", "D9", "101", "102", "109*", "P1"}));
    }
    // This part sees the items as the first part left them, without D3.
    const QString exported = QString::fromStdString((dataDrive() / "reconciliation").string());
    ui::WindowShownHook ok("ExportDialog", [&](QWidget* dialog) {
        // The name is given without an extension; the file is checked below with ".rtf" added.
        child<QLineEdit>(dialog, "FileNameEdit")->setText(exported);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    bool closedByExport = false;
    runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
        tagRow(form, "D1");
        child<QPushButton>(form, "ExportButton")->click();
        // A completed export closes the module.
        closedByExport = !form->isVisible();
    });
    EXPECT_TRUE(closedByExport);
    EXPECT_EQ(ok.timesRun(), 1);
    QFile rtf(exported + ".rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray text = rtf.readAll();
    EXPECT_TRUE(text.contains("Transactions in circulation"));
    EXPECT_TRUE(text.contains("Name D2"));
    // D1 was tagged before the export, so it is left out of the items in circulation.
    EXPECT_FALSE(text.contains("Name D1"));
    // D1 stays stored and tagged: the export removes nothing.
    EXPECT_EQ(storedItems(), (std::vector<std::string>{"D1*", "D2", "D9", "101", "102", "109*", "P1"}));
}

} // namespace
} // namespace tamdesk::gl::test

namespace tamdesk::gl::test {
namespace {

// On 5 March, in each date format: the statement date is written in it and read back in it, so
// items after 5 March are neither listed nor removed by Update, whatever the day and month.
TEST_F(Rn52Test, TheStatementDateIsWrittenAndReadInTheDateFormatInForce)
{
    const struct {
        const char* format;
        const char* today;
    } cases[] = {{"dd/mm/yyyy", "05/03/2026"}, {"mm/dd/yyyy", "03/05/2026"}, {"yyyy/mm/dd", "2026/03/05"}};
    // On 5 March, D1 (2 March) is the only item on or before the date. D2 and D3 fall later in
    // March.
    ui::Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    for (const auto& c : cases) {
        settings::Store::instance().write("Settings", "DateFmt", c.format);
        const std::vector<std::string> before = storedItems();
        ui::ScriptedResponder responder;
        // The first two characters of today ("05", "03", "20") give each case its own file name.
        responder.thenFile(pdfFile((std::string("update-") + c.today[0] + c.today[1] + ".pdf").c_str()));
        QString date;
        QStringList listed, types;
        runMaintenanceForm("rn52", "Trn52_frm", [&](QWidget* form) {
            date = shown(form, "BankRecDate");
            auto* grid = child<QTableWidget>(form, "DBCtrlGrid1");
            for (int row = 0; row < grid->rowCount(); ++row) {
                listed << grid->item(row, 0)->text();
                // Column 5 holds the type as a number.
                types << grid->item(row, 5)->text();
            }
            tagRow(form, "D1");
            child<QPushButton>(form, "Button3")->click();
        });
        EXPECT_EQ(date, c.today) << c.format;
        EXPECT_EQ(listed, QStringList{"D1"}) << c.format;
        EXPECT_EQ(types, QStringList{"1"}) << c.format; // the type number
        // Only D1 (2 March) is gone: D3 (10 March) and 109 (3 April) stay tagged.
        std::vector<std::string> expected;
        // The expected list is the one read before this case, less D1 in either tag state.
        for (const std::string& item : before)
            if (item != "D1" && item != "D1*")
                expected.push_back(item);
        EXPECT_EQ(storedItems(), expected) << c.format;
        // D1 is inserted again, untagged, for the next format. before is read afresh at the top of
        // the loop.
        item(1, "D1", "500", QDate(2026, 3, 2), false); // back for the next format
    }
}

} // namespace
} // namespace tamdesk::gl::test
