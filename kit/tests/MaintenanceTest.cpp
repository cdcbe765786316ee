// The maintenance frame through the sample module library, loaded by file name: navigator, one
// transaction per change, key collision, record locks held by another process.
#include "kit/DBNavigator.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleLoader.h"

#include "ActingResponder.h"
#include "GuiApp.h"
#include "RecordHolderProcess.h"
#include "SampleTable.h"

#include "kit/ModuleInstance.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace tamdesk::kit {
namespace {

using Button = TDBNavigator::Button;
using l10n::MsgButton;
using Rows = std::map<std::string, std::pair<std::string, std::string>>;

// Records a test failure when no child has that name, and still returns null to the caller.
template <class T = QWidget>
T* child(QWidget* form, const char* name)
{
    T* found = form->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Clicks a navigator button found by its object name, as the user would with the mouse.
void navigate(QWidget* form, const char* button)
{
    QTest::mouseClick(child<QToolButton>(form, button), Qt::LeftButton);
}

void type(QWidget* form, const char* edit, const QString& text)
{
    // Focuses the edit and selects all of its text first, so the typed keys replace the old value
    // rather than add to it.
    auto* line = child<QLineEdit>(form, edit);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Counts this process's open file descriptors by listing /proc/self/fd, so it needs a system with
// that directory. The iterator's own descriptor is counted alike in every snapshot.
int openFileCount()
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

using tamdesk::test::ActingResponder;

class Maintenance : public ::testing::Test {
protected:
    // Points the module at company 1 under the sample table's data root. Some tests set the
    // language on the link before running.
    void SetUp() override
    {
        test::guiApp();
        link.Link_company = "1";
        link.Link_data_dir = sample.dataRoot().string();
    }
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }

    // Runs the sample module; `act` runs inside its modal loop, then the form is closed.
    void runSample(const std::function<void(TModuleForm*)>& act)
    {
        // Runs when the window named Tsample_frm is shown, from inside the module's modal loop, so
        // act works on the live form.
        ui::WindowShownHook hook("Tsample_frm", [&](QWidget* window) {
            auto* form = qobject_cast<TModuleForm*>(window);
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            act(form);
            // act may already have closed the form. Otherwise Exit is clicked so the modal loop
            // ends and run returns.
            if (form->isVisible())
                QTest::mouseClick(child<QAbstractButton>(form, "Exit_btn"), Qt::LeftButton);
        });
        // Loads the sample library by name from the test module folder. Done plus exactly one hook
        // run show the form opened once and closed normally.
        EXPECT_EQ(ModuleLoader(KIT_TEST_MODULE_DIR).run("kitsample", link).status, LaunchResult::Status::Done);
        EXPECT_EQ(hook.timesRun(), 1);
    }

    test::SampleTable sample;
    TLinkSection link;
};

TEST_F(Maintenance, OpenCloseAndOpenAgainLeavesNoConnectionOrWindow)
{
    {   // Qt's own objects made on first use (see the frame tests).
        QPlainTextEdit scratch;
        QTest::mouseClick(&scratch, Qt::LeftButton);
        QTest::keyClick(&scratch, Qt::Key_A);
    }
    const auto snapshot = [] {
        // Top-level windows, children of the application and open descriptors together reveal a
        // window, an object or a database connection left behind by a run.
        return std::tuple(QApplication::topLevelWidgets().size(), qApp->children().size(), openFileCount());
    };
    const auto before = snapshot();
    // A second run must end in the same state as the first.
    for (int call = 0; call < 2; ++call) {
        runSample([](TModuleForm* form) { EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Alpha"); });
        EXPECT_EQ(snapshot(), before) << "after call " << call + 1;
    }
}

TEST_F(Maintenance, BrowseStateThenInsertAndPostOneNewRecord)
{
    runSample([](TModuleForm* form) {
        // While browsing, the fields are disabled and the search button is available.
        EXPECT_FALSE(child(form, "Edit_code")->isEnabled());
        EXPECT_FALSE(child(form, "Edit_name")->isEnabled());
        EXPECT_TRUE(child(form, "Search_btn")->isEnabled());

        navigate(form, "nbInsert");
        EXPECT_TRUE(child(form, "Edit_code")->isEnabled());
        EXPECT_FALSE(child(form, "Search_btn")->isEnabled());
        EXPECT_EQ(focusName(), "Edit_code");
        QTest::keyClicks(child(form, "Edit_code"), "C3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // a new key: the insert goes on
        EXPECT_EQ(focusName(), "Edit_name");
        EXPECT_TRUE(child(form, "Edit_code")->isEnabled());
        QTest::keyClicks(child(form, "Edit_name"), "Gamma");
        navigate(form, "nbPost");
        EXPECT_FALSE(child(form, "Edit_name")->isEnabled());
    });
    // No city was typed, so C3 is stored with an empty one.
    EXPECT_EQ(sample.rows(), (Rows{{"C1", {"Alpha", "Montréal"}}, {"C2", {"Beta", "Québec"}}, {"C3", {"Gamma", ""}}}));
}

TEST_F(Maintenance, EditMovesBetweenFieldsAndPostsOneChange)
{
    runSample([](TModuleForm* form) {
        navigate(form, "nbEdit");
        // In edit the key stays disabled and the focus starts on the name.
        EXPECT_FALSE(child(form, "Edit_code")->isEnabled());
        EXPECT_EQ(focusName(), "Edit_name");
        // Return and Down move forward, Up moves back: name to city, city to terms, terms to city.
        const char* walk[] = {"Edit_city", "Edit_terms", "Edit_city"};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), walk[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(focusName(), walk[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(focusName(), walk[2]);
        type(form, "Edit_name", "Alpha bis");
        navigate(form, "nbPost");
    });
    EXPECT_EQ(sample.rows().at("C1"), (std::pair<std::string, std::string>("Alpha bis", "Montréal")));
}

// Letters in a number edit are refused on leaving the edit and again at Post, with the reason in
// the user's language; the module stays open with the focus in the edit and nothing is written.
TEST_F(Maintenance, ANumberEditRefusesLettersAndTheModuleStaysOpen)
{
    // Each language runs the module afresh with a new responder, so the refusals counted below
    // belong to that language alone.
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        runSample([&](TModuleForm* form) {
            navigate(form, "nbEdit");
            type(form, "Edit_terms", "3O");
            child(form, "Edit_name")->setFocus(); // leaving the edit
            QApplication::processEvents();
            // The refusal brought the focus back to the terms edit.
            EXPECT_EQ(focusName(), "Edit_terms");
            navigate(form, "nbPost");
            QApplication::processEvents();
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            EXPECT_EQ(focusName(), "Edit_terms");
            // Post was refused, so the record is still in edit and Post stays enabled.
            EXPECT_EQ(child<QToolButton>(form, "nbPost")->isEnabled(), true) << "the record stays in edit";
            type(form, "Edit_terms", "30");
            navigate(form, "nbPost");
            // With a whole number, Post succeeds and the record returns to browse, which disables
            // Post.
            EXPECT_FALSE(child<QToolButton>(form, "nbPost")->isEnabled());
        });
        const QString refusal = language == l10n::English
                                    ? QString("'3O' is not a valid whole number.")
                                    : QString::fromUtf8("« 3O » n'est pas un nombre entier valide.");
        // Two refusals: one on leaving the edit and one at the first Post. The second Post, with
        // 30, passes.
        ASSERT_EQ(responder.requests().size(), 2u);
        for (const auto& request : responder.requests())
            EXPECT_EQ(request.text, refusal);
        EXPECT_EQ(sample.terms("C1"), "30");
    }
}

// The form opens on the first record, where First and Prior cannot act: the focus lands on the
// first button that can, and the navigator keeps its height however tall the form is made.
TEST_F(Maintenance, OpeningFocusesTheFirstEnabledButtonAndTheNavigatorKeepsItsHeight)
{
    runSample([](TModuleForm* form) {
        // First and Prior are disabled on the first record, so the focus lands on Next, and Space
        // presses it to move to Beta.
        EXPECT_EQ(focusName(), "nbNext");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Beta");
        form->resize(form->width(), 1200);
        QApplication::processEvents();
        // Making the form 1200 tall must leave the navigator at 25 pixels and its buttons no
        // taller.
        EXPECT_EQ(child(form, "DBNavigator1")->height(), 25);
        EXPECT_LE(child(form, "nbNext")->height(), 25);
    });
}

TEST_F(Maintenance, AKeyThatExistsTurnsTheInsertIntoAnEditOfThatRecord)
{
    runSample([](TModuleForm* form) {
        navigate(form, "nbInsert");
        QTest::keyClicks(child(form, "Edit_code"), "C2");
        // Tab out of the code with the existing key C2 loads that record and turns the insert into
        // its edit: code and search disabled, name editable.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Beta");
        EXPECT_EQ(child<QLineEdit>(form, "Edit_city")->text(), "Québec");
        EXPECT_FALSE(child(form, "Edit_code")->isEnabled());
        EXPECT_FALSE(child(form, "Search_btn")->isEnabled());
        EXPECT_TRUE(child(form, "Edit_name")->isEnabled());
        type(form, "Edit_name", "Beta bis");
        navigate(form, "nbPost");
    });
    // Only C2 changed, and no row was added.
    EXPECT_EQ(sample.rows(), (Rows{{"C1", {"Alpha", "Montréal"}}, {"C2", {"Beta bis", "Québec"}}}));
}

TEST_F(Maintenance, F2SearchesWhileBrowsingAndOpensAFieldsListWhileEditing)
{
    runSample([](TModuleForm* form) {
        EXPECT_FALSE(child(form, "City_btn")->isEnabled()) << "a field's list is closed while browsing";
        child(form, "DBNavigator1")->setFocus();
        // F2 while browsing counts one search on the form's searches property.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_EQ(form->property("searches").toInt(), 1);

        navigate(form, "nbEdit");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); // the name has no list
        child(form, "Edit_city")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_EQ(form->property("cityLookups").toInt(), 1);
        // F2 in the city edit opens the city list and counts no further search.
        EXPECT_EQ(form->property("searches").toInt(), 1);
    });
}

TEST_F(Maintenance, BrowseKeysMoveThroughTheTable)
{
    runSample([](TModuleForm* form) {
        child(form, "DBNavigator1")->setFocus();
        // With two rows, each key lands on an end: Down, End and PageDown on Beta; Up, Home and
        // PageUp on Alpha.
        const std::pair<Qt::Key, const char*> steps[] = {{Qt::Key_Down, "Beta"},     {Qt::Key_Up, "Alpha"},
                                                         {Qt::Key_End, "Beta"},      {Qt::Key_Home, "Alpha"},
                                                         {Qt::Key_PageDown, "Beta"}, {Qt::Key_PageUp, "Alpha"}};
        for (const auto& [key, name] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), name) << key;
        }
    });
}

TEST_F(Maintenance, LeavingTheKeyForATag13ButtonSkipsTheKeyCheck)
{
    runSample([](TModuleForm* form) {
        navigate(form, "nbInsert");
        QTest::keyClicks(child(form, "Edit_code"), "C2");
        QTest::mouseClick(child<QAbstractButton>(form, "City_btn"), Qt::LeftButton); // tag 13
        EXPECT_EQ(focusName(), "City_btn");
        // The code was not checked against the table, so the insert is not turned into an edit of
        // C2 and no name was loaded.
        EXPECT_TRUE(child(form, "Edit_code")->isEnabled()) << "still a new record";
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "");
    });
    // The form closes without a post, so the unfinished insert of C2 writes nothing.
    EXPECT_EQ(sample.rows(), (Rows{{"C1", {"Alpha", "Montréal"}}, {"C2", {"Beta", "Québec"}}}));
}

TEST_F(Maintenance, DeleteAsksFirstFromTheButtonAndTheDeleteKey)
{
    ui::ScriptedResponder responder;
    // Answers are given in order: Cancel to the first question, OK to the second.
    responder.thenButton(MsgButton::Cancel).thenButton(MsgButton::Ok);
    runSample([](TModuleForm* form) {
        child(form, "DBNavigator1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); // answered Cancel
        navigate(form, "nbDelete");                                   // answered OK
    });
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text, "Delete record?");
    // Only the OK from the button deleted C1. The Cancel to the Delete key left it.
    EXPECT_EQ(sample.rows(), (Rows{{"C2", {"Beta", "Québec"}}}));
}

TEST_F(Maintenance, CancelRollsBackAndReleasesTheRecord)
{
    runSample([&](TModuleForm* form) {
        navigate(form, "nbEdit");
        type(form, "Edit_name", "never stored");
        navigate(form, "nbCancel");
        // The edit's transaction has ended: another workstation may take the record.
        db::Owner other;
        // A separate owner stands for another workstation, which can lock C1 only because Cancel
        // released the edit's lock.
        db::Database database(other, sample.companyFolder());
        database.open();
        db::Table table(database, "sample");
        const auto row = table.readByKey({"C1"});
        ASSERT_TRUE(row);
        EXPECT_NO_THROW((void)database.lockRecord("sample", row->id));
    });
    EXPECT_EQ(sample.rows().at("C1").first, "Alpha");
}

TEST_F(Maintenance, ARecordInEditHoldsOnlyItsLockNeverATransaction)
{
    runSample([&](TModuleForm* form) {
        navigate(form, "nbEdit");
        type(form, "Edit_name", "never stored");
        // Meanwhile another part of the same module instance writes and commits a row of its own.
        db::Database elsewhere(form->module().owner(), sample.companyFolder());
        elsewhere.open();
        EXPECT_FALSE(elsewhere.inTransaction());
        {
            db::Transaction transaction(elsewhere);
            db::Table(elsewhere, "sample").insert({db::Value("C9"), db::Value("Kept"), db::Value("")});
            transaction.commit();
        }
        // Another workstation is not kept from writing by the user's think time.
        db::Owner other;
        db::Database theirs(other, sample.companyFolder());
        theirs.open();
        // Written by another owner, outside any transaction, while C1 is in edit; the edit's lock
        // on C1 must not block it.
        db::Table(theirs, "sample").insert({db::Value("C8"), db::Value("Theirs"), db::Value("")});
        navigate(form, "nbCancel");
    });
    // Cancel undoes only the edit: C1 keeps Alpha, and both rows written meanwhile remain.
    const auto rows = sample.rows();
    EXPECT_EQ(rows.at("C1").first, "Alpha");
    EXPECT_EQ(rows.at("C9").first, "Kept") << "the form's Cancel undid another transaction";
    EXPECT_EQ(rows.at("C8").first, "Theirs");
}

TEST_F(Maintenance, RetryAfterTheOtherWorkstationPostedEditsItsValues)
{
    // Another process holds C1's lock, with a name change it writes only when post is called.
    test::RecordHolder other(sample.companyFolder(), "sample", "C1", "Name", "Other's name");
    // At the lock message the other process posts and releases the lock, then Retry makes the edit
    // try again.
    ActingResponder responder([&](const ui::DialogRequest&) {
        other.post();
        return MsgButton::Retry;
    });
    runSample([](TModuleForm* form) {
        navigate(form, "nbEdit");
        // After the retry, the field shows the value the other workstation posted.
        EXPECT_EQ(form->property("lastClick").toInt(), static_cast<int>(Button::Edit));
        EXPECT_TRUE(child(form, "Edit_name")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Other's name");
        type(form, "Edit_name", "Mine");
        navigate(form, "nbPost");
    });
    // Only one lock message was shown, because the retry succeeded.
    ASSERT_EQ(responder.requests.size(), 1u);
    EXPECT_EQ(responder.requests[0].text, "Record locked by another user.");
    EXPECT_EQ(sample.rows().at("C1").first, "Mine");
}

TEST_F(Maintenance, AbortLeavesTheRecordBrowsingAndReportsCancel)
{
    // French makes the lock message below be checked in the user's language.
    link.Link_language = l10n::French;
    test::RecordHolder other(sample.companyFolder(), "sample", "C1", "Name", "Other's name");
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Abort);
    runSample([](TModuleForm* form) {
        navigate(form, "nbEdit");
        // Abort turns the Edit click into Cancel, so the record stays browsing.
        EXPECT_EQ(form->property("lastClick").toInt(), static_cast<int>(Button::Cancel));
        EXPECT_FALSE(child(form, "Edit_name")->isEnabled());
        EXPECT_TRUE(child(form, "nbEdit")->isEnabled()) << "still browsing";
        EXPECT_FALSE(child(form, "nbPost")->isEnabled());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Enregistrement verrouillé par un autre usager.");
    // Nothing was written, and C1 keeps its value because the other process never posted.
    EXPECT_EQ(sample.rows().at("C1").first, "Alpha");
}

} // namespace
} // namespace tamdesk::kit
