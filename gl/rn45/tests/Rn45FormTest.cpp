// The posting module driven through the loaded library: Update posts and ends with the completion
// dialog; the posting cannot start while another workstation has the journal entries open; the
// form's captions in both languages.
#include "LedgerFixture.h"
#include "Typing.h"

#include "ActingResponder.h"

#include "l10n/Formatter.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tamdesk::gl::test {
namespace {

using tamdesk::test::child;

// Runs the rn45 module through runModule and acts on its Trn45_frm form from a window-shown hook.
// Each dialog is answered by a scripted or acting responder, whose recorded requests are checked
// once the module returns. SetUp makes period 3 current with one recurring two-line entry in it.
// Each run then either posts that entry to gla and carries it to period 4, or, with the journal
// tables held by a peer, leaves the books as they were. The caption checks switch the fixture's
// link language between runs.
class Rn45FormTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // Period 3 is the run's period, and the one entry below is in it.
        setControl({{"Ctrl_gl_period", 3}});
        // Recurring, so it is carried after posting: the test expects it in period 4, dated 15
        // April.
        insertEntry({3, "ADJ-1", {2024, 3, 15}, "1- Recurring", money("10.00"), money("10.00"), "Adjustment",
                     {{1010, money("10.00"), {}}, {4000, {}, money("10.00")}}});
    }

    // Runs the module; `act` gets its form once it shows and must end the module.
    void run(const std::function<void(QWidget*)>& act)
    {
        // The hook fires when the form shows; if act leaves the form open, Exit closes it so that
        // runModule returns.
        ui::WindowShownHook hook("Trn45_frm", [&](QWidget* form) {
            // The form is activated first, so that focus and key presses reach it.
            tamdesk::test::activate(form);
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("rn45");
        // The form must show exactly once per run.
        ASSERT_EQ(hook.timesRun(), 1);
    }
};

TEST_F(Rn45FormTest, UpdatePostsThePeriodAndEndsWithTheCompletionDialog)
{
    ui::ScriptedResponder responder;
    // The one OK answers the completion dialog.
    responder.thenButton(l10n::MsgButton::Ok);
    run([](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "DBEdit1")->text(), "3");
        child<QPushButton>(form, "Button1")->click();
        // Update closes the form once posting ends.
        EXPECT_FALSE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    // The entry's two lines; nothing was laid out in gla before this run.
    EXPECT_EQ(table("gla").size(), 2u);
    // 4000 was credited 10.00, so its period-3 column reads -10.00.
    EXPECT_EQ(account(4000).at("Glm_current3").toMoney(), money("-10.00"));
    const auto entries = table("jglh");
    ASSERT_EQ(entries.size(), 1u);
    // Carried one period on, with its date moved one month on.
    EXPECT_EQ(entries[0].at("Jglh_period").toInt(), 4);
    EXPECT_EQ(entries[0].at("Jglh_date").toDate(), db::Date(2024, 4, 15));
}

// The form opens with the focus on Update, its default button: Enter there posts, as a click does.
TEST_F(Rn45FormTest, EnterOnTheFocusedUpdateButtonPosts)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    run([](QWidget* form) {
        // Focus must already be on Update before any key is pressed.
        ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(form, "Button1"));
        kit::test::pressKey(Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    EXPECT_EQ(table("gla").size(), 2u);
}

// Update shows the entry it posts in "Updating transaction...", its edits there only to be read; the
// box is still up while the completion dialog asks to be closed.
TEST_F(Rn45FormTest, UpdateShowsTheEntryBeingPosted)
{
    QWidget* shown = nullptr;
    QStringList updating;
    bool anyEnabled = true;
    // Runs while the completion dialog is up, after posting, and reads the group box on the form
    // captured below.
    tamdesk::test::ActingResponder responder([&](const ui::DialogRequest&) {
        auto* box = child<QGroupBox>(shown, "GroupBox1");
        EXPECT_TRUE(box->isVisible());
        // Reset so the result reflects only these five edits; any one of them enabled makes it
        // true.
        anyEnabled = false;
        // The edits under the captions Account #, Date, Reference, Debit and Credit, in that
        // order.
        for (const char* name : {"DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6"}) {
            auto* edit = child<QLineEdit>(box, name);
            updating << edit->text();
            anyEnabled = anyEnabled || edit->isEnabled();
        }
        return l10n::MsgButton::Ok;
    });
    run([&](QWidget* form) {
        shown = form;
        // The box stays hidden until Update is pressed.
        EXPECT_FALSE(child<QGroupBox>(form, "GroupBox1")->isVisible()) << "until Update";
        child<QPushButton>(form, "Button1")->click();
    });
    ASSERT_EQ(responder.requests.size(), 1u);
    // Expected: ADJ-1's 1010 line, with debit 10.00 and credit 0.00, and the date in
    // l10n::Formatter's short form.
    EXPECT_EQ(updating, (QStringList{"1010", l10n::Formatter().shortDate(QDate(2024, 3, 15)), "ADJ-1", "10.00", "0.00"}));
    EXPECT_FALSE(anyEnabled);
}

TEST_F(Rn45FormTest, CannotStartWhileAnotherWorkstationHasTheEntriesOpen)
{
    // Holds the jglh and jgld tables open in another process.
    LedgerPeer entryModule({"hold", QString::fromStdString(company().string()), "jglh", "jgld"});
    ASSERT_TRUE(entryModule.ready());
    const auto before = books();
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    run([](QWidget* form) {
        auto* update = child<QPushButton>(form, "Button1");
        // Update is disabled; the click is sent anyway and must post nothing.
        EXPECT_FALSE(update->isEnabled());
        update->click();
    });
    // The one dialog is the warning about the open entries.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text,
              "The general journal entries are open at another workstation.  Close them there before updating the "
              "general journal.");
    EXPECT_EQ(books(), before);
}

TEST_F(Rn45FormTest, CaptionsInBothLanguages)
{
    struct Case {
        int language;
        const char* title;
        const char* tab;
        const char* period;
        const char* update;
        const char* exit;
        const char* help;
        const char* memoStart;
        const char* updating;
        const char* lineCaptions;
    };
    const Case cases[] = {
        {10, "Update general journal", "Update journal entries", "Current period", "Update", "Exit", "Help",
         "This program updates the G/L accounts", "Updating transaction...", "Account #|Date|Reference|Debit|Credit"},
        {21062, "Mise à jour du journal général", "Mise à jour", "Période courante", "Mise à jour", "Quitter", "Aide",
         "Cette option est utilisée pour faire la mise à jour", "Mise à jour de la transaction...",
         "Numéro de compte|Date|Référence|Débit|Crédit"},
    };
    for (const Case& c : cases) {
        // Sets the language before each run, so that each run builds the form in that language.
        link.Link_language = c.language;
        run([&](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(child<QTabWidget>(form, "PageControl1")->tabText(0), QString::fromUtf8(c.tab));
            EXPECT_EQ(child<QLabel>(form, "Label1")->text(), QString::fromUtf8(c.period));
            EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), QString::fromUtf8(c.update));
            EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), QString::fromUtf8(c.exit));
            EXPECT_EQ(child<QPushButton>(form, "Help_btn")->text(), QString::fromUtf8(c.help));
            // Only the memo's opening words are compared.
            EXPECT_TRUE(child<QLabel>(form, "Memo1")->text().startsWith(QString::fromUtf8(c.memoStart)));
            EXPECT_EQ(child<QGroupBox>(form, "GroupBox1")->title(), QString::fromUtf8(c.updating));
            QStringList lineCaptions;
            for (const char* label : {"Label2", "Label3", "Label4", "Label5", "Label6"})
                lineCaptions << child<QLabel>(form, label)->text();
            EXPECT_EQ(lineCaptions.join('|'), QString::fromUtf8(c.lineCaptions));
        });
    }
}

} // namespace
} // namespace tamdesk::gl::test
