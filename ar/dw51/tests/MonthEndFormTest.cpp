// The receivables and payables ends of month driven through their loaded libraries: the cut-off
// date typed, Proceed and the completion dialog, a date that is not one, the end-of-year notice,
// and the captions in both languages.
#include "LedgerFixture.h"
#include "Typing.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tamdesk::ar::test {
namespace {

using gl::test::money;
using tamdesk::test::child;
using tamdesk::test::RowValues;

// Fixture for both month-end forms. It sets both module periods to 5 out of 12 and gives a client,
// a supplier and a salesperson non-zero monthly totals. It lays out receivable rows A1 (+100,
// −100, so nothing left open) and A2 (50 still open), and payable row P1 (+230, −230), all dated
// 10 Jan 2025. The clock is fixed at 31 Jan 2025 17:00, so the forms' date field always opens on
// 31/01/2025.
class MonthEndFormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // When the base fixture has skipped the test, no rows are written and the clock is left
        // alone.
        if (IsSkipped())
            return;
        // Ctrl_periods 12 is the year length the periods are counted against.
        // CaptionsInBothLanguagesAndTheEndOfYearNotice raises the payables period to this 12 to
        // get the end-of-year notice.
        setControl({{"Ctrl_periods", 12}, {"Ctrl_ar_period", 5}, {"Ctrl_ap_period", 5}});
        insertRow(company(), "cli", {{"Cli_code", "ABC"}, {"Cli_name", "Acme Ltd"}, {"Cli_sales_mth", money("200.00")}});
        insertRow(company(), "sup", {{"Sup_code", "NORTH"}, {"Sup_name", "North"}, {"Sup_purch_mth", money("25.00")}});
        insertRow(company(), "slsm", {{"Slsm_code", "REP1"}, {"Slsm_nom", "Marie"}, {"Slsm_vente_mois", money("9.00")}});
        // Incremented before each use, so the five rows get the distinct references R1 to R5.
        int reference = 0;
        for (const auto& [table, prefix, party, code, invoice, amount] :
             {std::tuple{"car", "Car_", "Car_client", "ABC", "A1", "100.00"},
              std::tuple{"car", "Car_", "Car_client", "ABC", "A1", "-100.00"},
              std::tuple{"car", "Car_", "Car_client", "ABC", "A2", "50.00"},
              std::tuple{"cap", "Cap_", "Cap_supplier", "NORTH", "P1", "230.00"},
              std::tuple{"cap", "Cap_", "Cap_supplier", "NORTH", "P1", "-230.00"}})
            layOutOpenRow(table,
                      {{party, code},
                       {std::string(prefix) + "invoice", invoice},
                       {std::string(prefix) + "ref", "R" + std::to_string(++reference)},
                       {std::string(prefix) + "date", db::Date(2025, 1, 10)},
                       {std::string(prefix) + "type", "1"},
                       {std::string(prefix) + "amount", money(amount)}});
        // Every test below expects today's date in the form to read 31/01/2025 because of this
        // fixed clock.
        ui::Clock::set(QDateTime(QDate(2025, 1, 31), QTime(17, 0)));
    }
    void TearDown() override
    {
        // Undoes the Clock::set of SetUp before the base fixture tears down.
        ui::Clock::release();
        LedgerFixture::TearDown();
    }

    // Runs the module; `act` gets its form once it shows; a form left open is closed by Exit.
    int run(const char* code, const char* formName, const std::function<void(QWidget*)>& act)
    {
        // The hook fires when the named form shows. It activates the form and runs `act`. It
        // clicks Exit only if the form is still visible, because a successful Proceed has already
        // closed it. timesRun lets callers check that the form showed exactly once.
        ui::WindowShownHook hook(formName, [&](QWidget* form) {
            tamdesk::test::activate(form);
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule(code);
        return hook.timesRun();
    }
    // Reads a period or count from the first ctrl row as an int.
    int control(const char* field) const { return int(table("ctrl").front().at(field).toInt()); }
    // Copies every table a month end may touch, so a test can compare before and after and prove a
    // refused run changed nothing.
    std::map<std::string, std::vector<RowValues>> monthEndTables() const
    {
        std::map<std::string, std::vector<RowValues>> tables;
        for (const char* name : {"car", "cap", "cli", "sup", "slsm", "ctrl"})
            tables[name] = table(name);
        return tables;
    }
    static void snapshot(QWidget* form, const char* language)
    {
        // Images are written only when TAMDESK_SNAPSHOT_DIR is set. The name joins the form's
        // object name and the language, e.g. Tdw51_frm_fr.png.
        if (const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !folder.isEmpty())
            form->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(form->objectName(), language)));
    }
};

