// The financial statements module driven through its library on two companies: the printed statement
// read back by pdftotext for company 1 alone and for both added together, the second company's
// password asked before it is read, the clipboard touched only by "To Clipboard", every stored file
// the same afterwards, and two workstations printing the same statement at once.
#include "StatementCompanies.h"
#include "ExportedText.h"

#include "ModuleFixture.h"

#include "companydb/CompanyCreation.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "preview/Printing.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <deque>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

class Rn50Test : public ModuleFixture {
protected:
    // Company 2 is added as "Acme", the cash statement goes into company 1, account 1010 opens at
    // 1,234.56 in company 1 and 100.40 in company 2, and company 2 gets the password "pw2".
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the columns the financial statements read; posts nothing");
        makeInstallation();
        companydb::createCompany(dataRoot(), {2, "Acme", 10, true});
        db::Owner owner;
        db::Database first(owner, companyFolder(1));
        first.open();
        addCashStatement(first);
        setOpening(first, 1010, "1234.56");
        first.close();
        db::Database second(owner, companyFolder(2));
        second.open();
        setOpening(second, 1010, "100.40");
        second.close();
        db::Database root(owner, dataRoot());
        root.open();
        setCompanyPassword(root, 2, "pw2");
        root.close();
    }

    QString pdf(const char* name) const { return folder_.filePath(name); }

    // The statement chosen in the list, the print dialog off.
    static void chooseStatement(QWidget* form)
    {
        // Exactly one grid row must carry the statement's name.
        auto* grid = child<QTableWidget>(form, "DBGrid1");
        const auto found = grid->findItems(CashStatement, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        grid->setCurrentItem(found[0]);
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
    }

    static QListWidgetItem* companyItem(QWidget* form, const QString& name)
    {
        // value(0) gives a null item when nothing matches, after the failed expectation has been
        // recorded.
        const auto found = child<QListWidget>(form, "Company_list")->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        return found.value(0);
    }

    QTemporaryDir folder_;
};

// Typed passwords in order, Cancel once they run out.
std::unique_ptr<ui::WindowShownHook> answerPasswords(std::deque<QString>& typed)
{
    // The hook runs on every password dialog shown: it types the front answer and presses OK, or
    // presses Cancel once the queue is empty. It holds the queue by reference, so the queue must
    // outlive the hook.
    return std::make_unique<ui::WindowShownHook>(QStringLiteral("CompPasswd_Frm"), [&typed](QWidget* dialog) {
        if (typed.empty()) {
            child<QAbstractButton>(dialog, "CancelBtn")->click();
            return;
        }
        child<QLineEdit>(dialog, "Password")->setText(typed.front());
        typed.pop_front();
        child<QAbstractButton>(dialog, "OKBtn")->click();
    });
}

TEST_F(Rn50Test, CompanyOneAloneThenBothAddedOnceTheSecondCompanysPasswordIsGiven)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    // Both companies' stored files are captured before the run so the test can show afterwards
    // that nothing changed.
    const auto before = storedFiles(dataRoot(), {1, 2});
    ui::ScriptedResponder responder;
    // The responder answers in order: OK for the period message, then the file names of the two
    // prints.
    responder.thenButton(l10n::MsgButton::Ok).thenFile(pdf("alone.pdf")).thenFile(pdf("both.pdf"));
    std::deque<QString> typed;
    const auto passwords = answerPasswords(typed);
    runMaintenanceForm("rn50", "Trn50_frm", [&](QWidget* form) {
        EXPECT_EQ(companyItem(form, "Test company")->checkState(), Qt::Checked);
        EXPECT_EQ(companyItem(form, "Acme")->checkState(), Qt::Unchecked);
        // The period starts on the control record's period, 1 in this fixture.
        EXPECT_EQ(child<QLineEdit>(form, "Period")->text(), "1");
        chooseStatement(form);
        // A period that is no whole number is refused with a message; the module stays open.
        child<QLineEdit>(form, "Period")->setText("x");
        child<QPushButton>(form, "Button1")->click();
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests().front().text, "The period must be a whole number from 1 to 14.");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "Period"));
        child<QLineEdit>(form, "Period")->setText("1");
        child<QPushButton>(form, "Button1")->click();
        EXPECT_EQ(passwords->timesRun(), 0); // the company the module runs in never asks

        companyItem(form, "Acme")->setCheckState(Qt::Checked);
        child<QLineEdit>(form, "Period")->setText("3");
        // Cancelled: nothing is read and nothing printed.
        child<QPushButton>(form, "Button1")->click();
        EXPECT_EQ(passwords->timesRun(), 1);
        EXPECT_EQ(responder.pending(), 1u);
        // A wrong password is asked again; the right one lets the second company in.
        typed = {"wrong", "pw2"};
        child<QPushButton>(form, "Button1")->click();
        EXPECT_EQ(passwords->timesRun(), 3);
    });
    EXPECT_EQ(responder.pending(), 0u);

    // pdftotext separates pages with form feeds; each print has the statement page and a second
    // page that carries the period.
    const QStringList alone = pdfText(pdf("alone.pdf")).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(alone.size(), 2);
    // Amounts print to the whole dollar: 1,234.56 shows as $1,235, and with company 2's 100.40
    // added, 1,334.96 shows as $1,335; the total prints in parentheses.
    EXPECT_TRUE(alone[0].simplified().contains("Cash $1,235 Total ($1,235)")) << alone[0].toStdString();
    EXPECT_TRUE(alone[1].simplified().contains("Period 1")) << alone[1].toStdString();
    const QStringList both = pdfText(pdf("both.pdf")).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].simplified().contains("Cash $1,335 Total ($1,335)")) << both[0].toStdString();
    EXPECT_TRUE(both[1].simplified().contains("Period 3")) << both[1].toStdString();
    for (const QString& page : alone + both)
        EXPECT_FALSE(page.contains("field#") || page.contains("Page Break")) << page.toStdString();

    EXPECT_EQ(changedFiles(before, storedFiles(dataRoot(), {1, 2})).toStdString(), "");
}

