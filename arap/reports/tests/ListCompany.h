#pragma once
// The company the client and supplier lists are tested on: six clients and three suppliers whose
// codes, salesreps and territories sort around one another, in a company folder of SQLite files or,
// when the tests run on the server (TAMDESK_TEST_STORAGE=server), in a schema of the test server.
#include "TableCompany.h"

namespace tamdesk::arap::test {

using companydb::test::Row;

class ListCompanyTest : public companydb::test::TableCompanyTest {
protected:
    void SetUp() override;
};

} // namespace tamdesk::arap::test
