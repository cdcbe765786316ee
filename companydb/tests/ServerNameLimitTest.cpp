// The server keeps at most 63 bytes of a schema's name and would cut a longer one without a word,
// so that a company, or a build beside it, would land in another's schema. Every name made from a
// data root's name and a company number is refused, in the user's language, before anything is
// made or opened under it. Skipped without a test server.
#include "ServerProbe.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/DatabaseBuild.h"
#include "companydb/Paths.h"

#include "core/Error.h"
#include "db/Catalogue.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;
using test::serverColumn;

class ServerNameLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::testServer().empty())
            GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
    }
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }

    // Every schema whose name holds the first 40 bytes of `rootName`, cut or not.
    static std::vector<std::string> schemasLike(const std::string& rootName)
    {
        return serverColumn("SELECT nspname FROM pg_namespace WHERE strpos(nspname, $1) > 0 ORDER BY nspname COLLATE \"C\"",
                            {rootName.substr(0, 40)});
    }

    // The refusal of `action`: an engine error that names the limit in the current language.
    static void expectRefused(const std::function<void()>& action, const char* words)
    {
        try {
            action();
            ADD_FAILURE() << "a name longer than the server keeps was accepted";
        } catch (const db::EDBEngineError& refused) {
            EXPECT_EQ(refused.errorCode(), int(db::ErrorCode::InvalidRequest)) << refused.what();
            EXPECT_NE(std::string(refused.what()).find(words), std::string::npos) << refused.what();
        }
    }

    tamdesk::test::TempDir temp;
};

TEST_F(ServerNameLimit, ADataRootNameOfSeventyBytesIsRefusedAndNothingIsMade)
{
    const test::ServerDataRoot root(temp.path(), 70);
    useDataRootStorage(root.path(), test::testServer());
    expectRefused([&] { createDataRoot(root.path()); }, "the server keeps at most 63");
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    expectRefused([&] { createCompany(root.path(), {1, "Cut", EnglishLanguage, true}); },
                  "le serveur en garde au plus 63");
    for (const fs::path& folder : {root.path(), companyFolder(root.path(), 1)}) {
        db::Owner owner;
        db::Database database(owner, folder);
        expectRefused([&] { database.open(); }, "Rien n'a été créé ni ouvert.");
    }
    EXPECT_TRUE(schemasLike(root.name()).empty());
}

TEST_F(ServerNameLimit, OnADataRootOfSixtyTwoBytesNoCompanyNameOrBuildNameOverTheLimitReachesAnotherSchema)
{
    // A data root of 62 bytes with its company 1 (63 bytes): made under a short name, then renamed
    // on the server, since its own build name would be too long to make it.
    const test::ServerDataRoot root(temp.path(), 62);
    {
        const test::ServerDataRoot made(temp.path());
        useDataRootStorage(made.path(), test::testServer());
        createDataRoot(made.path());
        createCompany(made.path(), {1, "First", EnglishLanguage, true});
        serverColumn("ALTER SCHEMA \"" + made.name() + "1\" RENAME TO \"" + root.name() + "1\"");
        serverColumn("ALTER SCHEMA \"" + made.name() + "\" RENAME TO \"" + root.name() + "\"");
    }
    useDataRootStorage(root.path(), test::testServer());
    const std::vector<std::string> before{root.name(), root.name() + "1"};
    ASSERT_EQ(schemasLike(root.name()), before);
    {
        db::Owner owner;
        db::Database first(owner, companyFolder(root.path(), 1));
        first.open(); // 63 bytes: within the limit
    }

    // Company 12 (64 bytes) would be company 1 cut short: never made, never opened.
    expectRefused([&] { createCompany(root.path(), {12, "Twelve", EnglishLanguage, true}); }, "at most 63");
    {
        db::Owner owner;
        db::Database twelve(owner, companyFolder(root.path(), 12));
        expectRefused(
            [&] {
                twelve.open();
                twelve.catalogue().create({"posted", {{"Amount", db::FieldType::Integer}}, {}, {}, false});
            },
            "at most 63");
    }
    // Company 2 fits (63 bytes) but its hidden build name does not; nor does the name company 1
    // would be set aside under while it is deleted.
    expectRefused([&] { createCompany(root.path(), {2, "Two", EnglishLanguage, true}); }, "at most 63");
    expectRefused([&] { clearedServerBuildPlace(companyFolder(root.path(), 1)); }, "at most 63");

    EXPECT_EQ(schemasLike(root.name()), before);
    EXPECT_TRUE(test::serverColumns(root.name() + "1", "posted").empty());
    EXPECT_EQ(test::serverValues(root.name(), "comp", "Comp_Code"), std::vector<std::string>{"1"});
}

} // namespace
} // namespace tamdesk::companydb
