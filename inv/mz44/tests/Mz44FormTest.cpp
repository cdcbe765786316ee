// The shipping labels driven through the loaded module: the stored layout shown as the form opens,
// saved at Exit only with "Save the label format" checked, the range captions following the
// type, the neutral wording in English, a size that is no whole number refused with the focus back,
// and labels printed from the form; every caption whole in both languages.
#include "ModuleFixture.h"
#include "PdfReader.h"

#include "l10n/Language.h"
#include "preview/Printing.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;

// The layout each company starts with: code and line.
const std::map<int, int> StartingLayout = {{1, 7}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 3},
                                           {8, 4}, {9, 5}, {10, 4}, {11, 6}, {12, 0}, {97, 2}, {98, 8}};

// Each test starts from its own installation, built after the base fixture's setup, and drives the
// loaded module's main form through runLabels.
class Mz44FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // When the base fixture has skipped the test, no installation is built.
        if (IsSkipped())
            return;
        makeInstallation();
    }

    // Runs the form Tmz44_frm of module mz44 and hands it to `act`. If the form is still shown
    // afterwards, Exit closes it, so every run ends through Exit, where the layout is saved when
    // chkSave is checked.
    int runLabels(const std::function<void(QWidget*)>& act)
    {
        return runMaintenanceForm("mz44", "Tmz44_frm", [&](QWidget* form) {
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
    }

    // The stored layout: code and line, in stored order.
    std::vector<std::pair<int, int>> storedLayout() const
    {
        // One pair per row of table falabs in company 1, in the order rows() returns them, so a
        // test can check the stored order as well as the values.
        std::vector<std::pair<int, int>> layout;
        for (const RowValues& row : rows(companyFolder(1), "falabs"))
            layout.emplace_back(int(row.at("Falabs_field").toInt()), int(row.at("Falabs_line").toInt()));
        return layout;
    }

    static QString text(QWidget* form, const char* edit) { return child<QLineEdit>(form, edit)->text(); }
    static QString label(QWidget* form, const char* name) { return child<QLabel>(form, name)->text(); }
};

// Keyed by code, so a comparison ignores row order; a repeated code keeps only its first line,
// since the range constructor of std::map does not overwrite.
std::map<int, int> asMap(const std::vector<std::pair<int, int>>& layout)
{
    return {layout.begin(), layout.end()};
}

TEST_F(Mz44FormTest, TheStoredLayoutShowsAndIsSavedAtExitOnlyWithTheSaveBoxChecked)
{
    runLabels([&](QWidget* form) {
        EXPECT_EQ(text(form, "InvoiceNo"), "7");
        EXPECT_EQ(text(form, "ClientName"), "1");
        EXPECT_EQ(text(form, "ProductNo"), "0");
        EXPECT_EQ(text(form, "NumberColumnAccross"), "2");
        EXPECT_EQ(text(form, "NumberLines"), "8");
        EXPECT_TRUE(child<QCheckBox>(form, "chkSave")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(form, "PrintDialog")->isChecked());
        typeInto(child<QLineEdit>(form, "PO"), "3");
        // With the box clear, the 3 typed into PO must not reach falabs, as the check after this
        // run expects.
        child<QCheckBox>(form, "chkSave")->setChecked(false);
    });
    EXPECT_EQ(asMap(storedLayout()), StartingLayout) << "Exit with the box clear keeps the stored layout";
    runLabels([&](QWidget* form) {
        EXPECT_EQ(text(form, "PO"), "0") << "the next opening shows the stored layout";
        typeInto(child<QLineEdit>(form, "PO"), "3");
        child<QLineEdit>(form, "EngDesc")->clear();
        // Typed with blanks around it, this stores as 6.
        typeInto(child<QLineEdit>(form, "NumberLines"), " 6 ");
    });
    std::vector<std::pair<int, int>> expected(StartingLayout.begin(), StartingLayout.end());
    // The vector is filled from the sorted map, so index 11 is code 12, which PO sets to 3, and
    // index 13 is code 98, the lines per label. EngDesc's code keeps its stored 0, so clearing it,
    // read as 0, changes nothing.
    expected[11].second = 3;
    expected[13].second = 6;
    // The comparison is on the vector, not the map, so the rows must also come back in code order.
    EXPECT_EQ(storedLayout(), expected) << "fourteen rows in code order, an empty edit as 0";
}

TEST_F(Mz44FormTest, AnEditThatHoldsNoLineOrSizeIsRefusedWithTheFocusBack)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* button; // Print, Preview or Exit
        const char* message;
    };
    const Case cases[] = {
        {"NumberLines", "", "Button2", "Number of lines per label: enter a whole number from 1 to 61."},
        {"NumberColumnAccross", "x", "Button1", "Enter the number of labels across: enter a whole number from 1 to 20."},
        {"City", "a", "Button2", "City: the line must be a whole number from 0 to 99."},
        {"City", "a", "Exit_btn", "City: the line must be a whole number from 0 to 99."},
    };
    for (const Case& c : cases) {
        ui::ScriptedResponder responder;
        runLabels([&](QWidget* form) {
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            auto* edit = child<QLineEdit>(form, c.edit);
            edit->clear();
            if (*c.typed)
                typeInto(edit, c.typed);
            child<QPushButton>(form, c.button)->click();
            QApplication::processEvents();
            EXPECT_TRUE(form->isVisible()) << c.edit;
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, c.edit)) << c.edit;
            // 2 lies within every range above, so the Exit click that runLabels adds passes the
            // check and the form closes.
            typeInto(child<QLineEdit>(form, c.edit), "2");
        });
        // Exactly one message per case: the refusal, with none from the closing Exit.
        ASSERT_EQ(responder.requests().size(), 1u) << c.edit;
        EXPECT_EQ(responder.requests()[0].text, c.message);
    }
}

