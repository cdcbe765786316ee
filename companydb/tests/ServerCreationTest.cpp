// Data roots and companies on the data server: every table of the catalogue with its fields in
// order and the default rows of the company's language, as the engine reads them and as the server
// itself shows them; a creation that fails or dies half-way leaves no schema that blocks the next;
// an existing schema is refused as an existing folder is. Skipped without a test server.
#include "ChildProcess.h"
#include "ServerProbe.h"

#include "companydb/CompanyCreation.h"
#include "companydb/CompanyUseLock.h"
#include "companydb/DataFile.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "core/Error.h"
#include "db/Database.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;
using test::schemasOf;
using test::serverColumn;

// Folds each byte through unsigned char, since std::tolower does not accept a negative char;
// accented UTF-8 bytes then pass through unchanged in the default locale.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each test gets a new temporary folder and a data root named inside it, pointed at the test
// server and created before the test body runs.
class ServerCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp also skips the test body, so no test here touches the server when
        // TAMDESK_TEST_PG is empty.
        if (test::testServer().empty())
            GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
        // The storage is set to the server before the root is created, the order every test in
        // this file keeps.
        useDataRootStorage(root.path(), test::testServer());
        createDataRoot(root.path());
    }

    // Lower-cased to match the names the probe reads back from the server, such as the entries
    // schemasOf lists.
    std::string schema(int company) const { return lowerCase(companyFolder(root.path(), company).filename().string()); }

    std::vector<std::string> companyRows()
    {
        // With no key field, serverValues sorts by the column as text, so companies 1 and 2 read
        // back as {"1", "2"}.
        return test::serverValues(root.name(), "comp", "Comp_Code");
    }

    tamdesk::test::TempDir temp;
    // Declared after temp, since its name is built under temp's path; members are destroyed in
    // reverse order, so its schemas are dropped before the folder goes.
    test::ServerDataRoot root{temp.path()};
};

