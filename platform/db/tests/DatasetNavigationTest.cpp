// Dataset navigation over indexes with duplicate keys: order, window edges, ranges, filters,
// searches and bookmarks.
#include "DatasetFixture.h"

#include "db/Connection.h"
#include "db/SqliteConnection.h"
#include "db/SqliteStatement.h"
#include "db/KeysetQuery.h"
#include "db/Transaction.h"

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

class DatasetOrder : public DatasetTest, public ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(DatasetOrder, ScansBothWaysAcrossWindowEdges)
{
    const std::string index = GetParam();
    auto ds = openDataset(index);
    // The rows' bookmarks in the order the named index sorts them, used as the truth for every
    // later position check.
    const auto expected = expectedOrder(index);
    EXPECT_EQ(scanForward(*ds), expected);
    EXPECT_EQ(scanBackward(*ds), reversed(expected));

    ds->first();
    EXPECT_TRUE(ds->bof());
    // From the first row, moving 37 rows returns 37 and lands on the 38th row, expected[37]; the
    // fixture's windows are smaller than the table, so this crosses a window edge.
    EXPECT_EQ(ds->moveBy(37), 37);
    EXPECT_EQ(ds->bookmark(), expected[37]);
    // Going back 20 rows from expected[37] returns -20 and lands on expected[17].
    EXPECT_EQ(ds->moveBy(-20), -20);
    EXPECT_EQ(ds->bookmark(), expected[17]);
    // A step forward and then back must come back to the same row, even where the step crosses a
    // window.
    ds->next();
    ds->prior();
    EXPECT_EQ(ds->bookmark(), expected[17]);
    // Asking for 100 rows from expected[17] stops at the last row, so only RowCount - 1 - 17 moves
    // are reported and eof is set.
    EXPECT_EQ(ds->moveBy(100), RowCount - 1 - 17);
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->bookmark(), expected.back());
    EXPECT_EQ(ds->recordCount(), RowCount);
}

// Test names may not be empty, so the naming lambda turns the empty index name into "primary".
INSTANTIATE_TEST_SUITE_P(Indexes, DatasetOrder,
                         ::testing::Values("", "byJournal", "byDescription", "byAccountDesc", "byPeriod",
                                           "byDescriptionDesc"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "primary"); });

// A field found by name is the dataset's field of that name in any case, and after a reopen on
// other columns the name finds the new field, never the one it found before.
TEST_F(DatasetTest, AFieldFoundByNameIsTheOpenDatasetsOwn)
{
    Dataset ds(*db);
    ds.setTableName("gla");
    ds.open();
    Field& account = ds.field("account");
    // Lookup by name ignores case and finds the very same Field object.
    EXPECT_EQ(&ds.field("ACCOUNT"), &account);
    // The field keeps the table's own spelling of its name, whatever case the lookup used.
    EXPECT_EQ(account.name(), "Account");
    EXPECT_EQ(ds.findField("Acount"), nullptr);
    ds.close();
    // Once the dataset is closed, a name finds no field at all.
    EXPECT_EQ(ds.findField("account"), nullptr);

    // The alias reuses the name Account for an Integer column, so the lookups below must find the
    // new field, typed Integer and holding 7.
    ds.setSql("SELECT Seq AS Account FROM gla WHERE Seq = 7");
    ds.open();
    ASSERT_NE(ds.findField("account"), nullptr);
    EXPECT_EQ(ds.field("account").type(), FieldType::Integer);
    EXPECT_EQ(ds.field("ACCOUNT").asInteger(), 7);
    EXPECT_EQ(ds.findField("Description"), nullptr);
}

