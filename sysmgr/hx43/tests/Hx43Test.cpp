// Users and rights driven through the loaded library: a new user with only some rights, passwords
// kept as hashes and never shared, and the users that may not be deleted or lose their rights.
#include "RightsLists.h"
#include "ModuleFixture.h"
#include "Typing.h"

#include "companydb/PasswordHash.h"
#include "kit/UserSecurityManager.h"

#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

// Each test starts from a fresh installation whose only user is ADMIN.
class Hx43Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    void runForm(const std::function<void(QWidget*)>& act)
    {
        ASSERT_EQ(runMaintenanceForm("hx43", "Thx43_frm", act), 1);
    }

    static void setList(QWidget* form, int menu, bool checked)
    {
        // Sets checks without blocking signals, so each change goes through storeList as a click
        // would.
        auto* list = child<QListWidget>(form, QStringLiteral("CheckListBox%1").arg(menu + 1).toUtf8().constData());
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // Inserts a user with only the general-ledger rights.
    static void insertLedgerUser(QWidget* form, const QString& code, const QString& password)
    {
        navigate(form, "nbInsert");
        type(form, "Edit_account", code);
        QTest::keyClick(child<QLineEdit>(form, "Edit_account"), Qt::Key_Return);
        type(form, "Edit_name", "Ledger clerk");
        type(form, "TamborelDBEdit1", password);
        // Menus 1 to 6 are cleared; menu 0 keeps the checks newUserDefaults set, so only G/L
        // rights remain.
        for (int menu = 1; menu < 7; ++menu)
            setList(form, menu, false);
        navigate(form, "nbPost");
    }

    std::optional<RowValues> user(const std::string& code)
    {
        // Reads the rows posted to the data root.
        for (const auto& row : rows(dataRoot(), "user"))
            if (row.at("User_code").toText() == code)
                return row;
        return std::nullopt;
    }
};

TEST_F(Hx43Test, NewUserGetsOnlyTheCheckedRightsAndAHashedPassword)
{
    runForm([](QWidget* form) { insertLedgerUser(form, "CLERK", "ledger1"); });
    const auto clerk = user("CLERK");
    ASSERT_TRUE(clerk);
    EXPECT_TRUE(companydb::verifyPassword(clerk->at("User_password").toText(), "ledger1"));
    // Company 1, language 10 and detail 1 come from newUserDefaults: the first company, the first
    // language and Allow.
    EXPECT_EQ(clerk->at("User_company").toInt(), 1);
    EXPECT_EQ(clerk->at("User_language").toInt(), 10);
    EXPECT_EQ(clerk->at("User_detail").toInt(), 1);
    kit::TUserSecurityManager rights;
    rights.setRights(clerk->at("User_security").toBytes());
    // Walks every item of all seven lists; only menu 0's bits may be set.
    for (const RightsList& list : rightsLists(10, false))
        for (const RightsItem& item : list.items)
            EXPECT_EQ(rights.HasRight(std::uint8_t(list.menu), std::uint8_t(item.group), std::uint8_t(item.item)),
                      list.menu == 0)
                << item.text.toStdString();
}

TEST_F(Hx43Test, PasswordOfAnotherUserIsRefusedWithoutNamingThem)
{
    ui::ScriptedResponder responder;
    // Two Ok answers, as the refusal can come both on leaving the password and at the post.
    responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    runForm([](QWidget* form) { insertLedgerUser(form, "CLERK", "secret"); });
    // The refused post leaves CLERK off file.
    EXPECT_FALSE(user("CLERK"));
    ASSERT_FALSE(responder.requests().empty());
    for (const auto& request : responder.requests()) {
        EXPECT_TRUE(request.text.startsWith("This password cannot be used")) << request.text.toStdString();
        // The user who holds the password is never named.
        EXPECT_FALSE(request.text.contains("ADMIN"));
    }
}

