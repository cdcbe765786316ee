// The connection's compiled statements: reused by text, a fresh one while the cached one is in
// use, the least recently used let go once the cache is full.
#include "db/SqliteStatement.h"
#include "db/StatementCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tamdesk::db;

namespace {

// A cache over an in-memory SQLite database that records what it compiles.
class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK); }
    void TearDown() override
    {
        cache.clear();
        sqlite3_close(db_);
    }

    static std::string text(int n) { return "SELECT " + std::to_string(n); }

    std::vector<std::pair<std::string, bool>> compiled; // the text, and whether the cache keeps it
    StatementCache cache{[this](const std::string& sql, bool keep) {
        compiled.emplace_back(sql, keep);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        return std::make_shared<SqliteStatement>(db_, stmt);
    }};

private:
    sqlite3* db_ = nullptr;
};

} // namespace

TEST_F(StatementCacheTest, HandsAFreshStatementWhileTheCachedOneIsInUse)
{
    {
        auto outer = cache.prepare(text(1));
        ASSERT_TRUE(outer.step());
        auto nested = cache.prepare(text(1));
        EXPECT_NE(&nested.prepared(), &outer.prepared());
        ASSERT_TRUE(nested.step());
        EXPECT_EQ(outer.columnInt(0), 1); // the outer read goes on where it was
    }
    PreparedStatement* cached = nullptr;
    {
        auto again = cache.prepare(text(1));
        cached = &again.prepared();
    }
    EXPECT_EQ(&cache.prepare(text(1)).prepared(), cached);
    const std::vector<std::pair<std::string, bool>> expected = {{text(1), true}, {text(1), false}};
    EXPECT_EQ(compiled, expected);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(StatementCacheTest, LetsTheLeastRecentlyUsedGoOnceFull)
{
    struct Case {
        const char* name;
        std::vector<int> usedAgain; // after the cache was filled with texts 0 to Size - 1 in order
        int asked;                  // once one text more was prepared
        bool compiledAgain;
    };
    const int size = int(StatementCache::Size);
    const std::vector<Case> cases = {
        {"the oldest goes", {}, 0, true},
        {"one used again stays", {0}, 0, false},
        {"the next oldest goes instead", {0}, 1, true},
        {"the newest stays", {}, size - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.clear();
        for (int n = 0; n < size; ++n)
            cache.prepare(text(n));
        for (const int n : c.usedAgain)
            cache.prepare(text(n));
        cache.prepare(text(size));
        EXPECT_EQ(cache.size(), StatementCache::Size);
        compiled.clear();
        cache.prepare(text(c.asked));
        EXPECT_EQ(!compiled.empty(), c.compiledAgain);
    }
}

// A text asked for again from the same string is found by the string's address: a string changed
// in place since (the same address, another text), one freed and made again at its address holding
// another text (a kept text dropped), or whose statement the cache let go meanwhile, gets the
// statement of the text it holds now.
TEST_F(StatementCacheTest, AStringChangedOrMadeAgainAtItsAddressGetsTheStatementOfItsText)
{
    std::optional<std::string> sql{std::in_place}; // at one address, changed or made again in place
    const struct {
        int n;
        bool compiledNow;
        bool othersFillTheCacheFirst = false;
        bool madeAgain = false;
    } cases[] = {{1, true},
                 {1, false},
                 {2, true},
                 {1, false},
                 {2, false},
                 {2, true, true},
                 {2, false},
                 {3, true, false, true},
                 {3, false},
                 {2, false, false, true}};
    for (const auto& c : cases) {
        if (c.othersFillTheCacheFirst)
            for (int n = 100; n < 100 + int(StatementCache::Size); ++n)
                cache.prepare(text(n));
        if (c.madeAgain)
            sql.emplace(text(c.n));
        else
            sql->assign(text(c.n));
        compiled.clear();
        auto statement = cache.prepare(*sql);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.columnInt(0), c.n);
        EXPECT_EQ(!compiled.empty(), c.compiledNow) << c.n;
    }
}

// A statement gives back a long text bound to it once its run is over, whichever of its parameters
// held it and whatever was bound after it in the same run; the next runs bind as before.
TEST_F(StatementCacheTest, AStatementGivesBackALongTextAfterItsRun)
{
    const std::string longText(10'000, 'x');
    const struct {
        const char* name;
        std::vector<std::string> bound; // at positions 1, 2, 1, 2, ... in turn, then the run ends
    } cases[] = {
        {"short texts", {"a", "b"}},
        {"a long text first", {longText, "b"}},
        {"a long text last", {"a", longText}},
        {"a short text over a long one", {longText, "b", "c"}},
        {"short texts again", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto statement = cache.prepare("SELECT ?, ?");
        for (size_t i = 0; i < c.bound.size(); ++i)
            statement.bind(int(i % 2) + 1, Value(c.bound[i]));
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.columnText(0), c.bound[c.bound.size() % 2 == 0 ? c.bound.size() - 2 : c.bound.size() - 1]);
        auto& sqlite = dynamic_cast<SqliteStatement&>(statement.prepared());
        sqlite.reset();
        EXPECT_LT(sqlite.keptTextBytes(), longText.size());
    }
}

// A text, date or time column is read from SQLite's own text in one call: null stays null, an empty
// text or blob reads as an empty text, into a value that held something else before.
TEST_F(StatementCacheTest, TextColumnsReadNullApartFromEmpty)
{
    auto statement = cache.prepare("SELECT NULL, '', 'abc', x'', '2026-02-28', '08:05:00.000', NULL");
    ASSERT_TRUE(statement.step());
    const struct {
        FieldType type;
        Value expected;
    } columns[] = {{FieldType::String, Value()},
                   {FieldType::Memo, Value("")},
                   {FieldType::String, Value("abc")},
                   {FieldType::String, Value("")},
                   {FieldType::Date, Value(Date(2026, 2, 28))},
                   {FieldType::Time, Value(Time::fromIsoText("08:05"))},
                   {FieldType::Date, Value()}};
    for (int c = 0; c < int(std::size(columns)); ++c) {
        Value read("held before");
        statement.read(c, columns[c].type, read);
        EXPECT_EQ(read, columns[c].expected) << "column " << c;
        EXPECT_EQ(statement.column(c, columns[c].type), columns[c].expected) << "column " << c;
    }
}
