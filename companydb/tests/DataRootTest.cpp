#include "SqliteProbe.h"

#include "companydb/DataFile.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/Owner.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;
using test::rowCount;
using test::sqlColumn;

void expectSameDefinition(const db::TableDef& actual, const db::TableDef& expected)
{
    SCOPED_TRACE(expected.name);
    ASSERT_EQ(actual.fields.size(), expected.fields.size());
    for (std::size_t i = 0; i < actual.fields.size(); ++i) {
        EXPECT_EQ(actual.fields[i].name, expected.fields[i].name);
        EXPECT_EQ(actual.fields[i].type, expected.fields[i].type) << expected.fields[i].name;
        EXPECT_EQ(actual.fields[i].size, expected.fields[i].size) << expected.fields[i].name;
        EXPECT_EQ(actual.fields[i].required, expected.fields[i].required) << expected.fields[i].name;
    }
    EXPECT_EQ(actual.primaryKey, expected.primaryKey);
    ASSERT_EQ(actual.indexes.size(), expected.indexes.size());
    for (std::size_t i = 0; i < actual.indexes.size(); ++i) {
        EXPECT_EQ(actual.indexes[i].name, expected.indexes[i].name);
        EXPECT_EQ(actual.indexes[i].fields, expected.indexes[i].fields);
        EXPECT_EQ(actual.indexes[i].caseInsensitive, expected.indexes[i].caseInsensitive);
        EXPECT_EQ(actual.indexes[i].unique, expected.indexes[i].unique);
    }
}

class DataRoot : public ::testing::Test {
protected:
    tamdesk::test::TempDir temp;
    fs::path root = temp / "data";
};

TEST_F(DataRoot, HoldsEveryTableOfTheCatalogueWithItsDefinitionAndTheFrenchTemplates)
{
    createDataRoot(root);
    db::Owner owner;
    db::Database db(owner, root);
    db.open();
    const Schema& schema = Schema::installed();
    std::size_t expected = 0;
    for (const auto group : {TableGroup::DataRoot, TableGroup::Company, TableGroup::Test}) {
        for (const db::TableDef* def : schema.tables(group)) {
            if (def->isPrivate) {
                EXPECT_FALSE(db.catalogue().exists(def->name)) << def->name;
                continue;
            }
            ++expected;
            expectSameDefinition(db.catalogue().definition(def->name), *def);
        }
    }
    std::size_t french = 0;
    for (const DataFile& file : defaultData("fr")) {
        ++french;
        const std::string name = templateName(file.table, FrenchLanguage);
        expectSameDefinition(db.catalogue().definition(name), schema.table(file.table));
        EXPECT_EQ(rowCount(root, name), int(file.rows.size())) << name;
    }
    EXPECT_EQ(french, 16u);
    EXPECT_EQ(db.catalogue().tableNames().size(), expected + french);
}

TEST_F(DataRoot, HoldsTheDefaultRowsOfBothLanguagesButNoUserAndNoCompany)
{
    createDataRoot(root);
    EXPECT_EQ(rowCount(root, "session"), 50);
    EXPECT_EQ(rowCount(root, "user"), 0);
    EXPECT_EQ(rowCount(root, "comp"), 0);
    EXPECT_EQ(rowCount(root, "tstfahdr"), 3);
    EXPECT_EQ(sqlColumn(root, "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Retained earnings"});
    EXPECT_EQ(sqlColumn(root, "SELECT Glm_description FROM glmfr WHERE Glm_account = 3100"),
              std::vector<std::string>{"Bénéfices non répartis"});
    EXPECT_EQ(sqlColumn(root, "SELECT Period_mth FROM periodsfr WHERE Period_no = 12"),
              std::vector<std::string>{"Décembre"});
    EXPECT_EQ(rowCount(root, "periods"), 13);
    EXPECT_EQ(rowCount(root, "periodsfr"), 13);
    // Layout rows keep their numbers, so that their font rows still find them.
    EXPECT_EQ(sqlColumn(root, "SELECT count(*) FROM arecfrmfr JOIN arecfrm2fr ON \"Index\" = Arecfrm_index"),
              sqlColumn(root, "SELECT count(*) FROM arecfrmfr"));
}

TEST_F(DataRoot, IsWrittenIntoANewOrEmptyFolderOnly)
{
    fs::create_directories(root);
    createDataRoot(root); // an empty folder made beforehand is fine
    EXPECT_TRUE(db::Database::exists(root));
    EXPECT_THROW(createDataRoot(root), std::runtime_error);

    const fs::path nested = temp / "home" / "share" / "tamdesk" / "data";
    createDataRoot(nested);
    EXPECT_TRUE(db::Database::exists(nested));

    const fs::path other = temp / "other";
    fs::create_directories(other);
    std::ofstream(other / "notes.txt") << "keep me";
    EXPECT_THROW(createDataRoot(other), std::runtime_error);
    EXPECT_TRUE(fs::exists(other / "notes.txt"));
    EXPECT_FALSE(db::Database::exists(other));
    // Nothing of a build is left beside the folders.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

} // namespace
} // namespace tamdesk::companydb
