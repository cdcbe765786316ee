// The cash receipts and disbursements entries as a user sees them, in both languages: every caption
// whole, every button with its caption or its hint, the focus on the code at opening; and the
// disbursements opened inside the receipts through Quick Link, each with its own open invoices and
// distribution. With TAMDESK_SNAPSHOT_DIR set, each state is also saved there as a PNG image.
#include "LedgerFixture.h"
#include "Typing.h"

#include "settings/Settings.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace tamdesk::arap::test {
namespace {

using gl::test::money;
using kit::test::pressKey;
using kit::test::settle;
using kit::test::typeKeys;
using tamdesk::test::child;

// Each test starts with the clock at 9:00 on 20 December 2024, client C1 with invoices A1 and B2
// of 100.00 each, and supplier S1 with invoice P1 of 300.00, all dated 2 November 2024.
class ReceiptFormLook : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // When the base setup has skipped the test, no rows are laid out and the clock stays as it
        // was.
        if (IsSkipped())
            return;
        ui::Clock::set(QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
        insertRow(company(), "cli", {{"Cli_code", "C1"}, {"Cli_name", "Client One"}});
        insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}});
        const db::Date date(2024, 11, 2);
        for (const char* invoice : {"A1", "B2"})
            layOutOpenRow("car", {{"Car_client", "C1"}, {"Car_invoice", invoice}, {"Car_date", date},
                                  {"Car_type", "1"}, {"Car_amount", money("100.00")}});
        layOutOpenRow("cap", {{"Cap_supplier", "S1"}, {"Cap_invoice", "P1"}, {"Cap_date", date},
                              {"Cap_type", "1"}, {"Cap_amount", money("300.00")}});
    }
    void TearDown() override { ui::Clock::release(); }

    // Saves nothing unless TAMDESK_SNAPSHOT_DIR is set and not empty; the file is named after the
    // state and the language, for example "Tdw46_frm_10.png".
    static void snapshot(QWidget* window, const QString& name, int language)
    {
        const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name).arg(language)));
    }
};

// Two checks on a form. Every button shown, except those of tab bars and the table's corner
// button, needs a caption or an icon, and one without a caption or captioned "..." needs a hint.
// Every label, push button and check box on screen must be at least as wide as its size hint, so
// no caption is cut short; each failure names the form, the widget and, for widths, the language.
void expectWholeCaptions(QWidget* form, int language)
{
    const std::string name = form->objectName().toStdString();
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(form) || button->parent()->inherits("QTabBar") || button->inherits("QTableCornerButton"))
            continue;
        const bool caption = !button->text().trimmed().isEmpty();
        EXPECT_TRUE(caption || !button->icon().isNull()) << name << " " << button->objectName().toStdString();
        if (!caption || button->text() == "...") {
            EXPECT_FALSE(button->toolTip().isEmpty()) << name << " " << button->objectName().toStdString();
        }
    }
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->isVisible()
            && (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget))) {
            EXPECT_GE(widget->width(), widget->sizeHint().width())
                << name << " " << widget->objectName().toStdString() << " " << language;
        }
    }
}

// The display text of one model column for every row, as the grid shows it.
std::vector<QString> column(QAbstractItemView* view, int section)
{
    std::vector<QString> values;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        values.push_back(view->model()->index(row, section).data().toString());
    return values;
}