TEST_F(MonthEndFormTest, ProceedClosesTheReceivablesMonthUpToTheTypedDateAndEndsWithTheCompletionDialog)
{
    // The single Ok queued answers the completion dialog.
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    EXPECT_EQ(run("dw51", "Tdw51_frm",
                  [](QWidget* form) {
                      // The cut-off field takes the focus when the form opens and starts on
                      // today's date from the fixed clock.
                      auto* date = child<QLineEdit>(form, "MaskEdit1");
                      EXPECT_EQ(QApplication::focusWidget(), date);
                      EXPECT_EQ(date->text(), "31/01/2025");
                      // 15/01/2025 is after the rows' 10 Jan date, so they fall inside the month
                      // being closed.
                      kit::test::typeInto(date, "15/01/2025");
                      child<QPushButton>(form, "Button1")->click();
                      // A successful Proceed closes the form itself, so run's Exit click is
                      // skipped.
                      EXPECT_FALSE(form->isVisible());
                  }),
              1);
    // Only the completion dialog may appear; a second dialog would fail this count.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    // A1's +100 and −100 net to zero and are removed; A2 with 50 open stays as the single row.
    ASSERT_EQ(table("car").size(), 1u);
    EXPECT_EQ(table("car")[0].at("Car_invoice").toText(), "A2");
    // The receivables end leaves payables alone: both P1 rows remain.
    EXPECT_EQ(table("cap").size(), 2u);
    // Monthly totals of the client and the salesperson are reset to zero money.
    EXPECT_EQ(table("cli")[0].at("Cli_sales_mth").toMoney(), db::Money{});
    EXPECT_EQ(table("slsm")[0].at("Slsm_vente_mois").toMoney(), db::Money{});
    // Only the receivables period advances, 5 to 6.
    EXPECT_EQ(control("Ctrl_ar_period"), 6);
    EXPECT_EQ(control("Ctrl_ap_period"), 5);
}

TEST_F(MonthEndFormTest, ProceedClosesThePayablesMonth)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    // Proceed is clicked on the default cut-off 31/01/2025, which covers P1's 10 Jan rows.
    run("kv51", "Tkv51_frm", [](QWidget* form) { child<QPushButton>(form, "Button1")->click(); });
    EXPECT_EQ(responder.requests().size(), 1u);
    // P1's +230 and −230 net to zero, so the payables table empties while the three receivable
    // rows stay.
    EXPECT_TRUE(table("cap").empty());
    EXPECT_EQ(table("car").size(), 3u);
    EXPECT_EQ(table("sup")[0].at("Sup_purch_mth").toMoney(), db::Money{});
    // Only the payables period moves, 5 to 6.
    EXPECT_EQ(control("Ctrl_ap_period"), 6);
    EXPECT_EQ(control("Ctrl_ar_period"), 5);
}

// A date that does not convert is told once, as the field is left by Tab or by a click on Proceed,
// the focus goes back to it and nothing runs; the form stays open.
TEST_F(MonthEndFormTest, ADateThatIsNotOneRefusesTheRunWithOneMessageAndBecomesToday)
{
    // Taken once; both passes are compared against it at the end.
    const auto before = monthEndTables();
    // One pass leaves the field by Tab, the other by a mouse click on Proceed; each must produce
    // exactly one message.
    for (const bool byTab : {true, false}) {
        ui::ScriptedResponder responder;
        // Two Oks are queued so that a doubled message would still be answered and then caught by
        // the count below.
        responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
        run("dw51", "Tdw51_frm", [&](QWidget* form) {
            auto* date = child<QLineEdit>(form, "MaskEdit1");
            // 31 February does not exist, so the date cannot convert.
            kit::test::typeInto(date, "31/02/2024");
            if (byTab)
                kit::test::pressKey(Qt::Key_Tab);
            else
                QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            // Lets the queued focus and dialog events finish before the form's state is checked.
            kit::test::settle();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), date);
            EXPECT_EQ(date->text(), "31/01/2025") << "today's date in place of the one refused";
        });
        // `byTab` is streamed so a failure names the pass that produced it.
        ASSERT_EQ(responder.requests().size(), 1u) << byTab;
        EXPECT_EQ(responder.requests()[0].text, "Invalid date");
    }
    EXPECT_EQ(monthEndTables(), before);
}