// Consolidating the user's own company asks nothing, as switching to it would not.
TEST_F(Rn50Test, TheUsersOwnCompanyIsAddedWithoutItsPassword)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    {
        db::Owner owner;
        db::Database root(owner, dataRoot());
        root.open();
        db::Dataset users(root);
        users.setTableName("user.db");
        users.open();
        ASSERT_TRUE(users.locate("User_code", {db::Value("ADMIN")}));
        users.edit();
        users.field("User_company").setAsInteger(2);
        users.post();
        root.close();
    }
    ui::ScriptedResponder responder;
    responder.thenFile(pdf("own.pdf"));
    std::deque<QString> typed;
    const auto passwords = answerPasswords(typed);
    runMaintenanceForm("rn50", "Trn50_frm", [&](QWidget* form) {
        chooseStatement(form);
        companyItem(form, "Acme")->setCheckState(Qt::Checked);
        child<QPushButton>(form, "Button1")->click();
    });
    EXPECT_EQ(passwords->timesRun(), 0);
    EXPECT_TRUE(pdfText(pdf("own.pdf")).simplified().contains("Cash $1,335 Total ($1,335)"));
}

TEST_F(Rn50Test, TheClipboardIsTouchedOnlyByToClipboard)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is placed first, so the test can show that preview and print leave it alone.
    clipboard->setText("the user's own text");
    ui::ScriptedResponder responder;
    responder.thenFile(pdf("printed.pdf"));
    int previews = 0;
    // The hook checks that the preview is titled with the statement's name, then closes it so the
    // test can go on.
    ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
        ++previews;
        EXPECT_EQ(window->windowTitle(), CashStatement);
        window->close();
    });
    runMaintenanceForm("rn50", "Trn50_frm", [&](QWidget* form) {
        chooseStatement(form);
        // Button2 previews and Button1 prints, before the clipboard button is pressed.
        child<QPushButton>(form, "Button2")->click();
        child<QPushButton>(form, "Button1")->click();
        EXPECT_EQ(clipboard->text(), "the user's own text");
        child<QPushButton>(form, "Button3")->click();
    });
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(responder.pending(), 0u);
    // The print after the preview prints the same amounts.
    EXPECT_TRUE(pdfText(pdf("printed.pdf")).simplified().contains("Cash $1,235 Total ($1,235)"));
    const QString copied = clipboard->text();
    // Each amount right-aligned in 17 characters where its tag stood.
    EXPECT_TRUE(copied.contains("Cash" + QString(11, u' ') + "$1,235")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Total" + QString(9, u' ') + "($1,235)")) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QString(12, u' ') + "Period 1")) << copied.toStdString();
    EXPECT_FALSE(copied.contains("Page Break") || copied.contains("field#")) << copied.toStdString();
    EXPECT_TRUE(clipboard->mimeData()->hasHtml());
}

TEST_F(Rn50Test, TwoWorkstationsPrintingTheSameStatementAtOnceBothGetItsAmountsAndNothingStoredChanges)
{
    const auto before = storedFiles(dataRoot(), {1, 2});
    // Both printers are started before either is awaited, so the two runs overlap.
    QProcess first;
    QProcess second;
    const QString root = QString::fromStdString(dataRoot().string());
    first.start(STATEMENT_PRINTER, {root, "1", pdf("first.pdf"), "20", "1", "2"});
    second.start(STATEMENT_PRINTER, {root, "1", pdf("second.pdf"), "20", "1", "2"});
    for (QProcess* printer : {&first, &second}) {
        // Each process gets up to 120000 ms, two minutes, to finish.
        ASSERT_TRUE(printer->waitForFinished(120000));
        EXPECT_EQ(printer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(printer->exitCode(), 0) << printer->readAllStandardError().toStdString();
    }
    for (const char* name : {"first.pdf", "second.pdf"}) {
        const QString page = pdfText(pdf(name)).split(u'\f', Qt::SkipEmptyParts).value(0).simplified();
        // Both PDFs show the total of both companies, $1,335.
        EXPECT_TRUE(page.contains("Cash $1,335 Total ($1,335)")) << name << ": " << page.toStdString();
    }
    EXPECT_EQ(changedFiles(before, storedFiles(dataRoot(), {1, 2})).toStdString(), "");
}

} // namespace
} // namespace tamdesk::gl::test