TEST_F(ServerCreation, ACompanyHoldsEveryTableWithItsFieldsInOrderAndTheDefaultRowsOfItsLanguage)
{
    // One company per language, each with the description of account 3100 and the name of period
    // 12 as that language's default data spells them.
    struct Case {
        int company;
        int language;
        const char* dataFolder;
        const char* retainedEarnings;
        const char* december;
    };
    for (const Case& c : {Case{1, EnglishLanguage, "en", "Retained earnings", "December"},
                          Case{2, FrenchLanguage, "fr", "Bénéfices non répartis", "Décembre"}}) {
        SCOPED_TRACE(c.dataFolder);
        // Both companies go on the same data root, so the checks after the loop see them together.
        createCompany(root.path(), {c.company, "Test", c.language, true});

        std::map<std::string, int> defaults;
        // The language folder is read first and common second; a table found in both keeps
        // common's row count, since the later assignment wins.
        for (const char* folder : {c.dataFolder, "common"})
            for (const DataFile& file : defaultData(folder))
                defaults[lowerCase(file.table)] = int(file.rows.size());

        db::Owner owner;
        db::Database company(owner, companyFolder(root.path(), c.company));
        company.open();
        const auto creationList = Schema::installed().tables(TableGroup::Company);
        // Equal table counts catch a table the engine holds beyond the creation list, which the
        // loop below, walking only the list, would never see.
        EXPECT_EQ(company.catalogue().tableNames().size(), creationList.size());
        for (const db::TableDef* def : creationList) {
            SCOPED_TRACE(def->name);
            std::vector<std::string> fields, engineFields, serverFields;
            for (const auto& field : def->fields)
                fields.push_back(lowerCase(field.name));
            for (const auto& field : company.catalogue().definition(def->name).fields)
                engineFields.push_back(lowerCase(field.name));
            // The server's columns are the fields in their order, with the engine's own columns
            // (hidden identity, folded keys) besides them.
            for (const auto& column : test::serverColumns(schema(c.company), def->name))
                if (std::find(fields.begin(), fields.end(), lowerCase(column)) != fields.end())
                    serverFields.push_back(lowerCase(column));
            // Both comparisons are of ordered vectors, so a field out of its place fails just as a
            // missing one does.
            EXPECT_EQ(engineFields, fields);
            EXPECT_EQ(serverFields, fields);
            const std::string table = lowerCase(def->name);
            // A table absent from both default folders must hold no rows.
            EXPECT_EQ(test::serverRowCount(schema(c.company), def->name), defaults.contains(table) ? defaults[table] : 0);
        }

        db::Table glm(company, "glm");
        // Account 3100 is read through the engine's key and again straight from the server, so the
        // language's text must come out the same on both paths.
        const auto account = glm.readByKey({db::Value(3100)});
        ASSERT_TRUE(account.has_value());
        EXPECT_EQ(account->values[glm.fieldIndex("Glm_description")].toText(), c.retainedEarnings);
        EXPECT_EQ(test::serverValues(schema(c.company), "glm", "Glm_description", "Glm_account", "3100"),
                  std::vector<std::string>{c.retainedEarnings});
        EXPECT_EQ(test::serverValues(schema(c.company), "periods", "Period_mth", "Period_no", "12"),
                  std::vector<std::string>{c.december});
    }
    // Two comp rows, and the schemas are exactly the root's plus one per company, sorted as bytes:
    // for a root named data_x, that is data_x, data_x1, data_x2.
    EXPECT_EQ(companyRows(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(schemasOf(root.name()), (std::vector<std::string>{root.name(), schema(1), schema(2)}));
}

TEST_F(ServerCreation, ACreationThatFailsHalfWayLeavesNoSchemaAndTheNextOneSucceeds)
{
    // A type of the test's own, so EXPECT_THROW counts only the callback's throw and not any error
    // of the creation itself.
    struct Stop {};
    EXPECT_THROW(createCompany(root.path(), {1, "Stopped", FrenchLanguage, true},
                               [](CreationPhase phase, int percent) {
                                   // Throws from the progress callback once the data copy reports
                                   // at least half done, cutting the creation in the middle of its
                                   // work.
                                   if (phase == CreationPhase::CopyingData && percent >= 50)
                                       throw Stop{};
                               }),
                 Stop);
    // schemasOf would also list a hidden .creating schema, so a result of one entry means nothing
    // of the failed creation was left.
    EXPECT_EQ(schemasOf(root.name()), std::vector<std::string>{root.name()});
    EXPECT_TRUE(companyRows().empty());

    createCompany(root.path(), {1, "Second try", FrenchLanguage, true});
    EXPECT_EQ(companyRows(), std::vector<std::string>{"1"});
    // The full count of periods shows that the second creation filled in the default data the
    // first never finished.
    EXPECT_EQ(test::serverRowCount(schema(1), "periods"), 13);
}

TEST_F(ServerCreation, ACreationKilledHalfWayLeavesNoCompanyAndANewOneSucceeds)
{
    test::ChildProcess child(STOPPED_CREATION_PROGRAM, {"half-way", root.path().string(), test::testServer()});
    // The child prints this line at the point where it is to be killed, so the kill lands in the
    // middle of the creation.
    ASSERT_TRUE(child.waitForLine("half-way")) << child.errorText();
    child.kill(SIGKILL);
    // The test expects the 128-plus-signal form of the status: 137 for SIGKILL's 9. SIGKILL runs
    // no handler or cleanup in the child.
    EXPECT_EQ(child.wait(), 128 + SIGKILL);

    // Neither the engine, looking at the folder, nor the comp table may show a company after the
    // kill.
    EXPECT_FALSE(db::Database::exists(companyFolder(root.path(), 1)));
    EXPECT_TRUE(companyRows().empty());

    createCompany(root.path(), {1, "After the crash", FrenchLanguage, true});
    EXPECT_EQ(companyRows(), std::vector<std::string>{"1"});
    EXPECT_EQ(test::serverRowCount(schema(1), "periods"), 13);
    EXPECT_EQ(schemasOf(root.name()), (std::vector<std::string>{root.name(), schema(1)}));
}

TEST_F(ServerCreation, ACreationKilledWithTheCompanyInPlaceBeforeItsRowLeavesNothingThatBlocksTheNumber)
{
    test::ChildProcess child(STOPPED_CREATION_PROGRAM, {"in-place", root.path().string(), test::testServer()});
    ASSERT_TRUE(child.waitForLine("in-place")) << child.errorText();
    child.kill(SIGKILL);
    EXPECT_EQ(child.wait(), 128 + SIGKILL);

    // The whole company lies in its place without its row: no company for any session.
    EXPECT_EQ(test::serverRowCount(schema(1), "periods"), 13);
    EXPECT_TRUE(companyRows().empty());

    // The new name in comp, and the English text at 3100, show that this creation's data now fills
    // the schema.
    createCompany(root.path(), {1, "After the crash", EnglishLanguage, true});
    EXPECT_EQ(test::serverValues(root.name(), "comp", "Comp_Name"), std::vector<std::string>{"After the crash"});
    EXPECT_EQ(test::serverValues(schema(1), "glm", "Glm_description", "Glm_account", "3100"),
              std::vector<std::string>{"Retained earnings"});
    // An empty column list means the marker table tamdesk_unfinished is gone from the finished
    // company.
    EXPECT_TRUE(test::serverColumns(schema(1), "tamdesk_unfinished").empty());
    EXPECT_EQ(schemasOf(root.name()), (std::vector<std::string>{root.name(), schema(1)}));
}

TEST_F(ServerCreation, ACompanyMovedIntoPlaceWithoutItsRowIsReplaced)
{
    // What a crash between the rename and the comp.DB row leaves: a whole company still marked.
    createCompany(root.path(), {1, "Interrupted", EnglishLanguage, true});
    {
        // Kept in a scope of its own, so both databases close before the next creation, which must
        // replace this company.
        db::Owner owner;
        db::Database company(owner, companyFolder(root.path(), 1));
        company.open();
        // A table with one logical field gives the finished company the mark that a crash before
        // its row would have left.
        company.catalogue().create({"tamdesk_unfinished", {{"Unfinished", db::FieldType::Logical}}, {}, {}, false});
        db::Database rootDb(owner, root.path());
        rootDb.open();
        db::Table comp(rootDb, "comp");
        rootDb.lockTableWrite("comp");
        // The row for company 1 exists, since the company was just created, so the optional is
        // dereferenced without a check. The write lock on comp is taken around the removal and
        // released before the scope ends.
        comp.remove(comp.readByKey({db::Value(1)})->id);
        rootDb.unlockTableWrite("comp");
    }
    createCompany(root.path(), {1, "Second try", FrenchLanguage, true});
    EXPECT_EQ(test::serverValues(schema(1), "glm", "Glm_description", "Glm_account", "3100"),
              std::vector<std::string>{"Bénéfices non répartis"});
    EXPECT_TRUE(test::serverColumns(schema(1), "tamdesk_unfinished").empty());
    EXPECT_EQ(schemasOf(root.name()), (std::vector<std::string>{root.name(), schema(1)}));
}

TEST_F(ServerCreation, AnExistingSchemaIsRefusedAsAnExistingFolderAndAnExistingDataRootIsRefused)
{
    // A schema with a table in it, made straight on the server under the name that company 1 would
    // take.
    serverColumn("CREATE SCHEMA \"" + schema(1) + "\"");
    serverColumn("CREATE TABLE \"" + schema(1) + "\".ledger (line text)");
    try {
        createCompany(root.path(), {1, "Test", EnglishLanguage, true});
        FAIL() << "created over an existing schema";
    } catch (const CompanyCreationError& e) {
        EXPECT_EQ(e.reason(), CompanyCreationError::Reason::FolderExists);
    }
    // The ledger keeps its one column: the refusal changed nothing in the schema.
    EXPECT_EQ(test::serverColumns(schema(1), "ledger"), std::vector<std::string>{"line"});
    EXPECT_TRUE(companyRows().empty());
    // A second creation of an existing data root throws, and comp stays empty.
    EXPECT_THROW(createDataRoot(root.path()), std::runtime_error);
    EXPECT_EQ(test::serverRowCount(root.name(), "comp"), 0);
}

// With the data root's connection lost, a company's exclusive use says so: no other session holds
// the company.
TEST_F(ServerCreation, AnExclusiveUseOnALostConnectionIsNoCompanyInUse)
{
    db::Owner owner;
    db::Database dataRoot(owner, root.path());
    dataRoot.open();
    // A company use of the data root's connection shows the server which session it is.
    db::LockManager::instance().lockCompanyUse(dataRoot.lockFile(), 2, owner.id(), db::LockMode::Shared);
    // Ends the session that holds the company-2 advisory lock, waiting up to 10000 ms, found
    // through the registry row of the root's schema; a single "true" means exactly one session was
    // ended.
    ASSERT_EQ(serverColumn("SELECT pg_terminate_backend(l.pid, 10000)::text FROM pg_locks l JOIN "
                           "public.tamdesk_lock_registry r ON r.schema_name = $1 AND r.table_no = 0 WHERE l.locktype "
                           "= 'advisory' AND l.objsubid = 2 AND l.objid = 2 AND l.classid::bigint = 4294967296 - "
                           "r.number AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())",
                           {lowerCase(root.name())}),
              std::vector<std::string>{"true"});
    bool inUse = false;
    try {
        // The exclusive use runs on the connection that was just ended, so it must throw
        // ConnectionLost rather than call the in-use callback.
        const ExclusiveCompanyUse exclusive(dataRoot, 1, [&](const db::EDBEngineError&) { inUse = true; });
        ADD_FAILURE() << "the company was locked on a lost connection";
    } catch (const db::EDBEngineError& e) {
        EXPECT_TRUE(e.is(db::ErrorCode::ConnectionLost)) << e.what();
    }
    // A lost connection is not reported as another session holding the company.
    EXPECT_FALSE(inUse);
}

TEST_F(ServerCreation, ADataRootBuildThatDiedIsSweptByTheNextCreationOfThatDataRoot)
{
    const test::ServerDataRoot other(temp.path());
    // A name of the form schemasOf matches: a leading dot, the root's name, then .creating.
    const std::string hidden = "." + other.name() + ".creating";
    serverColumn("CREATE SCHEMA \"" + hidden + "\"");
    serverColumn("CREATE TABLE \"" + hidden + "\".comp (half text)");
    useDataRootStorage(other.path(), test::testServer());
    createDataRoot(other.path());
    // Only the root's own schema remains, so the hidden leftover was dropped.
    EXPECT_EQ(schemasOf(other.name()), std::vector<std::string>{other.name()});
    // Rows in the session table show that the root was built in full, not just the leftover
    // removed.
    EXPECT_GT(test::serverRowCount(other.name(), "session"), 0);
}

} // namespace
} // namespace tamdesk::companydb
