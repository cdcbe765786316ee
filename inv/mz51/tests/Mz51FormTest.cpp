// Invoicing's end of month driven through its loaded library: the transfer date typed, Proceed and
// the completion dialog, an invoice the history already holds, a date that is not one, and the
// captions in both languages.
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

namespace tamdesk::inv::test {
namespace {

using tamdesk::test::child;
using tamdesk::test::RowValues;

// Every test starts from the ledger company with two current invoices, a type-2 document that
// reuses number 1001, and a clock pinned to the end of January.
class Mz51FormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // When the base fixture has skipped the test there is no company to fill, so setup stops
        // here.
        if (IsSkipped())
            return;
        // Invoicing sits at the last of twelve periods, and the first test expects it to still
        // read 12 after a run.
        setControl({{"Ctrl_periods", 12}, {"Ctrl_fa_period", 12}});
        // Invoice 1001 is dated the 15th and 1002 the 20th, each with one line, so a transfer up
        // to the 15th takes only 1001.
        for (const auto& [invoice, date] : {std::pair{"1001", db::Date(2025, 1, 15)}, std::pair{"1002", db::Date(2025, 1, 20)}}) {
            insertRow(company(), "fahdr", {{"Fahdr_doc", "1"}, {"Fahdr_invoice", invoice}, {"Fahdr_date", date}});
            insertRow(company(), "fadet", {{"Fadet_doc", "1"}, {"Fadet_invoice", invoice}, {"Fadet_desc", "Widget"}});
        }
        // This type-2 header shares number 1001 and is dated earlier, yet the first test expects
        // it to stay in fahdr.
        insertRow(company(), "fahdr", {{"Fahdr_doc", "2"}, {"Fahdr_invoice", "1001"}, {"Fahdr_date", db::Date(2025, 1, 2)}});
        // Pins today at 31 Jan 2025, which the form offers as its default date ("31/01/2025");
        // TearDown releases the pin so later tests see the real clock.
        ui::Clock::set(QDateTime(QDate(2025, 1, 31), QTime(17, 0)));
    }
    void TearDown() override
    {
        ui::Clock::release();
        LedgerFixture::TearDown();
    }

    // Runs the module; `act` gets its form once it shows; a form left open is closed by Exit.
    int run(const std::function<void(QWidget*)>& act)
    {
        // Fires when a window named Tmz51_frm shows; activating it first makes typed keys and
        // focus checks land on this form.
        ui::WindowShownHook hook("Tmz51_frm", [&](QWidget* form) {
            tamdesk::test::activate(form);
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("mz51");
        // Counts how often the form showed, and the first test expects exactly one.
        return hook.timesRun();
    }
    // Gives "doc/invoice" for each row, built from the table's column prefix; for example a type-1
    // row for invoice 1001 gives "1/1001".
    std::vector<std::string> numbers(const char* table, const char* prefix) const
    {
        std::vector<std::string> found;
        for (const RowValues& row : this->table(table))
            found.push_back(row.at(std::string(prefix) + "doc").toText() + "/" + row.at(std::string(prefix) + "invoice").toText());
        return found;
    }
    // Includes ctrl, so a refused run can be shown to have changed neither the documents nor the
    // period.
    std::map<std::string, std::vector<RowValues>> documentTables() const
    {
        std::map<std::string, std::vector<RowValues>> tables;
        for (const char* name : {"fahdr", "fadet", "fahdra", "fadeta", "ctrl"})
            tables[name] = table(name);
        return tables;
    }
    static void snapshot(QWidget* form, const char* language)
    {
        // Saves a picture only when TAMDESK_SNAPSHOT_DIR is set, named
        // <objectName>_<language>.png, for example Tmz51_frm_fr.png.
        if (const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !folder.isEmpty())
            form->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(form->objectName(), language)));
    }
};

