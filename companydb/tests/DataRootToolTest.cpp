#include "ChildProcess.h"
#include "ServerProbe.h"
#include "SqliteProbe.h"

#include "companydb/PasswordHash.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;
using test::sqlColumn;

std::string tool()
{
    return DATAROOT_TOOL;
}

TEST(DataRootTool, CreatesADataRootAFrenchCompanyAndTheFirstUserWithAHashedPassword)
{
    tamdesk::test::TempDir temp;
    const fs::path root = temp / "data";
    std::string errors;
    ASSERT_EQ(test::run(tool(),
                        {"create", root.string(), "--company", "1", "--name", "Test", "--language", "21062",
                         "--first-user", "ADMIN", "--first-user-name", "Administrateur"},
                        "s3cret pass\n", &errors),
              0)
        << errors;
    EXPECT_EQ(sqlColumn(temp / "data1", "SELECT Glm_description FROM glm WHERE Glm_account = 3100"),
              std::vector<std::string>{"Bénéfices non répartis"});
    EXPECT_EQ(sqlColumn(root, "SELECT Comp_Name FROM comp WHERE Comp_Code = 1"), std::vector<std::string>{"Test"});

    db::Owner owner;
    db::Database db(owner, root);
    db.open();
    db::Table users(db, "user");
    const auto row = users.readByKey({db::Value("ADMIN")});
    ASSERT_TRUE(row.has_value());
    const std::string hash = row->values[users.fieldIndex("User_password")].toText();
    EXPECT_EQ(hash.find("s3cret"), std::string::npos);
    EXPECT_TRUE(verifyPassword(hash, "s3cret pass"));
    EXPECT_FALSE(verifyPassword(hash, "s3cret"));
    EXPECT_EQ(row->values[users.fieldIndex("User_language")].toInt(), 21062);
    EXPECT_EQ(row->values[users.fieldIndex("User_company")].toInt(), 1);
    EXPECT_EQ(row->values[users.fieldIndex("User_security")].toBytes(), db::Bytes(200, 0xFF));
}

TEST(DataRootTool, RefusesBadArgumentsAndAnEmptyPasswordBeforeWritingAnything)
{
    tamdesk::test::TempDir temp;
    const std::string root = (temp / "data").string();
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
    };
    for (const Case& c : {
             Case{{}, "", 2},
             Case{{"make", root}, "", 2},
             Case{{"create", root, "--company", "0", "--name", "X"}, "", 2},
             Case{{"create", root, "--company", "01", "--name", "X"}, "", 2},
             Case{{"create", root, "--company", "1"}, "", 2},
             Case{{"create", root, "--company", "1", "--name", "X", "--language", "11"}, "", 2},
             Case{{"create", root, "--first-user", "ADMIN"}, "pw\n", 2},
             Case{{"create", root, "--password", "pw"}, "", 2},
             Case{{"create", root, "--server", ""}, "", 2},
             Case{{"create", root, "--server", "host=books password=pw"}, "", 1},
             Case{{"create", root, "--first-user", "ADMIN", "--first-user-name", "Admin"}, "\n", 1},
             Case{{"create", root, "--company", "1", "--name", "X", "--first-user", "ADMINISTRATOR", "--first-user-name",
                   "Admin"},
                  "pw\n", 1},
             Case{{"create", root, "--company", "1", "--name", "X", "--first-user", "ADMIN", "--first-user-name", ""},
                  "pw\n", 1},
         }) {
        std::string errors;
        EXPECT_EQ(test::run(tool(), c.args, c.input, &errors), c.status) << c.args.size() << errors;
        EXPECT_FALSE(fs::exists(root)) << errors;
        EXPECT_FALSE(fs::exists(root + "1")) << errors;
    }
}

TEST(DataRootTool, ReportsAnExistingCompanyFolderInTheCompanysLanguage)
{
    tamdesk::test::TempDir temp;
    fs::create_directories(temp / "data1");
    std::string errors;
    EXPECT_EQ(test::run(tool(), {"create", (temp / "data").string(), "--company", "1", "--name", "X", "--language",
                                 "21062"},
                        "", &errors),
              1);
    EXPECT_NE(errors.find("Le répertoire par défaut, " + (temp / "data1").string() + ", existe déjà."),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(temp / "data")); // found before anything was written
}

