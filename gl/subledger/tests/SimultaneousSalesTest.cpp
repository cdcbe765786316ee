// Two workstations post 200 sales (or 200 receipts) each, at the same moment, to the same 20
// clients, in a folder and on the data server over TCP (TAMDESK_TEST_PG_TCP; skipped without one).
// Afterwards each client's balance and sales equal its subledger rows, each account's period
// column its ledger lines, and the receivables account's movement the rows' sum. What was stored is read by the sqlite3 command
// or by the server itself.
#include "PeerProcess.h"
#include "ServerProbe.h"
#include "SqliteCommand.h"
#include "TempDir.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "settings/Settings.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tamdesk::subledger::test {
namespace {

namespace server = companydb::test;

constexpr int Clients = 20;
constexpr int SalesEach = 200;

enum class Storage { Folder, Server };

enum class Postings { Sales, Receipts };

// A workstation that posts its sales (receipts) when told to (SalesWorkstation.cpp).
class Workstation {
public:
    Workstation(const std::filesystem::path& dataRoot, const char* prefix, Postings postings = Postings::Sales)
        : peer_(QStringLiteral(SALES_WORKSTATION), arguments(dataRoot, prefix, postings))
    {
    }
    bool ready() { return peer_.ready(); }
    void go() { peer_.write("go"); }
    // How many sales it posted; -1 when it failed.
    int posted() { return peer_.succeeded(240000) ? peer_.unread().trimmed().toInt() : -1; }

private:
    static QStringList arguments(const std::filesystem::path& dataRoot, const char* prefix, Postings postings)
    {
        QStringList arguments{QString::fromStdString(dataRoot.string()), prefix, QString::number(SalesEach),
                              QString::number(Clients)};
        if (postings == Postings::Receipts)
            arguments << "receipts";
        return arguments;
    }
    tamdesk::test::PeerProcess peer_;
};

class SimultaneousSales : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override
    {
        if (GetParam() == Storage::Server) {
            const char* tcp = std::getenv("TAMDESK_TEST_PG_TCP");
            if (!tcp || server::testServer().empty())
                GTEST_SKIP() << "no test server (TAMDESK_TEST_PG, TAMDESK_TEST_PG_TCP)";
            connection = tcp;
        }
        // The workstations are this process's children: they read the same settings.
        settings::write(settings::keys::dataserver, QString::fromStdString(connection));
        companydb::useDataRootStorage(root.path(), connection);
        companydb::createDataRoot(root.path());
        companydb::createCompany(root.path(), {1, "Sales test", companydb::EnglishLanguage, true});
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        db::Table clients(company, "cli");
        for (int client = 1; client <= Clients; ++client) {
            char code[16];
            std::snprintf(code, sizeof code, "C%02d", client);
            clients.insert({code, std::string("Client ") + code});
        }
    }

    // The company's table as the query names it.
    std::string table(const char* name) const
    {
        return GetParam() == Storage::Server ? "\"" + root.name() + "1\"." + name : name;
    }

    // The first column of every row of `sql`, read by the sqlite3 command or by the server.
    std::vector<std::string> stored(const std::string& sql) const
    {
        if (GetParam() == Storage::Server)
            return server::serverColumn(sql);
        return tamdesk::test::sqliteRows(folder / db::Database::FileName, sql);
    }
    std::string value(const std::string& sql) const
    {
        const auto rows = stored(sql);
        return rows.empty() ? "" : rows.front();
    }

    // The clients whose figure `field` differs from the sum of their rows.
    std::vector<std::string> clientsNotMatchingRows(const char* field) const
    {
        return stored("SELECT cli_code FROM " + table("cli") + " WHERE coalesce(" + field
                      + ", 0) != (SELECT coalesce(sum(car_amount), 0) FROM " + table("car")
                      + " WHERE car_client = cli_code)");
    }
    // The accounts and periods whose column differs from the sum of its lines.
    std::vector<std::string> columnsNotMatchingLines() const
    {
        std::string query;
        for (int period = 0; period <= 13; ++period) {
            const std::string column = "glm_current" + std::to_string(period == 0 ? 14 : period);
            query += (query.empty() ? "" : " UNION ALL ") + std::string("SELECT glm_account || ' period ")
                + std::to_string(period) + "' FROM " + table("glm") + " WHERE coalesce(" + column
                + ", 0) != (SELECT coalesce(sum(gla_amount), 0) FROM " + table("gla")
                + " WHERE gla_accnt = glm_account AND gla_period = " + std::to_string(period) + ")";
        }
        return stored(query);
    }

