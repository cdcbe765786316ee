// The aging of supplier accounts driven through the loaded module: no territory, order or address
// option, the Enter walk passing the check boxes by, and Print with a heading for every supplier.
#include "ModuleFixture.h"
#include "ExportedText.h"

#include "preview/Printing.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;

class Kv46FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the rows and balances the aging reads; posts nothing");
        makeInstallation();
        const auto folder = companyFolder(1);
        insertRow(folder, "sup",
                  {{"Sup_code", db::Value("F001")}, {"Sup_name", db::Value("Northern Paper")},
                   {"Sup_current_bal", db::Value(db::Money::fromText("200.00"))}});
        insertRow(folder, "sup",
                  {{"Sup_code", db::Value("F002")}, {"Sup_name", db::Value("Southern Ink")},
                   {"Sup_current_bal", db::Value(db::Money::fromText("5.00"))}});
        // A purchase without due date and its payment.
        insertRow(folder, "cap",
                  {{"Cap_supplier", db::Value("F001")}, {"Cap_invoice", db::Value("P1")}, {"Cap_ref", db::Value("INV")},
                   {"Cap_date", db::Value(db::Date(2024, 2, 15))}, {"Cap_type", db::Value("1")},
                   {"Cap_amount", db::Value(db::Money::fromText("300.00"))}});
        insertRow(folder, "cap",
                  {{"Cap_supplier", db::Value("F001")}, {"Cap_invoice", db::Value("P1")}, {"Cap_ref", db::Value("PMT")},
                   {"Cap_date", db::Value(db::Date(2024, 3, 10))}, {"Cap_type", db::Value("2")},
                   {"Cap_amount", db::Value(db::Money::fromText("-100.00"))}});
    }
};

TEST_F(Kv46FormTest, NoClientOptionsAndTheWalkPassesTheCheckBoxesBy)
{
    runMaintenanceForm("kv46", "Tkv46_frm", [&](QWidget* form) {
        for (const char* name : {"Terr_sele", "Print_order", "Client_address", "FromClient"})
            EXPECT_EQ(form->findChild<QWidget*>(name), nullptr) << name;
        QStringList walked;
        for (int key = 0; key < 12; ++key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        EXPECT_TRUE(walked.contains("FromSupplier")) << walked.join(' ').toStdString();
        for (const char* name : {"use_du_date", "SupplierComments", "zerobalance", "Detailed_report"})
            EXPECT_FALSE(walked.contains(name)) << name << " " << walked.join(' ').toStdString();
    });
}

// Print with the print dialog asked for and the range the wrong way round: the print dialog first
// (the printer set-up dialog, or with no printer the PDF file offered instead), then both edits are
// emptied with the focus on From, and nothing is printed. Preview checks the range without any dialog.
TEST_F(Kv46FormTest, ARangeTheWrongWayRoundIsEmptiedAfterThePrintDialog)
{
    struct Case {
        const char* button;
        std::vector<ui::DialogRequest::Kind> asked;
    };
    const auto printDialog = report::printerNames().isEmpty() ? ui::DialogRequest::Kind::SaveFile
                                                              : ui::DialogRequest::Kind::Printer;
    const Case cases[] = {{"Button1", {printDialog}}, {"Button2", {}}};
    for (const Case& c : cases) {
        ui::ScriptedResponder responder;
        responder.thenPrinter(true);
        runMaintenanceForm("kv46", "Tkv46_frm", [&](QWidget* form) {
            ASSERT_TRUE(child<QCheckBox>(form, "PrintDialog")->isChecked());
            typeInto(child<QLineEdit>(form, "FromSupplier"), "F002");
            typeInto(child<QLineEdit>(form, "ToSupplier"), "F001");
            child<QPushButton>(form, c.button)->click();
            EXPECT_EQ(child<QLineEdit>(form, "FromSupplier")->text(), "") << c.button;
            EXPECT_EQ(child<QLineEdit>(form, "ToSupplier")->text(), "") << c.button;
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "FromSupplier")) << c.button;
            EXPECT_TRUE(form->isVisible());
        });
        std::vector<ui::DialogRequest::Kind> asked;
        for (const auto& request : responder.requests())
            asked.push_back(request.kind);
        EXPECT_EQ(asked, c.asked) << c.button;
    }
}

// The preview is titled as the report is, in the user's language.
TEST_F(Kv46FormTest, ThePreviewIsTitledInTheUsersLanguage)
{
    const std::pair<int, const char*> cases[] = {{10, "Aging of Supplier Accounts"},
                                                 {21062, "Âge des comptes fournisseurs"}};
    for (const auto& [language, title] : cases) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        QString shown;
        runMaintenanceForm("kv46", "Tkv46_frm", [&](QWidget* form) {
            ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
                shown = window->windowTitle();
                window->close();
            });
            child<QPushButton>(form, "Button2")->click();
        });
        EXPECT_EQ(shown, QString::fromUtf8(title)) << language;
    }
}

TEST_F(Kv46FormTest, PrintHeadsEverySupplierAndAgesAPaymentFromItsPurchase)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("kv46", "Tkv46_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QCheckBox>(form, "use_du_date")->setChecked(true);
        typeInto(child<QLineEdit>(form, "report_date"), "31/03/2024");
        child<QPushButton>(form, "Button1")->click();
    });
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    EXPECT_TRUE(text.contains("Aging of Supplier Accounts")) << text.toStdString();
    EXPECT_TRUE(text.contains("Over 120 Days")) << text.toStdString();
    // The purchase ages from its empty due date, its payment from the purchase's date.
    EXPECT_TRUE(text.contains("P1 15/02/2024 INV IV $300.00 $300.00 45382")) << text.toStdString();
    EXPECT_TRUE(text.contains("P1 10/03/2024 PMT PMT -$100.00 -$100.00 45")) << text.toStdString();
    EXPECT_TRUE(text.contains("F002 Southern Ink")) << text.toStdString(); // no rows, still headed
}

} // namespace
} // namespace tamdesk::ap::test
