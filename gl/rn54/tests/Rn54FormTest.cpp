// The year-end module driven through the loaded library: what it offers, Proceed, the missing
// retained earnings account, another workstation in the way, and its captions in both languages.
#include "LedgerFixture.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace tamdesk::gl::test {
namespace {

using tamdesk::test::child;

// Every test starts at period 12 of 12 with both receivable and payable flags set, and with 4000
// and 1010 offsetting by 300.00 in period 5.
class Rn54FormTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        setControl({{"Ctrl_periods", 12}, {"Ctrl_gl_period", 12}, {"Ctrl_eom_ar", true}, {"Ctrl_eom_ap", true}});
        layOutLines(5, {{4000, money("-300.00")}, {1010, money("300.00")}});
    }

    // Runs the module; `act` gets its form once it shows; a form left open is closed by Exit.
    int run(const std::function<void(QWidget*)>& act)
    {
        ui::WindowShownHook hook("Trn54_frm", [&](QWidget* form) {
            tamdesk::test::activate(form);
            act(form);
            // Closes the form when the action left it open, so runModule can return.
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("rn54");
        // The number of times the form was shown; 1 means the module opened its form once.
        return hook.timesRun();
    }
};

TEST_F(Rn54FormTest, ProceedIsOfferedOnlyAtTheYearEnd)
{
    struct Case {
        RowValues control;
        bool offered;
    };
    // The cases build on each other, because setControl changes only the fields it names. The
    // third case still has payables set; the fourth sets receivables again and clears payables;
    // the fifth sets period 13 and payables again.
    const Case cases[] = {
        {{}, true},
        {{{"Ctrl_gl_period", 11}}, false},
        {{{"Ctrl_gl_period", 12}, {"Ctrl_eom_ar", false}}, false},
        {{{"Ctrl_eom_ar", true}, {"Ctrl_eom_ap", false}}, false},
        // A ledger of 12 periods moved on to its thirteenth.
        {{{"Ctrl_gl_period", 13}, {"Ctrl_eom_ap", true}}, true},
    };
    for (const Case& c : cases) {
        if (!c.control.empty())
            setControl(c.control);
        // Memo1 and Proceed show exactly when the year may close, and Memo2 shows exactly when it
        // may not.
        EXPECT_EQ(run([&](QWidget* form) {
                      EXPECT_EQ(child<QLabel>(form, "Memo1")->isVisible(), c.offered);
                      EXPECT_EQ(child<QPushButton>(form, "Button1")->isVisible(), c.offered);
                      EXPECT_EQ(child<QLabel>(form, "Memo2")->isVisible(), !c.offered);
                  }),
                  1);
    }
}

TEST_F(Rn54FormTest, ProceedClosesTheYearAndEndsWithTheCompletionDialog)
{
    ui::ScriptedResponder responder;
    // Answers the completion dialog, which must be the only message shown.
    responder.thenButton(l10n::MsgButton::Ok);
    run([](QWidget* form) {
        child<QPushButton>(form, "Button1")->click();
        EXPECT_FALSE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    EXPECT_EQ(table("ctrl").at(0).at("Ctrl_gl_period").toInt(), 1);
    // The -300.00 revenue of period 5 becomes the profit in 3100's opening, and it also lands in
    // 4000's fifth last-year column.
    EXPECT_EQ(account(3100).at("Glm_current14").toMoney(), money("-300.00"));
    EXPECT_EQ(account(4000).at("Glm_ly5").toMoney(), money("-300.00"));
}

TEST_F(Rn54FormTest, AMissingRetainedEarningsAccountShowsTheErrorDialogAndChangesNothing)
{
    // The company names account 9999, which is not in its chart.
    setRow(dataRoot(), "comp", "Comp_Code", 1, {{"Comp_Ret_Earn_accnt", 9999}});
    const auto before = books();
    QString shown;
    // Records the error dialog's text and dismisses it, so the module can end.
    ui::WindowShownHook dialog("TError_dialog", [&](QWidget* error) {
        shown = child<QLabel>(error, "Memo1")->text();
        child<QPushButton>(error, "BitBtn1")->click();
    });
    run([](QWidget* form) {
        child<QPushButton>(form, "Button1")->click();
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(dialog.timesRun(), 1);
    EXPECT_EQ(shown, "The Company record does not contain a valid Retained Earnings Account number.  Click on Ok and "
                     "the program will exit.");
    EXPECT_EQ(books(), before);
}

TEST_F(Rn54FormTest, WhenTheUserStopsWaitingForAnotherWorkstationNothingChangesAndTheFormStaysOpen)
{
    // A separate process holds account 4000 in edit, so the year end has to wait for it.
    LedgerPeer otherWorkstation({"edit", QString::fromStdString(company().string()), "glm", "4000"});
    ASSERT_TRUE(otherWorkstation.ready());
    const auto before = books();
    ui::Clock::set(QDateTime(QDate(2024, 12, 31), QTime(17, 0)));
    ui::ScriptedResponder responder;
    // No stops the wait, and Ok answers the outcome message that follows.
    responder.thenButton(l10n::MsgButton::No).thenButton(l10n::MsgButton::Ok);
    // Switches to the French texts that CaptionsInBothLanguages pairs with this code.
    link.Link_language = 21062;
    run([](QWidget* form) {
        child<QPushButton>(form, "Button1")->click();
        // Unlike the other outcomes, abandoning the wait leaves the form open.
        EXPECT_TRUE(form->isVisible());
    });
    ui::Clock::release();
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text, "Cet enregistrement est verrouillé par un autre usager. Continuer d'attendre?");
    EXPECT_EQ(responder.requests()[1].text, "Un autre poste travaille dans la compagnie.  La fin d'année n'a rien changé.");
    EXPECT_EQ(books(), before);
}

TEST_F(Rn54FormTest, CaptionsInBothLanguages)
{
    struct Case {
        int language;
        const char* title;
        const char* tab;
        const char* proceed;
        const char* exit;
        const char* help;
        const char* memoStart;
    };
    const Case cases[] = {
        {10, "End of year procedure", "General", "Proceed", "Exit", "Help",
         "This program performs the end of year for the General Ledger module."},
        {21062, "Procédure de fin d'année", "Général", "Continuer", "Quitter", "Aide",
         "Ce programme effectue la fin d'année pour le module Grand Livre."},
    };
    for (const Case& c : cases) {
        link.Link_language = c.language;
        run([&](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(child<QTabWidget>(form, "PageControl1")->tabText(0), QString::fromUtf8(c.tab));
            EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), QString::fromUtf8(c.proceed));
            EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), QString::fromUtf8(c.exit));
            EXPECT_EQ(child<QPushButton>(form, "Help_btn")->text(), QString::fromUtf8(c.help));
            // Only the start of the long memo text is compared.
            EXPECT_TRUE(child<QLabel>(form, "Memo1")->text().startsWith(QString::fromUtf8(c.memoStart)));
        });
    }
}

} // namespace
} // namespace tamdesk::gl::test
