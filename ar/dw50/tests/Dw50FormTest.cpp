// The client labels driven through the loaded module, printed to PDF files when the machine has no
// printer: the client code at the first run with its edit empty and not after a save with it empty,
// an emptied edit keeping its item for the next run of the same call, sizes and a minimum balance
// refused with a message, the Enter walk, the international captions, the format saved at Exit.
#include "ModuleFixture.h"
#include "ReportText.h"

#include "preview/Printing.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tamdesk::ar::test {
namespace {

using namespace tamdesk::test;
using exporting::test::pdfFileText;

class Dw50FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (!report::printerNames().isEmpty())
            GTEST_SKIP() << "a printer is installed";
        makeInstallation();
        insertRow(companyFolder(1), "cli",
                  {{"Cli_code", db::Value("C001")}, {"Cli_name", db::Value("Alpha Ltd")},
                   {"Cli_adr1", db::Value("12 Main Street")}, {"Cli_city", db::Value("Montreal")}});
        link.Link_printer = "abc"; // no number: the default printer, here a PDF file
    }

    // Prints with the print dialog off; the printed words, or none when nothing printed.
    QString print(QWidget* form, ui::ScriptedResponder& responder)
    {
        const QString file = folder.filePath(QStringLiteral("labels%1.pdf").arg(++printed));
        responder.thenFile(file);
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QPushButton>(form, "Button1")->click();
        return pdfFileText(file).text().simplified();
    }

    // Empties an edit as a person does: all of it selected, then Backspace.
    static void emptyField(QLineEdit* edit)
    {
        typeInto(edit, QString());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    int printed = 0;
};

TEST_F(Dw50FormTest, TheClientCodePrintsAtTheFirstRunWithItsEditEmptyButNotAfterASaveWithItEmpty)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
        // The shipped format: the name on line 1, the code not printed.
        EXPECT_EQ(child<QLineEdit>(form, "ClientCode")->text(), "0");
        EXPECT_EQ(child<QLineEdit>(form, "Name")->text(), "1");
        EXPECT_EQ(child<QLineEdit>(form, "Province")->text(), "0");
        emptyField(child<QLineEdit>(form, "ClientCode"));
        const QString text = print(form, responder);
        EXPECT_TRUE(text.startsWith("C001 Alpha Ltd 12 Main Street")) << text.toStdString();
    });
    runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "ClientCode")->text(), "0");
        const QString text = print(form, responder);
        EXPECT_TRUE(text.contains("Alpha Ltd")) << text.toStdString();
        EXPECT_FALSE(text.contains("C001")) << text.toStdString();
    });
}

TEST_F(Dw50FormTest, AnEmptiedEditKeepsItsItemForTheNextRunOfTheSameCall)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "chkSave")->setChecked(false);
        typeInto(child<QLineEdit>(form, "City"), "4");
        EXPECT_TRUE(print(form, responder).contains("Montreal"));
        emptyField(child<QLineEdit>(form, "City"));
        EXPECT_TRUE(print(form, responder).contains("Montreal"));
        typeInto(child<QLineEdit>(form, "City"), "0");
        EXPECT_FALSE(print(form, responder).contains("Montreal"));
    });
}

TEST_F(Dw50FormTest, ASizeThatIsNoWholeNumberIsRefusedAndNothingPrints)
{
    for (const char* typed : {"", "x", "0", "2.5"}) {
        ui::ScriptedResponder responder;
        runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
            child<QCheckBox>(form, "chkSave")->setChecked(false);
            auto* lines = child<QLineEdit>(form, "NumberLines");
            if (*typed)
                typeInto(lines, typed);
            else
                emptyField(lines);
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            child<QPushButton>(form, "Button1")->click();
            QApplication::processEvents();
            ASSERT_EQ(responder.requests().size(), 1u) << typed;
            EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::Message);
            EXPECT_TRUE(responder.requests()[0].text.startsWith("Number of lines per label: "))
                << responder.requests()[0].text.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), lines) << typed;
            EXPECT_TRUE(form->isVisible());
        });
    }
}

// A minimum balance that is no amount is refused rather than taken as no condition: one message,
// the focus back in the edit, and no labels for the whole file.
TEST_F(Dw50FormTest, AMinimumBalanceThatIsNoAmountIsRefusedAndNothingPrints)
{
    for (const char* typed : {"abc", "1O0"}) {
        ui::ScriptedResponder responder;
        runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
            child<QCheckBox>(form, "chkSave")->setChecked(false);
            auto* balance = child<QLineEdit>(form, "Balances");
            typeInto(balance, typed);
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            child<QPushButton>(form, "Button1")->click();
            QApplication::processEvents();
            ASSERT_EQ(responder.requests().size(), 1u) << typed;
            EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::Message);
            EXPECT_EQ(QApplication::focusWidget(), balance) << typed;
        });
    }
}

TEST_F(Dw50FormTest, EnterWalksTheSelectionThenTheLinesPassingTheCheckBoxesBy)
{
    runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "FromClient"));
        const char* walk[] = {"ToClient", "FromSalesman", "ToSalesman", "Terr", "Balances", "ClientCode", "Name"};
        for (const char* next : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
        }
        auto* across = child<QLineEdit>(form, "NumberColumnAccross");
        across->setFocus();
        QApplication::processEvents();
        QTest::keyClick(across, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "NumberLines");
    });
}

// The international wording names the postal code and the province neutrally, in English only.
TEST_F(Dw50FormTest, TheInternationalSettingGivesZipCodeAndStateInEnglish)
{
    settings::write(settings::keys::Intl, "y");
    for (const auto& [language, postal, province] :
         {std::tuple{10, "Zip code", "State"}, std::tuple{21062, "Code postal", "Province"}}) {
        link.Link_language = language;
        runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
            EXPECT_EQ(child<QLabel>(form, "Label_PostalCode")->text(), postal);
            EXPECT_EQ(child<QLabel>(form, "Label_Province")->text(), province);
        });
    }
}

TEST_F(Dw50FormTest, ExitSavesTheFormatTypedAndKeepsTheStoredOneWhenNotAskedTo)
{
    runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
        typeInto(child<QLineEdit>(form, "Province"), "6");
        typeInto(child<QLineEdit>(form, "NumberLines"), "7");
    });
    runMaintenanceForm("dw50", "Tdw50_frm", [&](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "Province")->text(), "6");
        EXPECT_EQ(child<QLineEdit>(form, "NumberLines")->text(), "7");
        child<QCheckBox>(form, "chkSave")->setChecked(false);
        emptyField(child<QLineEdit>(form, "Province"));
    });
    const std::vector<RowValues> stored = rows(companyFolder(1), "arlabs");
    ASSERT_EQ(stored.size(), 17u);
    EXPECT_EQ(stored[7].at("Arlabs_field").toInt(), 8);
    EXPECT_EQ(stored[7].at("Arlabs_line").toInt(), 6);
    EXPECT_EQ(stored[16].at("Arlabs_line").toInt(), 7);
}

} // namespace
} // namespace tamdesk::ar::test
