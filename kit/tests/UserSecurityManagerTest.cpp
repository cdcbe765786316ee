/*
 * Tests the per-user rights bit field: where a (menu, group, item) triple falls in it, how menus
 * and menu bars are enabled or shown from it, and how it follows, keeps and writes back the bytes
 * of the current user row. The first three tests use a lone manager; the menu test builds a
 * launcher-shaped menu; the table tests link a manager to a dataset through a data source and a
 * bytes field and read the stored value back over a second connection.
 */
#include "kit/UserSecurityManager.h"

#include "GuiApp.h"
#include "TempDir.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

namespace tamdesk::kit {
namespace {

TEST(UserRights, BitLayout)
{
    struct Case {
        std::uint8_t menu, group, item;
        int bit;
    };
    // The cases fit bit = menu * 105 + group * 15 + item: (1, 2, 3) gives 105 + 30 + 3 = 138, (15,
    // 1, 9) gives 1575 + 15 + 9 = 1599. Menu 129 and group 130 land on the same bit as 1 and 2.
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 2, 3, 138},    {6, 3, 1, 676},
        {129, 2, 3, 138},   {1, 130, 3, 138},  {15, 1, 9, 1599},
    };
    for (const Case& c : cases) {
        TUserSecurityManager rights;
        EXPECT_EQ(TUserSecurityManager::rightBit(c.menu, c.group, c.item), c.bit);
        rights.SetRight(c.menu, c.group, c.item, true);
        TUserSecurityManager::Rights expected{};
        // Bit 138 is byte 138 / 8 = 17 with mask 1 << (138 % 8) = 0x04, so exactly one bit of the
        // whole field is set.
        expected[c.bit / 8] = static_cast<std::uint8_t>(1u << (c.bit % 8));
        EXPECT_EQ(rights.rights(), expected) << "bit " << c.bit;
        EXPECT_TRUE(rights.HasRight(c.menu, c.group, c.item));
        EXPECT_TRUE(rights.isModified());
        rights.SetRight(c.menu, c.group, c.item, false);
        EXPECT_EQ(rights.rights(), TUserSecurityManager::Rights{}) << "bit " << c.bit;
    }
}

TEST(UserRights, BitsBeyondTheFieldAreNoRight)
{
    TUserSecurityManager rights;
    // All 200 bytes at 0xFF hold bits 0 to 1599.
    rights.setRights(std::vector<std::uint8_t>(TUserSecurityManager::RightsSize, 0xFF));
    EXPECT_TRUE(rights.HasRight(15, 1, 9));   // bit 1599, the last one
    EXPECT_FALSE(rights.HasRight(15, 1, 10)); // bit 1600 lies past the 200 bytes
    // This triple gives 127 * 105 + 127 * 15 + 255 = 15495, far past the field: no right, and no
    // throw.
    EXPECT_FALSE(rights.HasRight(127, 127, 255));
    // Reading past the field answers false, but writing there throws.
    EXPECT_THROW(rights.SetRight(15, 1, 10, true), std::out_of_range);
}

TEST(UserRights, RowValuesOfAnyLengthAreTakenAsTheyAre)
{
    TUserSecurityManager rights;
    // A value shorter than the field is taken without padding or failure, and loading is not a
    // change, so isModified stays false.
    rights.setRights({0x01, 0x80});
    EXPECT_TRUE(rights.HasRight(0, 0, 0));
    // Bit 15 is bit 7 of byte 1, which is the 0x80.
    EXPECT_TRUE(rights.HasRight(0, 1, 0)); // bit 15
    EXPECT_FALSE(rights.isModified());
    rights.setRights({}); // a null field: no rights at all
    EXPECT_EQ(rights.rights(), TUserSecurityManager::Rights{});
}

// A menu in the launcher's shape: quick items first, then group submenus from index 2.
struct LedgerMenu {
    QMenu menu{"Receivables"};
    QList<QMenu*> groups;
    QAction* quick = nullptr;

    explicit LedgerMenu(int tag)
    {
        menu.setProperty("tag", tag);
        quick = menu.addAction("quick");
        menu.addSeparator();
        for (int g = 0; g < 4; ++g) {
            QMenu* group = menu.addMenu(QString("group %1").arg(g));
            group->addAction("item 0");
            group->addSeparator();
            group->addAction("item 2");
            groups.append(group);
        }
    }
    // Group actions run item 0, a separator at 1, then item 2, so an index equals the item number
    // of the right.
    QAction* item(int group, int index) const { return groups[group]->actions()[index]; }
};

