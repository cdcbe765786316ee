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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_FALSE(fs::exists(root / "tamdesk.sqlite-wal")); // the database file alone holds it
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

// The folders made above the data root (as "~/.local/share/tamdesk" above "data") follow the umask
// but are never writable by others.
TEST_F(DataRoot, FoldersAndFilesAreSharedWithTheGroupAndNoOneElseWhateverTheUmask)
{
    for (const auto& [mask, above] : {std::pair{mode_t(0), 0755}, std::pair{mode_t(022), 0755}, std::pair{mode_t(077), 0700}}) {
        SCOPED_TRACE(mask);
        const fs::path home = temp / ("umask" + std::to_string(mask));
        const fs::path folder = home / ".local" / "share" / "tamdesk" / "data";
        const mode_t previous = ::umask(mask);
        createDataRoot(folder);
        ::umask(previous);
        for (const auto& [path, mode] : {std::pair{folder, 0770}, std::pair{folder / db::Database::FileName, 0660},
                                         std::pair{folder / db::Database::LockFileName, 0660},
                                         std::pair{home, above}, std::pair{home / ".local", above},
                                         std::pair{home / ".local" / "share", above},
                                         std::pair{home / ".local" / "share" / "tamdesk", above}}) {
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
            EXPECT_EQ(info.st_mode & 07777, mode_t(mode)) << path;
        }
    }
}

TEST_F(DataRoot, APathWithDotDotThroughALinkIsTheFolderTheSystemOpens)
{
    fs::create_directories(temp / "real" / "inner");
    fs::create_directory_symlink(temp / "real" / "inner", temp / "link");
    // The system resolves "link/.." to "real", where a written-through path must land.
    const fs::path throughLink = temp / "link" / ".." / "data";
    EXPECT_EQ(resolvedFolder(throughLink), temp / "real" / "data");
    EXPECT_EQ(resolvedFolder(temp / "link" / "."), temp / "real" / "inner");
    EXPECT_EQ(resolvedFolder(temp / "link/"), temp / "link"); // the last name stays as written
    EXPECT_EQ(resolvedFolder(temp / "new" / ".." / "data"), temp / "data");

    createDataRoot(throughLink);
    EXPECT_TRUE(db::Database::exists(throughLink));
    EXPECT_TRUE(db::Database::exists(temp / "real" / "data"));
    EXPECT_FALSE(fs::exists(temp / "data"));
    // The existence check sees the same folder: a second creation is refused.
    EXPECT_THROW(createDataRoot(throughLink), std::runtime_error);

    fs::create_directories(temp / "real" / "full");
    std::ofstream(temp / "real" / "full" / "notes.txt") << "keep me";
    EXPECT_THROW(createDataRoot(temp / "link" / ".." / "full"), std::runtime_error);
    EXPECT_FALSE(fs::exists(temp / "full"));
}

TEST_F(DataRoot, BuildsThatDiedAreSweptAndABuildInProgressIsLeftAlone)
{
    const fs::path dead = temp / ".data.creating-a1b2c3";
    fs::create_directories(dead / "half");
    std::ofstream(dead / "half" / "tamdesk.sqlite") << "half written";
    const fs::path live = temp / ".data.creating-d4e5f6";
    fs::create_directories(live);
    const int held = ::open(live.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const fs::path otherRoot = temp / ".other.creating-a1b2c3";
    fs::create_directories(otherRoot);

    createDataRoot(root);
    EXPECT_TRUE(db::Database::exists(root));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(otherRoot)); // the build of another folder is not this creation's business
    ::close(held);
}

} // namespace
} // namespace tamdesk::companydb
