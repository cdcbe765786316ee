// A company whose tables were made under an older catalogue, in a folder or on the data server, gets
// today's indexes at its first opening in a session, and keeps every row.
#include "ServerProbe.h"
#include "SqliteProbe.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/InstalledIndexes.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "db/CatalogueIndexes.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamdesk::companydb {
namespace {

using test::sqlColumn;

std::vector<std::string> sqlIndexes(const std::filesystem::path& folder, const std::string& table)
{
    return sqlColumn(folder, "SELECT name || ':' || (SELECT group_concat(name, ',') FROM pragma_index_info(m.name)) "
                             "FROM sqlite_master m WHERE type = 'index' AND tbl_name = '" + table + "' ORDER BY name");
}

TEST(InstalledIndexes, ACompanyMadeUnderAnOlderCatalogueGetsTodaysIndexesAtItsFirstOpening)
{
    tamdesk::test::TempDir temp;
    createDataRoot(temp / "data");
    createCompany(temp / "data", {1, "Older books", EnglishLanguage, true});
    // Company 1 lives in "data1", the data root's path followed directly by the number.
    const auto company = temp / "data1";
    {
        // The ledger lines as older catalogues indexed them (the account index with the journal,
        // date and reference, the journal index with the date), with a line posted.
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        // Inside this scope the company is made to look older: gla's indexes are replaced with the
        // layout older catalogues used. The block ends, closing the database, before the check and
        // the reopening.
        books.catalogue().setIndexes(
            "gla", {{"Gla_accnt", {"Gla_accnt"}},
                    {"Gla_accnt_period", {"Gla_accnt", "Gla_period", "Gla_jrnl", "Gla_date", "Gla_reference"}},
                    {"Gla_jrnl_period", {"Gla_jrnl", "Gla_period", "Gla_date"}}});
        // One line is posted so the test can show that rebuilding the indexes keeps the rows.
        db::Table(books, "gla").insert({1010, 1, 0, db::Date(2026, 1, 5), "R1", db::Money::fromText("12.50")});
    }
    // SQLite index names are the table name, "__" and the index name in lower case, and the
    // primary key index is gla__pk on Gla_seq. This ASSERT confirms the older layout really is in
    // place before the upgrade.
    ASSERT_EQ(sqlIndexes(company, "gla"),
              (std::vector<std::string>{"gla__gla_accnt:Gla_accnt",
                                        "gla__gla_accnt_period:Gla_accnt,Gla_period,Gla_jrnl,Gla_date,Gla_reference",
                                        "gla__gla_jrnl_period:Gla_jrnl,Gla_period,Gla_date", "gla__pk:Gla_seq"}));
    // Records glm's indexes before the reopening, to show that a table already matching the
    // catalogue is left as it is.
    const auto chartIndexes = sqlIndexes(company, "glm");

    // useInstalledIndexes comes before the next open. That open is the company's first in the
    // session, and it brings the indexes in line with Schema::installed.
    useInstalledIndexes();
    db::Owner owner;
    db::Database books(owner, company);
    books.open();

    // After the upgrade the single-account index is gone, the two period indexes are cut back to
    // two fields, and gla__gla_jrnl_reference is new.
    EXPECT_EQ(sqlIndexes(company, "gla"),
              (std::vector<std::string>{"gla__gla_accnt_period:Gla_accnt,Gla_period",
                                        "gla__gla_jrnl_period:Gla_jrnl,Gla_period",
                                        "gla__gla_jrnl_reference:Gla_jrnl,Gla_reference", "gla__pk:Gla_seq"}));
    const auto stored = books.catalogue().definition("gla").indexes;
    const auto& wanted = Schema::installed().table("gla").indexes;
    // The catalogue stored in the company must list the same indexes as the installed schema, in
    // the same order and with the same fields.
    ASSERT_EQ(stored.size(), wanted.size());
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].fields, wanted[i].fields);
    EXPECT_EQ(sqlIndexes(company, "glm"), chartIndexes) << "tables already as the catalogue says stay as they are";
    // The posted line survives the rebuild. The amount 12.50 reads back as 125000.
    EXPECT_EQ(sqlColumn(company, "SELECT Gla_accnt || '|' || Gla_amount FROM gla"), std::vector<std::string>{"1010|125000"});
}

// The indexes of a table of a company on the data server, as the server shows them: each name with
// its columns ("gla__pk:gla_seq"), without the identity that ends each.
std::vector<std::string> serverIndexes(const std::string& schema, const std::string& table)
{
    // Each pg_indexes row is "name:" followed by the CREATE INDEX text. The columns are the text
    // between the last "(" and the last ")".
    std::vector<std::string> indexes;
    for (const auto& row : test::serverColumn("SELECT indexname || ':' || indexdef FROM pg_indexes WHERE schemaname = $1 "
                                              "AND tablename = $2 ORDER BY indexname",
                                              {schema, table})) {
        const auto open = row.rfind('('), close = row.rfind(')');
        std::string columns = row.substr(open + 1, close - open - 1);
        std::erase(columns, '"');
        // The server's indexes say where blanks sort and end with the identity, as every index does.
        for (const std::string said : {" NULLS FIRST", ",__id", ", __id", " "})
            for (auto at = columns.find(said); at != std::string::npos; at = columns.find(said))
                columns.erase(at, said.size());
        indexes.push_back(row.substr(0, row.find(':') + 1) + columns);
    }
    return indexes;
}

