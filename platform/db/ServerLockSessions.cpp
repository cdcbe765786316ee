/*
 * Keeps each owner's lock sessions on PostgreSQL folders, keyed by owner and normalised folder
 * path, each with a weak reference to the owner's connection and the advisory locks taken on it.
 * find opens a session on demand through the connection source that addOwner registered, or
 * reports that there is nothing to give back or ask about. releaseAll, holdsRecords and
 * companyUseLost walk one owner's sessions in key order. takeAgain moves a session's locks onto a
 * connection that was made again. One mutex guards both maps.
 */
#include "db/ServerLockSessions.h"

#include "core/Error.h"
#include "db/LockErrors.h"
#include "db/PgConnection.h"
#include "db/ServerFolder.h"

#include <algorithm>
#include <string>

namespace tamdesk::db {

void ServerLockSessions::addOwner(OwnerId owner, LockManager::ConnectionSource source)
{
    std::lock_guard guard(mutex_);
    // A second call for the same owner replaces its source.
    sources_[owner] = std::move(source);
}

void ServerLockSessions::removeOwner(OwnerId owner)
{
    std::lock_guard guard(mutex_);
    sources_.erase(owner);
}

std::optional<ServerLockSessions::Use> ServerLockSessions::find(const std::filesystem::path& lockFile, OwnerId owner,
                                                                Need need)
{
    // Lock files on disk come back as nullopt, so the lock manager handles them itself.
    if (!anyServerNamed())
        return std::nullopt;
    const auto folder = lockFile.parent_path();
    const auto server = serverFolder(folder);
    if (!server)
        return std::nullopt;
    // The normalised path lets differently spelled paths to one folder share a single session.
    const Key key{owner, normalFolder(folder).native()};
    std::unique_lock guard(mutex_);
    auto session = sessions_.find(key);
    std::shared_ptr<Connection> connection;
    if (session != sessions_.end()) {
        connection = session->second.connection.lock();
        if (!connection) {
            // The connection has closed and the server has let go of its locks.
            sessions_.erase(session);
            session = sessions_.end();
            // A closed connection has already freed its locks on the server, so a give-back ends
            // here with an empty Use.
            if (need == Need::Give)
                return Use{};
        }
    }
    if (session == sessions_.end()) {
        if (need == Need::Ask)
            return Use{};
        // A give-back with no session at all means the lock was never taken here.
        if (need == Need::Give)
            raiseLockNotHeld();
        const auto source = sources_.find(owner);
        if (source == sources_.end())
            throw EDBEngineError(ErrorCode::InvalidRequest,
                                 "Locks on a database server need their owner's connection to " + folder.string());
        // The source is copied before the mutex is released, because removeOwner could erase it
        // while the connection opens.
        const auto open = source->second;
        guard.unlock(); // opening a connection may take a while; other owners go on meanwhile
        connection = open(folder);
        guard.lock();
        // Only a PostgreSQL connection with a live handle can hold advisory locks; any other kind
        // of connection is refused.
        const auto* serverConnection = dynamic_cast<const PgConnection*>(connection.get());
        PGconn* handle = serverConnection ? serverConnection->serverHandle() : nullptr;
        if (!handle)
            throw EDBEngineError(ErrorCode::InvalidRequest, "The folder " + folder.string() + " is not on a server.");
        // The lookup is repeated because another thread may have made a session while the mutex
        // was free. A session on this same connection is kept; one on any other connection is
        // replaced.
        session = sessions_.find(key);
        if (session == sessions_.end() || session->second.connection.lock() != connection)
            session = sessions_.insert_or_assign(key, Session{connection, server->schema, std::make_unique<PgLocks>(handle)})
                          .first;
    }
    // The Use holds a strong reference, so the connection stays open while the caller uses the
    // locks.
    return Use{session->second.locks.get(), session->second.schema, std::move(connection)};
}

void ServerLockSessions::releaseAll(OwnerId owner)
{
    std::lock_guard guard(mutex_);
    // Keys sort by owner first and then path, so the empty path puts lower_bound on the owner's
    // first session.
    for (auto session = sessions_.lower_bound({owner, std::string()});
         session != sessions_.end() && session->first.first == owner;) {
        if (const auto connection = session->second.connection.lock()) {
            try {
                session->second.locks->unlockAll();
            } catch (const EDBEngineError&) {
                // A dropped connection has let go of them already.
            }
        }
        // The session is erased whether or not its connection was still alive, or whether
        // unlocking failed.
        session = sessions_.erase(session);
    }
}

namespace {

// The company number of `folder` when it is a company folder of the data root `root`: beside it,
// named as it followed by the number.
std::optional<std::uint32_t> companyOf(const std::filesystem::path& folder, const std::filesystem::path& root)
{
    // A company folder sits beside the root folder and is named as the root followed by digits:
    // root "data" with folder "data12" gives 2 digits and company 12.
    if (folder.parent_path() != root.parent_path())
        return std::nullopt;
    const std::string name = folder.filename().string(), rootName = root.filename().string();
    const std::size_t digits = name.size() - std::min(name.size(), rootName.size());
    // At most 9 digits, so the number always fits in 32 bits.
    if (digits == 0 || digits > 9 || name.compare(0, rootName.size(), rootName) != 0
        || name.find_first_not_of("0123456789", rootName.size()) != std::string::npos)
        return std::nullopt;
    return std::uint32_t(std::stoul(name.substr(rootName.size())));
}

} // namespace

bool ServerLockSessions::holdsRecords(OwnerId owner)
{
    std::lock_guard guard(mutex_);
    for (auto session = sessions_.lower_bound({owner, std::string()});
         session != sessions_.end() && session->first.first == owner; ++session)
        if (session->second.locks->holdsAnyRecord())
            return true;
    return false;
}

bool ServerLockSessions::companyUseLost(const std::filesystem::path& companyFolder, OwnerId owner)
{
    const auto folder = normalFolder(companyFolder);
    std::lock_guard guard(mutex_);
    for (auto session = sessions_.lower_bound({owner, std::string()});
         session != sessions_.end() && session->first.first == owner; ++session) {
        // The session's key path is the data root; sessions of any other folder give no company
        // and are skipped.
        const auto company = companyOf(folder, session->first.second);
        if (!company)
            continue;
        const PgLocks& locks = *session->second.locks;
        if (locks.lostCompanyUse(session->second.schema, *company))
            return true;
        // While the use is still held, it counts as lost only when the connection has closed or
        // was lost and has not been made again.
        if (locks.holdsCompanyUse(session->second.schema, *company)) {
            const auto connection = session->second.connection.lock();
            return !connection || connection->lost();
        }
    }
    return false;
}

// Only the first matching session is moved onto the new connection, since each connection has one
// session.
void ServerLockSessions::takeAgain(const Connection& connection, PGconn* fresh)
{
    std::lock_guard guard(mutex_);
    // One session per owner and folder, and so per connection.
    for (auto& [key, session] : sessions_)
        if (session.connection.lock().get() == &connection) {
            session.locks->takeAgain(fresh);
            return;
        }
}

} // namespace tamdesk::db
