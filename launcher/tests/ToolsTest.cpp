// The Tools menu built from apps.DB at login.
#include "LauncherFixture.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "kit/core/MenuLayout.h"
#include "kit/core/UserRights.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace tamdesk::launcher::test {
namespace {

// Fixture that edits the data root's apps.db table and reads back the Tools menu the launcher
// builds from it at login.
class ToolsTest : public LauncherFixture {
protected:
    // Appends one apps.db row. The French name is the name followed by " (fr)", library goes into
    // Application_type, security names the option whose right the entry takes, and directory is
    // its working folder.
    void addEntry(const char* name, const char* program, bool library, const char* security = "",
                  const QString& directory = {})
    {
        editTable("apps.db", [&](db::Dataset& apps) {
            apps.append();
            apps["Application_name"].setAsText(name);
            apps["Application_name_fr"].setAsText(std::string(name) + " (fr)");
            apps["Application_pgm"].setAsText(program);
            apps["Application_security"].setAsText(security);
            apps["Application_type"].setAsBoolean(library);
            apps["Application_directory"].setAsText(directory.toStdString());
            apps.post();
        });
    }
    // Drops apps.db from the data root's catalogue, so the next login finds it missing.
    void dropToolsTable()
    {
        db::Owner owner;
        db::Database root(owner, dataRoot);
        root.open();
        root.catalogue().drop("apps.db");
    }
    // Returns the object names of the menu's actions, in menu order.
    static std::vector<QString> names(const QMenu* tools)
    {
        std::vector<QString> result;
        for (const QAction* item : tools->actions())
            result.push_back(item->objectName());
        return result;
    }
};

TEST_F(ToolsTest, AMissingTableIsMadeWithTheMaintenanceEntryEnabledLikeTheParameters)
{
    makeDataRoot();
    dropToolsTable();
    // The first run makes the missing table and the second finds it. The one entry, plenik, is
    // enabled only when the user holds right 315, and triggering it calls the plenik module once.
    for (const bool parameters : {false, true}) {
        setRights("ADMIN", parameters ? std::initializer_list<int>{315} : std::initializer_list<int>{});
        auto form = startLauncher();
        ASSERT_TRUE(form->loggedIn());
        const QMenu* tools = form->findChild<QMenu*>("Addons1");
        ASSERT_EQ(names(tools), std::vector<QString>{"plenik"});
        QAction* maintenance = tools->actions()[0];
        EXPECT_EQ(maintenance->text(), "Maintenance of Tools menu");
        EXPECT_EQ(maintenance->isEnabled(), parameters);
        if (parameters) {
            maintenance->trigger();
            EXPECT_EQ(probe("plenik").calls, 1);
        }
    }
    // The table made on the first run was kept, not made again.
    int rows = 0;
    // One row after two logins shows the table was made only once.
    editTable("apps.db", [&](db::Dataset& apps) { rows = int(apps.recordCount()); });
    EXPECT_EQ(rows, 1);
}

TEST_F(ToolsTest, RowsThatCannotNameAnItemAreSkippedAndTheRestIsPlaced)
{
    makeDataRoot();
    // Per the expected names below: a program with a space, programs equal to option codes in any
    // case, and a second Notes differing only in case are skipped. The first Notes and trk are
    // placed after plenik.
    addEntry("Bad", "bad name", true);
    addEntry("Option code", "rn41", true);
    addEntry("Quick item", "RN43F", true);
    addEntry("Notes", "Notes", false, "kv45f");
    addEntry("Notes again", "notes", false);
    addEntry("Tracker-like", "trk", false, "sv41");
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    const QMenu* tools = form->findChild<QMenu*>("Addons1");
    EXPECT_EQ(names(tools), (std::vector<QString>{"plenik", "Notes", "trk"}));
    // Every remaining item is enabled for this user, including the two that name options in their
    // security field.
    for (const QAction* item : tools->actions())
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(ToolsTest, ProgramsStartWithoutAShellAndAMissingOneIsReported)
{
    makeDataRoot();
    tamdesk::test::TempDir folder;
    // Both entries share a temporary working folder; "true" is only found through the search path.
    addEntry("Missing", "nosuchprogram", false, "", QString::fromStdString(folder.path().string()));
    addEntry("Found on the path", "true", false, "", QString::fromStdString(folder.path().string()));
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    const QString workingFolder = QDir::currentPath();

    // A program that cannot be found gives exactly this one message.
    form->findChild<QAction*>("nosuchprogram")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "The program nosuchprogram cannot be found.");
    // A program that starts adds no message, and the launcher's own working folder is unchanged
    // afterwards.
    form->findChild<QAction*>("true")->trigger();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(QDir::currentPath(), workingFolder);
}

TEST_F(ToolsTest, TheTerritoryAndTermsLibrariesRunFromAToolsEntryWithTheRightOfTheOptionItNames)
{
    makeDataRoot();
    addEntry("Maintenance of territories", "dwmusk", true, "dw41");
    addEntry("Maintenance of client terms", "dwpelts", true, "dw41");
    const auto place = kitcore::findOption("dw41");
    ASSERT_TRUE(place);
    // bit turns the tag, group and item of dw41's menu place into the right number that setRights
    // grants.
    const int clientFile = kitcore::UserRights::bit(std::uint8_t(place->tag), std::uint8_t(place->group), std::uint8_t(place->item));
    // Without the dw41 right, both items are disabled and triggering them calls nothing; with it,
    // each library is called once. Neither case shows a message.
    for (const bool granted : {false, true}) {
        setRights("ADMIN", granted ? std::initializer_list<int>{clientFile} : std::initializer_list<int>{});
        auto form = startLauncher();
        ASSERT_TRUE(form->loggedIn());
        for (const char* library : {"dwmusk", "dwpelts"}) {
            QAction* item = form->findChild<QAction*>(library);
            ASSERT_NE(item, nullptr) << library;
            EXPECT_EQ(item->isEnabled(), granted) << library;
            item->trigger();
            EXPECT_EQ(probe(library).calls, granted ? 1 : 0) << library;
        }
        EXPECT_TRUE(messages().empty());
    }
    // The library received the link section with the linked company, "1".
    EXPECT_EQ(probe("dwmusk").received.Link_company, "1");
}

} // namespace
} // namespace tamdesk::launcher::test
