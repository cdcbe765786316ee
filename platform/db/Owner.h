#pragma once
// Owner: one module instance as the engine sees it. It holds one connection per database folder
// (shared by every Database object of the instance that points at that folder), owns the record,
// table and company locks taken through its Databases, and its transactions. Two owners conflict on
// locks even inside one process; the datasets of one owner never conflict with each other.
// Destroying an owner rolls back its open transactions and releases all its locks.
#include "db/ConnectWait.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

namespace tamdesk::db {

class Connection;

class Owner {
public:
    Owner();
    ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    // The lock owner identity given by the process's lock manager.
    std::uint64_t id() const { return id_; }

    // The connection of this owner to the database folder (canonical path), opened on first use and
    // kept while the owner lives, so its private work tables last as long as the module instance.
    // Throws DatabaseNotFound or UnsafeFilesystem; never creates a database.
    std::shared_ptr<Connection> connection(const std::filesystem::path& folder);

    // Forgets the connections that the server ended or that were cut off (Database::connectionLost),
    // so that the next opening of their folders connects anew. Databases still open on a lost one
    // keep it, and its errors, until they are closed: it is never made again.
    void dropLostConnections();
    // Makes each lost connection again in place, with the locks it held (Connection::makeAgain):
    // Databases open on it go on. False when one stays lost. The engine makes a connection again
    // itself before it reads or writes on it (Connection::makeAgainIfLost); this is for a watch that
    // takes the locks back before anything is read. The connection to `leftLost`, when
    // given, is left to its holder, which makes it again in a way of its own (the launcher's data
    // root, whose session it takes again as a new one).
    bool makeLostConnectionsAgain(const std::filesystem::path& leftLost = {}, ConnectWait wait = ConnectWait::Wait);
    // Whether a lost connection is being made again without waiting: its next step is due soon.
    bool connecting() const;
    // Whether one of its server connections holds work tables (what the user typed, in a work
    // schema that its session holds by a lock, taken back when the connection is made again).
    bool holdsServerWorkTables() const;

private:
    // The key of a folder's connection: its canonical path.
    static std::filesystem::path keyOf(const std::filesystem::path& folder);

    std::uint64_t id_;
    std::map<std::filesystem::path, std::shared_ptr<Connection>> connections_;
};

} // namespace tamdesk::db
