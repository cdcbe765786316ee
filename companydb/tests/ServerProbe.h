#pragma once
// The test server (TAMDESK_TEST_PG), read directly with libpq to check what was written: the
// server's own view, not the engine's, over autocommit connections of the test process's own. Tests
// that share the server's one database give each data root a name of its own, dropped with its
// companies when the test ends; a module test has a database of its own (ServerDatabase.h).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::companydb::test {

// The connection string of the test server; empty when none is named (the test then skips).
std::string testServer();

// The first column of every row of `sql` with its text parameters ($1, ...), as text ("" for null).
std::vector<std::string> serverColumn(const std::string& sql, const std::vector<std::string>& params = {});
// The same on the server `server` names (another database of the test server, say).
std::vector<std::string> serverColumnOn(const std::string& server, const std::string& sql,
                                        const std::vector<std::string>& params = {});
// Closes the probe's connection to the server `server` names, if it has one: a database with a
// session on it can be neither renamed nor copied.
void closeProbeConnection(const std::string& server);

// The server's own names of a table's columns, in their order (information_schema).
std::vector<std::string> serverColumns(const std::string& schema, const std::string& table);

// The values of a field (as text) in the rows of a table whose key field holds `key` (every row,
// in the field's order, without a key field), the names compared without regard to case as the
// engine compares them.
std::vector<std::string> serverValues(const std::string& schema, const std::string& table, const std::string& field,
                                      const std::string& keyField = {}, const std::string& key = {});

// The number of rows of a table.
int serverRowCount(const std::string& schema, const std::string& table);

// The schemas of the data root named `rootName` (lower case) and of everything made beside it:
// its companies and hidden builds, sorted.
std::vector<std::string> schemasOf(const std::string& rootName);

// A data root folder with a name no other test uses ("data_" and random letters, `length` bytes in
// all), below `parent`, whose schemas are dropped when it goes out of scope.
class ServerDataRoot {
public:
    explicit ServerDataRoot(const std::filesystem::path& parent, std::size_t length = 15);
    ~ServerDataRoot();
    ServerDataRoot(const ServerDataRoot&) = delete;
    ServerDataRoot& operator=(const ServerDataRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string name() const { return path_.filename().string(); }

private:
    std::filesystem::path path_;
};

} // namespace tamdesk::companydb::test
