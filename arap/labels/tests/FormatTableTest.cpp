// The label format as stored, in folders and on the server: read in table order with a later row
// winning, saved as exactly one row per code in code order, and a save that fails keeps the format
// stored before.
#include "arap/labels/FormatTable.h"
#include "ListCompany.h"
#include "TestStorage.h"

#include "companydb/Schema.h"
#include "db/Catalogue.h"
#include "db/Dataset.h"
#include "db/Table.h"

#include <QProcess>

namespace tamdesk::arap::test {
namespace {

class FormatTableTest : public ListCompanyTest {
protected:
    void SetUp() override
    {
        ListCompanyTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* table : {"arlabs", "aplabs"})
            company.catalogue().create(companydb::Schema::installed().table(table));
    }

    void addRow(const LabelKind& kind, int code, int line)
    {
        db::Table(company, kind.formatTable).insert({db::Value(code), db::Value(line)});
    }

    // The stored rows as "code:line", in table order.
    std::vector<std::string> stored(const LabelKind& kind)
    {
        std::vector<std::string> rows;
        db::Dataset table(company);
        table.setTableName(kind.formatTable);
        table.open();
        for (table.first(); !table.eof(); table.next())
            rows.push_back(table.field(kind.formatCode).asText() + ":" + table.field(kind.formatLine).asText());
        return rows;
    }
};

TEST_F(FormatTableTest, ALaterRowOfACodeWinsAndUnknownCodesArePassedOver)
{
    addRow(clientLabels(), 2, 1);
    addRow(clientLabels(), 16, 3);
    addRow(clientLabels(), 2, 4);
    addRow(clientLabels(), 99, 6);
    EXPECT_EQ(readFormat(company, clientLabels()), (std::map<int, int>{{2, 4}, {99, 6}}));
    addRow(supplierLabels(), 15, 2); // a client item, not a supplier one
    addRow(supplierLabels(), 14, 2);
    EXPECT_EQ(readFormat(company, supplierLabels()), (std::map<int, int>{{14, 2}}));
}

TEST_F(FormatTableTest, ASaveWritesOneRowPerCodeInCodeOrder)
{
    addRow(clientLabels(), 2, 1);
    addRow(clientLabels(), 40, 1);
    saveFormat(company, clientLabels(), {{2, 1}, {4, 2}, {98, 3}, {99, 6}});
    std::vector<std::string> expected;
    for (int code = 1; code <= 15; ++code)
        expected.push_back(std::to_string(code) + ":" + (code == 2 ? "1" : code == 4 ? "2" : "0"));
    expected.insert(expected.end(), {"98:3", "99:6"});
    EXPECT_EQ(stored(clientLabels()), expected);

    saveFormat(company, supplierLabels(), {{1, 1}});
    const std::vector<std::string> suppliers = stored(supplierLabels());
    ASSERT_EQ(suppliers.size(), 16u);
    EXPECT_EQ(suppliers.front(), "1:1");
    EXPECT_EQ(suppliers[13], "14:0");
    EXPECT_EQ(suppliers[14], "98:0");
    EXPECT_EQ(suppliers.back(), "99:0");
}

// The engine refuses the last row of the save, after every other row is written.
TEST_F(FormatTableTest, ASaveThatFailsKeepsTheFormatStoredBefore)
{
    if (db::test::onTestServer())
        GTEST_SKIP() << "the failure is injected through the SQLite file";
    saveFormat(company, clientLabels(), {{2, 1}, {98, 3}, {99, 6}});
    const std::vector<std::string> before = stored(clientLabels());
    company.close();
    QProcess process;
    process.start("sqlite3", {QString::fromStdString((folder / "tamdesk.sqlite").string()),
                              "CREATE TRIGGER refuse_lines BEFORE INSERT ON arlabs WHEN NEW.Arlabs_field = 99 "
                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"});
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    company.open();
    EXPECT_ANY_THROW(saveFormat(company, clientLabels(), {{2, 5}, {98, 2}, {99, 8}}));
    EXPECT_EQ(stored(clientLabels()), before);
}

} // namespace
} // namespace tamdesk::arap::test
