#pragma once
// The company the client and supplier lists are tested on: six clients and three suppliers whose
// codes, salesreps and territories sort around one another, in a company folder of SQLite files or,
// when the tests run on the server (TAMDESK_TEST_STORAGE=server), in a schema of the test server.
#include "TempDir.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Value.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tamdesk::arap::test {

using Row = std::map<std::string, db::Value>;

class ListCompanyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void insert(const char* table, const Row& row);

    tamdesk::test::TempDir temp;
    std::filesystem::path folder;
    db::Owner owner;
    db::Database company{owner};
};

} // namespace tamdesk::arap::test
