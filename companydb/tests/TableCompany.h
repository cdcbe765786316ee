#pragma once
// A company made for a test: the installed tables it names, created empty, in a company folder of
// SQLite files or, when the tests run on the server (TAMDESK_TEST_STORAGE=server), in a schema of
// the test server. Rows go straight into the tables through the engine.
#include "TempDir.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Value.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace tamdesk::companydb::test {

using Row = std::map<std::string, db::Value>;

class TableCompanyTest : public ::testing::Test {
protected:
    // Makes and opens the company with these tables; skips the test when it should run on a server
    // that TAMDESK_TEST_PG does not name (a fixture's SetUp checks IsSkipped() after it).
    void createCompany(std::initializer_list<const char*> tables);
    void TearDown() override;

    void insert(const char* table, const Row& row);
    // The first column of `sql`, read by the sqlite3 command from the company's file or by the
    // server over a connection of its own.
    std::vector<std::string> stored(const std::string& sql) const;

    tamdesk::test::TempDir temp;
    std::filesystem::path folder;
    db::Owner owner;
    db::Database company{owner};
};

} // namespace tamdesk::companydb::test