TEST_F(Mz44FormTest, TheRangeCaptionsFollowTheTypeAndTheNeutralWordingIsEnglishOnly)
{
    struct Case {
        const char* intl;
        int language;
        const char* postalCode;
        const char* province;
        const char* fromInvoice;
        const char* fromOrder;
    };
    // With Intl "Y", English reads "Zip Code" and "State". French keeps "Code postal" and
    // "Province" whatever Intl holds.
    const Case cases[] = {
        {"N", l10n::English, "Postal Code", "Province", "From invoice", "From order"},
        {"Y", l10n::English, "Zip Code", "State", "From invoice", "From order"},
        {"Y", l10n::French, "Code postal", "Province", "De facture", "De commande"},
    };
    for (const Case& c : cases) {
        settings::Store::instance().write("Settings", "Intl", c.intl);
        link.Link_language = c.language;
        runLabels([&](QWidget* form) {
            EXPECT_EQ(label(form, "Label_PostalCode"), QString::fromUtf8(c.postalCode));
            EXPECT_EQ(label(form, "Label_Province"), QString::fromUtf8(c.province));
            EXPECT_EQ(label(form, "Label_FromInvoice"), QString::fromUtf8(c.fromInvoice));
            // RadioGroup1_2 switches the range to orders and RadioGroup1_1 back to invoices; the
            // From caption must follow both ways.
            child<QRadioButton>(form, "RadioGroup1_2")->click();
            EXPECT_EQ(label(form, "Label_FromInvoice"), QString::fromUtf8(c.fromOrder));
            child<QRadioButton>(form, "RadioGroup1_1")->click();
            EXPECT_EQ(label(form, "Label_FromInvoice"), QString::fromUtf8(c.fromInvoice));
        });
    }
}

