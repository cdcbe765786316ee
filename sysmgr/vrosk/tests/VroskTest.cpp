// Company maintenance driven through its loaded library: creating a company all or nothing with or
// without its default data, editing, and deleting (refused while another session has it linked).
#include "ModuleFixture.h"

#include "companydb/CompanyCreation.h"
#include "companydb/PasswordHash.h"

#include "db/Database.h"
#include "settings/Settings.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

using l10n::MsgButton;

// Each test starts from the installation that makeInstallation builds, which holds company 1 (its
// name reads "Test company" in the tests below), and then drives the "vrosk" library's form
// through runForm.
class VroskTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    void runForm(const std::function<void(QWidget*)>& act)
    {
        // act runs against the shown form, and ASSERT_EQ stops the calling test whenever the run
        // returns anything but 1.
        ASSERT_EQ(runMaintenanceForm("vrosk", "Tvrosk_frm", act), 1);
    }

    // Types the new company's number and leaves the code edit, as the user does with Enter.
    static void typeCode(QWidget* form, int company)
    {
        type(form, "Edit_code", QString::number(company));
        // Return leaves the code edit; when the number already exists, this is the step that loads
        // that company into the form.
        QTest::keyClick(child<QLineEdit>(form, "Edit_code"), Qt::Key_Return);
    }

    // Inserts company `number`, answering the creation dialog and the copy dialog.
    void insertCompany(QWidget* form, int number, const char* updateButton, const char* copyButton)
    {
        // Both hooks are installed before the post opens their dialogs and live only as long as
        // this function; updateButton is "Proceed_btn" or "Cancel_btn" and copyButton is "Ok_btn"
        // or "Cancel_btn".
        ui::WindowShownHook update("TUpdateForm", [&](QWidget* d) { child<QPushButton>(d, updateButton)->click(); });
        ui::WindowShownHook copy("TCopy_data", [&](QWidget* d) { child<QPushButton>(d, copyButton)->click(); });
        navigate(form, "nbInsert");
        typeCode(form, number);
        type(form, "Edit_name", "Deuxième compagnie");
        type(form, "Edit_city", "Québec");
        type(form, "Edit_password", "pw2");
        navigate(form, "nbPost");
        // Read while the hook still exists: 1 when creation went ahead to the copy dialog, 0 when
        // the creation dialog was cancelled.
        copyDialogShown = copy.timesRun();
    }

    void makeCompany2()
    {
        // Made by the creation engine directly, without the form, so the deletion and list tests
        // have a second company with the language value 10.
        companydb::createCompany(dataRoot(), {2, "Second", 10, true});
    }

    std::optional<RowValues> company(int number)
    {
        // Linear scan of the comp rows that returns the first row whose Comp_Code matches, or
        // nullopt when none does; the deletion tests read !company(n) as "deleted".
        for (const auto& row : rows(dataRoot(), "comp"))
            if (row.at("Comp_Code").toInt() == number)
                return row;
        return std::nullopt;
    }

    // Folders beside the data root other than the data root and company 1.
    std::vector<std::string> strayFolders()
    {
        // Any new or leftover folder beside the data root shows up here, so {"data2"} means
        // company 2's folder and nothing else, and an empty list means no folder was left behind.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataRoot().parent_path()))
            if (entry.path() != dataRoot() && entry.path() != companyFolder(1))
                names.push_back(entry.path().filename().string());
        return names;
    }

    int copyDialogShown = 0;
};

// The button pressed in TCopy_data, and whether company 2's chart should then equal the root's
// glmFR table.
struct CopyCase {
    const char* copyButton;
    bool defaultData;
};
class VroskCreationTest : public VroskTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(VroskCreationTest, NewFrenchCompanyIsMadeWholeWithItsTypedFields)
{
    // 21062 is the session language that this French-company test uses; it is set before the form
    // runs, so creation sees it.
    link.Link_language = 21062;
    runForm([&](QWidget* form) { insertCompany(form, 2, "Proceed_btn", GetParam().copyButton); });
    EXPECT_EQ(copyDialogShown, 1);

