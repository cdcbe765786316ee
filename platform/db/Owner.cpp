/*
 * Gives one lock owner its connections, opened on first use and keyed by canonical folder, and
 * registers the owner with the process's lock manager. The manager can then open a server folder's
 * connection through the owner. Lost connections are either forgotten or made again in place;
 * destruction unregisters the owner, drops its connections and then releases its locks.
 */
#include "db/Owner.h"

#include "db/Filesystem.h"
#include "db/PgConnection.h"
#include "db/SqliteConnection.h"
#include "db/ServerFolder.h"
#include "db/LockManager.h"

#include <algorithm>

namespace tamdesk::db {

namespace {

// The connection to the folder's schema when the folder lives on a server, to its SQLite file
// otherwise (refused on a network filesystem).
std::shared_ptr<Connection> openConnection(const std::filesystem::path& folder)
{
    // Only a folder that is not on a server is checked for an unsafe filesystem before its SQLite
    // file is opened.
    if (const auto server = serverFolder(folder))
        return std::make_shared<PgConnection>(folder, *server);
    checkSafeFilesystem(folder);
    return std::make_shared<SqliteConnection>(folder);
}

} // namespace

Owner::Owner() : id_(LockManager::instance().newOwnerId())
{
    // Locks on a folder that lives on a database server are taken on this owner's own connection.
    LockManager::instance().addOwner(id_, [this](const std::filesystem::path& folder) { return connection(folder); });
}

Owner::~Owner()
{
    // Removed first, because the callback registered in the constructor captures this and opens
    // connections.
    LockManager::instance().removeOwner(id_);
    connections_.clear();
    LockManager::instance().releaseAll(id_);
}

void Owner::dropLostConnections()
{
    // Null entries, which connection() leaves when an open throws, stay, as do live connections; a
    // lost one gets leaveLost before its entry is erased.
    std::erase_if(connections_, [](const auto& entry) {
        if (!entry.second || !entry.second->lost())
            return false;
        entry.second->leaveLost();
        return true;
    });
}

bool Owner::makeLostConnectionsAgain(const std::filesystem::path& leftLost, ConnectWait wait)
{
    // Keyed through keyOf as the map is, so another spelling of the same folder still matches; an
    // empty path leaves none out.
    const auto left = leftLost.empty() ? std::filesystem::path() : keyOf(leftLost);
    bool all = true;
    // Every connection is tried even after one fails; a single one staying lost makes the result
    // false.
    for (const auto& [folder, connection] : connections_)
        if (connection && folder != left && !connection->makeAgain(wait))
            all = false;
    return all;
}

bool Owner::holdsServerWorkTables() const
{
    return std::ranges::any_of(connections_, [](const auto& entry) {
        return entry.second && entry.second->onServer() && entry.second->levels().hasPrivateCatalogue();
    });
}

bool Owner::connecting() const
{
    return std::ranges::any_of(connections_, [](const auto& entry) { return entry.second && entry.second->connecting(); });
}

std::filesystem::path Owner::keyOf(const std::filesystem::path& folder)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical(folder, error);
    // A folder that canonical cannot resolve falls back to normalFolder's form, so it still has a
    // single key.
    return error ? normalFolder(folder) : canonical;
}

std::shared_ptr<Connection> Owner::connection(const std::filesystem::path& folder)
{
    const auto canonical = keyOf(folder);
    // operator[] inserts a null entry for a new key, which counts as absent; if openConnection
    // throws, that null entry stays and the next call tries again.
    if (auto existing = connections_[canonical])
        return existing;
    auto made = openConnection(canonical);
    connections_[canonical] = made;
    return made;
}

} // namespace tamdesk::db
