// When the connection's cached table definitions go stale, against a stand-in for the storage's
// schema and data versions.
#include "db/SchemaCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace tamdesk::db;

namespace {

// The storage as the cache reads it: its schema version, and its data version where it tells one.
struct StandInStorage {
    std::int64_t schemaVersion = 1;
    std::optional<std::uint64_t> dataVersion = 10;
    int schemaReads = 0;
};

// What happens between the look-up that remembers the definition and the look-up again.
enum class Meanwhile {
    Nothing,
    OtherWroteRows,     // another connection committed rows: the data version moves
    OtherChangedSchema, // another connection committed a change of the schema
    ThisChangedSchema,  // this connection changed the schema in the transaction
    RolledBack,         // the transaction was rolled back
};

constexpr SchemaCache::Transaction None{};
constexpr SchemaCache::Transaction FileTransaction{true, true, false};
constexpr SchemaCache::Transaction FileWriter{true, true, true};
constexpr SchemaCache::Transaction ServerSnapshot{true, true, false};
constexpr SchemaCache::Transaction ServerWriter{true, false, true};

std::shared_ptr<const TableInfo> definition()
{
    TableDef def;
    def.name = "gla";
    def.fields = {{"Account", FieldType::String, 10, true}};
    return std::make_shared<const TableInfo>(TableInfo{def, 1, "gla", "main", "main.gla"});
}

} // namespace

TEST(SchemaCache, AnEntryGoesStaleWhenTheSchemaChangesAndIsLookedAtOnlyAsOftenAsItCanChange)
{
    struct Case {
        const char* name;
        SchemaCache::Transaction transaction; // of both look-ups
        bool server;                          // the storage tells no data version
        Meanwhile meanwhile;
        bool sameTransaction; // else the second look-up is in the next transaction, after a commit
        bool found;
        int schemaReads; // by the second look-up
    };
    const std::vector<Case> cases = {
        {"outside a transaction, nothing changed", None, false, Meanwhile::Nothing, false, true, 1},
        {"outside a transaction, another's change", None, false, Meanwhile::OtherChangedSchema, false, false, 1},
        {"a file's transaction looks once", FileTransaction, false, Meanwhile::OtherChangedSchema, true, true, 0},
        {"the file's next transaction", FileTransaction, false, Meanwhile::OtherChangedSchema, false, false, 1},
        {"a server's read snapshot looks once", ServerSnapshot, true, Meanwhile::OtherChangedSchema, true, true, 0},
        {"a server's writer looks every time", ServerWriter, true, Meanwhile::OtherChangedSchema, true, false, 1},
        {"a server's next writer", ServerWriter, true, Meanwhile::Nothing, false, true, 1},
        {"a file's writer, nothing committed since", FileWriter, false, Meanwhile::Nothing, false, true, 0},
        {"a file's writer after another's rows", FileWriter, false, Meanwhile::OtherWroteRows, false, true, 1},
        {"a file's writer after another's change", FileWriter, false, Meanwhile::OtherChangedSchema, false, false, 1},
        {"this connection's change", FileWriter, false, Meanwhile::ThisChangedSchema, true, false, 0},
        {"the writer after this connection's change", FileWriter, false, Meanwhile::ThisChangedSchema, false, false, 1},
        {"a rolled back writer", FileWriter, false, Meanwhile::RolledBack, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInStorage storage;
        if (c.server)
            storage.dataVersion.reset();
        SchemaCache cache(
            [&] {
                ++storage.schemaReads;
                return storage.schemaVersion;
            },
            [&] { return storage.dataVersion; });
        ASSERT_EQ(cache.find("gla", c.transaction), nullptr);
        cache.remember("gla", definition());

        // What this connection does happens in the first look-up's transaction; another connection
        // commits after it (a file's writer shuts every other one out until it ends).
        if (c.meanwhile == Meanwhile::ThisChangedSchema) {
            cache.forget();
            ++storage.schemaVersion; // its own commits leave the data version it reads as it was
        }
        if (c.meanwhile == Meanwhile::RolledBack) {
            cache.drop();
            cache.transactionEnded();
        } else if (!c.sameTransaction) {
            if (cache.holdsThroughCommit(c.transaction.holdsSharedWrite))
                cache.committedAsRead();
            cache.transactionEnded();
        }
        if (c.meanwhile == Meanwhile::OtherWroteRows || c.meanwhile == Meanwhile::OtherChangedSchema) {
            if (storage.dataVersion)
                ++*storage.dataVersion;
            if (c.meanwhile == Meanwhile::OtherChangedSchema)
                ++storage.schemaVersion;
        }

        storage.schemaReads = 0;
        EXPECT_EQ(cache.find("gla", c.transaction) != nullptr, c.found);
        EXPECT_EQ(storage.schemaReads, c.schemaReads);
    }
}
