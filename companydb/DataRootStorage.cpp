/*
 * Checks a data server connection string and names the data root's storage to the engine. The two
 * refusal messages are held in English and French, and neither quotes the string it refuses.
 */
#include "companydb/DataRootStorage.h"

#include "companydb/Paths.h"

#include "db/Storage.h"
#include "l10n/Text.h"

namespace tamdesk::companydb {

namespace {

const l10n::Text holdsPassword{
    "The connection string of the data server holds a password. A password belongs only in your own "
    "~/.pgpass file (mode 0600): take it out of the connection string (\"dataserver\" in the settings, or "
    "--server).",
    "La chaîne de connexion du serveur de données contient un mot de passe. Un mot de passe ne va que dans "
    "votre propre fichier ~/.pgpass (mode 0600) : retirez-le de la chaîne de connexion (« dataserver » dans "
    "les paramètres, ou --server)."};
const l10n::Text unreadable{
    "The connection string of the data server cannot be read (\"dataserver\" in the settings, or --server). "
    "Write it as keyword=value pairs (host=... dbname=... user=...) or as a postgresql:// address.",
    "La chaîne de connexion du serveur de données est illisible (« dataserver » dans les paramètres, ou "
    "--server). Écrivez-la en paires mot-clé=valeur (host=... dbname=... user=...) ou en adresse "
    "postgresql://."};

} // namespace

void checkServerConnection(const std::string& connection)
{
    // The engine sorts the string into readable, holding a secret, or unreadable; only a readable
    // one passes, and the other two throw StorageRefused with the matching message.
    switch (db::inspectConnection(connection)) {
    case db::ConnectionString::Readable:
        return;
    case db::ConnectionString::HoldsSecret:
        throw StorageRefused(holdsPassword().toStdString());
    case db::ConnectionString::Unreadable:
        throw StorageRefused(unreadable().toStdString());
    }
}

void useDataRootStorage(const std::filesystem::path& dataRoot, const std::string& connection)
{
    // An empty string leaves the data root on its folder of SQLite files and is not checked.
    if (connection.empty())
        return;
    checkServerConnection(connection);
    // Programs name a data root as the settings write it; creation and deletion check and build it
    // as the system resolves it (resolvedFolder). Both spellings name the one data root.
    db::useServer(dataRoot, connection);
    // The connection is checked once and then registered under both paths, so a later lookup by
    // either spelling finds the server.
    db::useServer(resolvedFolder(dataRoot), connection);
}

} // namespace tamdesk::companydb