TEST_F(DatasetTest, RangesKeepTheLeadingKeyFieldsWithinBounds)
{
    // Each case gives an index, a start and an end key, and a predicate on a fixture line that
    // picks the rows the range must keep. Line positions follow the ledger table: 0 Account, 1
    // Period, 2 Journal, 6 Seq, 7 Description.
    const struct {
        const char* index;
        std::vector<Value> start, end;
        std::function<bool(const std::vector<Value>&)> keep;
    } cases[] = {
        {"byJournal", {2}, {2}, [](const auto& l) { return l[2] == Value(2); }},
        {"", {"1010"}, {"1020"}, [](const auto& l) { return l[0] == Value("1010") || l[0] == Value("1020"); }},
        {"byDescription", {"BANQUE"}, {"banque"},
         [](const auto& l) { return !l[7].isNull() && compareCaseInsensitive(l[7].toText(), "banque") == 0; }},
        {"byAccountDesc", {"1020"}, {"1010"}, [](const auto& l) { return l[0] == Value("1010") || l[0] == Value("1020"); }},
        {"", {"1010", 1}, {"1010", 2}, [](const auto& l) { return l[0] == Value("1010") && !l[1].isNull(); }},
        {"", {"1010", Value()}, {"1010", 1}, [](const auto& l) { return l[0] == Value("1010") && l[1] != Value(2); }},
        {"", {}, {"1010"}, [](const auto& l) { return l[0] == Value("1000") || l[0] == Value("1010"); }},
        {"byPeriod", {Value()}, {1}, [](const auto& l) { return l[1] != Value(2); }},
        {"byDescriptionDesc", {"banque"}, {Value()},
         [](const auto& l) { return l[7].isNull() || compareCaseInsensitive(l[7].toText(), "banque") <= 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto ds = openDataset(c.index);
        ds->setRange(c.start, c.end);
        const auto expected = expectedOrder(c.index, c.keep);
        // An empty expectation would let the scan comparisons pass with no rows at all.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(scanForward(*ds), expected);
        EXPECT_EQ(scanBackward(*ds), reversed(expected));
        // A range shrinks recordCount to the rows inside it; cancelRange restores the whole table.
        EXPECT_EQ(ds->recordCount(), std::int64_t(expected.size()));
        ds->cancelRange();
        EXPECT_EQ(ds->recordCount(), RowCount);

        // A range given before open must select the same rows as one set on an open dataset.
        Dataset rangedFirst(*db); // a range set before opening
        rangedFirst.setTableName("gla");
        rangedFirst.setIndexName(c.index);
        rangedFirst.setRange(c.start, c.end);
        rangedFirst.open();
        EXPECT_EQ(scanForward(rangedFirst), expected);
    }
}

TEST_F(DatasetTest, FilterSkipsRefusedRowsEvenAcrossWholeWindows)
{
    auto ds = openDataset("byJournal");
    // Only journal 3 rows past the first 40 lines: the first windows hold no accepted row.
    ds->onFilterRecord = [](Dataset& d) { return d["Journal"].asInteger() == 3 && d["Seq"].asInteger() >= 40; };
    ds->setFiltered(true);
    // The same rule as the filter, applied to the fixture lines: Journal is position 2 and Seq is
    // position 6.
    const auto expected =
        expectedOrder("byJournal", [](const auto& l) { return l[2] == Value(3) && l[6].toInt() >= 40; });
    EXPECT_EQ(scanForward(*ds), expected);
    EXPECT_EQ(scanBackward(*ds), reversed(expected));
    // While filtered, recordCount counts only the rows the filter accepts.
    EXPECT_EQ(ds->recordCount(), std::int64_t(expected.size()));
    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), RowCount);
}

