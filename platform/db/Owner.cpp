#include "db/Owner.h"

#include "db/Connection.h"
#include "db/Filesystem.h"
#include "db/LockManager.h"

namespace tamdesk::db {

Owner::Owner() : id_(LockManager::instance().newOwnerId())
{
    // Locks on a folder that lives on a database server are taken on this owner's own connection.
    LockManager::instance().addOwner(id_, [this](const std::filesystem::path& folder) { return connection(folder); });
}

Owner::~Owner()
{
    LockManager::instance().removeOwner(id_);
    connections_.clear();
    LockManager::instance().releaseAll(id_);
}

std::shared_ptr<Connection> Owner::connection(const std::filesystem::path& folder)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical(folder, error);
    if (error)
        canonical = folder;
    if (auto existing = connections_[canonical])
        return existing;
    checkSafeFilesystem(canonical);
    auto made = std::make_shared<Connection>(canonical);
    connections_[canonical] = made;
    return made;
}

} // namespace tamdesk::db
