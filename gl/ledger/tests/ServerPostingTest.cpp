// Two workstations of homes of their own, connected over TCP to the data server that
// TAMDESK_TEST_PG_TCP names, post at once to the same accounts of one company there. Skipped
// without a test server; so is a cheque line's look-up of the line it adds to. What was stored is
// read back by the server itself, not by the engine.
#include "ServerProbe.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"
#include "ledger/PostingEngine.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "settings/Settings.h"

#include "TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tamdesk::ledger::test {
namespace {

namespace server = companydb::test;

const char* tcpServer()
{
    return std::getenv("TAMDESK_TEST_PG_TCP");
}

// A posting program on a machine of its own: its own home, whose settings name the data server.
class Workstation {
public:
    Workstation(const std::filesystem::path& company, const QStringList& arguments)
    {
        settings::Store(home_ / "config" / "tamdesk" / "tamdesk.ini").write(settings::keys::dataserver, tcpServer());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home_.path().string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home_ / "config").string()));
        process_.setProcessEnvironment(environment);
        process_.start(LEDGER_POST_HELPER, QStringList{QString::fromStdString(company.string())} + arguments);
        EXPECT_TRUE(process_.waitForStarted(10000));
    }
    ~Workstation()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    void finish() { ASSERT_TRUE(process_.waitForFinished(280000)) << "still posting"; }
    bool postedAll() const { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }
    std::string linesPosted() { return QString::fromUtf8(process_.readAllStandardOutput()).trimmed().toStdString(); }
    std::string errors() { return process_.readAllStandardError().toStdString(); }

private:
    tamdesk::test::TempDir home_;
    QProcess process_;
};

class ServerBooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tcpServer() || server::testServer().empty())
            GTEST_SKIP() << "no test server (TAMDESK_TEST_PG, TAMDESK_TEST_PG_TCP)";
        companydb::useDataRootStorage(root.path(), tcpServer());
        companydb::createDataRoot(root.path());
        companydb::createCompany(root.path(), {1, "Ledger test", companydb::EnglishLanguage, true});
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        db::Table glm(company, "glm");
        for (int account = 800000; account < 800020; ++account)
            glm.insert({account, "Account " + std::to_string(account), "Expense"});
    }

    std::string value(const std::string& sql) const
    {
        const auto rows = server::serverColumn(sql);
        return rows.empty() ? "" : rows.front();
    }
    // A table of the company, as the server names it.
    std::string table(const char* name) const { return "\"" + schema + "\"." + name; }
    std::string entriesOf(const std::string& prefix) const
    {
        return value("SELECT count(DISTINCT gla_reference) FROM " + table("gla") + " WHERE gla_reference LIKE '"
                     + prefix + "%'");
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
        return server::serverColumn(query);
    }

    tamdesk::test::TempDir temp;
    server::ServerDataRoot root{temp.path()};
    std::filesystem::path folder = companydb::companyFolder(root.path(), 1);
    std::string schema = root.name() + "1";
};

TEST_F(ServerBooks, TwoWorkstationsPostingOverTcpToTheSameAccountsLoseNothingAndEveryColumnEqualsItsLines)
{
    Workstation first(folder, {"A", "200", "20", "20", "1"});
    Workstation second(folder, {"B", "200", "20", "20", "2"});
    first.finish();
    second.finish();
    ASSERT_TRUE(first.postedAll()) << first.errors();
    ASSERT_TRUE(second.postedAll()) << second.errors();

    EXPECT_EQ(entriesOf("A-"), "4000");
    EXPECT_EQ(entriesOf("B-"), "4000");
    EXPECT_EQ(value("SELECT count(*) FROM " + table("gla") + " WHERE gla_reference LIKE 'A-%'"), first.linesPosted());
    EXPECT_EQ(value("SELECT count(*) FROM " + table("gla") + " WHERE gla_reference LIKE 'B-%'"), second.linesPosted());
    EXPECT_EQ(value("SELECT count(*) FROM (SELECT gla_reference FROM " + table("gla")
                    + " GROUP BY gla_reference HAVING sum(gla_amount) != 0) unbalanced"),
              "0");
    EXPECT_NE(value("SELECT count(*) FROM " + table("glm") + " WHERE glm_current1 != 0"), "0")
        << "the columns were written";
    EXPECT_EQ(columnsNotMatchingLines(), std::vector<std::string>{});
}

// The cheque update's line of an expense account adds to the line posted with the same account,
// period, journal, date and reference, found on the server within the account's lines of the period
// or within the journal's, whichever are fewer (the lines posted beforehand decide: period 5's
// cheque journal is long, period 6's account is); another cheque's reference, another date or
// another journal makes a line of its own.
TEST_F(ServerBooks, AChequeLineAddsToThePostedLineWithTheSameKeyAndNoOther)
{
    const auto cheque = [](std::int64_t account, int period, std::int64_t cents, const char* reference, int day,
                           int journal) {
        Line made;
        made.account = account;
        made.period = period;
        made.journal = journal;
        made.date = db::Date(2026, period, day);
        made.reference = reference;
        made.amount = db::Money::fromRaw(cents * 100);
        made.description = "Cheque";
        made.addToExisting = account != 800000;
        return made;
    };
    const auto postCheque = [&](std::vector<Line> lines) {
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        kitcore::LockSet locks(company);
        kitcore::ScriptedLockWait noWait;
        post(company, Posting{{Entry{std::move(lines)}}, {}}, locks, noWait);
    };
    const struct {
        int period;
        std::int64_t earlierAccount; // of 30 lines posted beforehand
        int earlierJournal;
    } cases[] = {{5, 800002, CashDisbursementsJournal}, {6, 800001, PurchasesJournal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        std::vector<Line> earlier;
        for (int i = 0; i < 30; ++i) {
            earlier.push_back(cheque(c.earlierAccount, c.period, i % 2 ? 100 : -100, "E", 1, c.earlierJournal));
            earlier.back().addToExisting = false;
        }
        postCheque(earlier);
        postCheque({cheque(800000, c.period, -3000, "1001", 10, CashDisbursementsJournal),
                    cheque(800001, c.period, 3000, "1001", 10, CashDisbursementsJournal)});
        postCheque({cheque(800000, c.period, -2000, "1001", 10, CashDisbursementsJournal),
                    cheque(800001, c.period, 1250, "1001", 10, CashDisbursementsJournal),
                    cheque(800001, c.period, 750, "1001", 10, CashDisbursementsJournal)});
        for (const auto& [reference, day, journal] : {std::tuple{"1002", 10, int(CashDisbursementsJournal)},
                                                      std::tuple{"1001", 11, int(CashDisbursementsJournal)},
                                                      std::tuple{"1001", 10, int(GeneralJournal)}})
            postCheque({cheque(800000, c.period, -500, reference, day, journal),
                        cheque(800001, c.period, 500, reference, day, journal)});

        const std::string month = "2026-0" + std::to_string(c.period);
        EXPECT_EQ(server::serverColumn("SELECT gla_reference || '|' || gla_date || '|' || gla_jrnl || '|' || gla_amount "
                                       "FROM " + table("gla") + " WHERE gla_accnt = 800001 AND gla_period = "
                                       + std::to_string(c.period) + " AND gla_reference != 'E' ORDER BY __id"),
                  (std::vector<std::string>{"1001|" + month + "-10|4|500000", "1002|" + month + "-10|4|50000",
                                            "1001|" + month + "-11|4|50000", "1001|" + month + "-10|0|50000"}));
    }
    EXPECT_TRUE(columnsNotMatchingLines().empty());
}

} // namespace
} // namespace tamdesk::ledger::test