TEST_F(DatasetTest, LocateFindsTheFirstMatchOnSeveralFields)
{
    auto ds = openDataset("byJournal");
    const auto order = expectedOrder("byJournal");
    // Maps a bookmark to its fixture line through the position of the id in ids, then tests that
    // line.
    const auto isMatch = [&](std::int64_t id, auto predicate) {
        const auto& l = lines[size_t(std::find(ids.begin(), ids.end(), id) - ids.begin())];
        return predicate(l);
    };
    const struct {
        const char* fields;
        std::vector<Value> values;
        LocateOptions options;
        std::function<bool(const std::vector<Value>&)> predicate;
    } cases[] = {
        {"Account;Journal", {"1020", 3}, {}, [](const auto& l) { return l[0] == Value("1020") && l[2] == Value(3); }},
        {"description", {"ÉCOLE"}, {true, false},
         [](const auto& l) { return !l[7].isNull() && compareCaseInsensitive(l[7].toText(), "école") == 0; }},
        {"Description;Account", {"ba", "1020"}, {false, true},
         [](const auto& l) { return l[7] == Value("banque") && l[0] == Value("1020"); }},
        {"Description", {Value()}, {}, [](const auto& l) { return l[7].isNull(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        ASSERT_TRUE(ds->locate(c.fields, c.values, c.options));
        // The expected row is the first match in index order, not in insertion order.
        const auto first = *std::find_if(order.begin(), order.end(), [&](auto id) { return isMatch(id, c.predicate); });
        EXPECT_EQ(ds->bookmark(), first);
        ds->next(); // the window around the found row is the dataset's own
        // The row after the found one must be its successor in index order, which proves the
        // dataset moved its window to the found row.
        EXPECT_EQ(ds->bookmark(), order[size_t(std::find(order.begin(), order.end(), first) - order.begin()) + 1]);
    }
    const auto here = ds->bookmark();
    // A failed locate leaves the current row where it was.
    EXPECT_FALSE(ds->locate("Description", {"ecole"}, {true, false})); // e is not é
    EXPECT_EQ(ds->bookmark(), here);
}

TEST_F(DatasetTest, FindKeyAndFindNearestSeekOnTheIndex)
{
    auto ds = openDataset("byDescription");
    const auto order = expectedOrder("byDescription");
    ASSERT_TRUE(ds->findKey({"ÉCOLE"}));
    // findKey on the case-insensitive index accepts "ÉCOLE" for a stored "école" in any case.
    EXPECT_TRUE(compareCaseInsensitive(ds->field("Description").asText(), "école") == 0);
    const auto found = ds->bookmark();
    // The unaccented key matches nothing, and the position stays on the row found before.
    EXPECT_FALSE(ds->findKey({"ecole"}));
    EXPECT_EQ(ds->bookmark(), found);

    // Folded order: blanks, banque, zèbre, école.
    ds->findNearest({"C"});
    EXPECT_EQ(ds->field("Description").asText(), "Zèbre");
    // "ü" sorts after every stored key, so the search ends on the last row.
    ds->findNearest({"ü"});
    EXPECT_EQ(ds->bookmark(), order.back());

    auto byKey = openDataset();
    // A full primary key (account, period, seq) finds exactly the row with Seq 5.
    ASSERT_TRUE(byKey->findKey({"1010", 1, 5}));
    EXPECT_EQ(byKey->field("Seq").asInteger(), 5);
    // No account "1015" exists, so the search stops on the first line of 1020, whose Seq is 2.
    byKey->findNearest({"1015"});
    EXPECT_EQ(byKey->field("Account").asText(), "1020");
    EXPECT_EQ(byKey->field("Seq").asInteger(), 2);
}

// Searches made one after another on one dataset reuse their statement from one key to the next:
// each must find the row of its own key, whichever keys, blanks, range and index came before.
TEST_F(DatasetTest, EachSearchFindsItsOwnKeyAfterTheSearchesBefore)
{
    // Builds a predicate that compares the leading key.size() fields named by fields. A null key
    // matches only a null value; otherwise the values are compared exactly or, when
    // caseInsensitive is set, case-insensitively.
    const auto matches = [](const std::vector<int>& fields, bool caseInsensitive, const std::vector<Value>& key) {
        return [=](const std::vector<Value>& line) {
            for (size_t k = 0; k < key.size(); ++k) {
                const Value& stored = line[size_t(fields[k])];
                if (key[k].isNull() || stored.isNull()) {
                    if (key[k].isNull() != stored.isNull())
                        return false;
                } else if (caseInsensitive ? compareCaseInsensitive(stored.toText(), key[k].toText()) != 0
                                           : stored != key[k]) {
                    return false;
                }
            }
            return true;
        };
    };
    // The primary key's columns as line positions: Account, Period and Seq.
    const std::vector<int> primary = {0, 1, 6};
    auto ds = openDataset();
    const auto search = [&](const std::string& index, const std::vector<int>& fields, bool caseInsensitive,
                            const std::vector<Value>& key, const std::function<bool(const std::vector<Value>&)>& range) {
        // The trace reads key.front(), so every key passed here must hold at least one value.
        SCOPED_TRACE(index + " " + std::to_string(key.size()) + " values, the first " + key.front().toText());
        const auto keep = matches(fields, caseInsensitive, key);
        // Rows that match the key and, when a range is given, also lie within it, in the index's
        // order; the search must land on the first of them.
        const auto expected = expectedOrder(index, [&](const auto& l) { return keep(l) && (!range || range(l)); });
        const bool found = ds->findKey(key);
        ASSERT_EQ(found, !expected.empty());
        if (found) {
            EXPECT_EQ(ds->bookmark(), expected.front());
        }
    };
    // Keys of one, two and three values, some with null periods, follow one another so that each
    // search reuses a statement last bound for a different shape of key.
    const std::vector<std::vector<Value>> keys = {
        {"1010", 1, 5},   {"1010", 1, 13},    {"1020", 2, 50}, {"1010", 1, 6}, {"1010", Value(), 9},
        {"1030", Value(), 19}, {"1000", Value(), 9}, {"1030", Value()}, {"1010", Value()}, {"1000", 2},
        {"1010", 2},      {"1010"},           {"1030"},        {"1040"},       {"1020", 1, 50},
    };
    for (const auto& key : keys)
        search("", primary, false, key, {});
    // Within a range the keys outside it are not found; after it, they are again.
    ds->setRange({"1010"}, {"1020"});
    const auto inRange = [](const auto& l) { return l[0] == Value("1010") || l[0] == Value("1020"); };
    for (const auto& key : keys)
        search("", primary, false, key, inRange);
    ds->cancelRange();
    for (const auto& key : keys)
        search("", primary, false, key, {});

    // Reopened on another index, with keys of the same shapes as before.
    ds->close();
    ds->setIndexName("byDescription");
    ds->open();
    // The same key appears in different cases, together with a null key and keys that match
    // nothing, on the case-insensitive description index.
    for (const auto& key : std::vector<std::vector<Value>>{{"ÉCOLE"}, {"banque"}, {Value()}, {"zèbre"}, {"rien"}, {"BANQUE"}})
        search("byDescription", {7}, true, key, {});
    ds->close();
    ds->setIndexName("byPeriod");
    ds->open();
    // A null key is searched twice, with other keys in between, on the period index.
    for (const auto& key : std::vector<std::vector<Value>>{{2}, {Value()}, {1}, {3}, {Value()}})
        search("byPeriod", {1}, false, key, {});
}

// A caller that reads a run of rows from each key it seeks gets the next run in one statement.
TEST_F(DatasetTest, ASeekReadsAsManyRowsAsTheCallerWentThroughAfterTheSeekBefore)
{
    SKIP_ON_SERVER("counts SQLite's statements");
    auto ds = openDataset();
    const auto order = expectedOrder("");
    // The trace callback counts each statement SQLite starts on this connection into statements.
    sqlite3* handle = static_cast<SqliteConnection&>(db->connection()).handle();
    int statements = 0;
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void*) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &statements);
    // Account 1010's lines start at the sixteenth; each run reads its rows, then moves past them.
    // The seek is one statement; moving on needs another window (whose legs are read in turn) only
    // where the seek read fewer rows than the run goes through.
    const struct {
        int rows;
        bool windowAfterSeek;
    } runs[] = {{40, true}, {40, false}, {5, false}, {5, false}, {40, true}};
    for (const auto& run : runs) {
        statements = 0;
        ds->findNearest({"1010"});
        EXPECT_EQ(statements, 1);
        statements = 0;
        for (int n = 0; n < run.rows; ++n, ds->next())
            EXPECT_EQ(ds->bookmark(), order[size_t(15 + n)]);
        EXPECT_EQ(statements > 0, run.windowAfterSeek) << run.rows << " rows";
    }
    // Removes the callback before the local counter it points to goes out of scope.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
}

TEST_F(DatasetTest, BookmarksReturnAndReportDeletedRows)
{
    auto ds = openDataset("byJournal");
    ds->moveBy(25);
    const auto mark = ds->bookmark();
    ds->last();
    // From the last row, the bookmark brings the dataset back to row 25, and prior must then reach
    // row 24 in index order.
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->bookmark(), mark);
    ds->prior();
    EXPECT_EQ(ds->bookmark(), expectedOrder("byJournal")[24]);

    // A second owner on the same folder locks and deletes the bookmarked row behind the first
    // dataset.
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    const auto theirLock = theirs.lockRecord("gla", mark);
    Table(theirs, "gla").remove(mark);
    EXPECT_FALSE(ds->bookmarkValid(mark));
    // Going to a deleted bookmark raises RecordChanged.
    expectError(ErrorCode::RecordChanged, [&] { ds->gotoBookmark(mark); });
}