TEST(DataRootTool, ASetUpThatStoppedBeforeItsFirstUserIsCompletedByTheSameCommand)
{
    tamdesk::test::TempDir temp;
    const std::string root = (temp / "data").string();
    const std::vector<std::string> command = {"create", root, "--company", "1", "--name", "Test", "--first-user",
                                              "ADMIN", "--first-user-name", "Administrator"};
    // What a kill during the user step leaves: the data root and the company, no user.
    std::string errors;
    ASSERT_EQ(test::run(tool(), {"create", root, "--company", "1", "--name", "Test"}, "", &errors), 0) << errors;

    ASSERT_EQ(test::run(tool(), command, "pw\n", &errors), 0) << errors;
    EXPECT_EQ(sqlColumn(root, "SELECT User_code FROM user"), std::vector<std::string>{"ADMIN"});
    EXPECT_EQ(sqlColumn(root, "SELECT Comp_Name FROM comp"), std::vector<std::string>{"Test"});

    // Once the data root has a user, it is no longer open to the tool.
    EXPECT_EQ(test::run(tool(), command, "pw\n", &errors), 1);
    EXPECT_EQ(test::run(tool(), {"create", root}, "", &errors), 1);
    EXPECT_EQ(sqlColumn(root, "SELECT User_code FROM user"), std::vector<std::string>{"ADMIN"});
}

TEST(DataRootTool, HashesAtFullCostWhateverTheEnvironmentSays)
{
    tamdesk::test::TempDir temp;
    const std::string root = (temp / "data").string();
    std::string errors;
    ASSERT_EQ(test::run(tool(), {"create", root, "--first-user", "ADMIN", "--first-user-name", "Administrator"},
                        "s3cret pass\n", &errors, {"TAMDESK_PASSWORD_HASH_COST=low"}),
              0)
        << errors;
    const auto hashes = sqlColumn(root, "SELECT User_password FROM user");
    ASSERT_EQ(hashes.size(), 1u);
    // libsodium's interactive cost: 64 MiB and two passes.
    EXPECT_TRUE(hashes.front().starts_with("$argon2id$v=19$m=65536,t=2,p=1$")) << hashes.front();
}

// Refused before anything connects, however the password is spelt: a server that was asked would
// write it in its log, and the tool would print its answer back. The test server, when there is one,
// is the one named, so that a string let through would reach it.
TEST(DataRootTool, RefusesAServerConnectionStringThatHoldsAPasswordWithoutShowingIt)
{
    const std::string server = test::testServer().empty() ? "host=books.office.lan" : test::testServer();
    for (const std::string holding :
         {"password=S3cr3t-x", "dbname=' postgresql://tamdesk:S3cr3t-x@books/tamdesk'",
          "dbname='\tpostgresql://tamdesk:S3cr3t-x@books/tamdesk'", "dbname=postgresql:/tamdesk:S3cr3t-x@books/tamdesk",
          "dbname=postgresql%3A//tamdesk:S3cr3t-x@books/tamdesk"}) {
        SCOPED_TRACE(holding);
        tamdesk::test::TempDir temp;
        const std::string root = (temp / "data").string();
        std::string errors;
        EXPECT_EQ(test::run(tool(), {"create", root, "--server", server + " " + holding, "--company", "1", "--name", "X"},
                            "", &errors),
                  1);
        EXPECT_NE(errors.find("The connection string of the data server holds a password."), std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("S3cr3t"), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(root));
    }
}

TEST(DataRootTool, MakesTheDataRootAFrenchCompanyAndTheFirstUserOnTheServer)
{
    if (test::testServer().empty())
        GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
    tamdesk::test::TempDir temp;
    const test::ServerDataRoot root(temp / "tamdesk");
    const std::vector<std::string> command = {"create", root.path().string(), "--server", test::testServer(),
                                              "--company", "1", "--name", "Serveur", "--language", "21062",
                                              "--first-user", "ADMIN", "--first-user-name", "Administrateur"};
    std::string errors;
    ASSERT_EQ(test::run(tool(), command, "s3cret pass\n", &errors), 0) << errors;

    const std::string company = root.name() + "1";
    EXPECT_EQ(test::schemasOf(root.name()), (std::vector<std::string>{root.name(), company}));
    EXPECT_EQ(test::serverValues(root.name(), "comp", "Comp_Name", "Comp_Code", "1"),
              std::vector<std::string>{"Serveur"});
    EXPECT_EQ(test::serverValues(company, "glm", "Glm_description", "Glm_account", "3100"),
              std::vector<std::string>{"Bénéfices non répartis"});
    const auto hashes = test::serverValues(root.name(), "user", "User_password", "User_code", "ADMIN");
    ASSERT_EQ(hashes.size(), 1u);
    EXPECT_TRUE(verifyPassword(hashes.front(), "s3cret pass"));
    EXPECT_FALSE(fs::exists(temp / "tamdesk")); // the server holds it all: no folder is made

    // Once the data root has a user, it is no longer open to the tool.
    EXPECT_EQ(test::run(tool(), command, "other\n", &errors), 1);
    EXPECT_EQ(test::serverRowCount(root.name(), "user"), 1);
}

} // namespace
} // namespace tamdesk::companydb