TEST_F(Mz44FormTest, OrderLabelsListOrdersForTheRangeAndAChosenNumberTakesTheFocus)
{
    const auto company = companyFolder(1);
    // One document of type 1 and one of type 2, so each type's list holds exactly one number to
    // pick: 7 for invoices, 8 for orders.
    insertRow(company, "fahdr", {{"Fahdr_doc", db::Value("1")}, {"Fahdr_invoice", db::Value("7")}, {"Fahdr_client", db::Value("C1")}});
    insertRow(company, "fahdr", {{"Fahdr_doc", db::Value("2")}, {"Fahdr_invoice", db::Value("8")}, {"Fahdr_client", db::Value("C1")}});
    runLabels([&](QWidget* form) {
        auto* from = child<QLineEdit>(form, "FromInvoice");
        auto* to = child<QLineEdit>(form, "ToInvoice");
        const auto chooseFirst = [&](const char* button) {
            // As PickRowDialog shows, its Ok button is clicked. timesRun checks that the dialog
            // opened exactly once per click.
            ui::WindowShownHook choose(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
            child<QAbstractButton>(form, button)->click();
            EXPECT_EQ(choose.timesRun(), 1) << button;
        };
        chooseFirst("FromInvoiceButton");
        EXPECT_EQ(from->text(), "7") << "invoice labels list the invoices";
        child<QRadioButton>(form, "RadioGroup1_2")->click();
        // The focus starts on From, so the check below shows that the pick moved it to To.
        from->setFocus();
        chooseFirst("ToInvoiceButton");
        EXPECT_EQ(to->text(), "8") << "order labels list the orders";
        EXPECT_EQ(form->focusWidget(), to);
        // A clear box leaves the stored layout as it was for the fixture's other tests.
        child<QCheckBox>(form, "chkSave")->setChecked(false);
    });
}

TEST_F(Mz44FormTest, PrintedFromTheFormTheLabelsFollowTheEditsAsTheyStand)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    const auto company = companyFolder(1);
    // Three orders whose numbers compare as text: "10" sorts before "9", and "95" after it.
    for (const char* number : {"9", "10", "95"})
        insertRow(company, "fahdr", {{"Fahdr_doc", db::Value("2")}, {"Fahdr_invoice", db::Value(number)},
                                     {"Fahdr_client", db::Value("C1")},
                                     {"Fahdr_shp_nom", db::Value(std::string("Ship") + number)}});
    insertRow(company, "fadet", {{"Fadet_doc", db::Value("2")}, {"Fadet_invoice", db::Value("95")},
                                 {"Fadet_line_code", db::Value("AB ")}, {"Fadet_item_code", db::Value("X1")}});
    insertRow(company, "fadet", {{"Fadet_doc", db::Value("2")}, {"Fadet_invoice", db::Value("95")},
                                 {"Fadet_line_code", db::Value("AB ")}, {"Fadet_item_code", db::Value("X2")}});
    QTemporaryDir folder;
    const QString pdf = folder.filePath("labels.pdf");
    ui::ScriptedResponder responder;
    // The file request is answered with this path, so printing writes the sheet as a PDF, which
    // the test then reads back.
    responder.thenFile(pdf);
    runLabels([&](QWidget* form) {
        child<QRadioButton>(form, "RadioGroup1_2")->click();
        typeInto(child<QLineEdit>(form, "FromInvoice"), "9");
        // Giving ProductNo a line turns on a label for each document line that names a product.
        typeInto(child<QLineEdit>(form, "ProductNo"), "2");
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QCheckBox>(form, "chkSave")->setChecked(false);
        child<QPushButton>(form, "Button1")->click();
    });
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QStringList words;
    for (const report::test::PdfWord& word : report::test::pdfWords(pdf))
        words << word.text;
    // A label for each of order 95's two product lines; "10" lies before "9" and order 9 has no line.
    EXPECT_EQ(words.count("95"), 2);
    EXPECT_EQ(words.count("Ship95"), 2);
    EXPECT_TRUE(words.contains("X1") && words.contains("X2"));
    for (const char* other : {"9", "Ship9", "10", "Ship10"})
        EXPECT_FALSE(words.contains(other)) << other;
}

// Every caption whole in both languages, the focus on the first field; with TAMDESK_SNAPSHOT_DIR
// set, the form is saved there as a PNG image.
TEST_F(Mz44FormTest, EveryCaptionIsWholeInBothLanguages)
{
    const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runLabels([&](QWidget* form) {
            EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, "FromInvoice"));
            EXPECT_EQ(form->windowTitle(), language == l10n::French ? QString::fromUtf8("Étiquettes de livraison") : "Shipping labels");
            for (QWidget* widget : form->findChildren<QWidget*>())
                if (widget->isVisible() && (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))) {
                    // A label or button narrower than its size hint would cut its caption.
                    EXPECT_GE(widget->width(), widget->sizeHint().width()) << language << " " << widget->objectName().toStdString();
                }
            if (!folder.isEmpty())
                form->grab().save(QDir(folder).filePath(QStringLiteral("Tmz44_frm_%1.png").arg(language)));
            // Clearing the save box keeps Exit from rewriting falabs in either language's run.
            child<QCheckBox>(form, "chkSave")->setChecked(false);
        });
    }
}

} // namespace
} // namespace tamdesk::inv::test