namespace {

// What SQLite plans for a statement, one step a line.
std::string queryPlan(Database& db, const Sql& sql)
{
    // Each row of EXPLAIN QUERY PLAN holds its step text in column 3.
    auto stmt = db.connection().prepare("EXPLAIN QUERY PLAN " + sql.text);
    stmt.bindAll(sql.binds);
    std::string plan;
    while (stmt.step())
        plan += stmt.columnText(3) + "\n";
    return plan;
}

} // namespace

TEST_F(DatasetTest, RangeWindowsSeekInTheIndexInsteadOfSortingTheRange)
{
    SKIP_ON_SERVER("SQLite's query plans: the server's planner answers for itself");
    const struct {
        const char* index;
        std::vector<Value> start, end;
    } cases[] = {
        {"", {"1010"}, {"1020"}},
        {"", {"1010", 1}, {"1010", 2}},
        {"byAccountDesc", {"1020"}, {"1010"}},
        {"byDescription", {"BANQUE"}, {"zèbre"}},
        {"byJournal", {2}, {3}},
        {"", {}, {"1020"}},
        {"byPeriod", {Value()}, {1}},
        {"byDescriptionDesc", {"zèbre"}, {Value()}},
    };
    // The fourteenth row serves as the anchor for the after and before windows.
    const auto row = Table(*db, "gla").readById(ids[13]);
    ASSERT_TRUE(row);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        KeysetQuery query(db->catalogue().info("gla"), c.index);
        query.setScope({}, c.start, c.end);
        for (const Sql& window : {query.first(50), query.last(50), query.after(*row, 50), query.before(*row, 50)}) {
            std::vector<Sql> statements{window};
            // A window may carry legs, its separate statements, and each leg is planned and
            // checked as well.
            statements.insert(statements.end(), window.legs.begin(), window.legs.end());
            for (const Sql& sql : statements) {
                const std::string plan = queryPlan(*db, sql);
                // A TEMP B-TREE step would mean SQLite sorts the range instead of reading it in
                // index order, and MULTI-INDEX OR would mean the planner splits the window across
                // index scans.
                EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql.text << "\n" << plan;
                EXPECT_EQ(plan.find("MULTI-INDEX OR"), std::string::npos) << sql.text << "\n" << plan;
            }
        }
    }
}

