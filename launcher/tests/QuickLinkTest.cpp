// QuickLink over the context of a logged-in launcher.
#include "LauncherFixture.h"

#include "kit/core/MenuLayout.h"
#include "zorvat/QuickLink.h"
#include "zorvat/Tzorvat_frm.h"

#include <QAction>
#include <QMenu>
#include <dlfcn.h>

namespace tamdesk::launcher::test {
namespace {

// Fixture for the QuickLink tests: it adds a way to get the link section of a launcher that went
// through its login.
class QuickLinkTest : public LauncherFixture {
protected:
    // Starts a launcher and returns a copy of its link section; EXPECT_TRUE only records a failed
    // login, so the test goes on with whatever link() holds.
    kit::TLinkSection loggedInContext()
    {
        auto form = startLauncher();
        EXPECT_TRUE(form->loggedIn());
        return form->link();
    }
};

TEST_F(QuickLinkTest, OffersTheUsersOptionsAndRunsOneWithTheContext)
{
    makeDataRoot();
    setRights("ADMIN", {15});
    kit::TLinkSection link = loggedInContext();
    // A value the caller leaves in the link; the module's received link is checked below for the
    // detail, user and company fields only.
    link.Link_parameter = "left by the caller";

    // answer hooks the window named zorvat_frm; when it is shown, the lambda checks which options
    // the user's rights enable and which menus are hidden, then triggers rn43f.
    auto window = answer("zorvat_frm", [](QWidget* dialog, int) {
        EXPECT_EQ(dialog->windowTitle(), "Quick Link");
        EXPECT_TRUE(dialog->findChild<QAction*>("rn43")->isEnabled());
        EXPECT_TRUE(dialog->findChild<QAction*>("rn43f")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QAction*>("kv44")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QMenu*>("Payroll1")->menuAction()->isVisible());
        EXPECT_FALSE(dialog->findChild<QMenu*>("Tracker1")->menuAction()->isVisible());
        dialog->findChild<QAction*>("rn43f")->trigger();
    });
    // runQuickLink returns -1 here, after an option ran as well as when none did.
    EXPECT_EQ(runQuickLink(link, moduleFolder), -1);
    EXPECT_EQ(window->timesRun(), 1);
    // probe reports how many times module rn43 was called and the link it received; the option
    // rn43f started it once, with the user in Link_reserved8 and company "1".
    const ModuleProbe journal = probe("rn43");
    ASSERT_EQ(journal.calls, 1);
    EXPECT_EQ(journal.received.Link_detail, 0);
    EXPECT_EQ(journal.received.Link_reserved8, "ADMIN");
    EXPECT_EQ(journal.received.Link_company, "1");
}

TEST_F(QuickLinkTest, AnOptionOutsideTheRightsIsRefusedAndTheWindowCloses)
{
    makeDataRoot();
    setRights("ADMIN", {15});
    const kit::TLinkSection link = loggedInContext();
    auto window = answer("zorvat_frm", [](QWidget* dialog, int) {
        // The kv44f action is disabled, so triggering it would do nothing; calling
        // ExecuteOptionByName goes through the option path, which must refuse it itself.
        static_cast<Tzorvat_frm*>(dialog)->ExecuteOptionByName("kv44f");
    });
    EXPECT_EQ(runQuickLink(link, moduleFolder), -1);
    EXPECT_EQ(window->timesRun(), 1);
    // The refused option starts no module, shows the one access message, and the window still
    // closes, so runQuickLink returns.
    EXPECT_EQ(probe("kv44").calls, 0);
    EXPECT_EQ(messages(), std::vector<QString>{"You do not have access to this option"});
}

// Rights are read when QuickLink is called, not kept from the login, so rights changed after the
// login decide what is enabled.
TEST_F(QuickLinkTest, RightsAreReadAfreshAndAnUnknownUserIsOfferedNothing)
{
    makeDataRoot();
    kit::TLinkSection link = loggedInContext();
    setRights("ADMIN", {225}); // changed since the login
    auto window = answer("zorvat_frm", [](QWidget* dialog, int) {
        EXPECT_TRUE(dialog->findChild<QAction*>("kv44f")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QAction*>("rn43f")->isEnabled());
        // Quit1 closes the window without running any option.
        dialog->findChild<QAction*>("Quit1")->trigger();
    });
    EXPECT_EQ(runQuickLink(link, moduleFolder), -1);
    EXPECT_EQ(window->timesRun(), 1);

    // A user with no rights row gets no window at all: timesRun stays at 1 from the first call.
    link.Link_reserved8 = "NOBODY";
    EXPECT_EQ(runQuickLink(link, moduleFolder), -1);
    EXPECT_EQ(window->timesRun(), 1);
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

// Loads the library as the launcher does and calls its QuickLink export directly, with the link
// passed by value.
TEST_F(QuickLinkTest, TheExportTakesTheContextByValueAndNeverNests)
{
    makeDataRoot();
    const kit::TLinkSection link = loggedInContext();
    void* library = ::dlopen(LAUNCHER_PROGRAM_FOLDER "/zorvat.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << ::dlerror();
    // The pointer type must match the export's signature, since the whole TLinkSection is passed
    // by value across the library boundary.
    const auto quickLink = reinterpret_cast<int (*)(kit::TLinkSection)>(::dlsym(library, "QuickLink"));
    ASSERT_TRUE(quickLink);

    int nestedResult = 0;
    QString title;
    auto window = answer("zorvat_frm", [&](QWidget* dialog, int) {
        title = dialog->windowTitle();
        nestedResult = quickLink(link); // a second QuickLink while one is open shows nothing
        dialog->findChild<QAction*>("Quit1")->trigger();
    });
    EXPECT_EQ(quickLink(link), -1);
    EXPECT_EQ(nestedResult, -1);
    // timesRun of 1 shows that the nested call opened no second window, and the empty message list
    // shows it was silent.
    EXPECT_EQ(window->timesRun(), 1);
    EXPECT_EQ(title, "Quick Link");
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace tamdesk::launcher::test