TEST(UserRights, MarkMenuEnablesOrShowsTheItemsOfTheGroupsInRange)
{
    test::guiApp();
    TUserSecurityManager rights;
    rights.SetRight(1, 0, 0, true);
    rights.SetRight(1, 1, 1, true); // the separator of the second group
    rights.SetRight(1, 2, 2, true);
    rights.SetRight(1, 3, 0, true); // its group lies outside the marked range

    LedgerMenu ledger(1);
    // As the test reads it: submenu index 2 maps to group 0, up to index 4, with the menu number
    // taken from the "tag" property.
    rights.MarkTMenu(&ledger.menu, 2, 0, 4, true); // groups 0..2 at submenu indexes 2..4
    // Each group's enabled item is the one granted for menu 1: (1, 0, 0), (1, 1, 1) and (1, 2, 2).
    const bool expectedEnabled[3][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ledger.item(g, i)->isEnabled(), expectedEnabled[g][i]) << g << "," << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ledger.item(3, i)->isEnabled()) << "outside the range: untouched";
    EXPECT_TRUE(ledger.quick->isEnabled());
    EXPECT_TRUE(ledger.groups[0]->menuAction()->isEnabled()) << "submenus themselves untouched";

    QMenuBar bar;
    bar.setProperty("tag", 1);
    for (QMenu* group : ledger.groups)
        bar.addMenu(group);
    // On the bar the group menus sit at indexes 0 to 3, so index 1 is group 1 here.
    rights.MarkMenu(&bar, 1, 1, 3, false); // groups 1..3 at indexes 1..3, by visibility
    EXPECT_TRUE(ledger.item(1, 1)->isVisible());
    EXPECT_FALSE(ledger.item(1, 0)->isVisible());
    EXPECT_TRUE(ledger.item(3, 0)->isVisible());
    // Group 3 now falls in range, so (1, 3, 0) shows item 0 and the ungranted item 2 is hidden.
    EXPECT_FALSE(ledger.item(3, 2)->isVisible());
    EXPECT_TRUE(ledger.item(0, 1)->isVisible()) << "index 0 lies before the range";
}

// A user table whose first user may use option (1, 2, 3) and whose second has no rights at all.
class UserRows : public ::testing::Test {
protected:
    // The database member is built before these files exist; create() must run before open().
    UserRows()
    {
        db::Database::create(folder.path());
        database.open();
        database.catalogue().create({"user",
                                     {{"User_code", db::FieldType::String, 10, true},
                                      {"User_name", db::FieldType::String, 40},
                                      {"User_security", db::FieldType::Bytes, TUserSecurityManager::RightsSize},
                                      {"User_short", db::FieldType::Bytes, 199}},
                                     {"User_code"},
                                     {}});
        db::Bytes rights(TUserSecurityManager::RightsSize, 0);
        // Byte 17, mask 0x04 is bit 138, the right (1, 2, 3).
        rights[17] = 0x04; // bit 138
        db::Table(database, "user").insert({"U1", "Jane", rights});
        // No security value is given, so U2's field is null.
        db::Table(database, "user").insert({"U2", "Paul"});
        users.setTableName("user");
        users.open();
        // Counts every reload of the rights from the row, so a test can check that moving rows
        // triggers one.
        manager.OnDataChanged = [this] { ++loads; };
        manager.setDataSource(&source);
        manager.setBytesField("User_security");
    }

    db::Bytes storedRights(const char* code)
    {
        // A separate owner and database read the file as written, not through the dataset under
        // test.
        db::Owner reader;
        db::Database other(reader, folder.path());
        other.open();
        return db::Table(other, "user").readByKey({code})->values[2].toBytes();
    }

    // Members are built in declaration order: the folder first, then the database on its path, the
    // dataset on the database, and the source on the dataset. The manager is destroyed before the
    // source it watches.
    tamdesk::test::TempDir folder;
    db::Owner owner;
    db::Database database{owner, folder.path()};
    db::Dataset users{database};
    db::DataSource source{&users};
    TUserSecurityManager manager;
    int loads = 0;
};

TEST_F(UserRows, RightsFollowTheCurrentRow)
{
    EXPECT_TRUE(manager.HasRight(1, 2, 3));
    users.next();
    EXPECT_FALSE(manager.HasRight(1, 2, 3));
    EXPECT_EQ(manager.rights(), TUserSecurityManager::Rights{}) << "a null field is no right at all";
    EXPECT_GT(loads, 0);

    manager.SetRight(0, 0, 0, true); // not posted: moving away discards it
    users.prior();
    // Returning to U2 reloads its null field, so the unposted bit is gone.
    users.next();
    EXPECT_FALSE(manager.HasRight(0, 0, 0));
}

TEST_F(UserRows, ChangedBitsSurviveOtherFieldsAndAreWrittenOnPost)
{
    users.edit();
    manager.SetRight(0, 0, 0, true);
    users["User_name"].setAsText("Jane Doe");
    EXPECT_TRUE(manager.HasRight(0, 0, 0)) << "a change of another field keeps the new right";
    users.post();

    // The new bit 0 sits beside the bit 138 that was stored before.
    db::Bytes expected(TUserSecurityManager::RightsSize, 0);
    expected[0] = 0x01;
    expected[17] = 0x04;
    EXPECT_EQ(storedRights("U1"), expected);
    EXPECT_FALSE(manager.isModified());

    users.next(); // a null field, saved after a change, is 200 bytes
    users.edit();
    // Clearing a bit that was never set still counts as a change, so the post writes the full 200
    // zero bytes in place of the null.
    manager.SetRight(0, 0, 0, false);
    users.post();
    EXPECT_EQ(storedRights("U2"), db::Bytes(TUserSecurityManager::RightsSize, 0));
}

TEST_F(UserRows, AFieldShorterThanTheRightsIsNotLinked)
{
    // The field holds 199 bytes, less than the 200 the rights need, so the manager does not link
    // to it and keeps what it last loaded.
    manager.setBytesField("User_short");
    users.next();
    EXPECT_TRUE(manager.HasRight(1, 2, 3)) << "the rights of the first row stay";
}

} // namespace
} // namespace tamdesk::kit