// Another workstation's month end moves the period while the form is open: Proceed reads it again
// under the locks, tells why in the user's language and changes nothing; the form stays open.
TEST_F(MonthEndFormTest, APeriodMovedElsewhereSinceTheFormOpenedRefusesTheRunAndChangesNothing)
{
    // Each language value is paired with the refusal text its run must show; the value 10 runs in
    // English.
    const std::pair<int, const char*> languages[] = {
        {10, "Another workstation has changed the period of this module since this window was opened.  The end of "
             "month has changed nothing."},
        {21062, "Un autre poste a changé la période de ce module depuis l'ouverture de cette fenêtre.  La fin de mois "
                "n'a rien changé."}};
    for (const auto& [language, message] : languages) {
        // The dialog text follows Link_language, so the same refusal is checked once per language.
        link.Link_language = language;
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok);
        std::map<std::string, std::vector<RowValues>> moved;
        run("dw51", "Tdw51_frm", [&](QWidget* form) {
            // Done after the form opened, standing for another workstation's month end moving the
            // receivables period.
            setControl({{"Ctrl_ar_period", control("Ctrl_ar_period") + 1}});
            // Taken after the move, so the comparison below tests only what Proceed itself
            // changed.
            moved = monthEndTables();
            QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            kit::test::settle();
            EXPECT_TRUE(form->isVisible());
        });
        // `language` is streamed so a failure names the pass.
        ASSERT_EQ(responder.requests().size(), 1u) << language;
        EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(message));
        EXPECT_EQ(monthEndTables(), moved);
    }
    // Restores English for the rest of the fixture.
    link.Link_language = 10;
    // 5 plus one move per language pass gives 7; any run that went ahead would have pushed it
    // further.
    EXPECT_EQ(control("Ctrl_ar_period"), 7);
}

TEST_F(MonthEndFormTest, CaptionsInBothLanguagesAndTheEndOfYearNotice)
{
    // 12 equals Ctrl_periods, so kv51 shows the end-of-year notice in Memo1, while dw51 at
    // receivables period 5 shows its description.
    setControl({{"Ctrl_ap_period", 12}});
    link.Link_language = 21062;
    run("dw51", "Tdw51_frm", [](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Procédure de fin de mois");
        EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), "Continuer");
        EXPECT_TRUE(child<QPushButton>(form, "Button1")->isVisible());
        // Memo1 keeps the embedded line breaks exactly as written.
        EXPECT_EQ(child<QLabel>(form, "Memo1")->text(),
                  "Ce programme exécute la procédure de fin de mois pour le \nmodule des comptes clients.  Le programme "
                  "épure toutes \nles factures payées du fichier de transactions.  Le \nprogramme augmente pour ce "
                  "module, le numéro de la \npériode comptable de un (1).");
        snapshot(form, "fr");
    });
    // In the second language, kv51 replaces its description with the end-of-year notice.
    run("kv51", "Tkv51_frm", [](QWidget* form) {
        EXPECT_EQ(child<QLabel>(form, "Memo1")->text(),
                  "Le système a déterminé que vous êtes à la \nfin d'année.  Exécutez la procédure de fin\nd'année.");
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Date de fin de mois");
        snapshot(form, "fr");
    });
    link.Link_language = 10;
    run("kv51", "Tkv51_frm", [](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "End of month procedure");
        EXPECT_EQ(child<QTabWidget>(form, "PageControl1")->tabText(0), "General");
        EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), "Proceed with update");
        EXPECT_EQ(child<QLabel>(form, "Memo1")->text(),
                  "The system has reached the end of year.  Please \nperform the end of year procedure.");
        snapshot(form, "en");
    });
    // In English, dw51 at period 5 still shows its normal description.
    run("dw51", "Tdw51_frm", [](QWidget* form) {
        EXPECT_TRUE(child<QLabel>(form, "Memo1")->text().startsWith("This program deletes all fully paid"));
        snapshot(form, "en");
    });
    // Every run here ends by Exit without Proceed, so the payables period stays at 12.
    EXPECT_EQ(control("Ctrl_ap_period"), 12);
}

} // namespace
} // namespace tamdesk::ar::test
