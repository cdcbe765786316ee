#pragma once
// ServerLockSessions (internal to the lock manager): the lock sessions of the owners on database
// servers. The locks of a folder that lives on a PostgreSQL server are advisory locks on the
// owner's own connection to that folder (its schema), so they end with that connection: a module
// instance that goes, or a workstation that dies, frees them on the server. The company use locks
// of a data root are taken on the owner's connection to the data root.
//
// A session holds its connection weakly: once the connection has closed, its locks are gone on the
// server, and releasing them is done. A connection that dropped while still held is another
// matter: each request on it raises (ConnectionLost) until the owner makes it again, which takes
// its locks again (takeAgain).
#include "db/LockManager.h"
#include "db/PgLocks.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tamdesk::db {

class Connection;

class ServerLockSessions {
public:
    void addOwner(OwnerId owner, LockManager::ConnectionSource source);
    void removeOwner(OwnerId owner);

    // What a request needs of the owner's session.
    enum class Need {
        Take, // opens the owner's connection to the folder when it has none
        Give, // a lock never taken raises InvalidRequest; one whose connection closed is given back
        Ask,  // nothing held when there is no live session
    };
    // The owner's session for the folder of a lock file that lives on a database server: its locks
    // (none when there is nothing to give back or ask about), the folder's schema, and the
    // connection, kept open while the session is in use.
    struct Use {
        PgLocks* locks = nullptr;
        std::string schema;
        std::shared_ptr<Connection> connection;
    };
    // Nothing for a lock file on disk, which the lock manager keeps itself.
    std::optional<Use> find(const std::filesystem::path& lockFile, OwnerId owner, Need need);

    // Gives back every lock the owner holds on servers and forgets its sessions.
    void releaseAll(OwnerId owner);

    // Whether the owner holds a record lock on a server, kept or still to be taken again.
    bool holdsRecords(OwnerId owner);

    // Whether the owner's use of the company whose folder is `companyFolder` was lost: taken by
    // another workstation while the owner's connection to the data root was lost, or gone with that
    // connection, not made again yet. Every record of the company is then lost to the owner. False
    // when the owner holds no use of the company.
    bool companyUseLost(const std::filesystem::path& companyFolder, OwnerId owner);

    // Takes the locks of the sessions on `connection` again, after it was made again in place.
    void takeAgain(const Connection& connection, PGconn* fresh);

private:
    struct Session {
        std::weak_ptr<Connection> connection;
        std::string schema;
        std::unique_ptr<PgLocks> locks;
    };
    using Key = std::pair<OwnerId, std::string>; // the owner and the folder's normal path

    std::mutex mutex_;
    std::map<OwnerId, LockManager::ConnectionSource> sources_;
    std::map<Key, Session> sessions_;
};

} // namespace tamdesk::db