TEST_F(EngineTest, ARangeWindowSeeksFromItsRowNotFromTheRangeStart)
{
    TableDef def;
    def.name = "lines";
    def.fields = {{"Account", FieldType::Integer}};
    def.indexes = {{"byAccount", {"Account"}}};
    db->catalogue().create(def);
    Table lines(*db, "lines");
    // One row per account, 1 to 5000, all inside the range.
    constexpr int Accounts = 5000;
    std::vector<std::int64_t> ids;
    {
        Transaction transaction(*db);
        for (int account = 1; account <= Accounts; ++account)
            ids.push_back(lines.insert({account}));
        transaction.commit();
    }
    KeysetQuery query(db->catalogue().info("lines"), "byAccount");
    query.setScope({}, std::vector<Value>{1}, std::vector<Value>{Accounts});
    // Ten rows from either end of the range: a window that seeks from its row reads about ten
    // index entries, where one that seeks from the range's far end reads thousands.
    const auto nearEnd = lines.readById(ids[Accounts - 11]);
    const auto nearStart = lines.readById(ids[10]);
    // Read as a whole, and leg by leg where the legs are given apart.
    for (const Sql& window : {query.first(10), query.last(10), query.after(*nearEnd, 10), query.before(*nearStart, 10)}) {
        const std::vector<Sql> asWhole{window};
        for (const bool whole : {true, false}) {
            // The whole statement is read to its end; legs until the window is full, as windows are.
            const auto& statements = whole ? asWhole : window.legs;
            // A window without legs is checked only as a whole.
            if (statements.empty())
                continue;
            int rows = 0;
            for (const Sql& sql : statements) {
                auto stmt = db->connection().prepare(sql.text);
                stmt.bindAll(sql.binds);
                // The whole statement is stepped to its end, while legs stop once ten rows are
                // read.
                while ((whole || rows < 10) && stmt.step())
                    ++rows;
                if (const auto* sqlite = dynamic_cast<SqliteStatement*>(&stmt.prepared())) {
                    // Fewer than 1000 virtual machine steps shows the statement seeked near its
                    // row instead of walking thousands of index entries from the range's far end.
                    EXPECT_LT(sqlite3_stmt_status(sqlite->handle(), SQLITE_STMTSTATUS_VM_STEP, 0), 1000) << sql.text;
                }
            }
            // Whichever way it is read, each window yields exactly ten rows.
            EXPECT_EQ(rows, 10) << window.text;
        }
    }
}
