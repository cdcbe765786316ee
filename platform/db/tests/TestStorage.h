#pragma once
// Where the engine's tests make their databases: folders of SQLite files, or, when the test run
// says TAMDESK_TEST_STORAGE=server, schemas on the PostgreSQL server that TAMDESK_TEST_PG names,
// each data root under a name no other test uses (all tests share one database there).
#include "db/Storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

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
    char unique[20];
    std::snprintf(unique, sizeof unique, "_%012llx", static_cast<unsigned long long>(random() & 0xffffffffffffull));
    const auto root = dir / (name + unique);
    useServer(root, testServer());
    return root;
}

// The folder of company `number` beside a data root.
inline std::filesystem::path companyFolder(const std::filesystem::path& dataRoot, int number)
{
    return dataRoot.parent_path() / (dataRoot.filename().string() + std::to_string(number));
}

} // namespace tamdesk::db::test

// Skips a test about SQLite files alone when the tests run on the server.
#define SKIP_ON_SERVER(why)                                                                                         \
    if (::tamdesk::db::test::onTestServer())                                                                         \
    GTEST_SKIP() << why