// The receipts with a client chosen; Quick Link opens the disbursements, which chooses its
// supplier; each keeps its own invoices and distribution, before and after the nested one closes.
TEST_F(ReceiptFormLook, DisbursementsOpenedInsideReceiptsThroughQuickLinkKeepTheirOwnRows)
{
    // Both language codes are run in turn; each pass sets the link's language before the module
    // opens.
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        std::vector<QString> nestedInvoices, nestedAccounts, outerInvoicesAfter, outerAccountsAfter;
        std::vector<QString> nestedCredits;
        QString outerPaymentAfter, outerCreditAfter;
        // Fires while the outer form is still open, from inside the Quick Link click: it chooses
        // S1, reads its invoices, its accounts and its credits, then leaves through Exit_btn so
        // the outer click can return.
        ui::WindowShownHook nested("Tkv45_frm", [&](QWidget* form) {
            tamdesk::test::activate(form);
            expectWholeCaptions(form, language);
            typeKeys("S1");
            pressKey(Qt::Key_Return);
            settle();
            nestedInvoices = column(child<QAbstractItemView>(form, "DBGrid1"), 1);
            nestedAccounts = column(child<QAbstractItemView>(form, "DBGrid2"), 0);
            nestedCredits = column(child<QAbstractItemView>(form, "DBGrid2"), 3);
            snapshot(form, "Tkv45_frm_nested", language);
            child<QPushButton>(form, "Exit_btn")->click();
        });
        // Quick Link's dialog is answered by triggering its kv45 action; a missing action fails
        // this hook alone, and the nested hook then does not run.
        ui::WindowShownHook quickLink("zorvat_frm", [&](QWidget* dialog) {
            QAction* option = dialog->findChild<QAction*>("kv45");
            ASSERT_NE(option, nullptr);
            option->trigger();
        });
        // The outer receipts: C1 is chosen, 40 is typed as the payment of the first invoice, then
        // SpeedButton3 opens Quick Link; what both grids show is read only after the nested
        // disbursements has closed.
        const int shown = runMaintenanceForm("dw46", "Tdw46_frm", [&](QWidget* form) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "Client_code_edit");
            expectWholeCaptions(form, language);
            snapshot(form, "Tdw46_frm", language);
            typeKeys("C1");
            pressKey(Qt::Key_Return);
            settle();
            // A payment typed before the nested module opens.
            auto* invoices = child<QAbstractItemView>(form, "DBGrid1");
            invoices->setFocus();
            // Column 12 is the one the grid shows Car_Payment in.
            invoices->setCurrentIndex(invoices->model()->index(0, 12)); // Car_Payment
            settle();
            typeKeys("40");
            pressKey(Qt::Key_Return);
            expectWholeCaptions(form, language);
            snapshot(form, "Tdw46_frm_client", language);
            child<QPushButton>(form, "SpeedButton3")->click();
            settle();
            // The form takes the keyboard back once the nested module has closed, before its grids
            // are read again.
            tamdesk::test::activate(form);
            outerInvoicesAfter = column(child<QAbstractItemView>(form, "DBGrid1"), 1);
            outerAccountsAfter = column(child<QAbstractItemView>(form, "DBGrid2"), 0);
            outerPaymentAfter = invoices->model()->index(0, 12).data().toString();
            outerCreditAfter = child<QAbstractItemView>(form, "DBGrid2")->model()->index(0, 3).data().toString();
        });
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(nested.timesRun(), 1) << language;
        EXPECT_EQ(quickLink.timesRun(), 1) << language;
        EXPECT_EQ(nestedInvoices, std::vector<QString>{"P1"});
        // The nested distribution's first row is 2100 and the outer one's is 1200, so each entry
        // seeded its own distribution.
        EXPECT_EQ(nestedAccounts.front(), "2100");
        // The nested distribution starts clean: the outer payment moved none of its rows.
        for (const QString& credit : nestedCredits) {
            EXPECT_EQ(credit, "0.00");
        }
        EXPECT_EQ(outerInvoicesAfter, (std::vector<QString>{"A1", "B2"}));
        EXPECT_EQ(outerAccountsAfter.front(), "1200");
        // After the nested module closed, the outer payment of 40 is still there and the outer
        // first row still holds it as its credit.
        EXPECT_EQ(outerPaymentAfter, "40.00");
        EXPECT_EQ(outerCreditAfter, "40.00");
        // The message after << is built only when the check fails, so front() is reached only when
        // the list of requests holds something.
        EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    }
}

// Each entry's own notice when the ledger's year end is pending; the module then closes.
TEST_F(ReceiptFormLook, TheYearEndNoticeInBothLanguages)
{
    // The module's code, the control flag that marks its year end as pending, and the exact notice
    // in each language, line break and trailing spaces included.
    struct Case {
        const char* code;
        const char* flag;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {"dw46", "Ctrl_eom_ar", "The end of year procedure for the G/L \nmodule has not been performed.  ",
         "La procédure de fin d'année pour le \nmodule Grand Livre n'a pas été effectuée.  "},
        {"kv45", "Ctrl_eom_ap", "The end of year procedure for the G/L \nmodule has not been performed.  ",
         "La procédure de fin d'année pour le \nGrand Livre n'a pas été effectuée."},
    };
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const Case& c : cases) {
            // Each case raises only its own flag and lowers it after the module has run, so the
            // next case finds the year end done for every module but its own.
            setControl({{c.flag, true}});
            ui::WindowShownHook dialog("TEoy_dlg", [&](QWidget* box) {
                EXPECT_EQ(child<QLabel>(box, "Label1")->text(), QString::fromUtf8(language == 10 ? c.english : c.french));
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << c.code;
                }
                snapshot(box, QStringLiteral("TEoy_dlg_%1").arg(c.code), language);
                child<QPushButton>(box, "OKBtn")->click();
            });
            // The notice must be shown once and closed with OKBtn; with the flag raised the module
            // then closes, so runModule returns.
            runModule(c.code);
            EXPECT_EQ(dialog.timesRun(), 1) << c.code;
            setControl({{c.flag, false}});
        }
    }
}

// With the neutral wording, the returned-cheque box says "check" in English and keeps its French.
TEST_F(ReceiptFormLook, TheNeutralWordingNamesTheNsfCheck)
{
    // Intl "Y" selects the neutral wording for both languages of the loop.
    settings::write(settings::keys::Intl, "Y");
    for (const auto& [language, caption] : {std::pair{10, "NSF check"}, std::pair{21062, "Chèque NSF"}}) {
        link.Link_language = language;
        // The init-capture hands the lambda a copy of the caption bound by the loop.
        runMaintenanceForm("dw46", "Tdw46_frm", [&, caption = caption](QWidget* form) {
            EXPECT_EQ(child<QCheckBox>(form, "CheckBox1")->text(), QString::fromUtf8(caption));
        });
    }
}

} // namespace
} // namespace tamdesk::arap::test
