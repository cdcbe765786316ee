/*
 * Tests work tables, the copies of a table that createWorkTable makes under the base name followed
 * by a session number. Each test starts from a data root with company 1 in the temporary folder. A
 * Session opens both, as one module instance would. The tests check that copies of different
 * sessions, and of separate instances with the same number, don't see each other, that a second
 * call replaces the table empty with the template's structure, and that tables without a template
 * take their definition from the catalogue.
 */
#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "companydb/WorkTables.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;

// One module instance: its own owner, with the data root and the company folder open.
struct Session {
    // Members are built in declaration order, so owner exists before the two databases that take
    // it.
    Session(const fs::path& root, const fs::path& company) : dataRoot(owner, root), companyDb(owner, company)
    {
        dataRoot.open();
        companyDb.open();
    }
    db::Owner owner;
    db::Database dataRoot;
    db::Database companyDb;
};

class WorkTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        createDataRoot(root);
        createCompany(root, {1, "Test", 10, false});
    }
    tamdesk::test::TempDir temp;
    fs::path root = temp / "data";
    // createCompany puts company 1 beside the data root, in the folder named data1.
    fs::path company = temp / "data1";
};

TEST_F(WorkTables, TwoSessionsWorkTablesNeverMeet)
{
    Session third(root, company), fourth(root, company);
    // A QuickLink module nested in the third session's module: same session number, own instance.
    Session nested(root, company);

    EXPECT_EQ(createWorkTable(third.companyDb, "artmp", 3, third.dataRoot, "artmp.db"), "artmp3");
    EXPECT_EQ(createWorkTable(fourth.companyDb, "artmp", 4, fourth.dataRoot, "artmp.db"), "artmp4");
    // The same number in a separate instance gives the same name, yet, as the reads below check, a
    // separate table.
    EXPECT_EQ(createWorkTable(nested.companyDb, "artmp", 3, nested.dataRoot, "artmp.db"), "artmp3");

    db::Table mine(third.companyDb, "artmp3");
    const auto id = mine.insert({db::Value(1010), db::Value("Bank")});
    EXPECT_TRUE(mine.readById(id).has_value());
    // The row inserted through the third session is not found through nested, although both name
    // artmp3.
    EXPECT_FALSE(db::Table(nested.companyDb, "artmp3").readById(id).has_value());
    EXPECT_FALSE(fourth.companyDb.catalogue().exists("artmp3"));
    EXPECT_FALSE(third.companyDb.catalogue().exists("artmp4"));

    // Nothing of it reaches the shared company file.
    Session other(root, company);
    // A session opened afterwards finds no artmp3 in the company's catalogue, so the work table
    // was never written to the shared company.
    EXPECT_FALSE(other.companyDb.catalogue().exists("artmp3"));
}

TEST_F(WorkTables, ReactivationReplacesTheTableEmptyWithTheTemplatesStructure)
{
    Session session(root, company);
    // Here the template is read from the company database itself, not from the data root.
    createWorkTable(session.companyDb, "car_temp", 7, session.companyDb, "car_temp1.DB");
    const auto id = db::Table(session.companyDb, "car_temp7").insert({db::Value("C100"), db::Value("1001")});
    // A second call with the same base and number replaces car_temp7, so the row inserted before
    // is gone.
    createWorkTable(session.companyDb, "car_temp", 7, session.companyDb, "car_temp1.DB");
    db::Table again(session.companyDb, "car_temp7");
    EXPECT_FALSE(again.readById(id).has_value());
    EXPECT_EQ(again.definition().fields.back().name, "Car_Payment");
    EXPECT_EQ(again.definition().indexes.at(0).name, "Invoice");
    EXPECT_TRUE(again.info().isPrivate());
}

TEST_F(WorkTables, TablesDefinedWithoutATemplateComeFromTheCatalogue)
{
    Session session(root, company);
    // No template given: the definition comes from the catalogue, with 7 fields and Jgld_autoinc
    // at index 3.
    EXPECT_EQ(createWorkTable(session.companyDb, "jgldtmp", 3), "jgldtmp3");
    db::Table lines(session.companyDb, "jgldtmp3");
    EXPECT_TRUE(lines.info().isPrivate());
    EXPECT_EQ(lines.definition().fields.size(), 7u);
    EXPECT_EQ(lines.definition().fields[3].name, "Jgld_autoinc");
    // A second catalogue table, checked only for the name it is given.
    EXPECT_EQ(createWorkTable(session.companyDb, "apchqdtmp", 3), "apchqdtmp3");
}

} // namespace
} // namespace tamdesk::companydb
