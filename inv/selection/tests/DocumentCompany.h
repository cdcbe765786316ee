#pragma once
// The company the invoicing reports are tested on: clients, products, the payment kinds' names,
// and the document tables empty for each test to fill, in a company folder of SQLite files or,
// when the tests run on the server (TAMDESK_TEST_STORAGE=server), in a schema of the test server.
// Documents go straight into the tables, as the entry forms and the month end leave them.
#include "TableCompany.h"

#include <QString>

#include <map>
#include <vector>

namespace tamdesk::inv::test {

using companydb::test::Row;

// A line of a document: its product, quantities, price, discount and amounts (money as text).
struct StoredLine {
    const char* lineCode;
    const char* itemCode;
    const char* description;
    double ordered;
    double shipped;
    double price;
    double discount;
    const char* total;
    const char* tax1;
    const char* tax2;
};

class DocumentCompanyTest : public companydb::test::TableCompanyTest {
protected:
    void SetUp() override;

    // A document of `type` with its payments by kind (1 to 10) and its lines, in the current
    // tables or in the history.
    void addDocument(const char* type, const char* number, const char* client, db::Date date,
                     const std::map<int, const char*>& payments, const std::vector<StoredLine>& lines,
                     bool history = false);
    // "$1,234.56" from an amount in ten-thousandths.
    static QString money(qint64 tenThousandths);
};

} // namespace tamdesk::inv::test
