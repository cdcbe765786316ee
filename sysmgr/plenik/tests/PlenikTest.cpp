// The Tools-menu maintenance driven through its loaded library: new entries, the program-name
// trial on posting and on leaving the program name, and the right it needs.
#include "ModuleFixture.h"
#include "Typing.h"

#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

// Each test starts from a fresh installation and counts the apps rows already there, so the checks
// look only at the rows the test added.
class PlenikTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        entriesBefore = rows(dataRoot(), "apps").size();
    }

    void runForm(const std::function<void(QWidget*)>& act)
    {
        EXPECT_EQ(runMaintenanceForm("plenik", "Tplenik_frm", act), 1);
    }

    // Starts an insert and types the title and program into edits 1 and 3, leaving the row
    // unposted.
    static void newEntry(QWidget* form, const QString& title, const QString& program)
    {
        navigate(form, "nbInsert");
        type(form, "TamborelDBEdit1", title);
        type(form, "TamborelDBEdit3", program);
    }

    std::vector<RowValues> addedEntries()
    {
        auto entries = rows(dataRoot(), "apps");
        // The rows past entriesBefore are taken as the test's additions, in stored order.
        entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(entriesBefore));
        return entries;
    }

    size_t entriesBefore = 0;
};

// "+" and Edit put the focus in the first field, so that what is typed first goes there.
TEST_F(PlenikTest, InsertAndEditPutTheFocusInTheFirstField)
{
    QWidget* focusAfterInsert = nullptr;
    QWidget* focusAfterEdit = nullptr;
    QWidget* title = nullptr;
    // Keys typed right after Insert must reach the title, so Calculator has to become the only
    // added entry's name.
    runForm([&](QWidget* form) {
        title = child<QWidget>(form, "TamborelDBEdit1");
        navigate(form, "nbInsert");
        focusAfterInsert = QApplication::focusWidget();
        kit::test::typeKeys("Calculator");
        navigate(form, "nbPost");
        navigate(form, "nbEdit");
        focusAfterEdit = QApplication::focusWidget();
        // The edit is cancelled, so one added row remains.
        navigate(form, "nbCancel");
    });
    EXPECT_EQ(focusAfterInsert, title);
    EXPECT_EQ(focusAfterEdit, title);
    ASSERT_EQ(addedEntries().size(), 1u);
    EXPECT_EQ(addedEntries().front().at("Application_name").toText(), "Calculator");
}

TEST_F(PlenikTest, NewEntryIsAnOutsideProgramUntilMarkedAsALibrary)
{
    bool tickedAtInsert = true;
    runForm([&](QWidget* form) {
        newEntry(form, "Calculator", "gcalc");
        // Read before any click: onNewRecord has set Application_type to false on the new row.
        tickedAtInsert = child<QCheckBox>(form, "DBCheckBox1")->isChecked();
        type(form, "TamborelDBEdit2", "Calculatrice");
        navigate(form, "nbPost");
        newEntry(form, "Ledger tool", "rn99");
        // Clicking the box during the second insert stores true for that entry.
        child<QCheckBox>(form, "DBCheckBox1")->click();
        navigate(form, "nbPost");
    });
    EXPECT_FALSE(tickedAtInsert);
    const auto added = addedEntries();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].at("Application_name_fr").toText(), "Calculatrice");
    EXPECT_EQ(added[0].at("Application_pgm").toText(), "gcalc");
    EXPECT_FALSE(added[0].at("Application_type").toBool());
    EXPECT_TRUE(added[1].at("Application_type").toBool());
}

