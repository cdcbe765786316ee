#pragma once
// A fresh database folder with one owner's Database open on it, and helpers the engine tests share.
#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"
#include "db/PgConnection.h"
#include "db/Table.h"

#include "TempDir.h"
#include "TestStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tamdesk::db::test {

// A ledger-line table: primary key (account, period, seq), a case-insensitive index on the
// description and an index on the journal number, which has few distinct values.
inline TableDef ledgerDef(const std::string& name = "gla")
{
    TableDef def;
    def.name = name;
    def.fields = {{"Account", FieldType::String, 10, true}, {"Period", FieldType::Smallint, 0, false},
                  {"Journal", FieldType::Integer, 0, false}, {"Date", FieldType::Date, 0, false},
                  {"Reference", FieldType::String, 12, false}, {"Amount", FieldType::Money, 0, false},
                  {"Seq", FieldType::Integer, 0, false}, {"Description", FieldType::String, 40, false}};
    def.primaryKey = {"Account", "Period", "Seq"};
    def.indexes = {{"byJournal", {"Journal"}}, {"byDescription", {"Description"}, true}};
    return def;
}

// A ledger line of account `account`, period 1, journal 7 and sequence `seq`.
inline std::vector<Value> line(const std::string& account, int seq = 1)
{
    return {account, 1, 7, Value(), "", Money(), seq};
}

// Runs `action` and expects an EDBEngineError whose last entry has `code`; returns the error.
inline EDBEngineError expectError(ErrorCode code, const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.errorCode(), int(code)) << e.what();
        return e;
    }
    ADD_FAILURE() << "no error, expected " << int(code);
    return EDBEngineError(ErrorCode::InvalidRequest, "no error");
}

// The server connection under an engine connection to a folder on the server.
inline PGconn* serverHandleOf(const Connection& connection)
{
    return dynamic_cast<const PgConnection&>(connection).serverHandle();
}

// The server ends the session of `connection`, as an administrator or a restart does; the
// connection knows it is lost when this returns.
inline void endServerSession(Connection& connection)
{
    const int backend = PQbackendPID(serverHandleOf(connection));
    ASSERT_EQ(serverColumn(connection.folder(), "SELECT pg_terminate_backend(" + std::to_string(backend) + ", 10000)"),
              std::vector<std::string>{"t"});
    ASSERT_TRUE(connection.lost());
}

// A fixture that needs more than the open database does it in prepare(), which runs only when the
// test is not skipped (a skip in SetUp returns from SetUp alone).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (onTestServer() && !testServer())
            GTEST_SKIP() << "TAMDESK_TEST_PG names no server";
        Database::create(folder);
        db = std::make_unique<Database>(owner, folder);
        db->open();
        prepare();
    }
    virtual void prepare() {}

    tamdesk::test::TempDir dir;
    std::filesystem::path dataRoot = testDataRoot(dir.path());
    std::filesystem::path folder = companyFolder(dataRoot, 1);
    Owner owner;
    std::unique_ptr<Database> db;
};

} // namespace tamdesk::db::test
