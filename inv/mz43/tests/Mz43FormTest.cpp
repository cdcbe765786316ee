// The register's selection driven through the loaded module: the range check pair by pair in the
// form's order, the document list of the chosen type with its focus rule, and the French register
// printed from the form.
#include "ModuleFixture.h"
#include "ExportedText.h"

#include "preview/Printing.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;

class Mz43FormTest : public ModuleFixture {
protected:
    // One client, C1, and three documents: invoices "10" and "9" and order "5". Each has one line
    // of 10.00 with taxes of 0.50 and 0.75.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        const auto company = companyFolder(1);
        insertRow(company, "cli", {{"Cli_code", db::Value("C1")}, {"Cli_name", db::Value("Alpha Ltd")}});
        for (const auto& [type, number] : {std::pair{"1", "10"}, std::pair{"1", "9"}, std::pair{"2", "5"}}) {
            insertRow(company, "fahdr", {{"Fahdr_doc", db::Value(type)}, {"Fahdr_invoice", db::Value(number)},
                                         {"Fahdr_client", db::Value("C1")}, {"Fahdr_date", db::Value(db::Date(2026, 3, 2))}});
            insertRow(company, "fadet", {{"Fadet_doc", db::Value(type)}, {"Fadet_invoice", db::Value(number)},
                                         {"Fadet_line_code", db::Value("AB ")}, {"Fadet_item_code", db::Value("X1")},
                                         {"Fadet_desc", db::Value("Blue widget")}, {"Fadet_qty_ship", db::Value(1.0)},
                                         {"Fadet_total", db::Value(db::Money::fromText("10.00"))},
                                         {"Fadet_tax1", db::Value(db::Money::fromText("0.50"))},
                                         {"Fadet_tax2", db::Value(db::Money::fromText("0.75"))}});
        }
    }

    // Runs Print on the context's printer, without the set-up dialog.
    static void print(QWidget* form)
    {
        // Unchecking PrintDialog skips the set-up dialog; Button1 is Print.
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QPushButton>(form, "Button1")->click();
    }
};

TEST_F(Mz43FormTest, AnInvertedPairIsEmptiedInTheFormsOrderAndNothingPrints)
{
    // Without a printer, printing asks the responder for a file, and the test checks that none is
    // asked for.
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("mz43", "Tmz43_frm", [&](QWidget* form) {
        auto* fromClient = child<QLineEdit>(form, "FromClient");
        auto* toClient = child<QLineEdit>(form, "ToClient");
        auto* fromNumber = child<QLineEdit>(form, "FromNumber");
        auto* toNumber = child<QLineEdit>(form, "ToNumber");
        EXPECT_EQ(form->focusWidget(), fromClient);
        // Both pairs are inverted: "C9" lies after "C1", and as text "9" lies after "12".
        typeInto(fromClient, "C9");
        typeInto(toClient, "C1");
        typeInto(fromNumber, "9");
        typeInto(toNumber, "12");
        print(form);
        // The clients come first: their pair alone is emptied.
        EXPECT_EQ(fromClient->text(), "");
        EXPECT_EQ(toClient->text(), "");
        EXPECT_EQ(fromNumber->text(), "9");
        EXPECT_EQ(form->focusWidget(), fromClient);
        // Button2 runs the same check, now on the number pair, which is the next inverted one.
        child<QPushButton>(form, "Button2")->click(); // Preview checks the same way
        EXPECT_EQ(fromNumber->text(), "");
        EXPECT_EQ(toNumber->text(), "");
        EXPECT_EQ(form->focusWidget(), fromNumber);
        // Blanks around numbers do not count: " 9" is not before "12" as typed, but "9" is.
        typeInto(fromNumber, " 9");
        typeInto(toNumber, "12 ");
        // Trimmed, "9" still lies after "12", so the pair is emptied again.
        print(form);
        EXPECT_EQ(fromNumber->text(), "");
        EXPECT_EQ(form->focusWidget(), fromNumber);
    });
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("printed.pdf")));
    EXPECT_TRUE(responder.requests().empty()); // no message, no printer, no file asked for
}

TEST_F(Mz43FormTest, TheDocumentListOffersTheChosenTypeAndTakesTheFocusOnlyWithANumber)
{
    runMaintenanceForm("mz43", "Tmz43_frm", [&](QWidget* form) {
        auto* fromClient = child<QLineEdit>(form, "FromClient");
        auto* toNumber = child<QLineEdit>(form, "ToNumber");
        // Chooses orders, so the number list offers only order "5".
        child<QRadioButton>(form, "RadioDoc_2")->click();
        // Focus starts elsewhere, to show that a cancelled number list leaves it there.
        fromClient->setFocus();
        {
            ui::WindowShownHook cancel(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Cancel_btn")->click(); });
            child<QAbstractButton>(form, "ToNumberButton")->click();
            EXPECT_EQ(cancel.timesRun(), 1);
        }
        EXPECT_EQ(form->focusWidget(), fromClient);
        EXPECT_EQ(toNumber->text(), "");
        {
            ui::WindowShownHook choose(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
            child<QAbstractButton>(form, "ToNumberButton")->click();
            EXPECT_EQ(choose.timesRun(), 1);
        }
        EXPECT_EQ(toNumber->text(), "5"); // the only order
        EXPECT_EQ(form->focusWidget(), toNumber);
        // A client field takes the focus back even when its list is cancelled.
        toNumber->setFocus();
        {
            ui::WindowShownHook cancel(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Cancel_btn")->click(); });
            child<QAbstractButton>(form, "ToClientButton")->click();
        }
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "ToClient"));
    });
}

TEST_F(Mz43FormTest, TheFrenchRegisterPrintsFromTheForm)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    link.Link_language = 21062;
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("mz43", "Tmz43_frm", [&](QWidget* form) {
        // As text, "10" lies before "9", so only invoice 9 is kept; order 5 is left out by its
        // type.
        typeInto(child<QLineEdit>(form, "FromNumber"), "9");
        print(form);
    });
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    // The detailed title, because Detailed report starts checked.
    EXPECT_TRUE(text.contains("Registre des factures/commandes/soumissions - rapport détaillé")) << text.toStdString();
    EXPECT_TRUE(text.contains("Par numéro de facture"));
    EXPECT_TRUE(text.contains("TOTAL DU RAPPORT"));
    // The current tables' count caption, with one document printed.
    EXPECT_TRUE(text.contains("Nombres totales d'éntrées imprimées : 1"));
    EXPECT_FALSE(text.contains(" 10 ")) << text.toStdString(); // "10" lies before "9"
}

} // namespace
} // namespace tamdesk::inv::test
