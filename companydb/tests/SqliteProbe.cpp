/*
 * Opens an engine database file read-only with the SQLite C library, runs one query and gathers
 * its first column as text. rowCount builds a count query and reads its single value through the
 * same call. Each call opens and closes its own connection, so nothing is kept between calls.
 */
#include "SqliteProbe.h"

#include "db/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace tamdesk::companydb::test {

std::vector<std::string> sqlColumn(const std::filesystem::path& folder, const std::string& sql)
{
    sqlite3* db = nullptr;
    // A failed open can still hand back a handle, so it is closed before throwing.
    if (sqlite3_open_v2((folder / db::Database::FileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + folder.string());
    }
    // Case-insensitive indexes name the engine's collation; plain byte order is enough to read.
    sqlite3_create_collation(db, "tamdesk_nocase", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                                 // Compares the bytes of the shorter length first, then the
                                 // lengths, so "ab" sorts before "abc".
                                 const int c = std::memcmp(a, b, std::size_t(std::min(n1, n2)));
                                 return c != 0 ? c : n1 - n2;
                             });
    sqlite3_stmt* stmt = nullptr;
    // A length of -1 has SQLite read the SQL up to its terminating null.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message + ": " + sql);
    }
    std::vector<std::string> values;
    // Any step result other than a row ends the loop.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

} // namespace tamdesk::companydb::test

namespace tamdesk::companydb::test {

int rowCount(const std::filesystem::path& folder, const std::string& table)
{
    std::string sqlName = table;
    for (char& c : sqlName)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The name is quoted, so its lower-case spelling must match the SQL table exactly; count(*)
    // yields one row, read by stoi.
    return std::stoi(sqlColumn(folder, "SELECT count(*) FROM \"" + sqlName + "\"").at(0));
}

} // namespace tamdesk::companydb::test