TEST_F(PlenikTest, PostingTriesTheProgramNameAsAComponentName)
{
    struct Case {
        const char* program;
        bool accepted;
    };
    // A hyphen, a dot or a leading digit fails the pattern; Table1 and table1 hit a data-module
    // name in either case; the empty name passes, so three are accepted.
    const Case cases[] = {{"my-prog", false}, {"prog.exe", false}, {"1abc", false}, {"Table1", false},
                          {"table1", false},  {"abc1", true},      {"_tool", true}, {"", true}};
    ui::ScriptedResponder responder;
    std::vector<std::string> accepted;
    runForm([&](QWidget* form) {
        for (const Case& c : cases) {
            // A refusal shows as one more request recorded by the responder since this case began.
            const size_t asked = responder.requests().size();
            newEntry(form, QStringLiteral("Entry %1").arg(c.program), c.program);
            navigate(form, "nbPost");
            const bool refused = responder.requests().size() > asked;
            EXPECT_EQ(refused, !c.accepted) << c.program;
            if (refused) {
                EXPECT_EQ(responder.requests().back().text, "Illegal program name.");
                // A refused row is still being inserted, so it is cancelled before the next case.
                navigate(form, "nbCancel");
            } else {
                accepted.push_back(c.program);
            }
        }
    });
    EXPECT_EQ(accepted.size(), 3u);
    std::vector<std::string> posted;
    for (const auto& entry : addedEntries())
        posted.push_back(entry.at("Application_pgm").toText());
    // The stored program names must match the accepted ones in order: abc1, _tool and the empty
    // name.
    EXPECT_EQ(posted, accepted);
}

TEST_F(PlenikTest, LeavingTheProgramNameTriesItAgainstTheFormsComponents)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        // TamborelDBEdit7 names another edit on the form, so leaving the program field refuses it
        // once.
        newEntry(form, "Tool", "TamborelDBEdit7");
        type(form, "TamborelDBEdit7", "About"); // leaves the program name
        EXPECT_EQ(responder.requests().size(), 1u);
        type(form, "TamborelDBEdit3", "Table1"); // a data-module name: refused only when posting
        type(form, "TamborelDBEdit7", "About");
        // tool2 replaces Table1 before the post, so the single message so far stays the only one.
        type(form, "TamborelDBEdit3", "tool2");
        child<QLineEdit>(form, "TamborelDBEdit1")->setFocus();
        // Entering and leaving the program field with a valid name must not add a message.
        child<QLineEdit>(form, "TamborelDBEdit3")->setFocus();
        child<QLineEdit>(form, "TamborelDBEdit1")->setFocus();
        EXPECT_EQ(responder.requests().size(), 1u);
        navigate(form, "nbPost");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Illegal program name.");
    ASSERT_EQ(addedEntries().size(), 1u);
    EXPECT_EQ(addedEntries()[0].at("Application_pgm").toText(), "tool2");
}

TEST_F(PlenikTest, TitleBeginningWithABlankIsNotPostedAndNothingIsSaid)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        // The leading blank makes beforePost refuse with no text, so the responder records nothing
        // and no row is stored.
        newEntry(form, " Tool", "tool");
        navigate(form, "nbPost");
        EXPECT_TRUE(child<QLineEdit>(form, "TamborelDBEdit1")->isEnabled()); // still being inserted
    });
    EXPECT_TRUE(responder.requests().empty());
    EXPECT_TRUE(addedEntries().empty());
}

TEST_F(PlenikTest, UserWithoutTheParametersRightCannotStartIt)
{
    // CLERK becomes the context's user through Link_reserved8, with the rights value given here.
    insertRow(dataRoot(), "user",
              {{"User_password", db::Value("x")}, {"User_code", db::Value("CLERK")}, {"User_name", db::Value("Clerk")},
               {"User_language", db::Value(10)}, {"User_company", db::Value(1)},
               {"User_security", db::Value(db::Bytes(200, 0))}});
    link.Link_reserved8 = "CLERK";
    // The hook closes the form if it ever shows; zero runs means access was refused before the
    // form was made.
    ui::WindowShownHook hook("Tplenik_frm", [](QWidget* form) { form->close(); });
    EXPECT_EQ(runModule("plenik").status, kit::LaunchResult::Status::AccessDenied);
    EXPECT_EQ(hook.timesRun(), 0);
}

} // namespace
} // namespace tamdesk::sysmgr::test
