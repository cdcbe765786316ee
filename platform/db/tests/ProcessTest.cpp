// Locks and transactions between two processes: the second one is the engine test helper.
#include "EngineFixture.h"
#include "LockCases.h"
#include "PeerProcess.h"

#include "db/Dataset.h"
#include "core/Text.h"

#include <QStringList>

#include <sqlite3.h>

#include <csignal>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

// The engine test helper as another process, started with `args`.
class Helper : public tamdesk::test::PeerProcess {
public:
    // Starts the helper binary with the given arguments. A failed start is recorded as a failure,
    // but the object is still built.
    explicit Helper(const QStringList& args) : PeerProcess(QStringLiteral(DB_TEST_HELPER_PATH), args)
    {
        EXPECT_TRUE(started(10000));
    }
};

class ProcessTest : public EngineTest {
protected:
    void prepare() override
    {
        // Creates the ledger table gla with two rows, referenced "A" and "B". Their last value,
        // Seq, is 0. The saved ids are passed to the helper jobs.
        db->catalogue().create(ledgerDef());
        Table rows(*db, "gla");
        first = rows.insert({"1000", 1, 7, Value(), "A", Money::fromRaw(0), 0});
        second = rows.insert({"2000", 1, 7, Value(), "B", Money::fromRaw(0), 0});
    }
    QStringList args(const char* job, std::int64_t id) const
    {
        // The helper's argument order for single-record jobs: job name, database folder, table,
        // record id.
        return {job, QString::fromStdString(folder.string()), "gla", QString::number(id)};
    }
    std::int64_t first = 0, second = 0;
};

std::string scalarText(const std::filesystem::path& folder, const char* sql)
{
    // On a test server the query goes through serverColumn. Otherwise the SQLite file is opened
    // directly, read-write, apart from the engine's own connection.
    if (onTestServer()) {
        const auto values = serverColumn(folder, sql);
        return values.empty() ? "" : values.front();
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2((folder / Database::FileName).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The integrity check walks the case-insensitive indexes too, so it needs their collation.
    sqlite3_create_collation(raw, "tamdesk_nocase", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                                 return compareCaseInsensitive(std::string_view(static_cast<const char*>(a), size_t(na)),
                                                               std::string_view(static_cast<const char*>(b), size_t(nb)));
                             });
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    // Returns the first column of the first row, or an empty string when there is no row.
    std::string text = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return text;
}

} // namespace

TEST_F(ProcessTest, RecordLockedByAnotherProcessUntilReleased)
{
    Helper holder(args("lock", first));
    ASSERT_EQ(holder.readLine(), "locked");
    // While the helper holds the lock, our request fails as RecordLocked, with category 40 and
    // subcode 1 in the last error.
    const auto error = expectError(ErrorCode::RecordLocked, [&] { (void)db->lockRecord("gla", first); });
    EXPECT_EQ(error.last().category(), 40);
    EXPECT_EQ(error.last().subCode(), 1);
    const auto other = db->lockRecord("gla", second); // another record of the same table is free

    // Sends "release" and waits for "released", so the helper has let go before we retry.
    holder.write("release");
    ASSERT_EQ(holder.readLine(), "released");
    const auto mine = db->lockRecord("gla", first);
    EXPECT_TRUE(db->holdsRecordLock("gla", first));
}

TEST_F(ProcessTest, ATableWithARecordLockedByAnotherProcessIsNeitherDroppedNorReplaced)
{
    Helper holder(args("lock", first));
    ASSERT_EQ(holder.readLine(), "locked");
    // Neither drop nor replace may go ahead while another process holds a record lock, and the row
    // must still be there.
    expectError(ErrorCode::TableLocked, [&] { db->catalogue().drop("gla"); });
    expectError(ErrorCode::TableLocked, [&] { db->catalogue().replace(ledgerDef()); });
    EXPECT_TRUE(Table(*db, "gla").readById(first));

    holder.write("release");
    ASSERT_EQ(holder.readLine(), "released");
    db->catalogue().drop("gla");
    EXPECT_FALSE(db->catalogue().exists("gla"));
}

TEST_F(ProcessTest, KilledHolderFreesItsLocksAndItsChildKeepsNone)
{
    Helper holder(args("lock-spawn", first));
    // The lock-spawn helper first prints the pid of a program it started.
    const pid_t child = pid_t(std::stol(holder.readLine()));
    ASSERT_GT(child, 0);
    expectError(ErrorCode::RecordLocked, [&] { (void)db->lockRecord("gla", first); });

    holder.kill();
    // The started program is still running after its parent was killed, yet the record becomes
    // free, so the lock stayed with the killed holder alone.
    EXPECT_EQ(::kill(child, 0), 0) << "the started program outlives its parent";
    EXPECT_EQ(errorWithin([&] { (void)db->lockRecord("gla", first); }), 0);
    ::kill(child, SIGKILL);
}

