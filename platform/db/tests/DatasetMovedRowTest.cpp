// A row that another writer moves while a dataset reads several statements for one read (a
// window's legs, a grid's windows through a filter, a count through a filter) is seen exactly once.
#include "DatasetFixture.h"

#include "db/KeysetQuery.h"
#include "db/SqliteConnection.h"
#include "db/Transaction.h"

#include <algorithm>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

class DatasetMovedRowTest : public DatasetTest {
protected:
    // Another workstation moves a row to another key of the primary index, and commits.
    void moveRow(std::int64_t id, const std::string& account, int seq)
    {
        const auto lock = theirs.lockRecord("gla", id);
        Table(theirs, "gla").update(id, {{0, Value(account)}, {6, Value(seq)}});
    }
    // Identities in their numbers' order, so that a read compares with the rows it should see: a
    // row read twice or missed shows.
    static std::vector<std::int64_t> sorted(std::vector<std::int64_t> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    Owner other;
    Database theirs{other, folder};
};

} // namespace

// On SQLite a window after a row reads its legs one after the other: the row moves as the last leg
// begins, once the legs before it have read their rows.
TEST_F(DatasetMovedRowTest, AWindowsLegsReadOneStateOfTheTable)
{
    SKIP_ON_SERVER("a server reads a window's legs in one statement");
    theirs.open();
    auto ds = openDataset();
    ds->first();
    const Bookmark start = ds->bookmark();
    const auto startRow = Table(*db, "gla").readById(start);
    std::vector<std::int64_t> others = ids;
    std::erase(others, start);
    // Account 1000's lines come first (the window's first legs), account 1030's last.
    const auto lineOf = [&](const std::string& account) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i][0] == Value(account) && ids[i] != start)
                return ids[i];
        return std::int64_t(0);
    };
    const struct {
        const char* what;
        std::int64_t id;
        const char* account;
    } cases[] = {
        {"a row read moves ahead", lineOf("1000"), "1040"},
        {"a row ahead moves back", lineOf("1030"), "1000"},
    };
    sqlite3* handle = static_cast<SqliteConnection&>(db->connection()).handle();
    for (const auto& c : cases) {
        const Sql window = KeysetQuery(db->catalogue().info("gla"), "").after(*startRow, RowCount);
        ASSERT_GT(window.legs.size(), 2u);
        struct Mover {
            std::string lastLeg;
            std::function<void()> move;
        } mover{window.legs.back().text, [&] { moveRow(c.id, c.account, 900); }};
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_STMT,
            [](unsigned, void* context, void*, void* text) {
                auto& m = *static_cast<Mover*>(context);
                if (m.move && m.lastLeg == static_cast<const char*>(text))
                    std::exchange(m.move, nullptr)();
                return 0;
            },
            &mover);
        std::vector<std::int64_t> read;
        ds->readRowsAfter(start, RowCount, [&](Bookmark id) { read.push_back(id); });
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        EXPECT_FALSE(mover.move) << c.what << ": the row did not move";
        EXPECT_EQ(sorted(read), sorted(others)) << c.what;
    }
}

// A filter reads window after window until it has the rows asked for; a count through a filter
// reads every window. The row moves while the filter looks at the first window's rows.
TEST_F(DatasetMovedRowTest, ReadsThroughAFilterReadOneStateOfTheTable)
{
    theirs.open();
    // More rows than a window holds, after the others in the primary index's order.
    {
        Transaction t(*db);
        Table rows(*db, "gla");
        for (int seq = 100; seq < 400; ++seq)
            ids.push_back(rows.insert({"1050", 1, 1, Value(), "", Money(), seq}));
        t.commit();
    }
    auto ds = openDataset();
    std::function<void()> moveWhileFiltering;
    ds->onFilterRecord = [&](Dataset&) {
        if (moveWhileFiltering)
            std::exchange(moveWhileFiltering, nullptr)();
        return true;
    };
    ds->setFiltered(true);
    // The index's first row, where a grid reads on from, stays; its second moves past the end, and
    // its last before the second.
    const auto rowAt = [&](bool last) {
        auto scan = openDataset();
        last ? scan->last() : scan->first();
        if (!last)
            scan->next();
        return scan->bookmark();
    };
    int seq = 900;
    const struct {
        const char* what;
        bool lastRow;
        const char* account;
    } moves[] = {{"a row read moves ahead", false, "1099"}, {"a row ahead moves back", true, "1000"}};
    const auto readsAfterFirst = [&] {
        auto scan = openDataset();
        scan->first();
        std::int64_t seen = 0;
        ds->readRowsAfter(scan->bookmark(), int(ids.size()) + 10, [&](Bookmark) { ++seen; });
        return seen + 1;
    };
    // Each row once: a row read twice or missed makes one more or one less.
    const struct {
        const char* what;
        std::function<std::int64_t()> rowsSeen;
    } reads[] = {
        {"a grid's rows from a position",
         [&] {
             std::int64_t seen = 0;
             ds->readRowsAt(0, int(ids.size()) + 10, [&](Bookmark) { ++seen; });
             return seen;
         }},
        {"a grid's rows after a row, and that row", readsAfterFirst},
        {"a count", [&] { return ds->recordCount(); }},
    };
    for (const auto& r : reads)
        for (const auto& m : moves) {
            const std::int64_t id = rowAt(m.lastRow);
            moveWhileFiltering = [&, id] { moveRow(id, m.account, ++seq); };
            EXPECT_EQ(r.rowsSeen(), std::int64_t(ids.size())) << r.what << ", " << m.what;
            EXPECT_FALSE(moveWhileFiltering) << r.what << ", " << m.what << ": the row did not move";
        }
}
