#pragma once
// Where a data root keeps its tables: its folder of SQLite files, or a PostgreSQL server named by a
// libpq connection string ("dataserver" in the settings, --server of tamdesk-dataroot). A program
// names the storage here before it opens the data root, and the data engine then serves the data
// root and its companies from there. A connection string never holds a password: where the server
// asks for one, it lives only in the user's own ~/.pgpass (mode 0600), so that no settings file,
// command line or message ever carries it.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tamdesk::companydb {

// A connection string refused before anything was opened. The message, in the current language,
// never repeats the string.
class StorageRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses a connection string that holds a password (in any of libpq's forms) or that libpq
// cannot read.
void checkServerConnection(const std::string& connection);

// Names the storage of `dataRoot` for this process: its folder when `connection` is empty, else the
// server the connection string names (checked first, then handed to the engine for the data root as
// written and as resolved). The one place where a program names a data server to the engine.
void useDataRootStorage(const std::filesystem::path& dataRoot, const std::string& connection);

} // namespace tamdesk::companydb
