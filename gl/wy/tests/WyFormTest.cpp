// The cash-flow export driven through its loaded library on company 7: the three files byte for
// byte in English and French, the period refused without writing anything, and the outside
// program (a stub that records where it was started) started once, in the chosen folder.
#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

// Company 7 gets a data root and a chart of four accounts. The stub is copied as tolvex1 into a
// folder on the data drive, and the Cashflow setting points to that folder.
class WyTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the columns the cash-flow export reads; posts nothing");
        makeDataRoot({"--company", "7", "--name", "Company seven", "--first-user", "ADMIN", "--first-user-name",
                      "Administrator"},
                     "secret\n");
        link.Link_company = "7";
        // The folder name holds a blank, so every start in these tests goes through a path with a
        // space.
        folder_ = QString::fromStdString((dataDrive() / "cash flow").string());
        ASSERT_TRUE(QDir().mkpath(folder_));
        // Only tolvex1 exists. The tests that leave the edition unchanged start the stub, while
        // choosing RadioGroup1_1 asks for tolvex2 and gets a message.
        ASSERT_TRUE(QFile::copy(CASHFLOW_STUB, folder_ + "/tolvex1"));
        // The form opens with this setting as its folder. The last test clears the setting and
        // expects Edit2 to start empty.
        settings::Store::instance().write("Settings", "Cashflow", folder_);
        setChart();
    }

    // The chart of company 7 replaced by four accounts.
    void setChart()
    {
        db::Owner owner;
        db::Database company(owner, companyFolder(7));
        company.open();
        db::Dataset glm(company);
        glm.setTableName("glm");
        glm.open();
        // Rows are deleted from the first one until the table is empty, so no earlier account
        // reaches the files.
        while (!glm.isEmpty()) {
            glm.first();
            glm.remove();
        }
        const auto add = [&](int number, const char* description, const char* type,
                             std::initializer_list<const char*> columns) {
            glm.append();
            glm.field("Glm_account").setAsInteger(number);
            glm.field("Glm_description").setAsText(description);
            glm.field("Glm_type").setAsText(type);
            int period = 0;
            for (const char* amount : columns)
                glm.field(period == 0 ? std::string("Glm_current14") : "Glm_current" + std::to_string(period))
                    .setAsMoney(db::Money::fromText(amount)), ++period;
            glm.post();
        };
        add(1010, "Cash", "Asset", {"1000", "200", "-50", "25"});
        // The comma and the quotes force quoting and doubling in the written files.
        add(2100, "Bank loan, \"B\" line", "Liability", {"-400", "0", "0", "-100.5"});
        add(4000, "Sales", "Revenue", {"0", "-100", "-200", "-300"});
        add(5000, "Office rent", "Expense", {"0", "0", "0", "0.25"});
    }

    // "(none)" tells a missing file apart from an empty one.
    QByteArray file(const char* name) const
    {
        QFile read(folder_ + "/" + name);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("(none)");
    }

    // The stub appends one line for each start, so the count of lines is the count of starts.
    QStringList starts() const
    {
        if (!QFile::exists(folder_ + "/started.txt"))
            return {};
        return QString::fromUtf8(file("started.txt")).split('\n', Qt::SkipEmptyParts);
    }

    // Types the period and leaves the field, then presses "Proceed with export".
    int exportPeriod(const QString& period)
    {
        // The result of runMaintenanceForm is returned. The export that goes through is expected
        // to give 1.
        return runMaintenanceForm("wy", "Twy_frm", [&](QWidget* form) {
            auto* edit = child<QLineEdit>(form, "Edit1");
            edit->setText(period);
            child<QPushButton>(form, "Button1")->click();
        });
    }

    QString folder_;
};

// The same chart is exported once for each language value. Only the profit or loss record differs
// between the two: -300 + 0.25 = -299.75 either way. "Office rent" is quoted because it holds a
// blank.
TEST_F(WyTest, WritesTheThreeFilesOfThePeriodThenStartsTheProgramOnceInItsFolder)
{
    struct Case {
        int language;
        const char* profitRecord;
    };
    const QByteArray trialBalance = "1010,Cash,Asset,1175.00,0.00\r\n"
                                    "2100,\"Bank loan, \"\"B\"\" line\",Liability,0.00,500.50\r\n"
                                    "4000,Sales,Revenue,0.00,600.00\r\n"
                                    "5000,\"Office rent\",Expense,0.25,0.00\r\n";
    const QByteArray profitAndLoss = "4000,Sales,Revenue,-300.00\r\n"
                                     "5000,\"Office rent\",Expense,0.25\r\n";
    const QString before = QDir::currentPath();
    int started = 0;
    for (const Case& c : {Case{10, "9999999999,Profit/Loss,Capital,-299.75\r\n"},
                          Case{21062, "9999999999,Profit/Pertes,Capital,-299.75\r\n"}}) {
        link.Link_language = c.language;
        ui::ScriptedResponder responder;
        EXPECT_EQ(exportPeriod("3"), 1);
        // The streamed text is evaluated only when the expectation fails, that is, only when a
        // request exists.
        EXPECT_TRUE(responder.requests().empty()) << responder.requests()[0].text.toStdString();
        EXPECT_EQ(file("QORTB.D07"), trialBalance);
        EXPECT_EQ(file("QORBS.D07"), QByteArray("1010,Cash,Asset,1175.00\r\n"
                                                "2100,\"Bank loan, \"\"B\"\" line\",Liability,-500.50\r\n")
                                         + c.profitRecord);
        EXPECT_EQ(file("QORPL.D07"), profitAndLoss);
        ++started;
        // The stub runs on its own. started counts every start so far, because started.txt is
        // appended across both cases.
        QTRY_COMPARE_WITH_TIMEOUT(starts().size(), started, 10000);
        // The paths are compared in canonical form, so different spellings of the same folder
        // match.
        EXPECT_EQ(QDir(starts().back()).canonicalPath(), QDir(folder_).canonicalPath());
    }
    EXPECT_EQ(QDir::currentPath(), before); // the program's folder is its own, never the caller's
}