// At the last period of the year the invoices up to the typed date still move and the form ends
// with the completion dialog.
TEST_F(Mz51FormTest, ProceedMovesTheInvoicesUpToTheTypedDateAndEndsWithTheCompletionDialog)
{
    // One scripted Ok answers the single dialog of the run, and requests() keeps the text of each
    // dialog for the checks below.
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    EXPECT_EQ(run([](QWidget* form) {
                  auto* date = child<QLineEdit>(form, "MaskEdit1");
                  EXPECT_EQ(QApplication::focusWidget(), date);
                  // The date field has the focus and starts at the pinned clock's day.
                  EXPECT_EQ(date->text(), "31/01/2025");
                  // The bound is inclusive: 15/01/2025 matches 1001's date exactly and comes
                  // before 1002's.
                  kit::test::typeInto(date, "15/01/2025");
                  QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
                  kit::test::settle();
                  // A run that succeeds closes the form by itself.
                  EXPECT_FALSE(form->isVisible());
              }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    EXPECT_EQ(numbers("fahdra", "Fahdra_"), (std::vector<std::string>{"1/1001"}));
    EXPECT_EQ(numbers("fadeta", "Fadeta_"), (std::vector<std::string>{"1/1001"}));
    // Invoice 1002, dated after the bound, and the type-2 document both stay current.
    EXPECT_EQ(numbers("fahdr", "Fahdr_"), (std::vector<std::string>{"1/1002", "2/1001"}));
    EXPECT_EQ(table("ctrl").front().at("Ctrl_fa_period").toInt(), 12);
}

TEST_F(Mz51FormTest, AnInvoiceTheHistoryAlreadyHoldsIsToldAndTheFormStaysOpen)
{
    // Puts 1002 in the history while it is still current; Proceed at the default date of 31/01
    // would otherwise move both invoices.
    insertRow(company(), "fahdra", {{"Fahdra_doc", "1"}, {"Fahdra_invoice", "1002"}});
    const auto before = documentTables();
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    run([](QWidget* form) {
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
        kit::test::settle();
        EXPECT_TRUE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text,
              "Invoice 1002 is already in the history register.  No invoice was transferred.");
    // Not even 1001 moved, and ctrl is unchanged, so the refusal covers the whole run.
    EXPECT_EQ(documentTables(), before);
}

// A date that does not convert is told once, as the field is left by Tab or by a click on Proceed,
// the focus goes back to it and nothing runs; the form stays open.
TEST_F(Mz51FormTest, ADateThatIsNotOneRefusesTheRunWithOneMessage)
{
    const auto before = documentTables();
    // The first pass leaves the field by Tab and the second by a click on Proceed; each pass gets
    // a fresh responder and a fresh run of the module.
    for (const bool byTab : {true, false}) {
        ui::ScriptedResponder responder;
        // Two answers are queued, so a second message would still be answered and would then show
        // up in the size check below.
        responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
        run([&](QWidget* form) {
            auto* date = child<QLineEdit>(form, "MaskEdit1");
            // 31 February does not exist, so the text does not convert to a date.
            kit::test::typeInto(date, "31/02/2024");
            if (byTab)
                kit::test::pressKey(Qt::Key_Tab);
            else
                QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            kit::test::settle();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), date);
        });
        // byTab is streamed into the failure text so it names the pass that failed.
        ASSERT_EQ(responder.requests().size(), 1u) << byTab;
        EXPECT_EQ(responder.requests()[0].text, "Invalid date");
    }
    EXPECT_EQ(documentTables(), before);
}

// The explanation stays at the last period: invoicing has no end-of-year notice.
TEST_F(Mz51FormTest, CaptionsInBothLanguages)
{
    // With this language value the French captions are expected; the value set before the second
    // run gives the English ones.
    link.Link_language = 21062;
    run([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Procédure de fin de mois");
        EXPECT_EQ(child<QTabWidget>(form, "PageControl1")->tabText(0), "Général");
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Transférer jusqu'à cette date");
        EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), "Continuer");
        // The three explanation parts are joined by one newline each, with none after the last.
        EXPECT_EQ(child<QLabel>(form, "Memo1")->text(),
                  "Ce programme transfère les factures courantes dans le \nregistre des factures historiques.  Ce "
                  "programme \naugmente la période de un (1). ");
        snapshot(form, "fr");
    });
    link.Link_language = 10;
    run([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "End of month procedure");
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Transfer up to this date");
        EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), "Proceed with update");
        EXPECT_EQ(child<QLabel>(form, "Memo1")->text(),
                  "This program transfers the current invoices to the \nhistorical invoice register.  The program  "
                  "also increases \nthe period for this module by one (1).");
        snapshot(form, "en");
    });
}

} // namespace
} // namespace tamdesk::inv::test
