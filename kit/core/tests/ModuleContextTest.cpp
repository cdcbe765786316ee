// The module context read one way for every module: the data root without trailing separators,
// the company number and folder, refused numbers, the language, and the settings' folders and
// storage.
#include "kit/core/ModuleContext.h"

#include "companydb/DataRootStorage.h"

#include "core/Error.h"
#include "db/Storage.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace tamdesk::kitcore {
namespace {

// Sets only the data folder and company number, leaving every other link field at its default.
kit::TLinkSection linkOf(const char* dataDir, const char* company)
{
    kit::TLinkSection link;
    link.Link_data_dir = dataDir;
    link.Link_company = company;
    return link;
}

TEST(ModuleContext, CompanyFolderIsTheDataRootFollowedByTheCompanyNumber)
{
    struct Case {
        const char* dataDir;
        const char* company;
        const char* dataRoot;
        std::optional<const char*> folder; // none: the number is refused
    };
    // The folder is the root with its trailing separators stripped, followed directly by the
    // number with no separator: "/srv/tamdesk/data/" with "12" gives "/srv/tamdesk/data12". Zero,
    // a leading zero, path parts and spaces are refused.
    const Case cases[] = {
        {"/srv/tamdesk/data", "1", "/srv/tamdesk/data", "/srv/tamdesk/data1"},
        {"/srv/tamdesk/data/", "12", "/srv/tamdesk/data", "/srv/tamdesk/data12"},
        {"/srv/tamdesk/data//", "", "/srv/tamdesk/data", "/srv/tamdesk/data1"}, // empty: company 1
        {"/srv/tamdesk/data", "0", "/srv/tamdesk/data", std::nullopt},
        {"/srv/tamdesk/data", "01", "/srv/tamdesk/data", std::nullopt}, // never a second name of 1
        {"/srv/tamdesk/data", "1/../2", "/srv/tamdesk/data", std::nullopt},
        {"/srv/tamdesk/data", " 2", "/srv/tamdesk/data", std::nullopt},
    };
    for (const Case& c : cases) {
        const kit::TLinkSection link = linkOf(c.dataDir, c.company);
        // Building a context never throws, even for a refused number; dataRoot still answers, and
        // only companyFolder throws EDBEngineError.
        const ModuleContext context(link);
        EXPECT_EQ(context.dataRoot(), std::filesystem::path(c.dataRoot)) << c.dataDir;
        if (c.folder)
            EXPECT_EQ(context.companyFolder(), std::filesystem::path(*c.folder)) << c.company;
        else
            EXPECT_THROW(context.companyFolder(), db::EDBEngineError) << c.company;
    }
}

TEST(ModuleContext, LanguageIsOneOfTheTwoOrEnglish)
{
    kit::TLinkSection link;
    // Any value other than the two languages, such as 9, falls back to English.
    for (const auto& [given, used] : {std::pair{l10n::French, l10n::French}, std::pair{l10n::English, l10n::English},
                                      std::pair{9, l10n::English}}) {
        link.Link_language = given;
        EXPECT_EQ(ModuleContext(link).language(), used) << given;
    }
}

TEST(ModuleContext, FoldersBelowADriveHaveOneForm)
{
    // Drive and folder are joined with one separator, and "." parts and repeated separators are
    // dropped; an empty drive gives the folder alone.
    EXPECT_EQ(folderBelowDrive("/srv", "/tamdesk/data"), "/srv/tamdesk/data");
    EXPECT_EQ(folderBelowDrive("/srv/", "/tamdesk/data"), "/srv/tamdesk/data");
    EXPECT_EQ(folderBelowDrive("", "/tamdesk/bin"), "/tamdesk/bin");
    EXPECT_EQ(folderBelowDrive("/srv/./books//", "/tamdesk/data"), "/srv/books/tamdesk/data");
    // ".." is left for the system, which resolves it through symbolic links.
    EXPECT_EQ(folderBelowDrive("/srv/link/..", "/tamdesk/data"), "/srv/link/../tamdesk/data");
}

TEST(ModuleContext, AnEmptyContextTakesItsDataRootsStorageFromTheSettingsAndRefusesAPassword)
{
    // These settings and the language changed below are process-wide, so the language is set back
    // to English at the end.
    settings::write(settings::keys::datadrive, "/srv/books");
    settings::write(settings::keys::dataserver, "host=books.office.lan dbname=tamdesk user=tamdesk");
    kit::TLinkSection link;
    // An empty link takes its data folder from the datadrive setting, here "/srv/books" followed
    // by "/tamdesk/data".
    applyEmptyContextFallback(link);
    EXPECT_EQ(link.Link_data_dir, "/srv/books/tamdesk/data");
    // The company folder under the new root resolves to the configured data server.
    EXPECT_TRUE(db::serverOf(ModuleContext(link).companyFolder()));

    settings::write(settings::keys::datadrive, "/srv/other");
    // A connection string carrying a password must be refused with StorageRefused, not taken.
    settings::write(settings::keys::dataserver, "host=books.office.lan password=S3cr3t-x");
    // French is made current so that the message's localized opening can be checked, and that
    // message must not repeat the password.
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    try {
        kit::TLinkSection refused;
        applyEmptyContextFallback(refused);
        ADD_FAILURE() << "a password in the settings was taken";
    } catch (const companydb::StorageRefused& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("La chaîne de connexion du serveur de données contient un mot de passe."))
            << message;
        EXPECT_EQ(message.find("S3cr3t"), std::string::npos);
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    // The refused root was left with no server recorded for it.
    EXPECT_FALSE(db::serverOf("/srv/other/tamdesk/data"));
}

} // namespace
} // namespace tamdesk::kitcore
