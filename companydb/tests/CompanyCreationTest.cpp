/*
 * Drives createCompany end to end against a fresh data root in a temporary directory and inspects
 * the results with direct SQLite queries through sqlColumn and rowCount. The tests cover the
 * tables and default rows for French, English and no-default companies, and the order of progress
 * reports. They cover refusals for an existing folder, for an existing, in-use or invalid number,
 * and recovery from builds killed at set points in a separate child program. They also check a
 * build owned by another session, a backup of the main database file alone, a data root reached
 * through a symlink and "..", and when the registration row is written relative to the unfinished
 * mark.
 */
#include "ChildProcess.h"
#include "SqliteProbe.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataFile.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;
using test::rowCount;
using test::sqlColumn;

// SetUp builds the data root at temp/data, and company N then lands beside it as data<N>, as
// company1 here and data10 below show.
class CompanyCreation : public ::testing::Test {
protected:
    void SetUp() override { createDataRoot(root); }

    std::vector<std::string> companyRows() { return sqlColumn(root, "SELECT Comp_Code FROM comp ORDER BY Comp_Code"); }

    // Nothing but the data root and its company folders lies beside the data root.
    void expectNoLeftovers()
    {
        // Builds are staged under names starting with "." beside the data root, like the
        // .data3.creating- folder below. Any dot entry left at the top, or an unfinished mark
        // anywhere beneath, means a creation did not clean up.
        for (const auto& entry : fs::directory_iterator(temp.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
            EXPECT_NE(entry.path().filename(), ".tamdesk-unfinished") << entry.path();
    }

    tamdesk::test::TempDir temp;
    fs::path root = temp / "data";
    fs::path company1 = temp / "data1";
};

TEST_F(CompanyCreation, AFrenchCompanyGetsEveryTableAndTheFrenchDefaultData)
{
    // Every progress callback is recorded in order for the checks at the end of the test.
    std::vector<std::pair<CreationPhase, int>> steps;
    // The last member asks for default rows; company 10 below passes false and gets empty glm and
    // ctrl tables.
    createCompany(root, {1, "Boulangerie Test", FrenchLanguage, true},
                  [&](CreationPhase phase, int percent) { steps.emplace_back(phase, percent); });

    db::Owner owner;
    db::Database company(owner, company1);
    company.open();
    const auto creationList = Schema::installed().tables(TableGroup::Company);
    // The company must hold exactly the Company group's tables, each with the schema's field
    // count.
    EXPECT_EQ(company.catalogue().tableNames().size(), creationList.size());
    for (const db::TableDef* def : creationList)
        EXPECT_EQ(company.catalogue().definition(def->name).fields.size(), def->fields.size()) << def->name;

    EXPECT_EQ(sqlColumn(company1, "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Bénéfices non répartis"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Ctrl_pl_name1 || '/' || Ctrl_ar_accnt FROM ctrl"),
              std::vector<std::string>{"Détail/1200"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Period_mth FROM periods WHERE Period_no = 12"),
              std::vector<std::string>{"Décembre"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Dwpelts_desc FROM dwpelts WHERE Dwpelts_code = 4"),
              std::vector<std::string>{"Payable sur réception"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Rnfo_name FROM rnfo ORDER BY Rnfo_name"),
              (std::vector<std::string>{"Bilan", "État des résultats"}));
    EXPECT_EQ(sqlColumn(company1, "SELECT Fafrm_field FROM fa1frm WHERE Fafrm_index = 1"),
              std::vector<std::string>{"61- Nom compagnie"});
    // Layout rows keep their numbers, so that every label still finds its font row.
    EXPECT_EQ(sqlColumn(company1, "SELECT count(*) FROM fa1frm JOIN fa1frm2 ON \"Index\" = Fafrm_index"),
              sqlColumn(company1, "SELECT count(*) FROM fa1frm"));
    // The same page tables, labels and salesreps as in English.
    EXPECT_EQ(sqlColumn(company1, "SELECT Slsm_code FROM slsm"), std::vector<std::string>{"HOUSE"});
    // Compared with the data root's own arlabs count instead of a fixed number.
    EXPECT_EQ(rowCount(company1, "arlabs"), rowCount(root, "arlabs"));
    EXPECT_EQ(rowCount(company1, "Fa2frm1"), 1);
    // Tables without default data stay empty.
    EXPECT_EQ(rowCount(company1, "cli"), 0);
    EXPECT_EQ(rowCount(company1, "aplabs"), 0);

    EXPECT_EQ(sqlColumn(root, "SELECT Comp_Code || '/' || Comp_Name || '/' || Comp_Ret_Earn_accnt FROM comp"),
              std::vector<std::string>{"1/Boulangerie Test/3100"});
    expectNoLeftovers();

    // Table creation climbs to 98 without reaching 100; the copy ends at 100, then the company is
    // registered.
    int lastTables = -1;
    // Progress within CreatingTables may repeat a value but never go down. The last two callbacks
    // must then be the finished copy and the registration.
    for (const auto& [phase, percent] : steps)
        if (phase == CreationPhase::CreatingTables) {
            EXPECT_GE(percent, lastTables);
            lastTables = percent;
        }
    EXPECT_EQ(lastTables, 98);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], std::pair(CreationPhase::CopyingData, 100));
    EXPECT_EQ(steps.back(), std::pair(CreationPhase::Registering, 100));
}

TEST_F(CompanyCreation, AnEnglishCompanyGetsTheEnglishDataAndACompanyWithoutDefaultsEmptyTables)
{
    createCompany(root, {1, "Test", EnglishLanguage, true});
    // Every company table with default rows receives all of them; the others stay empty.
    std::map<std::string, int> defaults;
    // Row counts from the en and common default folders. A table present in both keeps the later
    // count, from common, because the map entry is overwritten.
    for (const char* folder : {"en", "common"})
        for (const DataFile& file : defaultData(folder))
            defaults[file.table] = int(file.rows.size());
    for (const db::TableDef* def : Schema::installed().tables(TableGroup::Company))
        EXPECT_EQ(rowCount(company1, def->name), defaults.contains(def->name) ? defaults[def->name] : 0) << def->name;
    EXPECT_EQ(sqlColumn(company1, "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Retained earnings"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Fafrm_field FROM fa1frm WHERE Fafrm_index = 1"),
              std::vector<std::string>{"61- Company name"});

    createCompany(root, {10, "Empty", EnglishLanguage, false});
    const fs::path company10 = temp / "data10";
    EXPECT_EQ(rowCount(company10, "glm"), 0);
    EXPECT_EQ(rowCount(company10, "ctrl"), 0);
    EXPECT_EQ(companyRows(), (std::vector<std::string>{"1", "10"}));
    // Even without default data, the registered row gets 3100 as its retained earnings account.
    EXPECT_EQ(sqlColumn(root, "SELECT Comp_Ret_Earn_accnt FROM comp WHERE Comp_Code = 10"),
              std::vector<std::string>{"3100"});
}

TEST_F(CompanyCreation, AnExistingFolderIsRefusedAndLeftAsItIs)
{
    fs::create_directories(company1);
    // An unrelated file in the target folder must survive the refusal untouched.
    std::ofstream(company1 / "ledger.txt") << "someone's data";
    try {
        createCompany(root, {1, "Test", FrenchLanguage, true});
        FAIL() << "created over an existing folder";
    } catch (const CompanyCreationError& e) {
        EXPECT_EQ(e.reason(), CompanyCreationError::Reason::FolderExists);
        // Both messages are compared word for word, so any change to their wording fails here.
        EXPECT_EQ(std::string(e.what()),
                  "The default directory, " + company1.string()
                      + ", already exists.  Tamdesk uses this directory to store the company data.  Please cancel "
                        "this session and delete this directory before creating your company.");
        EXPECT_EQ(e.message(FrenchLanguage),
                  "Le répertoire par défaut, " + company1.string()
                      + ", existe déjà.  Tamdesk utilise ce répertoire pour emmagasiner les donnés de la compagnie.  "
                        "Veuillez détruire ce répertoire et recréez la compagnie.");
    }
    EXPECT_TRUE(fs::exists(company1 / "ledger.txt"));
    EXPECT_FALSE(db::Database::exists(company1));
    EXPECT_TRUE(companyRows().empty());
    expectNoLeftovers();
}

TEST_F(CompanyCreation, RefusesACompanyThatExistsIsInUseOrHasNoValidNumber)
{
    createCompany(root, {1, "First", EnglishLanguage, true});
    fs::remove_all(company1); // the row alone makes the company exist
    struct Case {
        int number;
        CompanyCreationError::Reason reason;
    };
    db::Owner session;
    // A shared use lock on number 2 in the root's lock file, held by another Owner, is what makes
    // 2 count as in use.
    const db::HeldLock linked = db::LockManager::instance().lockCompanyUse(
        root / db::Database::LockFileName, 2, session.id(), db::LockMode::Shared);
    // One case per refusal reason; both 0 and a negative number are invalid.
    for (const Case& c : {Case{1, CompanyCreationError::Reason::CompanyExists},
                          Case{2, CompanyCreationError::Reason::InUse},
                          Case{0, CompanyCreationError::Reason::InvalidNumber},
                          Case{-3, CompanyCreationError::Reason::InvalidNumber}}) {
        try {
            createCompany(root, {c.number, "Again", EnglishLanguage, true});
            ADD_FAILURE() << "created company " << c.number;
        } catch (const CompanyCreationError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.number;
        }
    }
    // No refused attempt creates a folder, and company1, removed above, stays absent.
    EXPECT_FALSE(fs::exists(company1));
    EXPECT_FALSE(fs::exists(temp / "data2"));
    db::LockManager::instance().release(linked);
    // Once the lock is released, number 2 can be created.
    createCompany(root, {2, "Second", EnglishLanguage, true}); // free again once unlinked
    EXPECT_EQ(companyRows(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(CompanyCreation, AFolderRenamedIntoPlaceWithoutItsRowIsReplaced)
{
    // What a crash between the rename and the comp.DB row leaves: a whole, marked folder.
    createCompany(root, {1, "Interrupted", EnglishLanguage, true});
    // The planted mark plus the deleted row, removed under the table's write lock, stand for an
    // interrupted build. The French chart of accounts below proves the folder was rebuilt rather
    // than reused.
    std::ofstream(company1 / ".tamdesk-unfinished").close();
    {
        db::Owner owner;
        db::Database db(owner, root);
        db.open();
        db::Table comp(db, "comp");
        db.lockTableWrite("comp");
        comp.remove(comp.readByKey({db::Value(1)})->id);
        db.unlockTableWrite("comp");
    }
    createCompany(root, {1, "Second try", FrenchLanguage, true});
    EXPECT_EQ(sqlColumn(root, "SELECT Comp_Name FROM comp"), std::vector<std::string>{"Second try"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Bénéfices non répartis"});
    expectNoLeftovers();
}

TEST_F(CompanyCreation, ACreationKilledHalfWayLeavesNothingAndANewOneSucceeds)
{
    // The helper program is started with a stop point and the root. It prints the stop point's
    // name as a line, and SIGKILL then ends it with no cleanup, which wait reports as 128 +
    // SIGKILL.
    test::ChildProcess child(STOPPED_CREATION_PROGRAM, {"half-way", root.string()});
    ASSERT_TRUE(child.waitForLine("half-way"));
    child.kill(SIGKILL);
    EXPECT_EQ(child.wait(), 128 + SIGKILL);

    // Killed at this point, the build leaves neither a company folder nor a row.
    EXPECT_FALSE(fs::exists(company1));
    EXPECT_TRUE(companyRows().empty());

    // Any later creation clears what the dead one left; company 1 can then be made.
    createCompany(root, {2, "Another", EnglishLanguage, true});
    expectNoLeftovers();
    createCompany(root, {1, "After the crash", FrenchLanguage, true});
    EXPECT_EQ(companyRows(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(rowCount(company1, "periods"), 13);
    expectNoLeftovers();
}

TEST_F(CompanyCreation, ACreationKilledWithTheCompanyInPlaceBeforeItsRowLeavesNothingThatBlocksTheNumber)
{
    test::ChildProcess child(STOPPED_CREATION_PROGRAM, {"in-place", root.string()});
    ASSERT_TRUE(child.waitForLine("in-place"));
    child.kill(SIGKILL);
    EXPECT_EQ(child.wait(), 128 + SIGKILL);

    // The whole company lies in its place without its row: no company for any session.
    EXPECT_EQ(rowCount(company1, "periods"), 13);
    EXPECT_TRUE(companyRows().empty());

    // Number 1 is accepted and rebuilt; the new name and English description come from this
    // creation.
    createCompany(root, {1, "After the crash", EnglishLanguage, true});
    EXPECT_EQ(sqlColumn(root, "SELECT Comp_Name FROM comp"), std::vector<std::string>{"After the crash"});
    EXPECT_EQ(sqlColumn(company1, "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Retained earnings"});
    expectNoLeftovers();
}

TEST_F(CompanyCreation, ABuildThatAnotherSessionIsMakingIsLeftAlone)
{
    // A folder named like a staging build of company 3, with an exclusive use lock on 3 held by
    // another Owner. Creating company 2 must not sweep it.
    const fs::path building = temp / ".data3.creating-a1b2c3";
    fs::create_directories(building);
    db::Owner other;
    const db::HeldLock creating = db::LockManager::instance().lockCompanyUse(
        root / db::Database::LockFileName, 3, other.id(), db::LockMode::Exclusive);
    createCompany(root, {2, "Beside", EnglishLanguage, true});
    EXPECT_TRUE(fs::exists(building));
    db::LockManager::instance().release(creating);
}

TEST_F(CompanyCreation, TheDatabaseFileAloneHoldsTheNewCompany)
{
    createCompany(root, {1, "Backed up", EnglishLanguage, true});
    // A backup that copies the database file without its -wal file.
    const fs::path copy = temp / "backup";
    fs::create_directories(copy);
    // Only the main database file is copied. The checks pass only if the new company's rows and
    // catalogue have reached that file and are not held in its -wal file alone.
    fs::copy_file(company1 / db::Database::FileName, copy / db::Database::FileName);
    EXPECT_EQ(rowCount(copy, "periods"), 13);
    EXPECT_EQ(sqlColumn(copy, "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Retained earnings"});
    EXPECT_EQ(sqlColumn(copy, "SELECT count(*) FROM __catalogue"),
              std::vector<std::string>{std::to_string(Schema::installed().tables(TableGroup::Company).size())});
}

TEST_F(CompanyCreation, ADataRootNamedThroughALinkAndDotDotGetsItsCompanyBesideIt)
{
    fs::create_directories(temp / "elsewhere" / "inner");
    fs::create_directory_symlink(temp / "elsewhere" / "inner", temp / "link");
    const fs::path throughLink = temp / "link" / ".." / "data";
    // The data root's path runs through a symlink: link points to elsewhere/inner, so the file
    // system resolves link/.. to elsewhere, while a plain lexical reading gives temp. The company
    // must therefore appear at elsewhere/data1 and not at temp/data1.
    createDataRoot(throughLink);
    createCompany(throughLink, {1, "Beside", EnglishLanguage, true});
    EXPECT_EQ(rowCount(temp / "elsewhere" / "data1", "periods"), 13);
    EXPECT_EQ(rowCount(companyFolder(throughLink, 1), "periods"), 13); // as a session finds it
    EXPECT_FALSE(fs::exists(company1));
    // The existence check looks where the build would land.
    EXPECT_THROW(createCompany(throughLink, {1, "Again", EnglishLanguage, true}), CompanyCreationError);
    // An existing folder at the resolved place elsewhere/data2 is refused as FolderExists.
    fs::create_directories(temp / "elsewhere" / "data2");
    try {
        createCompany(throughLink, {2, "Taken", EnglishLanguage, true});
        ADD_FAILURE() << "an existing folder was not refused";
    } catch (const CompanyCreationError& e) {
        EXPECT_EQ(e.reason(), CompanyCreationError::Reason::FolderExists);
    }
}

TEST_F(CompanyCreation, TheCompanyRowIsWrittenWhileTheUnfinishedMarkIsStillThere)
{
    // Another connection holds the data root's write lock, so the company row waits for it.
    sqlite3* writer = nullptr;
    // BEGIN IMMEDIATE on a separate connection holds the root database's write lock, so the
    // creation thread blocks when it writes the comp row.
    ASSERT_EQ(sqlite3_open((root / db::Database::FileName).c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread creation([&] { createCompany(root, {1, "Waiting", EnglishLanguage, true}); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    // The loop waits up to 4 seconds for the company's database file, then sleeps 200 ms more so
    // the build can reach the blocked row write. At that point the folder and its mark exist but
    // no row does.
    while (!fs::exists(company1 / db::Database::FileName) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(fs::exists(company1));
    EXPECT_TRUE(fs::exists(company1 / ".tamdesk-unfinished"));
    EXPECT_TRUE(companyRows().empty());
    // The rollback frees the write lock. After the join, the row exists and the mark has been
    // removed.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    creation.join();
    EXPECT_EQ(companyRows(), std::vector<std::string>{"1"});
    expectNoLeftovers();

    // A mark planted in a company that has its row never gets the folder swept.
    std::ofstream(company1 / ".tamdesk-unfinished").close();
    // With the row present, number 1 is still refused, and creating company 2 leaves data1 intact,
    // as its 13 period rows show.
    EXPECT_THROW(createCompany(root, {1, "Again", EnglishLanguage, true}), CompanyCreationError);
    createCompany(root, {2, "Beside", EnglishLanguage, true});
    EXPECT_EQ(rowCount(company1, "periods"), 13);
}

} // namespace
} // namespace tamdesk::companydb