TEST_F(WyTest, APeriodOutsideOneToThirteenIsRefusedAndNothingIsWrittenOrStarted)
{
    const QString before = QDir::currentPath();
    for (const char* period : {"0", "14", "x"}) {
        ui::ScriptedResponder responder;
        // Two answers are queued. This test checks only the first message, and the next test holds
        // the count to one.
        responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
        bool stayedOpen = false;
        runMaintenanceForm("wy", "Twy_frm", [&](QWidget* form) {
            child<QLineEdit>(form, "Edit1")->setText(period);
            child<QPushButton>(form, "Button1")->click();
            // The form is read before the callback ends. A refused period leaves the form open.
            stayedOpen = form->isVisible();
        });
        EXPECT_TRUE(stayedOpen) << period;
        ASSERT_FALSE(responder.requests().empty()) << period;
        EXPECT_EQ(responder.requests()[0].text, "Invalid period number or error in data entry.") << period;
    }
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{"tolvex1"});
    EXPECT_EQ(QDir::currentPath(), before);
}

// As a person works: the period typed, then the field left by Tab or by a click on "Proceed with
// export". The refusal is said once, the focus is back in the field and nothing is written.
TEST_F(WyTest, APeriodRefusedWhenTheFieldIsLeftIsSaidOnce)
{
    // The field is left either by a mouse click on Button1, which takes the focus first, or by
    // Tab. periodRefused_ keeps the click that follows the field's exit from repeating the
    // message.
    for (const bool byClick : {true, false}) {
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
        runMaintenanceForm("wy", "Twy_frm", [&](QWidget* form) {
            auto* edit = child<QLineEdit>(form, "Edit1");
            typeInto(edit, "14");
            if (byClick)
                QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            else
                QTest::keyClick(edit, Qt::Key_Tab);
            // QTRY_COMPARE waits until the refusal has put the focus back in the field.
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            EXPECT_TRUE(form->isVisible());
        });
        ASSERT_EQ(responder.requests().size(), 1u) << byClick;
        EXPECT_EQ(responder.requests()[0].text, "Invalid period number or error in data entry.");
    }
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{"tolvex1"});
}

TEST_F(WyTest, AMissingProgramOrAFolderThatCannotBeWrittenIsAMessage)
{
    struct Case {
        const char* edition; // the radio button chosen
        const char* notExecutable; // a file made first that is not executable
        const char* folderTaking;  // one of the files' names taken by a folder
        const char* message;
    };
    // RadioGroup1_1 asks for tolvex2, which is either absent or present without execute
    // permission. RadioGroup1_0 keeps tolvex1, but a folder named QORBS.D07 stops the write.
    for (const Case& c : {Case{"RadioGroup1_1", "", "", "The program tolvex2 cannot be found."},
                          Case{"RadioGroup1_1", "tolvex2", "", "The program tolvex2 cannot be run: it is not executable."},
                          Case{"RadioGroup1_0", "", "QORBS.D07", "The files cannot be written in the folder"}}) {
        if (*c.notExecutable) {
            QFile plain(folder_ + "/" + c.notExecutable);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            // Only the owner can read and write the file, and there is no execute bit, so it
            // cannot be started.
            plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        if (*c.folderTaking) {
            ASSERT_TRUE(QDir(folder_).mkdir(c.folderTaking));
        }
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok);
        runMaintenanceForm("wy", "Twy_frm", [&](QWidget* form) {
            child<QAbstractButton>(form, c.edition)->click();
            child<QLineEdit>(form, "Edit1")->setText("3");
            child<QPushButton>(form, "Button1")->click();
            EXPECT_TRUE(form->isVisible()) << c.message;
        });
        ASSERT_EQ(responder.requests().size(), 1u) << c.message;
        EXPECT_TRUE(responder.requests()[0].text.startsWith(c.message)) << responder.requests()[0].text.toStdString();
        // Each case removes what it made, so the next case, and the final check that only tolvex1
        // is present, start clean.
        if (*c.notExecutable)
            QFile::remove(folder_ + "/" + c.notExecutable);
        if (*c.folderTaking)
            QDir(folder_).rmdir(c.folderTaking);
    }
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{"tolvex1"});
    EXPECT_TRUE(starts().isEmpty());
}

} // namespace
} // namespace tamdesk::gl::test

namespace tamdesk::gl::test {
namespace {

TEST_F(WyTest, WithoutExportTheChosenFolderIsRememberedAndOnlyTheProgramStarts)
{
    settings::Store::instance().write("Settings", "Cashflow", "");
    ui::ScriptedResponder responder;
    // The scripted answer to the folder dialog that Button3 opens.
    responder.thenFile(folder_);
    EXPECT_EQ(runMaintenanceForm("wy", "Twy_frm", [&](QWidget* form) {
                  EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), "");
                  child<QPushButton>(form, "Button3")->click();
                  EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), folder_);
                  // Button2 keeps the chosen folder, starts the program there and closes the form
                  // without exporting. Only started.txt joins tolvex1 afterwards.
                  child<QPushButton>(form, "Button2")->click();
                  EXPECT_FALSE(form->isVisible());
              }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::Folder);
    EXPECT_EQ(settings::Store::instance().read("Settings", "Cashflow"), folder_);
    QTRY_COMPARE_WITH_TIMEOUT(starts().size(), 1, 10000);
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), (QStringList{"started.txt", "tolvex1"}));
}

} // namespace
} // namespace tamdesk::gl::test
