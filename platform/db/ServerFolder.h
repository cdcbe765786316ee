#pragma once
// ServerFolder (internal): a database folder that lives on a PostgreSQL server, as a schema.
#include <filesystem>
#include <optional>
#include <string>

namespace tamdesk::db {

struct ServerFolder {
    std::string connection; // libpq connection string, keepalives added
    std::string schema;     // the folder's name in lower case
};

// The server and schema of `folder` when useServer named its data root. A schema name longer than
// the server keeps (63 bytes) is refused (InvalidRequest, in the user's language) before anything
// on the server is made or opened under it.
std::optional<ServerFolder> serverFolder(const std::filesystem::path& folder);

// Whether useServer named any data root. Every lock request asks: a process that names none does
// no path work for it.
bool anyServerNamed();

// The folder's path as the storage registry compares them (absolute, without "." or "..").
std::filesystem::path normalFolder(const std::filesystem::path& folder);

} // namespace tamdesk::db