// The window closed right after another user's password was typed: the refusal that leaving the
// password queued goes with the window, without a message and without touching the closed form;
// the next window's refusal is still told.
TEST_F(Hx43Test, ARefusalQueuedAsTheWindowClosesGoesWithItAndTheNextIsTold)
{
    // Two ways to close the window with another user's password still in the box.
    const std::pair<const char*, std::function<void(QWidget*)>> closings[] = {
        {"close box", [](QWidget* form) { form->close(); }},
        {"Exit", [](QWidget* form) { child<QPushButton>(form, "Exit_btn")->click(); }},
    };
    for (const auto& [how, close] : closings) {
        ui::ScriptedResponder responder;
        runForm([&close](QWidget* form) {
            navigate(form, "nbInsert");
            type(form, "Edit_account", "CLERK");
            QTest::keyClick(child<QLineEdit>(form, "Edit_account"), Qt::Key_Return);
            type(form, "Edit_name", "Ledger clerk");
            type(form, "TamborelDBEdit1", "secret");
            close(form);
        });
        // Lets queued work run, so a refusal sent after the close would be recorded.
        kit::test::settle();
        EXPECT_TRUE(responder.requests().empty()) << how << ": " << responder.requests().front().text.toStdString();
        EXPECT_FALSE(user("CLERK")) << how;
    }
    // A later window typing the same password still gets the refusal.
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    runForm([](QWidget* form) { insertLedgerUser(form, "CLERK", "secret"); });
    ASSERT_FALSE(responder.requests().empty());
    EXPECT_TRUE(responder.requests().front().text.startsWith("This password cannot be used"));
}

TEST_F(Hx43Test, TheLastUserAndTheLastHolderOfTheUsersRightStay)
{
    ui::ScriptedResponder responder;
    // Three Ok answers; the second and third requests are the two refusals checked below.
    responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    runForm([](QWidget* form) {
        navigate(form, "nbDelete"); // the only user
        navigate(form, "nbEdit");
        // Menu 3 holds "<1> Maintenance of users", so clearing it removes ADMIN's right to
        // maintain users.
        setList(form, 3, false);
        navigate(form, "nbPost");
    });
    ASSERT_EQ(responder.requests().size(), 3u);
    EXPECT_EQ(responder.requests()[1].text,
              "The system does not allow you to delete users when only one user is left on file.");
    EXPECT_EQ(responder.requests()[2].text, "At least one user must keep the right to maintain users.");
    const auto admin = user("ADMIN");
    ASSERT_TRUE(admin);
    // The refused post leaves ADMIN's 200 rights bytes all set.
    EXPECT_EQ(admin->at("User_security").toBytes(), db::Bytes(200, 0xFF));
}

TEST_F(Hx43Test, WithTwoUsersOneCanBeDeleted)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runForm([](QWidget* form) {
        insertLedgerUser(form, "CLERK", "ledger1");
        // Codes sort ADMIN before CLERK, so the last record is the new clerk.
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    EXPECT_FALSE(user("CLERK"));
    EXPECT_TRUE(user("ADMIN"));
}

TEST_F(Hx43Test, EditingAUserKeepsItsLanguagePrinterCompanyAndSearchSetting)
{
    // BOB's values appear only through unbound widgets: a language id, a printer not installed
    // here, and detail 0.
    insertRow(dataRoot(), "user",
              {{"User_password", db::Value("unused")}, {"User_code", db::Value("BOB")}, {"User_name", db::Value("Bob")},
               {"User_detail", db::Value(0)}, {"User_language", db::Value(21062)}, {"User_company", db::Value(7)},
               {"User_printer", db::Value("Printer not installed here")},
               {"User_security", db::Value(db::Bytes(200, 0))}});
    const auto before = user("BOB");
    runForm([](QWidget* form) {
        navigate(form, "nbLast");
        navigate(form, "nbEdit");
        type(form, "Edit_name", "Robert");
        // The post writes detail back as 0 from Disallow, leaves the printer because none was
        // picked, and keeps the hash because no password was typed.
        navigate(form, "nbPost");
    });
    auto after = user("BOB");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->at("User_name").toText(), "Robert");
    // With the name put back, every other column, rights bytes included, must be as stored.
    after->at("User_name") = before->at("User_name");
    EXPECT_EQ(*after, *before);
}

