// Tagging and removing bank items, read back by the sqlite3 command: each is one write, and a
// removal that fails part way leaves every item.
#include "BankItemStore.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "ui/SilentAbort.h"

#include "TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tamdesk::gl::test {
namespace {

// Builds a data root and company 1, then inserts three concil rows and keeps their ids in
// insertion order: ids_[0] is D1, ids_[1] is 101 and ids_[2] is P7. The members are declared in
// the order temp_, folder_, owner_, company_, store_, so each one exists before a later one uses
// it.
class BankItemStoreTest : public ::testing::Test {
protected:
    BankItemStoreTest() : folder_(temp_ / "data1"), company_(owner_, folder_)
    {
        companydb::createDataRoot(temp_ / "data");
        companydb::createCompany(temp_ / "data", {1, "Reconciliation test", 10, true});
        company_.open();
        db::Table concil(company_, "concil");
        const auto add = [&](int type, const char* reference, const char* amount, int day) {
            // The row is given as positional values, with the third left as an empty db::Value;
            // the day argument sets a date in March 2026.
            ids_.push_back(concil.insert({type, reference, db::Value(), "C1", "Name", db::Date(2026, 3, day),
                                          db::Money::fromText(amount)}));
        };
        add(1, "D1", "500", 2);
        add(2, "101", "-200", 15);
        add(3, "P7", "-810.10", 30);
    }

    // What the sqlite3 command reads of the items: reference and tag, in identity order.
    std::string stored() const
    {
        QProcess sqlite;
        // The check goes through a separate sqlite3 process opened read-only, so it sees only what
        // reached the database file. coalesce turns a null tag into 0, and simplified() joins the
        // output lines with single spaces, giving for example "D1|0 101|1 P7|1".
        sqlite.start("sqlite3", {"-readonly", QString::fromStdString((folder_ / db::Database::FileName).string()),
                                 "SELECT Concil_reference, coalesce(Concil_tag, 0) FROM concil ORDER BY __id"});
        // Allows the process up to 30000 ms to finish before the output is read.
        EXPECT_TRUE(sqlite.waitForFinished(30000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).simplified().toStdString();
    }

    tamdesk::test::TempDir temp_;
    std::filesystem::path folder_;
    db::Owner owner_;
    db::Database company_;
    std::vector<std::int64_t> ids_;
    BankItemStore store_{company_};
    kitcore::ScriptedLockWait wait_;
};

TEST_F(BankItemStoreTest, ReadsEveryItemAndTagsSeveralInOneWrite)
{
    auto items = store_.read();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].reference, "D1");
    EXPECT_EQ(items[0].date, QDate(2026, 3, 2));
    EXPECT_EQ(items[2].amount, db::Money::fromText("-810.10"));
    EXPECT_FALSE(items[1].tagged);

    // Tags two items in one call. The next call untags only P7 and leaves 101 tagged.
    store_.setTagged({ids_[1], ids_[2]}, true, wait_);
    EXPECT_EQ(stored(), "D1|0 101|1 P7|1");
    store_.setTagged({ids_[2]}, false, wait_);
    EXPECT_EQ(stored(), "D1|0 101|1 P7|0");
    items = store_.read();
    EXPECT_TRUE(items[1].tagged);
}

TEST_F(BankItemStoreTest, RemovesTheNamedItemsStillTaggedAndNoneWhenTheWriteFails)
{
    store_.setTagged(ids_, true, wait_);
    // Another workstation untagged the first item and its update removed the last one meanwhile.
    {
        // Locks taken through company_ itself stand for the other workstation. They are released
        // when this scope ends, before removeTagged runs.
        const auto first = company_.lockRecord("concil", ids_[0]);
        const auto last = company_.lockRecord("concil", ids_[2]);
        db::Table concil(company_, "concil");
        concil.update(ids_[0], {{concil.fieldIndex("Concil_tag"), false}});
        concil.remove(ids_[2]);
    }
    // D1 is no longer tagged and P7 no longer exists, so 101 is the only item left to remove.
    store_.removeTagged({ids_[0], ids_[1], ids_[2]}, wait_);
    EXPECT_EQ(stored(), "D1|0");
    // A second update finds nothing left to remove.
    store_.removeTagged({ids_[0], ids_[1], ids_[2]}, wait_);
    // The same ids again remove nothing, and the ids of rows that are already gone raise no error.
    EXPECT_EQ(stored(), "D1|0");
}

TEST_F(BankItemStoreTest, AnItemHeldAtAnotherWorkstationLeavesEveryItemWhenTheWaitIsAbandoned)
{
    store_.setTagged(ids_, true, wait_);
    // A second Owner that opens the same folder acts as another workstation, and its lock on 101
    // blocks the removal.
    db::Owner otherWorkstation;
    db::Database other(otherWorkstation, folder_);
    other.open();
    const auto held = other.lockRecord("concil", ids_[1]);
    // The scripted wait gives up, and the abandoned wait comes out as ui::SilentAbort. All three
    // items stay stored and tagged, so no part of the removal is written.
    EXPECT_THROW(store_.removeTagged(ids_, wait_), ui::SilentAbort);
    EXPECT_EQ(stored(), "D1|1 101|1 P7|1");
}

} // namespace
} // namespace tamdesk::gl::test
