// Two workstations post one general journal at the same moment, in a folder and on the data server
// (TAMDESK_TEST_PG_TCP; skipped without one): every entry reaches the books once, whichever of the
// two posts it. What was stored is read by the sqlite3 command or by the server itself.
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
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tamdesk::gl::test {
namespace {

namespace server = companydb::test;

constexpr int Entries = 500;
constexpr int Lines = 2012; // four lines an entry, five for the first twelve

enum class Storage { Folder, Server };

// A workstation that posts the journal of company 1 when told to.
class Workstation {
public:
    explicit Workstation(const std::filesystem::path& dataRoot)
        : peer_(QStringLiteral(GL_PEER_PATH), {"post", QString::fromStdString(dataRoot.string()), "10"})
    {
    }
    bool ready() { return peer_.ready(); }
    void go() { peer_.write("go"); }
    // How many entries it posted; -1 when it failed.
    int posted() { return peer_.succeeded(240000) ? peer_.unread().trimmed().toInt() : -1; }

private:
    tamdesk::test::PeerProcess peer_;
};

class SimultaneousPosting : public ::testing::TestWithParam<Storage> {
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
        companydb::createCompany(root.path(), {1, "Journal test", companydb::EnglishLanguage, true});
        writeJournal();
    }

    // Entries of period 1, each debiting 1.00 to expense accounts and crediting the bank.
    void writeJournal()
    {
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        company.lockTableWrite("ctrl");
        db::Transaction transaction(company);
        db::Dataset ctrl(company);
        ctrl.setTableName("ctrl");
        ctrl.open();
        ctrl.first();
        db::Table control(company, "ctrl");
        control.update(ctrl.bookmark(), {{control.fieldIndex("Ctrl_gl_period"), 1}, {control.fieldIndex("Ctrl_periods"), 12}});
        db::Table headers(company, "jglh");
        db::Table lines(company, "jgld");
        const db::Date date(2024, 1, 15);
        const std::int64_t expenses[] = {5010, 5190, 5200, 5010};
        for (int e = 1; e <= Entries; ++e) {
            const int debits = e <= 12 ? 4 : 3;
            const std::string reference = "JE-" + std::to_string(e);
            const db::Money total = db::Money::fromRaw(std::int64_t(debits) * 10000);
            headers.insert({1, reference, date, "0- Regular", total, total, "Entry " + std::to_string(e)});
            for (int d = 0; d < debits; ++d)
                lines.insert({1, reference, date, db::Value(), expenses[d], db::Money::fromRaw(10000), db::Money()});
            lines.insert({1, reference, date, db::Value(), 1010, db::Money(), total});
        }
        transaction.commit();
        company.unlockTableWrite("ctrl");
    }

    // SELECT `what` FROM `table` of the company, read by the sqlite3 command or by the server.
    std::string stored(const std::string& what, const std::string& table) const
    {
        if (GetParam() == Storage::Server) {
            const auto rows = server::serverColumn("SELECT " + what + " FROM \"" + root.name() + "1\"." + table);
            return rows.empty() ? "" : rows.front();
        }
        return tamdesk::test::sqliteText(folder / db::Database::FileName, "SELECT " + what + " FROM " + table);
    }

    std::string connection;
    tamdesk::test::TempDir temp;
    server::ServerDataRoot root{temp.path()};
    std::filesystem::path folder = companydb::companyFolder(root.path(), 1);
};

TEST_P(SimultaneousPosting, EveryEntryIsPostedOnceWhicheverWorkstationPostsIt)
{
    Workstation first(root.path()), second(root.path());
    ASSERT_TRUE(first.ready());
    ASSERT_TRUE(second.ready());
    first.go();
    second.go();
    const int posted = first.posted() + second.posted();

    EXPECT_EQ(posted, Entries);
    EXPECT_EQ(stored("count(*)", "gla"), std::to_string(Lines)) << "posted twice: " << 2 * Lines;
    EXPECT_EQ(stored("count(DISTINCT gla_reference)", "gla"), std::to_string(Entries));
    EXPECT_EQ(stored("count(*)", "jglh"), "0");
    EXPECT_EQ(stored("count(*)", "jgld"), "0");
}

INSTANTIATE_TEST_SUITE_P(Storages, SimultaneousPosting, ::testing::Values(Storage::Folder, Storage::Server),
                         [](const auto& info) { return info.param == Storage::Folder ? "Folder" : "Server"; });

} // namespace
} // namespace tamdesk::gl::test
