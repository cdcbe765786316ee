/*
 * Builds and removes the fixture's company. createCompany makes sure a Qt application exists,
 * creates the company database in a folder of the temporary directory and creates the named
 * installed tables in it. TearDown closes the company and, on the server, drops its database.
 * insert writes one row through a dataset, and stored reads back from the SQLite file or the
 * server, whichever storage is in use.
 */
#include "TableCompany.h"

#include "SqliteCommand.h"
#include "TestStorage.h"

#include "companydb/Schema.h"
#include "db/Catalogue.h"
#include "db/Dataset.h"

#include <QGuiApplication>

namespace tamdesk::companydb::test {

void TableCompanyTest::createCompany(std::initializer_list<const char*> tables)
{
    // Fonts and page layout need the application, offscreen; no window is shown.
    if (!QCoreApplication::instance()) {
        // The statics outlive the application, which keeps argc and argv by reference for its
        // whole life.
        static int argc = 1;
        static char name[] = "company_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    if (db::test::onTestServer() && !db::test::testServer())
        GTEST_SKIP() << "TAMDESK_TEST_PG names no server";
    folder = db::test::companyFolder(db::test::testDataRoot(temp.path()), 1);
    db::Database::create(folder);
    company.setPath(folder);
    company.open();
    for (const char* table : tables)
        company.catalogue().create(Schema::installed().table(table));
}

void TableCompanyTest::TearDown()
{
    if (company.isOpen())
        company.close();
    // Dropped only when a server is named, matching the skip in createCompany, where no database
    // was made.
    if (db::test::onTestServer() && db::test::testServer())
        db::dropDatabase(folder);
}

void TableCompanyTest::insert(const char* table, const Row& row)
{
    db::Dataset rows(company);
    rows.setTableName(table);
    rows.open();
    rows.append();
    for (const auto& [field, value] : row)
        rows.field(field).setValue(value);
    rows.post();
}

std::vector<std::string> TableCompanyTest::stored(const std::string& sql) const
{
    if (db::test::onTestServer())
        return db::test::serverColumn(folder, sql);
    return tamdesk::test::sqliteRows(folder / db::Database::FileName, sql);
}

} // namespace tamdesk::companydb::test
