// Reports over the data engine's datasets: a master table with a linked detail dataset, typed
// values formatted by the system's formatter, and money sums exact to the cent.
#include "Fixtures.h"
#include "TempDir.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "report/DatasetSource.h"
#include "report/Layout.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {


TEST(DatasetSource, MasterAndLinkedDetailDatasetsFeedTheBands)
{
    ensureApplication();
    tamdesk::test::TempDir dir;
    // The database is created on disk first, then opened through an owner.
    db::Database::create(dir.path());
    db::Owner owner;
    db::Database database(owner, dir.path());
    database.open();
    db::TableDef accounts;
    accounts.name = "glm";
    accounts.fields = {{"Account", db::FieldType::String, 10, true}, {"Description", db::FieldType::String, 30}};
    accounts.primaryKey = {"Account"};
    db::TableDef lines;
    lines.name = "gla";
    lines.fields = {{"Account", db::FieldType::String, 10, true}, {"Seq", db::FieldType::Integer, 0, true},
                    {"Posted", db::FieldType::Date}, {"Amount", db::FieldType::Money}};
    lines.primaryKey = {"Account", "Seq"};
    database.catalogue().create(accounts);
    database.catalogue().create(lines);
    db::Table accountRows(database, "glm");
    accountRows.insert({"1000", "Cash"});
    accountRows.insert({"2000", "Payables"});
    db::Table lineRows(database, "gla");
    int seq = 0;
    // All three lines go to account 1000, with Seq 1, 2 and 3 and an amount of 1.115 each. Account
    // 2000 gets none.
    for (const char* amount : {"1.115", "1.115", "1.115"})
        lineRows.insert({"1000", ++seq, db::Date(2026, 3, 31), db::Money::fromText(amount)});

    db::Dataset master(database);
    master.setTableName("glm");
    master.open();
    // The detail dataset follows the master through this data source. It holds only the lines
    // whose Account matches the current master row.
    db::DataSource link(&master);
    db::Dataset detail(database);
    detail.setTableName("gla");
    detail.setMasterSource(&link, "Account");
    detail.open();
    // These adapters are what the report reads. The bands never touch the datasets directly.
    DatasetSource masterSource(master);
    DatasetSource detailSource(detail);

    ReportDefinition report;
    report.master = &masterSource;
    report.detail().height = inches(0.25);
    // The field is named in lower case, yet the expected line shows it reading Account.
    report.detail().addDataText(QStringLiteral("Account"), QStringLiteral("account"), box(0, 0, 1, 0.25));
    report.detail().addDataText(QStringLiteral("Description"), QStringLiteral("Description"), box(1, 0, 2, 0.25));
    auto& sub = report.addSubDetail(QStringLiteral("Lines"), detailSource);
    sub.band->height = inches(0.2);
    sub.band->addDataText(QStringLiteral("Posted"), QStringLiteral("Posted"), box(1, 0, 1, 0.2)).mask = QStringLiteral("yyyy-mm-dd");
    // Four decimals show that each amount keeps its third decimal, 1.1150, and is not cut to cents
    // when stored.
    sub.band->addDataText(QStringLiteral("Amount"), QStringLiteral("Amount"), box(3, 0, 1, 0.2)).mask = QStringLiteral("0.0000");
    // The sum adds each line's Amount as the sub-detail band prints it, and it prints in the
    // sub-detail footer.
    Sum& sum = report.addSum([&] { return detailSource.value(QStringLiteral("Amount")); }, *sub.band, sub.footer);
    sub.footer->height = inches(0.2);
    // The three amounts add to 3.345, and the expected "3.35" needs that half cent to be exact so
    // it rounds up.
    sub.footer->addCalcText(QStringLiteral("Total"), [&] { return sum.total(); }, box(3, 0, 1, 0.2)).mask = QStringLiteral("#,##0.00");

    TextLines out;
    ASSERT_EQ(layoutReport(report, out).status, RunStatus::Completed);
    // Payables has no lines, so neither line rows nor a footer follow its detail line.
    EXPECT_EQ(out.lines, (QStringList{"1000 Cash", "2026-03-31 1.1150", "2026-03-31 1.1150", "2026-03-31 1.1150",
                                      "3.35", "2000 Payables"}));
}

} // namespace
