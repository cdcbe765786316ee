#pragma once
// Where the engine's tests make their databases: folders of SQLite files, or, when the test run
// says TAMDESK_TEST_STORAGE=server, schemas on the PostgreSQL server that TAMDESK_TEST_PG names,
// each data root under a name no other test uses (all tests share one database there).
#include "db/Storage.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tamdesk::db::test {

inline bool onTestServer()
{
    const char* storage = std::getenv("TAMDESK_TEST_STORAGE");
    return storage && std::string(storage) == "server";
}

inline const char* testServer()
{
    return std::getenv("TAMDESK_TEST_PG");
}

// A data root named `name` inside `dir`; on the server, a unique name given to the server.
inline std::filesystem::path testDataRoot(const std::filesystem::path& dir, const std::string& name = "data")
{
    if (!onTestServer() || !testServer())
        return dir / name;
    static std::mt19937_64 random(std::random_device{}());
    char unique[24];
    // Ends in a letter, so that the company number after it stands out.
    std::snprintf(unique, sizeof unique, "_%012llxz", static_cast<unsigned long long>(random() & 0xffffffffffffull));
    const auto root = dir / (name + unique);
    useServer(root, testServer());
    return root;
}

// The folder of company `number` beside a data root.
inline std::filesystem::path companyFolder(const std::filesystem::path& dataRoot, int number)
{
    return dataRoot.parent_path() / (dataRoot.filename().string() + std::to_string(number));
}

// The first column of the rows of `sql`, read from the folder's schema over a connection of its own
// (not the engine's): an independent reader of what the engine stored on the server.
inline std::vector<std::string> serverColumn(const std::filesystem::path& folder, const std::string& sql)
{
    std::vector<std::string> values;
    PGconn* conn = PQconnectdb(testServer());
    std::string schema = folder.filename().string();
    for (auto& c : schema)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    PQclear(PQexec(conn, ("SET search_path TO \"" + schema + "\"").c_str()));
    PGresult* result = PQexec(conn, sql.c_str());
    EXPECT_TRUE(PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK)
        << PQerrorMessage(conn) << sql;
    for (int row = 0; row < PQntuples(result); ++row)
        values.emplace_back(PQgetvalue(result, row, 0));
    PQclear(result);
    PQfinish(conn);
    return values;
}

} // namespace tamdesk::db::test

// Skips a test about SQLite files alone when the tests run on the server.
#define SKIP_ON_SERVER(why)                                                                                         \
    if (::tamdesk::db::test::onTestServer())                                                                         \
    GTEST_SKIP() << why
