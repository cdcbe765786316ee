// The rules of the client and supplier files that read tables, over a company made as an
// installation makes one, in a folder or (TAMDESK_TEST_STORAGE=server) on the test server.
#include "ClientReferences.h"
#include "MasterFileRules.h"
#include "PriceLists.h"

#include "ServerProbe.h"
#include "TempDir.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tamdesk::arap {
namespace {

namespace server = companydb::test;

// TAMDESK_TEST_STORAGE=server selects the test server; unset or any other value keeps the data in
// a temporary folder.
bool onServer()
{
    const char* storage = std::getenv("TAMDESK_TEST_STORAGE");
    return storage && std::string(storage) == "server";
}

class FileTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (onServer()) {
            // When server storage is asked for but no server is configured, the test is skipped
            // rather than failed.
            if (server::testServer().empty())
                GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
            serverRoot_ = std::make_unique<server::ServerDataRoot>(temp_.path());
            root_ = serverRoot_->path();
            // The storage is registered for root_ before anything is created under it.
            companydb::useDataRootStorage(root_, server::testServer());
        } else {
            root_ = temp_ / "data";
        }
        companydb::createDataRoot(root_);
        companydb::createCompany(root_, {1, "Files test", 10, true});
        company_ = std::make_unique<db::Database>(owner_, companyFolder());
        company_->open();
        dataRoot_ = std::make_unique<db::Database>(owner_, root_);
        dataRoot_->open();
    }

    // A root at /tmp/t/data gives /tmp/t/data1, a sibling of the root rather than a child.
    std::filesystem::path companyFolder() const { return root_.parent_path() / (root_.filename().string() + "1"); }

    // Builds a row of default values sized to the table's definition and fills only the named
    // fields, by their index; every other field keeps a default Value.
    void insert(db::Database& database, const char* table, const std::vector<std::pair<const char*, db::Value>>& values)
    {
        db::Table rows(database, table);
        std::vector<db::Value> row(rows.definition().fields.size());
        for (const auto& [field, value] : values)
            row[size_t(rows.fieldIndex(field))] = value;
        rows.insert(row);
    }

    void addRow(const char* table, const char* codeField, const char* code, const char* type, const char* amount)
    {
        // Both tables share field names apart from their prefix, so one helper fills either.
        const std::string prefix = table == std::string("car") ? "Car_" : "Cap_";
        // Each row gets invoice 100, a ref of R plus the type, and a fixed date, so two rows of
        // one code differ in ref and type.
        insert(*company_, table,
               {{codeField, db::Value(code)}, {(prefix + "invoice").c_str(), db::Value("100")},
                {(prefix + "ref").c_str(), db::Value(std::string("R") + type)},
                {(prefix + "date").c_str(), db::Value(db::Date::fromQDate(QDate(2026, 3, 1)))},
                {(prefix + "type").c_str(), db::Value(type)},
                {(prefix + "amount").c_str(), db::Value(db::Money::fromText(amount))}});
    }

    // Members are destroyed in reverse order, so the databases close before the owner and the
    // temporary folder go.
    tamdesk::test::TempDir temp_;
    std::unique_ptr<server::ServerDataRoot> serverRoot_;
    std::filesystem::path root_;
    db::Owner owner_;
    std::unique_ptr<db::Database> company_;
    std::unique_ptr<db::Database> dataRoot_;
};