TEST_F(Hx43Test, UserListMovesToTheChosenUser)
{
    insertRow(dataRoot(), "user",
              {{"User_password", db::Value("unused")}, {"User_code", db::Value("ZOE")}, {"User_name", db::Value("Zoé")},
               {"User_language", db::Value(10)}, {"User_company", db::Value(1)}});
    // Answers the user picker that Search_btn opens by typing ZOE and Return.
    ui::WindowShownHook pick("PickRowDialog", [](QWidget* dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, "Search_edit"), "ZOE");
        QTest::keyClick(child<QLineEdit>(dialog, "Search_edit"), Qt::Key_Return);
    });
    runForm([](QWidget* form) {
        // The form opens on the first code by the Usercode index.
        EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), "ADMIN");
        child<QPushButton>(form, "Search_btn")->click();
        EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), "ZOE");
    });
    // The picker appeared exactly once.
    EXPECT_EQ(pick.timesRun(), 1);
}

TEST_F(Hx43Test, AreaButtonsFollowThePayrollAndTrackerSettings)
{
    struct Case {
        const char* payroll; // null: not set
        const char* tracker;
        bool payrollShown;
        bool trackerShown;
    };
    // Payroll is hidden by N or n and shown for "x"; the tracker shows for Y and is hidden when
    // unset or "n". Settings written in one run stay for the next.
    for (const Case& c : {Case{"N", nullptr, false, false}, Case{"x", "n", true, false}, Case{"n", "Y", false, true}}) {
        if (c.payroll)
            settings::write(settings::keys::payroll, c.payroll);
        if (c.tracker)
            settings::write(settings::keys::tracker, c.tracker);
        runForm([&](QWidget* form) {
            EXPECT_EQ(!child<QPushButton>(form, "Security_btn6")->isHidden(), c.payrollShown) << c.payroll;
            EXPECT_EQ(!child<QPushButton>(form, "Security_btn7")->isHidden(), c.trackerShown) << c.payroll;
        });
    }
}

TEST(RightsListsTest, ItemsAddressTheBitsOfTheirMenuItems)
{
    struct Case {
        int language;
        bool neutral;
        int menu;
        int position;
        const char* text;
        int group;
        int item;
    };
    // Positions count across a menu's groups: menu 0 position 11 is group 2 item 6, shown as "<3>
    // ".
    const Case cases[] = {
        {10, false, 0, 7, "<3> General journal", 2, 2},
        {10, false, 2, 13, "<4> End of year procedure", 3, 2},
        {10, false, 3, 1, "<1> Maintenance of users", 0, 1},
        {10, true, 0, 11, "<3> Tax 1 and Tax 2 report", 2, 6},
        {10, true, 2, 4, "<2> Edit check entries", 1, 2},
        {21062, true, 0, 11, "<3> Rapport Taxe 1 et Taxe 2", 2, 6},
        // Texts whose doubled or trailing blanks are the lists' own.
        {10, false, 3, 4, "<1> Maintenance of cheque  format", 0, 4},
        {10, true, 3, 4, "<1> Maintenance of check format", 0, 4},
        {10, false, 4, 2, "<3> Display invoices/orders/quotes ", 2, 0},
        {10, false, 4, 3, "<3> Invoice/order/quote register ", 2, 1},
        {10, false, 4, 4, "<3> List of invoices/orders/quotes ", 2, 2},
    };
    for (const Case& c : cases) {
        const RightsItem item = rightsLists(c.language, c.neutral).at(size_t(c.menu)).items.at(size_t(c.position));
        EXPECT_EQ(item.text.toStdString(), c.text);
        EXPECT_EQ(item.group, c.group) << c.text;
        EXPECT_EQ(item.item, c.item) << c.text;
    }
    const auto lists = rightsLists(10, false);
    // Item counts of menus 0 to 6, 97 in all.
    const std::vector<size_t> sizes{17, 13, 14, 8, 9, 24, 12};
    for (size_t menu = 0; menu < sizes.size(); ++menu)
        EXPECT_EQ(lists[menu].items.size(), sizes[menu]) << menu;
}

} // namespace
} // namespace tamdesk::sysmgr::test
