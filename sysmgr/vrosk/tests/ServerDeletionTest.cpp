// Deleting a company whose data root lives on the data server: its schema goes with its row; a
// deletion whose row cannot be deleted puts the schema back; a hidden build left by a crash does not
// stand in the way. Skipped without a test server.
#include "CompanyDeletion.h"
#include "ServerProbe.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace tamdesk::sysmgr {
namespace {

namespace companytest = companydb::test;

class ServerDeletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (companytest::testServer().empty())
            GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
        companydb::useDataRootStorage(root.path(), companytest::testServer());
        companydb::createDataRoot(root.path());
        companydb::createCompany(root.path(), {2, "Second", companydb::EnglishLanguage, true});
        rootDb.open();
    }

    void deleteRow()
    {
        db::Table comp(rootDb, "comp");
        rootDb.lockTableWrite("comp");
        comp.remove(comp.readByKey({db::Value(2)})->id);
        rootDb.unlockTableWrite("comp");
    }

    std::string company2() const { return root.name() + "2"; }

    tamdesk::test::TempDir temp;
    companytest::ServerDataRoot root{temp.path()};
    db::Owner owner;
    db::Database rootDb{owner, root.path()};
};

TEST_F(ServerDeletion, TheWarningSpeaksOfTheDataServer)
{
    EXPECT_EQ(deletionWarning(rootDb).toStdString(), "This will remove all the company's data from the data server");
}

TEST_F(ServerDeletion, TheSchemaGoesWithTheRowAndComesBackWhenTheRowStays)
{
    struct DiskFull {};
    EXPECT_THROW(deleteCompany(rootDb, 2, [] { throw DiskFull{}; }), DiskFull);
    EXPECT_EQ(companytest::schemasOf(root.name()), (std::vector<std::string>{root.name(), company2()}));
    EXPECT_EQ(companytest::serverRowCount(company2(), "periods"), 13);
    EXPECT_EQ(companytest::serverValues(root.name(), "comp", "Comp_Code"), std::vector<std::string>{"2"});

    // What a crash during an earlier deletion or creation left under the hidden name.
    companytest::serverColumn("CREATE SCHEMA \"." + company2() + ".creating\"");
    deleteCompany(rootDb, 2, [&] { deleteRow(); });
    EXPECT_EQ(companytest::schemasOf(root.name()), std::vector<std::string>{root.name()});
    EXPECT_TRUE(companytest::serverValues(root.name(), "comp", "Comp_Code").empty());
}

} // namespace
} // namespace tamdesk::sysmgr