    const auto row = company(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at("Comp_Name").toText(), "Deuxième compagnie");
    EXPECT_EQ(row->at("Comp_city").toText(), "Québec");
    EXPECT_EQ(row->at("Comp_Ret_Earn_accnt").toInt(), 3100);
    const std::string hash = row->at("Comp_Passwd").toText();
    // The stored password is a hash and not the typed "pw2", yet verifyPassword accepts "pw2"
    // against it.
    EXPECT_NE(hash, "pw2");
    EXPECT_TRUE(companydb::verifyPassword(hash, "pw2"));

    const auto chart = rows(companyFolder(2), "glm");
    // With Ok_btn the chart is copied row for row from glmFR; with Cancel_btn the company is still
    // created, but with an empty chart.
    if (GetParam().defaultData)
        EXPECT_EQ(chart, rows(dataRoot(), "glmFR"));
    else
        EXPECT_TRUE(chart.empty());
    EXPECT_TRUE(strayFolders() == std::vector<std::string>{"data2"});
}

INSTANTIATE_TEST_SUITE_P(CopyAnswers, VroskCreationTest,
                         ::testing::Values(CopyCase{"Ok_btn", true}, CopyCase{"Cancel_btn", false}),
                         [](const auto& info) { return info.param.defaultData ? "WithDefaultData" : "Empty"; });

TEST_F(VroskTest, CancelledCreationWritesNothingAndKeepsTheNewRecord)
{
    runForm([&](QWidget* form) {
        insertCompany(form, 3, "Cancel_btn", "Ok_btn");
        // After the cancel the form stays in its insert state with the typed name, so the user can
        // post again.
        EXPECT_TRUE(child<QLineEdit>(form, "Edit_name")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Deuxième compagnie");
    });
    EXPECT_EQ(copyDialogShown, 0);
    EXPECT_FALSE(company(3));
    EXPECT_TRUE(strayFolders().empty());
}

TEST_F(VroskTest, TypingAnExistingNumberEditsThatCompany)
{
    // Typing 1, an existing number, in insert mode loads company 1 and locks the code edit; the
    // post then updates that row, so the table keeps one row and the fields left alone are
    // unchanged.
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeCode(form, 1);
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Test company");
        EXPECT_FALSE(child<QLineEdit>(form, "Edit_code")->isEnabled());
        type(form, "Edit_contact", "Marie");
        navigate(form, "nbPost");
    });
    ASSERT_EQ(rows(dataRoot(), "comp").size(), 1u);
    EXPECT_EQ(company(1)->at("Comp_Contact").toText(), "Marie");
    EXPECT_EQ(company(1)->at("Comp_Name").toText(), "Test company");
}

