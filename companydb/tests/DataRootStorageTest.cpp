// The storage a data root is named with: a connection string that holds a password, or that cannot
// be read, is refused in the user's language without repeating it; an accepted one makes the data
// root and its companies the server's, however the data root's path is spelt.
#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"

#include "db/Storage.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace tamdesk::companydb {
namespace {

namespace fs = std::filesystem;

enum class Verdict { Accepted, HoldsPassword, Unreadable };

TEST(DataRootStorage, ConnectionStringsWithAPasswordOrThatCannotBeReadAreRefusedWithoutRepeatingThem)
{
    struct Case {
        const char* connection;
        Verdict verdict;
    };
    const Case cases[] = {
        {"host=books.office.lan dbname=tamdesk user=tamdesk", Verdict::Accepted},
        {"host=books.office.lan dbname=tamdesk sslmode=verify-full sslcert=/home/ann/.postgresql/ann.crt",
         Verdict::Accepted},
        {"postgresql://tamdesk@books.office.lan:5432/tamdesk?sslmode=require", Verdict::Accepted},
        {"host=books passfile=/home/ann/.pgpass", Verdict::Accepted}, // names the file, not the password
        {"host=books password=S3cr3t-x", Verdict::HoldsPassword},
        {"host=books password = 'S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books password=", Verdict::HoldsPassword},
        {"postgresql://tamdesk:S3cr3t-x@books.office.lan/tamdesk", Verdict::HoldsPassword},
        {"postgresql://tamdesk@books.office.lan/tamdesk?password=S3cr3t-x", Verdict::HoldsPassword},
        {"host=books sslkey=/home/ann/.postgresql/ann.key sslpassword=S3cr3t-x", Verdict::HoldsPassword},
        {"host=books sslpassword = 'S3cr3t-x'", Verdict::HoldsPassword},
        {"postgresql://tamdesk@books.office.lan/tamdesk?sslpassword=S3cr3t-x", Verdict::HoldsPassword},
        // The server options carry a setting to the server, and its log.
        {"host=books options='-c password=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books options='-cpassword=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books options='--password=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books options='-c search_path=x -c sslpassword=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books options='-c app.Password=S3cr3t-x'", Verdict::HoldsPassword},
        {"postgresql://books/tamdesk?options=-c%20password%3DS3cr3t-x", Verdict::HoldsPassword},
        {"host=books options='-c statement_timeout=5000 -c search_path=passwords'", Verdict::Accepted},
        // A dbname that libpq reads as a connection string of its own.
        {"host=books dbname=postgresql://tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname='postgres://books/tamdesk?password=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books dbname='user=tamdesk password=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books dbname='dbname=tamdesk options=\\'-c password=S3cr3t-x\\''", Verdict::HoldsPassword},
        {"postgresql://books?dbname=postgresql%3A%2F%2Fu%3AS3cr3t-x%40books%2Fdb", Verdict::HoldsPassword},
        {"host=books dbname='postgresql://u:S3cr3t-x@books/db?bogus=1'", Verdict::Unreadable},
        // Whatever the case of its scheme: libpq reads only "postgresql://" as an address and sends
        // any other spelling to the server as the name of a database, with what it holds.
        {"host=books dbname=POSTGRESQL://tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=PostgreSQL://tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=POSTGRES://tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname='Postgres://books/tamdesk?sslpassword=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books dbname=postgres://tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=postgresql://tamdesk@books/tamdesk", Verdict::Accepted},
        {"host=books dbname=POSTGRESQL://tamdesk@books/tamdesk", Verdict::Accepted},
        {"host=books dbname=PostgreSQL://tamdesk@books/tamdesk", Verdict::Accepted},
        {"host=books dbname=postgres://books/tamdesk", Verdict::Accepted},
        {"host=books dbname=POSTGRES://books/tamdesk", Verdict::Accepted},
        {"host=books dbname='dbname=tamdesk user=tamdesk'", Verdict::Accepted},
        // Spellings libpq does not read as an address, and so sends to the server as the name of a
        // database, password and all: blanks before the scheme, one slash, percent-encoding, or a
        // user and password before an '@' with no scheme at all.
        {"host=books dbname=' postgresql://tamdesk:S3cr3t-x@books/tamdesk'", Verdict::HoldsPassword},
        {"host=books dbname='\tpostgresql://tamdesk:S3cr3t-x@books/tamdesk'", Verdict::HoldsPassword},
        {"host=books dbname='  POSTGRES://tamdesk:S3cr3t-x@books/tamdesk'", Verdict::HoldsPassword},
        {"host=books dbname=postgresql:/tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=Postgres:/tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=postgresql%3A//tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=postgresql%3a%2F%2Ftamdesk%3AS3cr3t-x%40books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname=postgresql://tamdesk%3AS3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"host=books dbname='postgresql:tamdesk:S3cr3t-x@books/tamdesk'", Verdict::HoldsPassword},
        {"host=books dbname=tamdesk:S3cr3t-x@books", Verdict::HoldsPassword},
        {"host=books dbname=' postgresql:/books/tamdesk?password=S3cr3t-x'", Verdict::HoldsPassword},
        {"host=books dbname=%20postgresql%3A%2F%2Fbooks%2Ftamdesk%3Fpassword%3DS3cr3t-x", Verdict::HoldsPassword},
        {" postgresql://tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"postgresql:/tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"POSTGRESQL%3A//tamdesk:S3cr3t-x@books/tamdesk", Verdict::HoldsPassword},
        {"tamdesk:S3cr3t-x@books", Verdict::HoldsPassword},
        {"host=books dbname=' postgresql://tamdesk@books/tamdesk'", Verdict::Accepted},
        {"host=books dbname=postgresql:/books/tamdesk", Verdict::Accepted},
        {"host=books dbname='postgresql://tamdesk@[::1]:5432/tamdesk'", Verdict::Accepted},
        {"host=books dbname=tamdesk%3Adata", Verdict::Accepted},
        {"host=books dbname=ann@books", Verdict::Accepted},
        {"host=books 'S3cr3t-x", Verdict::Unreadable},
        {"host=books S3cr3t-x", Verdict::Unreadable},
        {"host=books pasword=S3cr3t-x", Verdict::Unreadable},
    };
    struct Language {
        int id;
        const char* password;
        const char* unreadable;
    };
    for (const Language& language :
         {Language{l10n::English, "The connection string of the data server holds a password.",
                   "The connection string of the data server cannot be read"},
          Language{l10n::French, "La chaîne de connexion du serveur de données contient un mot de passe.",
                   "La chaîne de connexion du serveur de données est illisible"}}) {
        l10n::LanguageManager::instance().setCurrent(language.id);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.connection);
            try {
                checkServerConnection(c.connection);
                EXPECT_EQ(c.verdict, Verdict::Accepted);
            } catch (const StorageRefused& refused) {
                const std::string message = refused.what();
                ASSERT_NE(c.verdict, Verdict::Accepted) << message;
                EXPECT_TRUE(message.starts_with(c.verdict == Verdict::HoldsPassword ? language.password
                                                                                   : language.unreadable))
                    << message;
                EXPECT_EQ(message.find("S3cr3t"), std::string::npos) << message;
            }
        }
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

TEST(DataRootStorage, AServerHoldsTheDataRootAndItsCompaniesAsTheSettingsAndTheResolvedPathNameThem)
{
    tamdesk::test::TempDir temp;
    fs::create_directories(temp / "books");
    fs::create_directory_symlink(temp / "books", temp / "link");
    const std::string server = "host=books.office.lan dbname=tamdesk user=tamdesk";

    useDataRootStorage(temp / "folders" / "data", "");
    EXPECT_FALSE(db::serverOf(temp / "folders" / "data"));

    const fs::path root = temp / "link" / "data";
    useDataRootStorage(root, server);
    for (const fs::path& folder : {root, companyFolder(root, 1), companyFolder(root, 12), resolvedFolder(root),
                                   companyFolder(resolvedFolder(root), 3)})
        EXPECT_TRUE(db::serverOf(folder)) << folder;
    EXPECT_FALSE(db::serverOf(temp / "link" / "other"));

    EXPECT_THROW(useDataRootStorage(temp / "refused", "host=books password=S3cr3t-x"), StorageRefused);
    EXPECT_FALSE(db::serverOf(temp / "refused"));
}

} // namespace
} // namespace tamdesk::companydb