    std::string connection;
    tamdesk::test::TempDir temp;
    server::ServerDataRoot root{temp.path()};
    std::filesystem::path folder = companydb::companyFolder(root.path(), 1);
};

TEST_P(SimultaneousSales, EveryClientsFiguresEqualItsRowsAndEveryColumnItsLines)
{
    Workstation first(root.path(), "A-"), second(root.path(), "B-");
    ASSERT_TRUE(first.ready());
    ASSERT_TRUE(second.ready());
    first.go();
    second.go();
    EXPECT_EQ(first.posted(), SalesEach);
    EXPECT_EQ(second.posted(), SalesEach);

    EXPECT_EQ(value("SELECT count(*) FROM " + table("car")), std::to_string(2 * SalesEach));
    EXPECT_EQ(value("SELECT count(*) FROM " + table("gla")), std::to_string(4 * SalesEach));
    EXPECT_EQ(value("SELECT count(DISTINCT car_client) FROM " + table("car")), std::to_string(Clients));
    EXPECT_EQ(clientsNotMatchingRows("cli_current_bal"), std::vector<std::string>{});
    EXPECT_EQ(clientsNotMatchingRows("cli_sales_ytd"), std::vector<std::string>{});
    EXPECT_EQ(columnsNotMatchingLines(), std::vector<std::string>{});
    const std::string rowsSum = value("SELECT sum(car_amount) FROM " + table("car"));
    EXPECT_EQ(value("SELECT sum(gla_amount) FROM " + table("gla") + " WHERE gla_accnt = 1200"), rowsSum);
    // Each workstation's 200 sales are 1 to 7 times 10.01 in turn: 28 x (1 + ... + 7) + (1 + 2 + 3 + 4)
    // = 794 times 10.01 (100,100 ten-thousandths).
    EXPECT_EQ(rowsSum, std::to_string(2 * 794 * 100'100));
}

TEST_P(SimultaneousSales, ReceiptsKeepEveryBalanceEqualToItsRowsAndEveryBankItemToItsLine)
{
    Workstation first(root.path(), "A-", Postings::Receipts), second(root.path(), "B-", Postings::Receipts);
    ASSERT_TRUE(first.ready());
    ASSERT_TRUE(second.ready());
    first.go();
    second.go();
    EXPECT_EQ(first.posted(), SalesEach);
    EXPECT_EQ(second.posted(), SalesEach);

    // A payment row each, and a difference row for every third receipt (67 of each workstation's).
    EXPECT_EQ(value("SELECT count(*) FROM " + table("car") + " WHERE car_type = '2'"), std::to_string(2 * SalesEach));
    EXPECT_EQ(value("SELECT count(*) FROM " + table("car") + " WHERE car_type = '5'"), std::to_string(2 * 67));
    EXPECT_EQ(value("SELECT count(*) FROM " + table("concil") + " WHERE concil_type = 1"), std::to_string(2 * SalesEach));
    EXPECT_EQ(clientsNotMatchingRows("cli_current_bal"), std::vector<std::string>{});
    EXPECT_EQ(value("SELECT count(*) FROM " + table("cli") + " WHERE cli_date_last_pmt IS NULL"), "0");
    EXPECT_EQ(columnsNotMatchingLines(), std::vector<std::string>{});
    const std::string rowsSum = value("SELECT sum(car_amount) FROM " + table("car"));
    EXPECT_EQ(value("SELECT sum(gla_amount) FROM " + table("gla") + " WHERE gla_accnt = 1200"), rowsSum);
    EXPECT_EQ(value("SELECT sum(concil_montant) FROM " + table("concil")),
              value("SELECT sum(gla_amount) FROM " + table("gla") + " WHERE gla_accnt = 1010"));
    // The payments are 794 times 10.01 a workstation, received; the difference rows 67 times 1.00.
    EXPECT_EQ(rowsSum, std::to_string(-2 * (794 * 100'100 + 67 * 10'000)));
}

INSTANTIATE_TEST_SUITE_P(Storages, SimultaneousSales, ::testing::Values(Storage::Folder, Storage::Server),
                         [](const auto& info) { return info.param == Storage::Folder ? "Folder" : "Server"; });

} // namespace
} // namespace tamdesk::subledger::test