TEST_F(VroskTest, CompanyListMovesToTheChosenCompany)
{
    makeCompany2();
    // Double-clicking the code edit opens the pick list; the hook searches "second" and accepts
    // it, so the form moves to company 2, and timesRun checks that the list opened once.
    ui::WindowShownHook pick("PickRowDialog", [](QWidget* dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, "Search_edit"), "second");
        QTest::keyClick(child<QLineEdit>(dialog, "Search_edit"), Qt::Key_Return);
    });
    runForm([](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Test company");
        QTest::mouseDClick(child<QLineEdit>(form, "Edit_code"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Second");
    });
    EXPECT_EQ(pick.timesRun(), 1);
}

TEST_F(VroskTest, InternationalSettingChangesOnlyTheEnglishAddressLabels)
{
    struct Case {
        int language;
        const char* intl;
        const char* province;
        const char* postal;
    };
    // Language 10 gives "State"/"Zip code" with Intl "Y" and the combined labels with "n";
    // language 21062 gives French labels with "y".
    for (const Case& c : {Case{10, "Y", "State", "Zip code"}, Case{10, "n", "Province/State", "Postal/Zip code"},
                          Case{21062, "y", "Province/État", "Code postal"}}) {
        // Written before runForm, so the form built for this case reads this case's setting and
        // language.
        settings::write(settings::keys::Intl, c.intl);
        link.Link_language = c.language;
        runForm([&](QWidget* form) {
            EXPECT_EQ(child<QLabel>(form, "Label_Edit_prov")->text(), c.province);
            EXPECT_EQ(child<QLabel>(form, "Label_Edit_postal")->text(), c.postal);
        });
    }
}

struct DeleteCase {
    std::vector<MsgButton> answers;
    bool deleted;
    const char* lastMessage; // empty: no message after the answers
};
// Indexed by the test's parameter index, so the names must stay in the same order as the values at
// the instantiation.
constexpr const char* deletionCaseNames[] = {"Confirmed", "Refused", "NotConfirmed"};
class VroskDeletionTest : public VroskTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(VroskDeletionTest, DeletionRemovesFolderAndRowOnlyWhenConfirmed)
{
    makeCompany2();
    ui::ScriptedResponder responder;
    for (MsgButton answer : GetParam().answers)
        responder.thenButton(answer);
    // This extra Ok answers a message that follows the scripted answers, such as "The company was
    // not deleted".
    responder.thenButton(MsgButton::Ok);
    runForm([&](QWidget* form) {
        // nbLast moves to company 2, the last row, so the deletion targets it and not company 1.
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    EXPECT_EQ(!company(2), GetParam().deleted);
    EXPECT_EQ(!std::filesystem::exists(companyFolder(2)), GetParam().deleted);
    EXPECT_EQ(strayFolders().empty(), GetParam().deleted);
    const auto& asked = responder.requests();
    ASSERT_FALSE(asked.empty());
    // A second request exists only once the first confirmation got Ok; it is the disk warning.
    if (asked.size() > 1) {
        EXPECT_EQ(asked[1].text, "This will remove all data files from the disk");
        EXPECT_EQ(asked[1].title, "Delete a company");
    }
    // Confirmed scripts {Ok, Ok}, is asked twice, and compares "" with ""; Refused scripts {Ok,
    // Cancel}, is asked three times, and its last text is "The company was not deleted";
    // NotConfirmed scripts {Cancel} and is asked once.
    EXPECT_EQ(asked.size() > GetParam().answers.size() ? asked.back().text : QString(), GetParam().lastMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, VroskDeletionTest,
    ::testing::Values(DeleteCase{{MsgButton::Ok, MsgButton::Ok}, true, ""},
                      DeleteCase{{MsgButton::Ok, MsgButton::Cancel}, false, "The company was not deleted"},
                      DeleteCase{{MsgButton::Cancel}, false, ""}),
    [](const auto& info) { return deletionCaseNames[info.index]; });

TEST_F(VroskTest, CompanyFolderThatLeadsElsewhereIsNotDeleted)
{
    makeCompany2();
    tamdesk::test::TempDir elsewhere;
    // Company 2's folder is moved elsewhere and replaced by a symlink to it, so the path still
    // leads to a real company database.
    std::filesystem::rename(companyFolder(2), elsewhere / "company");
    std::filesystem::create_directory_symlink(elsewhere / "company", companyFolder(2));
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok).thenButton(MsgButton::Ok).thenButton(MsgButton::Ok);
    runForm([&](QWidget* form) {
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    // Both confirmations are given; the third request is the refusal, and the symlink, its
    // target's database and the row all remain.
    ASSERT_EQ(responder.requests().size(), 3u);
    EXPECT_TRUE(responder.requests()[2].text.contains("is not a company folder")) << responder.requests()[2].text.toStdString();
    EXPECT_TRUE(company(2));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "company" / "tamdesk.sqlite"));
    EXPECT_TRUE(std::filesystem::is_symlink(companyFolder(2)));
}

TEST_F(VroskTest, CompanyLinkedByAnotherSessionCannotBeDeleted)
{
    makeCompany2();
    db::Owner launcher;
    db::Database root(launcher, dataRoot());
    root.open();
    // A different owner holds a shared company-use lock on company 2 through the root's lock file,
    // as another linked session does.
    const db::HeldLock linked =
        db::LockManager::instance().lockCompanyUse(root.lockFile(), 2, launcher.id(), db::LockMode::Shared);
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok).thenButton(MsgButton::Ok).thenButton(MsgButton::Ok);
    runForm([&](QWidget* form) {
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    // Released only after the form has closed, so the lock is held for the whole deletion attempt.
    db::LockManager::instance().release(linked);
    ASSERT_EQ(responder.requests().size(), 3u);
    EXPECT_TRUE(responder.requests()[2].text.contains("in use")) << responder.requests()[2].text.toStdString();
    EXPECT_TRUE(company(2));
    EXPECT_TRUE(std::filesystem::exists(companyFolder(2) / "tamdesk.sqlite"));
    EXPECT_TRUE(strayFolders() == std::vector<std::string>{"data2"});
}

} // namespace
} // namespace tamdesk::sysmgr::test
