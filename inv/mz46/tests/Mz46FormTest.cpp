// The list by product's selection driven through the loaded module: a product from the list split
// into its line and item codes, the number captions following the type, the range check over the
// four pairs.
#include "ModuleFixture.h"

#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;

// Gives one company two products, one invoice header and one detail line, so the lists opened by
// the buttons have rows to pick.
class Mz46FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        const auto company = companyFolder(1);
        // The line code "AB " keeps its trailing blank, and the pick test expects it back exactly
        // as stored.
        insertRow(company, "ivprod", {{"Ivprod_line_code", db::Value("AB ")}, {"Ivprod_item_code", db::Value("AZ100")},
                                      {"Ivprod_desc_1", db::Value("Azure pump")}});
        insertRow(company, "ivprod", {{"Ivprod_line_code", db::Value("AC ")}, {"Ivprod_item_code", db::Value("X1")},
                                      {"Ivprod_desc_1", db::Value("Green widget")}});
        // Invoice 9 has a single detail line on product AB AZ100.
        insertRow(company, "fahdr", {{"Fahdr_doc", db::Value("1")}, {"Fahdr_invoice", db::Value("9")},
                                     {"Fahdr_date", db::Value(db::Date(2026, 3, 2))}});
        insertRow(company, "fadet", {{"Fadet_doc", db::Value("1")}, {"Fadet_invoice", db::Value("9")},
                                     {"Fadet_line_code", db::Value("AB ")}, {"Fadet_item_code", db::Value("AZ100")},
                                     {"Fadet_qty_order", db::Value(1.0)}, {"Fadet_qty_ship", db::Value(1.0)}});
    }

    // Chooses the first product of the list from `button`, or cancels the list.
    static void pickProduct(QWidget* form, const char* button, bool choose)
    {
        // The hook has to exist before the click because the dialog opens inside it; it answers
        // the PickRowDialog with OK or Cancel.
        ui::WindowShownHook pick(QStringLiteral("PickRowDialog"), [choose](QWidget* dialog) {
            child<QPushButton>(dialog, choose ? "Ok_btn" : "Cancel_btn")->click();
        });
        child<QAbstractButton>(form, button)->click();
        // Requiring exactly one run makes a button that opened no list, or more than one, fail
        // under that button's name.
        EXPECT_EQ(pick.timesRun(), 1) << button;
    }
};

// Both the line code button and the item code button list the same products but fill only their
// own field. A filled field takes the focus, and a cancelled list changes neither text nor focus.
TEST_F(Mz46FormTest, AProductFromTheListFillsTheLineOrTheItemCode)
{
    runMaintenanceForm("mz46", "Tmz46_frm", [&](QWidget* form) {
        auto* fromClient = child<QLineEdit>(form, "FromClient");
        auto* fromLine = child<QLineEdit>(form, "FromLineCode");
        auto* fromItem = child<QLineEdit>(form, "FromItemCode");
        EXPECT_EQ(form->focusWidget(), fromClient);
        pickProduct(form, "FromLineCodeButton", true);
        EXPECT_EQ(fromLine->text(), "AB "); // the first product, its line code as stored
        EXPECT_EQ(form->focusWidget(), fromLine);
        pickProduct(form, "FromItemCodeButton", true);
        EXPECT_EQ(fromItem->text(), "AZ100");
        EXPECT_EQ(form->focusWidget(), fromItem);
        fromClient->setFocus();
        pickProduct(form, "ToItemCodeButton", false);
        EXPECT_EQ(form->focusWidget(), fromClient); // nothing came back: the focus stays
    });
}

TEST_F(Mz46FormTest, TheNumberCaptionsFollowTheType)
{
    // Runs the form once for each Link_language value: the English texts are expected for 10 and
    // the French texts for the other value.
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        runMaintenanceForm("mz46", "Tmz46_frm", [&](QWidget* form) {
            auto* from = child<QLabel>(form, "Label_FromOrder");
            auto* to = child<QLabel>(form, "Label_ToOrder");
            EXPECT_EQ(from->text(), language == 10 ? "From Invoice" : "De Facture");
            EXPECT_EQ(to->text(), language == 10 ? "To Invoice    " : "À Facture");
            // Clicking the second type sets typeChosen_, so both labels drop the starting
            // captions, including their trailing blanks.
            child<QRadioButton>(form, "Print_sort_2")->click();
            EXPECT_EQ(from->text(), language == 10 ? "From Order" : "De Commande");
            EXPECT_EQ(to->text(), language == 10 ? "To Order" : "À Commande");
        });
    }
}

// Each run stops at the first inverted pair, in the order lines, items, numbers.
TEST_F(Mz46FormTest, AnInvertedPairIsEmptiedAndTheRunStops)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("mz46", "Tmz46_frm", [&](QWidget* form) {
        auto* fromItem = child<QLineEdit>(form, "FromItemCode");
        auto* toItem = child<QLineEdit>(form, "ToItemCode");
        typeInto(child<QLineEdit>(form, "FromLineCode"), "AB");
        typeInto(child<QLineEdit>(form, "ToLineCode"), "AC");
        typeInto(fromItem, "X");
        // Item codes "X" to "A" are inverted, while "AB" to "AC" pass.
        typeInto(toItem, "A");
        typeInto(child<QLineEdit>(form, "FromOrder"), "9");
        // As text "10" sorts before "9", so the numbers are inverted too, but the first run never
        // reaches them.
        typeInto(child<QLineEdit>(form, "ToOrder"), "10");
        child<QPushButton>(form, "Button1")->click();
        // The line codes pass; the item codes, before the numbers, are the wrong way round.
        EXPECT_EQ(child<QLineEdit>(form, "FromLineCode")->text(), "AB");
        // Both bounds of the failing pair are emptied and the focus goes to its From field.
        EXPECT_EQ(fromItem->text(), "");
        EXPECT_EQ(toItem->text(), "");
        EXPECT_EQ(child<QLineEdit>(form, "FromOrder")->text(), "9");
        EXPECT_EQ(form->focusWidget(), fromItem);
        // Once the item codes are empty, the second run reaches the numbers and empties ToOrder,
        // putting the focus on FromOrder.
        child<QPushButton>(form, "Button2")->click();
        EXPECT_EQ(child<QLineEdit>(form, "ToOrder")->text(), "");
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "FromOrder"));
    });
    // The responder records any message, printer or file request, and this check requires that
    // neither inverted pair asked for one.
    EXPECT_TRUE(responder.requests().empty()); // no message, no printer, no file asked for
}

} // namespace
} // namespace tamdesk::inv::test