TEST(InstalledIndexes, ACompanyOnTheDataServerMadeWithTheLongerLedgerKeysGetsTodaysAtItsFirstOpening)
{
    // This test runs only when testServer() names a server, and is skipped otherwise.
    if (test::testServer().empty())
        GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
    tamdesk::test::TempDir temp;
    test::ServerDataRoot root(temp.path());
    useDataRootStorage(root.path(), test::testServer());
    createDataRoot(root.path());
    createCompany(root.path(), {1, "Older books", EnglishLanguage, true});
    const auto company = companyFolder(root.path(), 1);
    // Company 1's tables live in the server schema named after the data root with the number
    // appended.
    const std::string schema = root.name() + "1";
    {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        books.catalogue().setIndexes(
            "gla", {{"Gla_accnt_period", {"Gla_accnt", "Gla_period", "Gla_jrnl", "Gla_date", "Gla_reference"}},
                    {"Gla_jrnl_period", {"Gla_jrnl", "Gla_period"}}});
        db::Table(books, "gla").insert({1010, 1, 0, db::Date(2026, 1, 5), "R1", db::Money::fromText("12.50")});
    }
    const auto before = serverIndexes(schema, "gla");
    // Server names are in lower case, so the expected strings spell the columns in lower case,
    // unlike the SQLite test.
    ASSERT_NE(std::ranges::find(before, "gla__gla_accnt_period:gla_accnt,gla_period,gla_jrnl,gla_date,gla_reference"),
              before.end())
        << ::testing::PrintToString(before);

    useInstalledIndexes();
    db::Owner owner;
    db::Database books(owner, company);
    books.open();

    auto after = serverIndexes(schema, "gla");
    EXPECT_NE(std::ranges::find(after, "gla__gla_accnt_period:gla_accnt,gla_period"), after.end())
        << ::testing::PrintToString(after);
    EXPECT_NE(std::ranges::find(after, "gla__gla_jrnl_period:gla_jrnl,gla_period"), after.end());
    EXPECT_NE(std::ranges::find(after, "gla__gla_jrnl_reference:gla_jrnl,gla_reference"), after.end());
    // Exactly three non-key indexes remain on gla, so the older five-field layout was dropped
    // rather than kept beside the new ones.
    EXPECT_EQ(std::ranges::count_if(after, [](const std::string& index) { return index.starts_with("gla__gla_"); }), 3);
    const auto stored = books.catalogue().definition("gla").indexes;
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].fields, (std::vector<std::string>{"Gla_accnt", "Gla_period"}));
    // The schema name is quoted because it is used as written. The posted line survives with its
    // amount.
    EXPECT_EQ(test::serverColumn("SELECT gla_accnt || '|' || gla_amount FROM \"" + schema + "\".gla"),
              std::vector<std::string>{"1010|125000"});
}

TEST(InstalledIndexes, AUniqueIndexTheRowsDoNotAllowChangesNothing)
{
    tamdesk::test::TempDir temp;
    db::Database::create(temp.path());
    db::Owner owner;
    db::Database folder(owner, temp.path());
    folder.open();
    // The index "bycode" starts out not unique, so two equal codes can be inserted.
    folder.catalogue().create({"codes", {{"Code", db::FieldType::String, 5}}, {}, {{"bycode", {"Code"}}}});
    db::Table codes(folder, "codes");
    codes.insert({"A"});
    codes.insert({"A"});
    try {
        // The fifth flag asks for a unique index, which the two equal rows forbid. setIndexes must
        // throw a key violation, leave the stored definition non-unique and keep both rows.
        folder.catalogue().setIndexes("codes", {{"bycode", {"Code"}, false, false, true}});
        ADD_FAILURE() << "a unique index over two equal codes";
    } catch (const db::EDBEngineError& e) {
        EXPECT_TRUE(e.is(db::ErrorCode::KeyViolation)) << e.what();
    }
    EXPECT_FALSE(folder.catalogue().definition("codes").indexes.at(0).unique);
    EXPECT_EQ(sqlColumn(temp.path(), "SELECT count(*) FROM codes"), std::vector<std::string>{"2"});
}

TEST(InstalledIndexes, ATableWithoutTheFieldsOfItsNewIndexesKeepsItsIndexesAndOpens)
{
    tamdesk::test::TempDir temp;
    db::Database::create(temp.path());
    {
        db::Owner owner;
        db::Database folder(owner, temp.path());
        folder.open();
        folder.catalogue().create({"codes", {{"Code", db::FieldType::String, 5}}, {}, {{"bycode", {"Code"}}}});
    }
    // A newer definition of codes whose only index uses Name, a field the existing table does not
    // have.
    const db::TableDef newer{"codes",
                             {{"Code", db::FieldType::String, 5}, {"Name", db::FieldType::String, 30}},
                             {},
                             {{"byname", {"Name"}}}};
    // The index catalogue supplies the newer definition for codes only and returns nullptr for any
    // other table. Opening must still succeed and keep the index "bycode".
    db::setIndexCatalogue([&](std::string_view table) { return table == "codes" ? &newer : nullptr; });
    db::Owner owner;
    db::Database folder(owner, temp.path());
    folder.open();
    EXPECT_EQ(folder.catalogue().definition("codes").indexes.at(0).name, "bycode");
}

} // namespace
} // namespace tamdesk::companydb