TEST_F(FileTables, SalesrepsOfTheCompanyTerritoriesAndTermsOfTheDataRoot)
{
    insert(*company_, "slsm", {{"Slsm_code", db::Value("S1")}});
    insert(*dataRoot_, "dwmusk", {{"Dwmusk_code", db::Value("EST")}, {"Dwmusk_desc", db::Value("East")}});
    insert(*dataRoot_, "dwpelts", {{"Dwpelts_code", db::Value(41)}, {"Dwpelts_days", db::Value(45)}});
    insert(*dataRoot_, "dwpelts", {{"Dwpelts_code", db::Value(42)}}); // terms without days
    ClientTables tables(*company_, *dataRoot_);
    EXPECT_TRUE(tables.salesrepExists("S1"));
    // HOUSE is expected to exist without being inserted here.
    EXPECT_TRUE(tables.salesrepExists("HOUSE")) << "the installation's house account";
    EXPECT_FALSE(tables.salesrepExists("S2"));
    EXPECT_FALSE(tables.salesrepExists(""));
    // A quote in this code would end the literal if pasted into SQL; bound as a parameter, it
    // matches nothing.
    EXPECT_FALSE(tables.salesrepExists("S1' OR '1'='1")) << "the code is a value, never SQL";
    EXPECT_TRUE(tables.territoryExists("EST"));
    // Territory codes are compared with their case.
    EXPECT_FALSE(tables.territoryExists("est"));
    EXPECT_FALSE(tables.territoryExists("WST"));
    EXPECT_EQ(tables.termDays(41), 45);
    // Terms whose days were left empty report 0 days, not nothing.
    EXPECT_EQ(tables.termDays(42), 0);
    // Terms 0 were not inserted, so code 0 is refused.
    EXPECT_EQ(tables.termDays(0), std::nullopt);
    EXPECT_EQ(tables.termDays(43), std::nullopt);

    // Post checks over the tables: changed terms replace the days; a missing salesrep comes first.
    const PostCheck accepted = postCheck(tables, {"C1", "S1", "EST", 41, "H2X 1Y4"}, false);
    EXPECT_FALSE(accepted.refusal);
    EXPECT_EQ(accepted.dueDays, 45);
    const PostCheck refused = postCheck(tables, {"C1", "S9", "EST", 41, "H2X 1Y4"}, false);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->message, ClientMessage::SalesrepMissing);
}

TEST_F(FileTables, AClientOrSupplierWithAnyRowHasRows)
{
    struct Case {
        const char* table;
        const char* codeField;
        bool (*hasRows)(db::Database&, const std::string&);
    };
    // The same cases run over car with clientHasRows and over cap with supplierHasRows, in one
    // company.
    for (const Case& c : {Case{"car", "Car_client", clientHasRows}, Case{"cap", "Cap_supplier", supplierHasRows}}) {
        EXPECT_FALSE(c.hasRows(*company_, "C1")) << c.table;
        // An invoice and its payment that sum to zero are still rows.
        addRow(c.table, c.codeField, "C1", "1", "100.00");
        addRow(c.table, c.codeField, "C1", "2", "-100.00");
        // C10 holds one zero row and begins with C, so the lookup of C below shows that codes are
        // not matched by prefix.
        addRow(c.table, c.codeField, "C10", "1", "0.00");
        EXPECT_TRUE(c.hasRows(*company_, "C1")) << c.table;
        EXPECT_TRUE(c.hasRows(*company_, "C10")) << c.table << ": a row of zero";
        EXPECT_FALSE(c.hasRows(*company_, "C")) << c.table << ": codes are compared whole";
        EXPECT_FALSE(c.hasRows(*company_, "C2")) << c.table;
    }
}

TEST_F(FileTables, NewRecordsStartWithZeroInEveryNumberAndTheirCreationDate)
{
    // slsm gets no creation date here, only its numbers zeroed.
    for (const char* table : {"cli", "sup", "slsm"}) {
        db::Dataset record(*company_);
        record.setTableName(table);
        record.open();
        record.insert();
        const std::string created = table == std::string("cli") ? "Cli_date_created"
                                    : table == std::string("sup") ? "Sup_date_created" : "";
        if (created.empty())
            zeroEmptyNumbers(record);
        else
            newRecordDefaults(record, created.c_str(), QDate(2026, 12, 13));
        int numbers = 0;
        for (const auto& field : record.fields()) {
            switch (field->type()) {
            case db::FieldType::Integer:
            case db::FieldType::Smallint:
            case db::FieldType::Float:
            case db::FieldType::Money:
                ++numbers;
                EXPECT_FALSE(field->isNull()) << table << ' ' << field->name();
                // Every numeric type is read as a float, so 0.0 covers integers and money alike.
                EXPECT_EQ(field->asFloat(), 0.0) << table << ' ' << field->name();
                break;
            default: break;
            }
        }
        // Requiring at least six numbers per table keeps the check from passing on a table with
        // none.
        EXPECT_GE(numbers, 6) << table;
        if (!created.empty()) {
            EXPECT_EQ(record.field(created).asDate().toQDate(), QDate(2026, 12, 13)) << table;
        }
        // The inserted record is cancelled, so nothing is written.
        record.cancel();
    }
}

TEST_F(FileTables, PriceListNamesComeFromTheControlRecord)
{
    // The names are those that company creation put in the control record; all five are named, so
    // none is dropped.
    const auto names = readPriceListNames(*company_);
    EXPECT_EQ(names[0], "Retail");
    EXPECT_EQ(names[4], "Employee");
    EXPECT_EQ(namedPriceLists(names).size(), 5u);
}

} // namespace
} // namespace tamdesk::arap