TEST_F(ProcessTest, WriterKilledInsideTransactionLeavesNothing)
{
    Helper writer({"hang-writing", QString::fromStdString(folder.string()), "gla", "20000"});
    ASSERT_EQ(writer.readLine(), "inserted");
    writer.kill();

    // The helper is killed after "inserted" but before committing, so only prepare's two rows
    // remain. The insert afterwards shows the table can still be written.
    EXPECT_EQ(scalarText(folder, "SELECT count(*) FROM gla"), "2");
    if (!onTestServer()) { // the server checks its own files
        EXPECT_EQ(scalarText(folder, "PRAGMA integrity_check"), "ok");
    }
    Table(*db, "gla").insert({"3000", 1, 7, Value(), "after", Money::fromRaw(0), 0});
}

TEST_F(ProcessTest, OppositeOrderUpdatesBothFinish)
{
    constexpr int rounds = 1000;
    const QString dir = QString::fromStdString(folder.string());
    // Both helpers update the same two rows, one in each order, for 1000 rounds.
    Helper forward({"swap", dir, "gla", QString::number(first), QString::number(second), QString::number(rounds)});
    Helper backward({"swap", dir, "gla", QString::number(second), QString::number(first), QString::number(rounds)});
    EXPECT_TRUE(forward.succeeded(240000));
    EXPECT_TRUE(backward.succeeded(240000));

    Table rows(*db, "gla");
    const int seq = rows.fieldIndex("Seq");
    // Seq starts at 0, so the expected 2 * rounds, 2000, is met only if both helpers finished
    // without losing an update.
    EXPECT_EQ(rows.readById(first)->values[size_t(seq)].toInt(), 2 * rounds);
    EXPECT_EQ(rows.readById(second)->values[size_t(seq)].toInt(), 2 * rounds);
}

TEST_F(ProcessTest, EightProcessesIncrementingOneRowLoseNothing)
{
    constexpr int processes = 8, rounds = 1000;
    const QString dir = QString::fromStdString(folder.string());
    const struct {
        const char* way;
        const char* privateFirst;
    } cases[] = {{"row", "0"}, {"row", "1"}, {"dataset", "0"}, {"dataset", "1"}};
    Table rows(*db, "gla");
    const int seq = rows.fieldIndex("Seq");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.way) + (c.privateFirst[0] == '1' ? ", a private write first" : ""));
        // Each case gets a fresh row whose Seq starts at the case index plus 10. The case index is
        // the pointer difference &c - cases.
        const auto id = rows.insert({"3000", 1, 7, Value(), c.way, Money(), std::int64_t(&c - cases) + 10});
        std::vector<std::unique_ptr<Helper>> helpers;
        for (int i = 0; i < processes; ++i)
            helpers.push_back(std::make_unique<Helper>(
                QStringList{"increment", dir, "gla", QString::number(id), c.way, c.privateFirst, QString::number(rounds)}));
        for (auto& helper : helpers)
            EXPECT_TRUE(helper->succeeded(240000));
        const auto row = rows.readById(id);
        // For example, the third case starts at 12 and should end at 12 + 8 * 1000 = 8012.
        EXPECT_EQ(row->values[size_t(seq)].toInt(), std::int64_t(&c - cases) + 10 + processes * rounds);
        // The row is removed under its record lock before the next case adds its own row.
        const auto lock = db->lockRecord("gla", id);
        rows.remove(id);
    }
}

TEST_F(ProcessTest, EditRereadsWhatAnotherProcessCommitted)
{
    Dataset ds(*db);
    ds.setTableName("gla");
    ds.open();
    // Opening the dataset places it on the first row, whose Reference is "A".
    ASSERT_EQ(ds.bookmark(), first);
    EXPECT_EQ(ds.field("Reference").asText(), "A");

    Helper writer({"set", QString::fromStdString(folder.string()), "gla", QString::number(first), "Reference", "B2"});
    ASSERT_EQ(writer.readLine(), "set");
    EXPECT_EQ(ds.field("Reference").asText(), "A"); // the window shows what was read
    // edit rereads the current row, so the committed "B2" replaces the "A" still shown before
    // editing.
    ds.edit();
    EXPECT_EQ(ds.field("Reference").asText(), "B2");
    ds.field("Description").setValue("mine");
    ds.post();
    const auto row = Table(*db, "gla").readById(first);
    // The post keeps the other process's Reference (values[4]) and stores our Description
    // (values[7]) beside it.
    EXPECT_EQ(row->values[4], Value("B2"));
    EXPECT_EQ(row->values[7], Value("mine"));
}
