// The reprint dialog as a user works it, typed through the event loop: the type chosen, the number
// typed or picked from the list, Ok, Close; what it prints is read back from the PDF offered in place
// of a missing printer.
#include "DocumentFixture.h"
#include "Tmz42_doc_frm.h"

#include "kit/ReportDialogs.h"
#include "Typing.h"
#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tamdesk;
using namespace tamdesk::docprint;
using namespace tamdesk::docprint::test;
using kit::test::pressKey;
using kit::test::settle;
using kit::test::showWindow;
using kit::test::typeInto;
using kit::test::typeKeys;
using tamdesk::test::child;

namespace {

class ReprintDialog : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        if (IsSkipped())
            return;
        if (!report::printerNames().isEmpty())
            GTEST_SKIP() << "this machine has printers";
        insertDocument(2, "40", "ABC", twoWidgetsAndANote);
        insertDocument(2, "41", "QC", twoWidgetsAndANote);
        insertDocument(1, "40", "QC", twoWidgetsAndANote);
        pdf = QString::fromStdString((dataDrive() / "reprint.pdf").string());
    }

    std::unique_ptr<Tmz42_doc_frm> open(int copies = 1)
    {
        auto dialog = std::make_unique<Tmz42_doc_frm>(place(), link, dialogs, copies);
        showWindow(dialog.get());
        return dialog;
    }

    QLineEdit* number(QWidget* dialog) { return child<QLineEdit>(dialog, "Edit1"); }

    kit::ReportDialogs dialogs;
    // Answers the PDF file offered in place of a missing printer.
    ui::ScriptedResponder responder;
    QString pdf;
};

void click(QWidget* dialog, const char* name)
{
    child<QAbstractButton>(dialog, name)->click();
    settle();
}

} // namespace

TEST_F(ReprintDialog, OkPrintsTheChosenTypeAndNumberThenClosesTheDialog)
{
    responder.thenFile(pdf);
    auto dialog = open(2);
    EXPECT_TRUE(child<QRadioButton>(dialog.get(), "RadioButton1")->isChecked()) << "invoices first";
    EXPECT_EQ(QApplication::focusWidget(), number(dialog.get()));
    click(dialog.get(), "RadioButton2");
    typeInto(number(dialog.get()), " 0040");
    pressKey(Qt::Key_Return); // Ok is the default button

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(number(dialog.get())->text(), "");
    EXPECT_EQ(responder.requests().size(), 1u);
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 2) << "two copies";
    EXPECT_TRUE(pages[0].contains("ORDER")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Number: 40"));
    EXPECT_TRUE(pages[0].contains("Acme Ltd")) << "order 40, not invoice 40";
}

// A number not on file says nothing and keeps what was typed; one that is no whole number is
// cleared; an empty one closes the dialog; Close clears and closes. None prints.
TEST_F(ReprintDialog, NumbersThatPrintNothing)
{
    const struct {
        const char* typed;
        const char* button;
        bool stays;
        const char* left;
    } cases[] = {
        {"42", "Button1", true, "42"},
        {"40", "Button1", true, "40"}, // no quote 40: the type chosen is quotes
        {"4x", "Button1", true, ""},
        {"", "Button1", false, ""},
        {"40", "Button2", false, ""},
    };
    for (const auto& c : cases) {
        auto dialog = open();
        click(dialog.get(), "RadioButton3");
        if (*c.typed)
            typeInto(number(dialog.get()), c.typed);
        click(dialog.get(), c.button);
        EXPECT_EQ(dialog->isVisible(), c.stays) << c.typed << " " << c.button;
        EXPECT_EQ(number(dialog.get())->text(), c.left) << c.typed << " " << c.button;
    }
    EXPECT_TRUE(responder.requests().empty());
}

// F2 in the number, like the list button, lists the documents of the chosen type; the one picked
// replaces the number, and a cancelled list leaves it.
TEST_F(ReprintDialog, TheListOfTheChosenTypeFillsTheNumber)
{
    auto dialog = open();
    click(dialog.get(), "RadioButton2");
    typeInto(number(dialog.get()), "7");

    QStringList offered;
    Qt::Key answer = Qt::Key_Return;
    ui::WindowShownHook pick("PickRowDialog", [&](QWidget* list) {
        offered << list->windowTitle();
        typeInto(child<QLineEdit>(list, "Search_edit"), "41");
        pressKey(answer);
    });
    pressKey(Qt::Key_F2);
    EXPECT_EQ(offered, QStringList{"List of orders"});
    EXPECT_EQ(link.Link_parameter, "2");
    EXPECT_EQ(number(dialog.get())->text(), "41");

    answer = Qt::Key_Escape;
    click(dialog.get(), "RadioButton1");
    click(dialog.get(), "BitBtn1");
    EXPECT_EQ(offered, (QStringList{"List of orders", "List of invoices"}));
    EXPECT_EQ(number(dialog.get())->text(), "41");
    EXPECT_TRUE(dialog->isVisible());
}

// The list button is no stop of Tab: the keys typed after the number go to Ok, never to the list.
TEST_F(ReprintDialog, TabFromTheNumberPassesTheListButtonBy)
{
    auto dialog = open();
    typeInto(number(dialog.get()), "40");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(dialog.get(), "Button1"));
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), number(dialog.get()));
}

// Every caption whole in both languages, the list button with its hint; with TAMDESK_SNAPSHOT_DIR
// set, the dialog is saved there as a PNG image.
TEST_F(ReprintDialog, CaptionsInBothLanguages)
{
    const struct {
        int language;
        QStringList texts;
        const char* hint;
    } cases[] = {
        {10, {"Select document type", "Invoice", "Order", "Quote", "Number to print", "Ok", "Close"},
         "List of invoices/orders/quotes"},
        {21062,
         {"Type de document", "Facture", "Commande", "Soumission", "Numéro à imprimer", "Ok", "Fermer"},
         "Liste des factures/commandes/soumissions"},
    };
    for (const auto& c : cases) {
        l10n::LanguageManager::instance().setCurrent(c.language);
        auto dialog = open();
        EXPECT_EQ(dialog->windowTitle(), "");
        QStringList texts{child<QGroupBox>(dialog.get(), "RadioGroup1")->title()};
        for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3"})
            texts << child<QAbstractButton>(dialog.get(), name)->text();
        texts << child<QLabel>(dialog.get(), "Label1")->text() << child<QAbstractButton>(dialog.get(), "Button1")->text()
              << child<QAbstractButton>(dialog.get(), "Button2")->text();
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(child<QWidget>(dialog.get(), "BitBtn1")->toolTip(), c.hint);
        for (QWidget* widget : dialog->findChildren<QWidget*>())
            // The list button is as narrow as its "..." (its hint says what it does).
            if ((qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) && widget->objectName() != "BitBtn1") {
                EXPECT_GE(widget->width(), widget->sizeHint().width()) << widget->objectName().toStdString();
            }
        const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
        if (!folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath(QStringLiteral("Tmz42_doc_frm_%1.png").arg(c.language)));
    }
    l10n::LanguageManager::instance().setCurrent(10);
}
