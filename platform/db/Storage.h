#pragma once
// Storage: where the database folders of a data root live. By default each folder holds one SQLite
// file. A data root can instead live on a PostgreSQL server: the data root and each company folder
// beside it become schemas of one database there, and every layer above the engine runs unchanged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {

// The PostgreSQL server that holds the data root `dataRoot` (a path as the settings name it; on a
// server the folder need not exist) and its companies. From then on, in this process, the data root
// and each company folder beside it (the data root's own name followed by the company number:
// ".../data" -> ".../data1") are schemas of the database that `connection` names, each schema named
// as its folder's name in lower case ("data", "data1"); a name longer than the server keeps (63
// bytes: the data root's, a company's, or a hidden build's beside them) is refused before anything
// is made or opened under it. `connection` is a libpq connection string without any password (a
// password lives only in the user's ~/.pgpass or PGPASSFILE); a string that holds one
// (isSecretKeyword) is refused (InvalidRequest). Every server connection is opened with TCP
// keepalives (keepalives_idle=5, keepalives_interval=2, keepalives_count=3) and connect_timeout=10
// unless the string sets them. Calling it again for the same data root replaces the connection string.
void useServer(const std::filesystem::path& dataRoot, const std::string& connection);

// Whether a libpq connection keyword carries a secret: a password, or the passphrase of a client
// key (sslpassword), which would sit in clear beside the key it unlocks. A connection string never
// holds one.
bool isSecretKeyword(std::string_view keyword);

// What a libpq connection string holds, read by libpq's own parser: a secret (isSecretKeyword) in any
// keyword, in a setting of the server options ("options='-c password=...'"), or in a dbname that
// libpq would read as a connection string of its own (a postgresql:// address or keyword=value
// pairs) or that spells an address in any other way (other letters, blanks before it, one slash,
// percent-encoded: libpq sends those to the server whole); a user and password before an '@' in a
// dbname, or in a whole string written as an address or a name, however spelt; or nothing that can
// be read at all.
enum class ConnectionString { Readable, HoldsSecret, Unreadable };
ConnectionString inspectConnection(const std::string& connection);

// How this process's connections name themselves to the server (its application_name, which an
// administrator reads in pg_stat_activity): the program, the user code once a user logged in, and
// the workstation, "quarvel ANN@books-2". Printable ASCII only (anything else is '?'), each part cut
// short so that the whole keeps within the 63 bytes the server keeps. Nothing secret goes in it.
std::string connectionName(std::string_view program, std::string_view userCode, std::string_view workstation);
// Names the user in this process's server connections from now on, the open ones included.
void nameServerConnectionsFor(const std::string& userCode);
// This process's connection name (connectionName of the program, the user named and the host).
std::string serverConnectionName();

class EDBEngineError;

// The error of every call on a server connection that was lost (ended by the server, or cut off):
// ConnectionLost, which callers test for, with one sentence in the current language that says what
// became of the user's action (db/ServerAction.h) and what to do, then, under "Details", what the
// client library said (`details`), for whoever looks after the server.
EDBEngineError connectionLostError(const std::string& details = {});
// The error of a save on a server connection that, made again, found its company gone: another
// workstation deleted it while the connection was lost. DatabaseNotFound, in the current language.
EDBEngineError companyGoneError();

// The server connection string when `folder` is such a data root or company folder.
std::optional<std::string> serverOf(const std::filesystem::path& folder);

// Server-side counterparts of what the installation does with folders; on a folder of SQLite files
// they act on the folder itself. All raise EDBEngineError (StorageFailure when the server cannot be
// reached or refuses, DatabaseNotFound when there is no such database).
// Renames the database: the schema on a server (both folders must name the same server), the folder
// otherwise.
void renameDatabase(const std::filesystem::path& from, const std::filesystem::path& to);
// Drops the database with everything in it: DROP SCHEMA ... CASCADE on a server, the folder's files
// otherwise.
void dropDatabase(const std::filesystem::path& folder);
// Whether the folder holds a database: the schema exists on a server, the SQLite file otherwise.
bool databaseExists(const std::filesystem::path& folder);

} // namespace tamdesk::db
