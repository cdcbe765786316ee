// Database folders, the catalogue and its physical layout, and the row API's checks.
#include "EngineFixture.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Filesystem.h"
#include "db/LockManager.h"
#include "db/PerDefinition.h"
#include "db/Transaction.h"

#include <QString>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

// The first column of the rows of `sql`, read by a reader of the storage's own, not the engine;
// on the server, `serverSql` when the SQLite text does not suit it.
std::vector<std::string> column(const std::filesystem::path& folder, const std::string& sql,
                                const std::string& serverSql = {})
{
    // On the test server the values come from serverColumn, with `serverSql` when one is given and
    // otherwise the same text. The SQLite path below opens its own read-only handle on the
    // database file, apart from the engine's connection.
    if (onTestServer())
        return serverColumn(folder, serverSql.empty() ? sql : serverSql);
    sqlite3* raw = nullptr;
    sqlite3_open_v2((folder / Database::FileName).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    std::vector<std::string> values;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return values;
}

} // namespace

TEST_F(EngineTest, OpeningNeverCreatesADatabase)
{
    // One folder exists but holds nothing and the other is never made. Both must be refused alike,
    // and neither may come out looking like a database.
    std::filesystem::create_directories(dir / "empty");
    for (const auto& missing : {dir / "empty", dir / "absent"}) {
        Database other(owner, missing);
        expectError(ErrorCode::DatabaseNotFound, [&] { other.open(); });
        EXPECT_FALSE(Database::exists(missing));
    }
    // The failed open of the absent folder must not have made it on the way.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
    // `folder` already holds the database the fixture's `db` works on, so creating there again is
    // refused with InvalidRequest rather than made over.
    expectError(ErrorCode::InvalidRequest, [&] { Database::create(folder); });
}

// Each case pairs a filesystem type number with whether isUnsafeFilesystemType must call it
// unsafe. The hex output names the failing number.
TEST(Filesystem, NetworkAndFuseFilesystemsAreUnsafe)
{
    const struct {
        long type;
        bool unsafe;
    } cases[] = {{0x6969, true},     {0xFF534D42, true}, {0xFE534D42, true}, {0x517B, true},
                 {0x65735546, true}, {0xEF53, false},     {0x01021994, false}, {0x9123683E, false}};
    for (const auto& c : cases)
        EXPECT_EQ(isUnsafeFilesystemType(c.type), c.unsafe) << std::hex << c.type;
}

TEST_F(EngineTest, FilesAndFoldersAreSharedWithTheGroupAndNoOneElseWhateverTheUmask)
{
    SKIP_ON_SERVER("file modes of SQLite files: the server keeps its own files");
    // The modes checked below must come out the same under no mask, under 022 and under 077, so
    // they cannot depend on the process's umask.
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const auto made = dir / ("umask" + std::to_string(mask));
        // umask returns the mask it replaces, which is put back once the database and a table are
        // made, so the tests that follow keep the mask they started with.
        const mode_t previous = ::umask(mask);
        Database::create(made);
        {
            Database other(owner, made);
            other.open();
            other.catalogue().create(ledgerDef());
        }
        ::umask(previous);
        // The empty name stands for the folder itself, which must be 0770. The database file, the
        // lock file and SQLite's -wal and -shm files must each be 0660.
        for (const auto& [name, mode] : {std::pair{"", 0770}, std::pair{Database::FileName, 0660},
                                         std::pair{Database::LockFileName, 0660}, std::pair{"tamdesk.sqlite-wal", 0660},
                                         std::pair{"tamdesk.sqlite-shm", 0660}}) {
            struct stat info {};
            ASSERT_EQ(::stat((made / name).c_str(), &info), 0) << name;
            // Only the permission bits (07777) are compared, which leaves out the file-type bits
            // st_mode also carries.
            EXPECT_EQ(info.st_mode & 07777, mode_t(mode)) << name;
        }
    }
}

TEST_F(EngineTest, CreatingNeverFollowsALinkPlantedAsTheLockFile)
{
    SKIP_ON_SERVER("links planted as SQLite files: the server makes no files in the folder");
    const auto planted = dir / "planted";
    const auto victim = dir / "victim";
    // The link's target holds content and is made owner-only (0600). The mode check at the end
    // shows that create left it as it was.
    std::ofstream(victim) << "private";
    std::filesystem::permissions(victim, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    std::filesystem::create_directories(planted);
    // The symlink stands where create would make its lock file.
    std::filesystem::create_symlink(victim, planted / Database::LockFileName);
    // Create must fail with StorageFailure rather than go on through the link, and it must leave
    // no database behind in the folder.
    expectError(ErrorCode::StorageFailure, [&] { Database::create(planted); });
    EXPECT_FALSE(Database::exists(planted));
    struct stat info {};
    ASSERT_EQ(::stat(victim.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
}

TEST_F(EngineTest, TheWalIsCutBackOnceTheLastOldReaderHasEnded)
{
    SKIP_ON_SERVER("the size of SQLite's -wal file: the server has none");
    TableDef def;
    def.name = "notes";
    def.fields = {{"Text", FieldType::Memo}};
    db->catalogue().create(def);
    Table notes(*db, "notes");
    notes.insert({"first"});

    // A reader of another connection keeps its snapshot while 200 MB are written.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder / Database::FileName).c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // SQLite defers a read transaction to the first statement, so the SELECT after BEGIN is what
    // takes the snapshot. That snapshot is then held until the COMMIT further down.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM notes;", nullptr, nullptr, nullptr), SQLITE_OK);
    // 20 transactions of 10 one-megabyte rows each write 200 MB. While the old snapshot is held
    // the WAL cannot start over, so it must grow past 200 MB.
    const std::string megabyte(1 << 20, 'x');
    for (int batch = 0; batch < 20; ++batch) {
        Transaction transaction(*db);
        for (int row = 0; row < 10; ++row)
            notes.insert({megabyte});
        transaction.commit();
    }
    const auto wal = folder / "tamdesk.sqlite-wal";
    ASSERT_GT(std::filesystem::file_size(wal), std::uintmax_t(200) << 20);
    // Ending the reader's transaction and closing it leaves no reader on the old part of the WAL.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    // Two small commits after the reader has ended must bring the -wal file back to 64 MB or less.
    for (int commit = 0; commit < 2; ++commit)
        notes.insert({"after the reader"});
    EXPECT_LE(std::filesystem::file_size(wal), std::uintmax_t(64) << 20);
}

TEST_F(EngineTest, TableNamesHaveAtMost64Characters)
{
    // 64 characters is the longest name accepted. A 65-character name and a mebibyte-long one are
    // both refused.
    for (const auto& [length, accepted] : {std::pair{64, true}, std::pair{65, false}, std::pair{1 << 20, false}}) {
        auto def = ledgerDef(std::string(std::size_t(length), 'g'));
        if (accepted) {
            db->catalogue().create(def);
            // The accepted table is also found with ".db" added, since names ignore that suffix.
            EXPECT_TRUE(db->catalogue().exists(def.name + ".db"));
        } else {
            expectError(ErrorCode::InvalidRequest, [&] { db->catalogue().create(def); });
            // A refused name must leave no table behind under that name.
            EXPECT_FALSE(db->catalogue().exists(def.name));
        }
    }
}

TEST_F(EngineTest, DropAndReplaceNeedTheTablesExclusiveUse)
{
    db->catalogue().create(ledgerDef());
    const auto id = Table(*db, "gla").insert(line("1000"));
    Owner other;
    Database otherDb(other, folder);
    otherDb.open();
    // Three fields, a two-field key and no indexes: a replace that went through would show in the
    // field count checked after each case.
    auto narrower = ledgerDef();
    narrower.fields.resize(3);
    narrower.indexes.clear();
    narrower.primaryKey = {"Account", "Period"};

    std::optional<Dataset> form;
    RecordLock held;
    // Each case has the other connection hold the table one way, and then lets it go.
    const struct {
        const char* holds;
        std::function<void()> take, release;
        ErrorCode refusal;
    } cases[] = {
        {"the table open with a row in edit",
         [&] {
             // A dataset of the other connection is opened on the table and its current row is put
             // in edit.
             form.emplace(otherDb);
             form->setTableName("gla");
             form->open();
             form->edit();
         },
         [&] {
             form->cancel();
             form.reset();
         },
         ErrorCode::TableLocked},
        {"a record locked", [&] { held = otherDb.lockRecord("gla", id); }, [&] { held.release(); },
         ErrorCode::TableLocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        c.take();
        // Both drop and replace are refused while the other owner holds the table, with the case's
        // error.
        expectError(c.refusal, [&] { db->catalogue().drop("gla"); });
        expectError(c.refusal, [&] { db->catalogue().replace(narrower); });
        c.release();
        // After the release the table still has all its fields and its row, so the refused calls
        // changed nothing.
        EXPECT_EQ(Table(*db, "gla").definition().fields.size(), ledgerDef().fields.size());
        EXPECT_TRUE(Table(*db, "gla").readById(id));
    }
    // The owner's own use never stands in its way.
    auto use = db->lockTableUse("gla", LockMode::Shared);
    // Replace goes through even while this owner's shared use is still held.
    db->catalogue().replace(narrower);
    use.release();
    EXPECT_EQ(Table(*db, "gla").definition().fields.size(), 3u);
    // With no use held anywhere, the other connection may drop the table, and this one then finds
    // it gone.
    otherDb.catalogue().drop("gla");
    EXPECT_FALSE(db->catalogue().exists("gla"));
}

TEST_F(EngineTest, PhysicalLayoutIsOneSqlTablePerTable)
{
    db->catalogue().create(ledgerDef("GLA.DB"));
    // SQLite's sqlite_sequence is left out on the file, and the schema version table on the
    // server. What remains is the catalogue plus one table for each created table, with "GLA.DB"
    // stored as gla.
    EXPECT_EQ(column(folder,
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE '%sequence'"
                     " ORDER BY name",
                     "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                     "AND tablename <> '__schema_version' ORDER BY tablename COLLATE \"C\""),
              (std::vector<std::string>{"__catalogue", "gla"}));
    // The server names columns in lower case (as it reads unquoted names) and adds the hidden
    // folded key of each String field after the fields.
    std::vector<std::string> columns = {"__id", "Account", "Period", "Journal", "Date", "Reference", "Amount", "Seq",
                                        "Description"};
    if (onTestServer()) {
        columns = {"__id", "account", "period", "journal", "date", "reference", "amount", "seq", "description",
                   "__fold_account", "__fold_reference", "__fold_description"};
    }
    EXPECT_EQ(column(folder, "SELECT name FROM pragma_table_info('gla') ORDER BY cid",
                     "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                     "AND table_name = 'gla' ORDER BY ordinal_position"),
              columns);
    // The catalogue row keeps the definition as text in which the Amount field's type is written
    // out as "Money".
    const auto definition = column(folder, "SELECT definition FROM __catalogue WHERE name = 'gla'");
    ASSERT_EQ(definition.size(), 1u);
    EXPECT_NE(definition[0].find("\"type\":\"Money\""), std::string::npos) << definition[0];

    Table rows(*db, "gla");
    rows.insert({"1000", 3, 7, Date(2026, 3, 31), "R1", Money::fromText("12.34"), 1, "x"});
    // Money 12.34 is stored as the integer 123400, scaled by 10000, the date as "2026-03-31" and
    // the period as a plain integer.
    EXPECT_EQ(column(folder, "SELECT Amount || '|' || Date || '|' || Period FROM gla"),
              (std::vector<std::string>{"123400|2026-03-31|3"}));
}

TEST_F(EngineTest, TableNamesIgnoreCaseAndATrailingDbOnly)
{
    db->catalogue().create(ledgerDef("glm.DB"));
    auto& catalogue = db->catalogue();
    EXPECT_TRUE(catalogue.exists("GLM"));
    EXPECT_TRUE(catalogue.exists("Glm.db"));
    // Only one trailing ".db" is taken off, so "glm.dbx" and "glm.db.db" name other tables.
    EXPECT_FALSE(catalogue.exists("glm.dbx"));
    EXPECT_FALSE(catalogue.exists("glm.db.db"));
    // The definition carries the stored name: lower case, without the suffix.
    EXPECT_EQ(catalogue.definition("GLM.DB").name, "glm");
    EXPECT_EQ(catalogue.tableNames(), std::vector<std::string>{"glm"});
    // Field names match in any case as well, and AMOUNT is the sixth field, at position 5.
    EXPECT_EQ(Table(*db, "GLM").fieldIndex("AMOUNT"), 5);
    // "GLM" names the same table as "glm.DB", so a second create is refused.
    expectError(ErrorCode::InvalidRequest, [&] { catalogue.create(ledgerDef("GLM")); });
    // A name beginning with "__" or "sqlite_", one holding a double quote, and the empty name are
    // each refused.
    for (const char* bad : {"__x", "a\"b", "sqlite_x", ""})
        expectError(ErrorCode::InvalidRequest, [&] { catalogue.create(ledgerDef(bad)); });
}

// Fields are found by name in any case, through the look-up the catalogue builds once per table;
// what the look-up cannot answer (a name only Unicode folding matches, a definition changed since)
// is still found by walking the fields.
TEST_F(EngineTest, FieldsAreFoundByNameInAnyCase)
{
    TableDef def = ledgerDef();
    // A ninth field, at position 8, whose name has a non-ASCII letter. "NUMÉRO" can then match
    // only by Unicode case folding.
    def.fields.push_back({"Numéro", FieldType::String, 10, false});
    db->catalogue().create(def);
    const auto info = db->catalogue().info("gla");
    // Matching is by the whole name: a name missing a letter, one with a letter added, and the
    // empty name are not found.
    const struct {
        const char* name;
        int position; // -1: FieldNotFound
    } cases[] = {{"Account", 0},      {"account", 0},  {"ACCOUNT", 0},  {"description", 7},
                 {"Numéro", 8},       {"NUMéRO", 8},   {"NUMÉRO", 8},   {"Nothere", -1},
                 {"Accoun", -1},      {"Accounts", -1}, {"", -1}};
    for (const auto& c : cases) {
        if (c.position < 0)
            expectError(ErrorCode::FieldNotFound, [&] { info->fieldIndex(c.name); });
        else
            EXPECT_EQ(info->fieldIndex(c.name), c.position) << c.name;
    }

    // Marks a letter's two cases are not: "[" and "{" differ as "A" and "a" do, yet name other
    // fields.
    TableDef marks{"marks", {}, {}, {}, false};
    for (const char* name : {"Code[1]", "Code{1}", "A@", "A`", "X^", "X~"})
        marks.fields.push_back({name, FieldType::Integer, 0, false});
    db->catalogue().create(marks);
    const auto marked = db->catalogue().info("marks");
    const struct {
        const char* name;
        int position; // -1: FieldNotFound
    } markCases[] = {{"Code[1]", 0}, {"code{1}", 1}, {"a@", 2}, {"A`", 3}, {"x^", 4}, {"X~", 5}, {"Code]1[", -1},
                     {"Code{1]", -1}};
    for (const auto& c : markCases) {
        if (c.position < 0)
            expectError(ErrorCode::FieldNotFound, [&] { marked->fieldIndex(c.name); });
        else
            EXPECT_EQ(marked->fieldIndex(c.name), c.position) << c.name;
    }

    // Other fields make another info, with look-ups of its own; a copy answers as its original.
    TableDef other = info->definition;
    // Swapping fields 0 and 7 and dropping the ninth puts Account at 7 and Description at 0. A
    // TableInfo built on this copy must answer from its own fields, not from info's look-ups.
    std::swap(other.fields[0], other.fields[7]);
    other.fields.pop_back();
    const TableInfo changed{other, info->tableNo, info->sqlName, info->schema, info->qualified, info->dialect};
    EXPECT_EQ(changed.fieldIndex("account"), 7);
    EXPECT_EQ(changed.fieldIndex("DESCRIPTION"), 0);
    expectError(ErrorCode::FieldNotFound, [&] { changed.fieldIndex("Numéro"); });
    // rowColumns lists the columns a row read names: the dropped field is absent, and the swapped
    // order shows as description coming before account.
    EXPECT_EQ(changed.rowColumns().find("Numéro"), std::string::npos);
    const QString columns = QString::fromStdString(changed.rowColumns()).toLower();
    EXPECT_LT(columns.indexOf("description"), columns.indexOf("account"));
    // A TableInfo copied whole answers as its original does, the Unicode-folded name included.
    const TableInfo copy = *info;
    EXPECT_EQ(copy.fieldIndex("NUMÉRO"), 8);
    EXPECT_EQ(copy.rowColumns(), info->rowColumns());

    // The catalogue's cached info of a table made again with other fields is not served, nor the
    // text of a read by key or within a range of its fields as they were.
    const std::vector<Value> key{"1000", 1, 1};
    // Reads the rows whose field 0 equals `first` and whose field 2 lies from 7 to 7, giving back
    // fields 0 and 7.
    const auto within = [](Table& table, const Value& first) {
        std::vector<std::vector<Value>> rows;
        table.forEachWithin({0}, {first}, 2, 7, 7, {0, 7}, [&](std::vector<Value>& row) { rows.push_back(row); });
        return rows;
    };
    Table before(*db, "gla");
    // The key is Account, Period and Seq, so {"1000", 1, 1} finds this row before the replace.
    before.insert({"1000", 1, 7, Value(), "", Money(), 1, "first"});
    EXPECT_EQ(before.readByKey(key, {0, 7}), (std::vector<Value>{"1000", "first"}));
    EXPECT_EQ(within(before, "1000"), (std::vector<std::vector<Value>>{{"1000", "first"}}));
    EXPECT_EQ(before.first({0, 7}), (std::vector<Value>{"1000", "first"}));
    EXPECT_EQ(before.readById(*before.idByKey(key), {0, 7}), (std::vector<Value>{"1000", "first"}));
    EXPECT_EQ(before.highest("Description"), Value("first"));
    db->catalogue().replace(other);
    const auto remade = db->catalogue().info("gla");
    EXPECT_EQ(remade->fieldIndex("account"), 7);
    expectError(ErrorCode::FieldNotFound, [&] { remade->fieldIndex("Numéro"); });
    Table after(*db, "gla");
    // After the replace, field 0 is Description and field 7 Account, so this row's account is
    // "1000" and its description "second". The same key must read them in their new places, with
    // no text kept from the old fields.
    after.insert({"second", 1, 7, Value(), "", Money(), 1, "1000"});
    EXPECT_EQ(after.readByKey(key, {0, 7}), (std::vector<Value>{"second", "1000"}));
    EXPECT_EQ(within(after, "second"), (std::vector<std::vector<Value>>{{"second", "1000"}}));
    EXPECT_EQ(after.first({0, 7}), (std::vector<Value>{"second", "1000"}));
    EXPECT_EQ(after.readById(*after.idByKey(key), {0, 7}), (std::vector<Value>{"second", "1000"}));
    // highest() on Account gives "1000" only if the name resolves to the new column.
    EXPECT_EQ(after.highest("Account"), Value("1000"));

    // The key's positions are each definition's; what a caller works out per definition is worked
    // out again for another, not for a copy.
    for (const TableInfo* table : {info.get(), &changed, &copy})
        for (size_t i = 0; i < table->definition.primaryKey.size(); ++i)
            EXPECT_EQ(table->lookups->keyFields[i], table->fieldIndex(table->definition.primaryKey[i]));
    int workedOut = 0;
    // perDefinition keeps the lambda's result for a definition, and workedOut counts how many
    // times the lambda actually runs.
    const auto accountAt = [&](const TableInfo& table) {
        return *perDefinition(table, [&workedOut](const TableInfo& t) {
            ++workedOut;
            return t.fieldIndex("account");
        });
    };
    const struct {
        const TableInfo* table;
        int position, workedOut;
    } kept[] = {{info.get(), 0, 1}, {&copy, 0, 1}, {&changed, 7, 2}, {info.get(), 0, 3}, {remade.get(), 7, 4}};
    for (const auto& k : kept) {
        EXPECT_EQ(accountAt(*k.table), k.position);
        EXPECT_EQ(workedOut, k.workedOut);
    }
}

// A key and an update's changes are bound as their fields store them: given as another kind, longer
// than the field or not in NFC, they find and write what their stored form does, and the caller's
// own values are left as they were.
TEST_F(EngineTest, KeysAndChangesAreBoundAsTheirFieldsStoreThem)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    // Account holds 10 characters. The row has Period 2 and Seq 3, and Journal 7 is not part of
    // the key.
    const auto id = rows.insert({"ABCDEFGHIJ", 2, 7, Value(), "", Money(), 3, "first"});
    const std::vector<int> description{7};
    // The same key three ways: as stored; with a 12-character account and the numbers as text and
    // as a double; and with every number as text. Each is bound as its field stores it, so each
    // finds the row.
    const std::vector<std::vector<Value>> keys = {
        {"ABCDEFGHIJ", 2, 3}, {"ABCDEFGHIJKL", "2", 3.0}, {"ABCDEFGHIJ", "2", "3"}};
    for (const auto& key : keys) {
        const auto before = key;
        EXPECT_EQ(rows.idByKey(key), id) << key[0].toText() << " " << key[1].toText();
        // A prefix of account and period, read for the identity column alone.
        EXPECT_EQ(rows.readByKeyPrefix({key[0], key[1]}, {Table::IdentityField}),
                  (std::vector<std::vector<Value>>{{Value(id)}}));
        // Binding works on its own copies, so the caller's key is left exactly as it was.
        EXPECT_EQ(key, before);
    }

    // Updates need the row's lock, which is held until the end of the test.
    const auto lock = db->lockRecord("gla", id);
    // Reference (4) holds 12 characters, Journal (2) is an integer and Description (7) is text. A
    // decomposed é is stored composed, "9" as 9, the double 12.0 as "12", a 16-character reference
    // cut to 12, and a blank journal as blank.
    const struct {
        const char* given;
        FieldChanges changes;
        Value reference, journal, description;
    } cases[] = {
        {"as stored", {{4, "R1"}, {2, 8}, {7, "Loyer"}}, "R1", 8, "Loyer"},
        {"converted", {{4, std::string("Cafe\u0301")}, {2, "9"}, {7, 12.0}}, "Caf\u00e9", 9, "12"},
        {"cut", {{4, "ABCDEFGHIJKLMNOP"}, {2, Value()}, {7, "x"}}, "ABCDEFGHIJKL", Value(), "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        rows.update(id, c.changes);
        const auto row = rows.readById(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->values[4], c.reference);
        EXPECT_EQ(row->values[2], c.journal);
        EXPECT_EQ(row->values[7], c.description);
    }
}

// A table's definition is parsed once per text in the process: a connection that read a table
// reads it again as made again by another, with other fields or as it was first.
TEST_F(EngineTest, AConnectionReadsATableMadeAgainByAnother)
{
    db->catalogue().create(ledgerDef());
    Owner otherOwner;
    Database other(otherOwner, folder);
    other.open();
    // The other connection reads the table once before any change is made.
    EXPECT_EQ(Table(other, "gla").definition().fields.size(), ledgerDef().fields.size());
    auto narrower = ledgerDef();
    narrower.fields.resize(3);
    narrower.indexes.clear();
    narrower.primaryKey = {"Account", "Period"};
    // Fewer fields, the fields as they were, then fewer again. The last case comes back to a
    // definition text already seen, and must still be read as the table now is.
    const struct {
        const char* made;
        TableDef def;
    } cases[] = {{"with fewer fields", narrower}, {"as it was", ledgerDef()}, {"with fewer again", narrower}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        // The table is made again through the first connection, not the one that reads it.
        db->catalogue().replace(c.def);
        Table seen(other, "gla");
        EXPECT_EQ(seen.definition().fields.size(), c.def.fields.size());
        EXPECT_EQ(seen.definition().primaryKey, c.def.primaryKey);
        // Values for the first three fields, padded with blanks to the definition's count.
        std::vector<Value> values{"1000", 1, 7};
        values.resize(c.def.fields.size());
        const auto id = seen.insert(values);
        // Read back through the first connection, the row has as many values as the new definition
        // has fields.
        EXPECT_EQ(Table(*db, "gla").readById(id)->values.size(), c.def.fields.size());
    }
}

TEST_F(EngineTest, RowApiReadsWritesAndChecks)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    const auto id = rows.insert({"1000", 1, 7, Date(2026, 1, 5), "R1", Money::fromText("10.50"), 1, "Loyer"});

    auto byKey = rows.readByKey({"1000", 1, 1});
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->id, id);
    // Money and Date values come back typed, equal to the values written.
    EXPECT_EQ(byKey->values[5], Value(Money::fromText("10.50")));
    EXPECT_EQ(byKey->values[3], Value(Date(2026, 1, 5)));
    EXPECT_EQ(rows.idByKey({"1000", 1, 1}), id);
    // Table::IdentityField asks for the row's identity among the ordinary field positions.
    EXPECT_EQ(rows.readByKeyPrefix({"1000"}, {Table::IdentityField, 7}),
              (std::vector<std::vector<Value>>{{Value(id), Value("Loyer")}}));
    // Neither another seq nor a longer account finds the row, since keys match whole.
    EXPECT_EQ(rows.idByKey({"1000", 1, 2}), std::nullopt);
    EXPECT_EQ(rows.idByKey({"10000", 1, 1}), std::nullopt);
    // A key with two of its three values is refused rather than read as a prefix.
    expectError(ErrorCode::InvalidRequest, [&] { rows.idByKey({"1000", 1}); });
    // A few fields of the row, typed as their fields, by its key, its identity or as the first row.
    const std::vector<Value> some{Value(Money::fromText("10.50")), Value(id), Value(Date(2026, 1, 5))};
    const std::vector<int> fields{5, Table::IdentityField, 3};
    EXPECT_EQ(rows.readByKey({"1000", 1, 1}, fields), some);
    EXPECT_EQ(rows.readById(id, fields), some);
    EXPECT_EQ(rows.first(fields), some);
    EXPECT_EQ(rows.readByKey({"1000", 1, 2}, fields), std::nullopt);
    // The table holds only this one row, so id + 1 is no row and the read gives nullopt.
    EXPECT_EQ(rows.readById(id + 1, fields), std::nullopt);

    const auto lock = db->lockRecord("gla", id);
    // Only Reference is given in the changes, and the field is found by name.
    rows.update(id, {{rows.fieldIndex("Reference"), "R2"}});
    const auto after = rows.readById(id);
    EXPECT_EQ(after->values[4], Value("R2"));
    EXPECT_EQ(after->values[7], Value("Loyer")); // untouched fields stay
    // Remove too needs the row's lock, which is still held here.
    rows.remove(id);
    EXPECT_FALSE(rows.readById(id));
    EXPECT_FALSE(rows.readByKey({"1000", 1, 1}));
}

// A table's read texts are kept on the thread by their shape, and the lot is dropped once it holds a
// few hundred; a connection remembers its statements by the address of the text asked for. Once
// another connection's reads have made the lot dropped, this one's texts are made again where others
// stood, some where it remembers another text: each read still reads the fields it names.
TEST_F(EngineTest, ReadsWhoseKeptTextsWereDroppedReadTheirOwnFields)
{
    db->catalogue().create(ledgerDef());
    const std::vector<Value> values{"1000", 1, 7, Date(2026, 1, 5), "R1", Money::fromText("10.50"), 3, "Loyer"};
    const auto id = Table(*db, "gla").insert(values);
    std::vector<std::vector<int>> shapes; // every list of one to three of the eight fields: 584
    for (int a = 0; a < 8; ++a) {
        shapes.push_back({a});
        for (int b = 0; b < 8; ++b) {
            shapes.push_back({a, b});
            for (int c = 0; c < 8; ++c)
                shapes.push_back({a, b, c});
        }
    }
    Owner otherOwner;
    Database other(otherOwner, folder);
    other.open();
    // The expected values are picked out of the inserted row. A read by identity and a read by key
    // must both return exactly those fields, in that order.
    const auto readsItsFields = [&](Database& reader, const std::vector<int>& fields) {
        std::vector<Value> expected;
        for (const int field : fields)
            expected.push_back(values[size_t(field)]);
        Table rows(reader, "gla");
        return rows.readById(id, fields) == expected && rows.readByKey({"1000", 1, 3}, fields) == expected;
    };
    const auto mine = shapes.begin() + 150; // fewer than the connection's statements
    for (int time = 0; time < 2; ++time) // read again, each is remembered by its text's address
        for (auto shape = shapes.begin(); shape != mine; ++shape)
            ASSERT_TRUE(readsItsFields(*db, *shape));
    // The other connection reads the remaining 434 shapes, more than the few hundred kept on the
    // thread, so the lot is dropped while this connection still remembers its 150 statements.
    for (auto shape = mine; shape != shapes.end(); ++shape)
        ASSERT_TRUE(readsItsFields(other, *shape));
    // Back on this connection, the first 150 shapes are read in reverse. Their texts are made
    // again, some at addresses it remembers for other texts, and each read must still return its
    // own fields.
    for (auto shape = std::make_reverse_iterator(mine); shape != shapes.rend(); ++shape)
        ASSERT_TRUE(readsItsFields(*db, *shape)) << "fields " << ::testing::PrintToString(*shape);
}

// The rows whose key begins with some values: a blank value finds the blank, a text is whole
// ("1000" is not "10000"), no value finds every row, and the rows come in the key's order, the blank
// first on either storage.
TEST_F(EngineTest, RowsAreReadByTheFirstFieldsOfTheirKeyInItsOrder)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    // Seq, field 6, marks each row. The rows are written out of key order, with one blank period
    // and one account that "1000" begins.
    const std::vector<std::vector<Value>> written = {
        {"1000", 1, 7, Value(), "", Money(), 3}, {"1000", 2, 7, Value(), "", Money(), 2},
        {"1000", 1, 7, Value(), "", Money(), 1}, {"1000", Value(), 7, Value(), "", Money(), 4},
        {"10000", 1, 7, Value(), "", Money(), 5}, {"2000", 1, 7, Value(), "", Money(), 6}};
    for (const auto& line : written)
        rows.insert(line);
    // In key order, "1000" with a blank period (seq 4) comes before period 1 (seqs 1, 3) and
    // period 2 (seq 2). "100" finds nothing, since texts match whole, and the empty prefix reads
    // all six rows.
    const struct {
        std::vector<Value> prefix;
        std::vector<int> seqs;
    } cases[] = {
        {{"1000"}, {4, 1, 3, 2}}, {{"1000", 1}, {1, 3}}, {{"1000", Value()}, {4}}, {{"1000", 1, 3}, {3}},
        {{"1000", 2, 3}, {}},     {{"100"}, {}},        {{"3000"}, {}},          {{}, {4, 1, 3, 2, 5, 6}},
    };
    for (const auto& c : cases) {
        std::vector<int> seqs;
        for (const auto& row : rows.readByKeyPrefix(c.prefix, {6}))
            seqs.push_back(int(row.at(0).toInt()));
        EXPECT_EQ(seqs, c.seqs) << c.prefix.size() << " values from "
                                << (c.prefix.empty() ? std::string() : c.prefix[0].toText());
    }
    // The fields asked for, in the order asked, each as its type stores it.
    EXPECT_EQ(rows.readByKeyPrefix({"1000", 2}, {4, 0, 5, 1}),
              (std::vector<std::vector<Value>>{{"", "1000", Money(), 2}}));
    // A prefix longer than the key's three fields is refused, and so is an empty list of fields to
    // read.
    expectError(ErrorCode::InvalidRequest, [&] { rows.readByKeyPrefix({"1000", 1, 1, 1}, {6}); });
    expectError(ErrorCode::InvalidRequest, [&] { rows.readByKeyPrefix({"1000"}, {}); });
}

// Rows handed out one at a time may be kept and the table read meanwhile, but not written: on a
// SQLite file the read would meet a row moved ahead of it again. Every row write of the table on
// the connection is refused until the read is over, on either storage; other tables are written.
TEST_F(EngineTest, RowsHandedOutOneAtATimeAreNotWrittenUntilTheReadIsOver)
{
    db->catalogue().create(ledgerDef());
    db->catalogue().create(ledgerDef("glb"));
    Table rows(*db, "gla"), other(*db, "glb");
    std::vector<std::int64_t> ids;
    for (int seq = 1; seq <= 3; ++seq)
        ids.push_back(rows.insert(line("1000", seq)));
    // Holding the first row's lock lets the updates and the delete get past the lock check, so
    // what refuses them is the open read.
    const auto held = db->lockRecord("gla", ids[0]);
    Dataset ledger(*db);
    ledger.setTableName("gla");
    ledger.open();
    const int seqField = rows.fieldIndex("Seq"), reference = rows.fieldIndex("Reference");
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"an update that moves the row ahead", [&] { rows.update(ids[0], {{seqField, 10}}); }},
        {"an insert", [&] { rows.insert(line("1000", 9)); }},
        {"a delete", [&] { rows.remove(ids[0]); }},
        {"through another Table", [&] { Table(*db, "gla").update(ids[0], {{reference, "X"}}); }},
        {"a dataset's post", [&] {
             ledger.first();
             ledger.edit();
             ledger["Reference"].setValue("Y");
             ledger.post();
         }},
    };
    const auto seqs = [](const std::vector<std::vector<Value>>& read) {
        std::vector<int> seen;
        for (const auto& row : read)
            seen.push_back(int(row.at(0).toInt()));
        return seen;
    };
    using Each = std::function<void(std::vector<Value>&)>;
    // Both ways of handing rows out one at a time are met with every write.
    const struct {
        const char* what;
        std::function<void(const Each&)> read;
    } reads[] = {
        {"by key prefix", [&](const Each& each) { rows.forEachByKeyPrefix({"1000"}, {seqField}, each); }},
        {"within a range",
         [&](const Each& each) { rows.forEachWithin({rows.fieldIndex("Account")}, {"1000"}, seqField, 1, 3, {seqField}, each); }},
    };
    for (const auto& r : reads)
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(r.what) + ": " + w.what);
            std::vector<std::vector<Value>> seen;
            // The first row comes in and then the write refuses with InvalidRequest, which ends
            // the read. Only seq 1 is ever seen.
            expectError(ErrorCode::InvalidRequest, [&] {
                r.read([&](std::vector<Value>& row) {
                    seen.push_back(std::move(row));
                    w.write();
                });
            });
            EXPECT_EQ(seqs(seen), std::vector<int>{1});
            // After its refused post the dataset is still in edit. Cancelling lets the next
            // dataset case call first() and edit() again.
            if (ledger.state() == DatasetState::Edit)
                ledger.cancel();
        }
    EXPECT_EQ(rows.readByKeyPrefix({"1000"}, {seqField, reference}),
              (std::vector<std::vector<Value>>{{1, ""}, {2, ""}, {3, ""}}))
        << "nothing written";

    // Reading the same table, and writing another table, from inside the callback are both
    // allowed.
    std::vector<std::vector<Value>> seen;
    rows.forEachByKeyPrefix({"1000"}, {seqField}, [&](std::vector<Value>& row) {
        EXPECT_EQ(rows.readByKeyPrefix({"1000"}, {seqField}).size(), 3u);
        // Each seq handed out is copied into glb, which ends up with 1, 2 and 3.
        other.insert(line("1000", int(row.at(0).toInt())));
        seen.push_back(std::move(row));
    });
    EXPECT_EQ(seqs(seen), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seqs(other.readByKeyPrefix({}, {seqField})), (std::vector<int>{1, 2, 3}));
    // Once the read is over the update goes through, and seq 10 now sorts last.
    rows.update(ids[0], {{seqField, 10}});
    EXPECT_EQ(seqs(rows.readByKeyPrefix({"1000"}, {seqField})), (std::vector<int>{2, 3, 10}));
}

// A range ends at its bounds as stored text compares: "N" to "N!" holds N followed by blanks alone,
// not a longer number beginning with N.
TEST_F(EngineTest, RowsAreReadWithinARangeOfOneFieldAfterEqualOnes)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    const std::vector<std::vector<Value>> written = {
        {"A", 1, 4, Value(), "81", Money(), 1},   {"A", 1, 4, Value(), "81  ", Money(), 2},
        {"A", 1, 4, Value(), "810", Money(), 3},  {"A", 1, 1, Value(), "81", Money(), 4},
        {"B", 2, 4, Value(), " 81", Money(), 5},  {"B", 2, 4, Value(), Value(), Money(), 6}};
    for (const auto& line : written)
        rows.insert(line);
    // Reference (4) is the range field. "81" to "81!" with journal 4 gives seqs 1 and 2: a blank
    // sorts before "!" and "0" after it, so "810" falls outside. A null reference lies in no
    // range.
    const struct {
        std::vector<int> equal;
        std::vector<Value> values;
        std::string from, to;
        std::vector<int> seqs;
    } cases[] = {
        {{2}, {4}, "81", "81!", {1, 2}}, {{}, {}, "81", "81!", {1, 2, 4}},   {{2, 0}, {4, "B"}, "\t", "1", {5}},
        {{2}, {4}, "81", "9", {1, 2, 3}}, {{2}, {1}, "810", "810!", {}},     {{2}, {Value()}, "", "~", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> seqs;
        rows.forEachWithin(c.equal, c.values, 4, Value(c.from), Value(c.to), {6, 4},
                           [&](std::vector<Value>& row) { seqs.push_back(int(row.at(0).toInt())); });
        // The test takes no order within a range for granted, so the seqs are sorted before
        // comparing.
        std::ranges::sort(seqs);
        EXPECT_EQ(seqs, c.seqs) << c.equal.size() << " fields equal, from \"" << c.from << "\" to \"" << c.to << "\"";
    }
    // One field that must be equal with no value for it is refused.
    expectError(ErrorCode::InvalidRequest, [&] { rows.forEachWithin({2}, {}, 4, Value("1"), Value("2"), {6}, {}); });

    // Several ranges read in turn through one statement: each range's rows, range after range.
    std::vector<int> seqs;
    // "810" to "810!" gives seq 3, "\t" to "1" gives seq 5 (" 81") and "81" to "81!" gives seqs 1
    // and 2. Ranges come in the order given, so only the last range's two seqs are sorted.
    rows.forEachWithin({2}, {4}, 4, {{Value("810"), Value("810!")}, {Value("\t"), Value("1")}, {Value("81"), Value("81!")}},
                       {6}, [&](std::vector<Value>& row) { seqs.push_back(int(row.at(0).toInt())); });
    ASSERT_EQ(seqs.size(), 4u);
    std::sort(seqs.begin() + 2, seqs.end());
    EXPECT_EQ(seqs, (std::vector<int>{3, 5, 1, 2}));
}

TEST_F(EngineTest, ErrorsCarryTheirCodes)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    const auto id = rows.insert({"1000", 1, 7, Value(), "R1", Money(), 1});
    // This row is locked and then removed, so a later update of it meets a row that is gone.
    const auto gone = rows.insert({"1000", 1, 7, Value(), "R1", Money(), 2});
    const auto lock = db->lockRecord("gla", gone);
    rows.remove(gone);

    // Values past those given are blank. Two inserts of "1000", 2, 7 therefore clash on a key with
    // a blank seq, and 40000 lies outside a smallint's range.
    const struct {
        const char* what;
        ErrorCode code;
        std::function<void()> action;
    } cases[] = {
        {"duplicate primary key", ErrorCode::KeyViolation, [&] { rows.insert({"1000", 1, 7, Value(), "", Money(), 1}); }},
        {"duplicate key with a blank field", ErrorCode::KeyViolation,
         [&] { rows.insert({"1000", 2, 7}), rows.insert({"1000", 2, 7}); }},
        {"required field null", ErrorCode::RequiredField, [&] { rows.insert({Value(), 1, 7}); }},
        {"required field empty", ErrorCode::RequiredField, [&] { rows.insert({"", 1, 7}); }},
        {"unknown table", ErrorCode::TableNotFound, [&] { Table(*db, "nothere"); }},
        {"unknown field", ErrorCode::FieldNotFound, [&] { rows.fieldIndex("Nothere"); }},
        {"smallint too large", ErrorCode::ValueOutOfRange, [&] { rows.insert({"1001", 40000}); }},
        {"not a date", ErrorCode::ValueOutOfRange, [&] { rows.insert({"1001", 1, 1, "2026-02-30"}); }},
        {"update without lock", ErrorCode::LockNotHeld, [&] { rows.update(id, {{4, "X"}}); }},
        {"delete without lock", ErrorCode::LockNotHeld, [&] { rows.remove(id); }},
        {"update of every row without the table's lock", ErrorCode::LockNotHeld, [&] { rows.updateAll({{4, "X"}}); }},
        {"update of a deleted row", ErrorCode::RecordChanged, [&] { rows.update(gone, {{4, "X"}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto error = expectError(c.code, c.action);
        // TableNotFound and LockNotHeld messages need not name gla. Every other error's message
        // must.
        if (c.code != ErrorCode::TableNotFound && c.code != ErrorCode::LockNotHeld) {
            EXPECT_NE(std::string(error.what()).find("gla"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(rows.readById(id)->values[4], Value("R1"));
}

// A row a posting checks before it writes is refused as insert() refuses it, with the same error,
// and nothing is written; what it holds is what insert() stores. A row checked against the table
// before it was made again with other fields (between two postings) is checked again against them.
TEST_F(EngineTest, CheckedRowsAreRefusedAsInsertsAreAndCheckedAgainWhenTheTableWasMadeAgain)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    const struct {
        const char* what;
        ErrorCode code;
        std::vector<Value> values;
    } refused[] = {
        {"required field blank", ErrorCode::RequiredField, {Value(), 1, 7}},
        {"required field empty", ErrorCode::RequiredField, {"", 1, 7}},
        {"smallint out of range", ErrorCode::ValueOutOfRange, {"1001", 40000}},
        {"integer out of range", ErrorCode::ValueOutOfRange, {"1001", 1, std::int64_t{1} << 31}},
        {"not a date", ErrorCode::ValueOutOfRange, {"1001", 1, 1, "2026-02-30"}},
        {"too many values", ErrorCode::InvalidRequest, {"1001", 1, 7, Value(), "", Money(), 1, "", 9}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const auto byInsert = expectError(c.code, [&] { rows.insert(c.values); });
        // checked() validates without writing, and its message must match insert's exactly.
        const auto byCheck = expectError(c.code, [&] { (void)rows.checked(c.values); });
        EXPECT_STREQ(byCheck.what(), byInsert.what());
    }
    // None of the refused rows was written, so the table is still empty.
    EXPECT_TRUE(rows.readByKeyPrefix({}, {0}).empty());

    // checked() gives the row's stored form: the reference cut to 12 characters, 12.5 made Money,
    // and the decomposed é composed.
    const auto cut = rows.checked({"1000", 1, 7, Date(2026, 3, 1), "a reference too long", 12.5, 1, "Cafe\u0301"});
    EXPECT_EQ(cut.values()[4], Value("a reference "));
    EXPECT_EQ(cut.values()[5], Value(Money::fromText("12.5")));
    EXPECT_EQ(cut.values()[7], Value("Caf\u00e9"));
    const auto id = rows.insert(cut);
    EXPECT_EQ(rows.readById(id)->values, cut.values());
    // insertUnlessTaken reports false for a row whose key is already taken.
    EXPECT_FALSE(rows.insertUnlessTaken(cut));

    // Checked against the table as it was; the table is then made again with other fields.
    const struct {
        const char* what;
        std::function<void(TableDef&)> remake;
        std::optional<ErrorCode> refusal;
        Value description; // as stored when not refused
    } remade[] = {
        {"the same fields", [](TableDef&) {}, std::nullopt, "a description of thirty chars."},
        {"a shorter description", [](TableDef& def) { def.fields[7].size = 4; }, std::nullopt, "a de"},
        {"the reference required", [](TableDef& def) { def.fields[4].required = true; }, ErrorCode::RequiredField, {}},
        {"the journal a smallint", [](TableDef& def) { def.fields[2].type = FieldType::Smallint; },
         ErrorCode::ValueOutOfRange, {}},
        {"a field fewer", [](TableDef& def) { def.fields.pop_back(), def.indexes.pop_back(); }, ErrorCode::InvalidRequest, {}},
    };
    for (const auto& c : remade) {
        SCOPED_TRACE(c.what);
        // Each case starts from the original table, so `stale` is always checked against
        // ledgerDef.
        db->catalogue().replace(ledgerDef());
        // Journal 70000 fits an integer field but not a smallint. The reference is blank, which
        // counts once it is required, and the description has 30 characters.
        const auto stale = Table(*db, "gla").checked({"1000", 1, 70'000, Value(), Value(), Money(), 2,
                                                      "a description of thirty chars."});
        TableDef def = ledgerDef();
        c.remake(def);
        db->catalogue().replace(def);
        Table table(*db, "gla");
        if (c.refusal) {
            const auto byInsert = expectError(*c.refusal, [&] { table.insert(stale.values()); });
            const auto byCheck = expectError(*c.refusal, [&] { table.insert(stale); });
            EXPECT_STREQ(byCheck.what(), byInsert.what());
            EXPECT_TRUE(table.readByKeyPrefix({}, {0}).empty());
        } else {
            // Where it is not refused, the description is stored as the new definition has it,
            // e.g. cut to 4 characters, "a de".
            const auto stored = table.readById(table.insert(stale));
            EXPECT_EQ(stored->values.back(), c.description);
        }
    }
}

// Rows removed together: each needs its own lock unless the table's write lock is held, and a row
// already gone is reported.
TEST_F(EngineTest, RowsRemovedTogetherNeedTheTablesLockOrEachRowsOwn)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    std::vector<std::int64_t> ids;
    for (int seq = 1; seq <= 6; ++seq)
        ids.push_back(rows.insert({"1000", 1, 7, Value(), "R", Money(), seq}));
    const auto remaining = [&] {
        std::vector<int> seqs;
        for (const auto& row : rows.readByKeyPrefix({}, {6}))
            seqs.push_back(int(row.at(0).toInt()));
        return seqs;
    };

    {
        // Both rows' locks are held while they go and are let go at the end of this scope.
        const auto first = db->lockRecord("gla", ids[0]), second = db->lockRecord("gla", ids[1]);
        rows.removeRows({ids[0], ids[1]});
    }
    EXPECT_EQ(remaining(), (std::vector<int>{3, 4, 5, 6}));

    {
        const auto third = db->lockRecord("gla", ids[2]);
        // Only ids[2] is locked. The call fails on ids[3] after ids[2] has already gone, so the
        // rows are removed one by one in the order given, not all or none.
        expectError(ErrorCode::LockNotHeld, [&] { rows.removeRows({ids[2], ids[3]}); });
    }
    EXPECT_EQ(remaining(), (std::vector<int>{4, 5, 6})); // the row whose lock was held went first

    // The table's write lock stands in for each row's own lock.
    db->lockTableWrite("gla");
    std::vector<std::vector<int>> afterEachRow; // what is left as each row goes, before the next does
    // The callback runs after each row goes: removing seq 5 and then seq 4 leaves {4, 6} and then
    // {6}.
    rows.removeRows({ids[4], ids[3]}, [&] { afterEachRow.push_back(remaining()); });
    EXPECT_EQ(afterEachRow, (std::vector<std::vector<int>>{{4, 6}, {6}}));
    // ids[5] goes, then ids[0], removed earlier, gives RecordChanged with a message naming the
    // table. After this the table is empty.
    const auto error = expectError(ErrorCode::RecordChanged, [&] { rows.removeRows({ids[5], ids[0]}); });
    EXPECT_NE(std::string(error.what()).find("gla"), std::string::npos) << error.what();
    db->unlockTableWrite("gla");
    EXPECT_EQ(remaining(), std::vector<int>{});
}

TEST_F(EngineTest, StringsAreCutToTheirSizeInCharacters)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    // Cutting counts characters after NFC, not bytes. Fourteen É become twelve. The decomposed
    // "École-générale" has 17 code points and composes to 14 characters, cut to 12.
    const struct {
        const char* typed;
        const char* stored; // Reference holds 12 characters
    } cases[] = {
        {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉÉ"},
        {"E\u0301cole-ge\u0301ne\u0301rale", "\u00c9cole-g\u00e9n\u00e9ra"}, // decomposed accents count once (NFC)
        {"court", "court"},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"}, // plain ASCII as long as the field, kept whole
        {"ABCDEFGHIJKLM", "ABCDEFGHIJKL"},
    };
    int seq = 0;
    for (const auto& c : cases) {
        const auto id = rows.insert({"1000", 1, 1, Value(), c.typed, Money(), ++seq});
        EXPECT_EQ(rows.readById(id)->values[4], Value(c.stored)) << c.typed;
    }
}

// Texts long and short, one after the other through the same statement, are each stored whole.
TEST_F(EngineTest, LongAndShortTextsFollowingEachOtherAreStoredWhole)
{
    db->catalogue().create({"notes", {{"No", FieldType::Integer}, {"Note", FieldType::Memo}}, {"No"}, {}, false});
    Table notes(*db, "notes");
    // 5000 characters, one, 70001 (ending in a non-ASCII letter), one, then none. Each follows a
    // text of another length through the same statement.
    const std::string texts[] = {std::string(5000, 'a'), "b", std::string(70'000, 'c') + "\u00e9", "d", ""};
    int no = 0;
    for (const auto& text : texts) {
        const auto id = notes.insert({++no, text});
        EXPECT_EQ(notes.readById(id)->values[1], Value(text)) << no;
        // Each text is read back whole both by identity and by key.
        EXPECT_EQ(notes.readByKey({no})->values[1], Value(text)) << no;
    }
}

TEST_F(EngineTest, AutoIncNumbersAndStringsWithoutASize)
{
    TableDef def{"cnt", {{"No", FieldType::AutoInc}, {"Name", FieldType::String}}, {"No"}, {}, false};
    db->catalogue().create(def);
    Table rows(*db, "cnt");
    // A String field given no size gets a size of 20.
    EXPECT_EQ(rows.definition().fields[1].size, 20);
    // An empty AutoInc in an empty table gets 1, and the 25-character name is cut to 20.
    EXPECT_EQ(rows.readById(rows.insert({Value(), std::string(25, 'a')}))->values,
              (std::vector<Value>{1, std::string(20, 'a')}));
    rows.insert({10, "b"});
    // After the given 10, the next empty number is 11.
    EXPECT_EQ(rows.readById(rows.insert({Value(), "c"}))->values[0], Value(11));
}

// A new row's number is the highest plus 1. Where no index leads with the AutoInc field, the
// table gets an index of its own on it, so that finding the highest reads one entry.
TEST_F(EngineTest, AutoIncFieldsNoIndexLeadsWithAreNumberedThroughAnIndexOfTheirOwn)
{
    // The server's query leaves out the index of the primary key constraint, so both storages list
    // the same names.
    const auto indexesOf = [&](const std::string& table) {
        return column(folder, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + table
                                  + "' ORDER BY name",
                      "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = '"
                          + table + "' AND indexname <> '" + table + "_pkey' ORDER BY indexname");
    };
    auto& tables = db->catalogue();
    // lines has its AutoInc second in its key, so no index leads with it. forms' key leads with
    // its AutoInc, and runs has no key but an index that leads with Run.
    tables.create({"lines", {{"Doc", FieldType::String, 8}, {"Line", FieldType::AutoInc}}, {"Doc", "Line"}, {}, false});
    tables.create({"forms", {{"No", FieldType::AutoInc}, {"Band", FieldType::String, 8}}, {"No"}, {}, false});
    tables.create({"runs", {{"Run", FieldType::AutoInc}}, {}, {{"byRun", {"Run"}}}, false});
    EXPECT_EQ(indexesOf("lines"), (std::vector<std::string>{"lines____next_line", "lines__pk"}));
    EXPECT_EQ(indexesOf("forms"), (std::vector<std::string>{"forms__pk"}));
    EXPECT_EQ(indexesOf("runs"), (std::vector<std::string>{"runs__byrun"}));

    // Gaps and given numbers stay as they are; an empty number follows the highest, whichever
    // connection inserts it.
    Owner otherOwner;
    Database other(otherOwner, folder);
    other.open();
    Table mine(*db, "lines");
    Table theirs(other, "lines");
    const struct {
        Table* table;
        Value given;
        int expected;
    } cases[] = {{&mine, Value(), 1},     {&mine, Value(), 2},   {&theirs, Value(), 3}, {&mine, Value(10), 10},
                 {&theirs, Value(), 11},  {&mine, Value(5), 5},  {&mine, Value(), 12},  {&theirs, Value(), 13}};
    for (const auto& c : cases) {
        const auto id = c.table->insert({"A", c.given});
        EXPECT_EQ(mine.readById(id)->values[1], Value(c.expected)) << "given " << c.given.toText();
    }

    // A table made before, without the index, gets it; so does one whose index on the field goes.
    db->connection().exec("DROP INDEX " + db->connection().qualified("main", "lines____next_line"));
    tables.invalidate();
    tables.giveNumberingIndexes("lines");
    EXPECT_EQ(indexesOf("lines"), (std::vector<std::string>{"lines____next_line", "lines__pk"}));
    // Dropping byRun leaves no index leading with Run, so runs gets its own numbering index.
    tables.setIndexes("runs", {});
    EXPECT_EQ(indexesOf("runs"), (std::vector<std::string>{"runs____next_run"}));
    Table runs(*db, "runs");
    runs.insert({Value(7)});
    // After a given 7, an insert with no values gets 8.
    EXPECT_EQ(runs.readById(runs.insert({}))->values[0], Value(8));

    // A work table is numbered the same way.
    tables.create({"work", {{"Line", FieldType::AutoInc}}, {}, {}, true});
    Table work(*db, "work");
    work.insert({});
    EXPECT_EQ(work.readById(work.insert({}))->values[0], Value(2));
}

TEST_F(EngineTest, TemplatesAreCopiedAcrossFoldersWithTheirIndexes)
{
    // The template comes from another folder, dataRoot, which is given a database of its own.
    const auto rootFolder = dataRoot;
    Database::create(rootFolder);
    Database root(owner, rootFolder);
    root.open();
    root.catalogue().create(ledgerDef("gla"));

    // The copy is named "GLA.db" and is stored as gla, like the template.
    db->catalogue().createFrom("GLA.db", root.catalogue(), "gla");
    const auto copy = db->catalogue().definition("gla");
    const auto original = root.catalogue().definition("gla");
    ASSERT_EQ(copy.fields.size(), original.fields.size());
    for (size_t i = 0; i < copy.fields.size(); ++i) {
        EXPECT_EQ(copy.fields[i].name, original.fields[i].name);
        EXPECT_EQ(copy.fields[i].type, original.fields[i].type);
        EXPECT_EQ(copy.fields[i].size, original.fields[i].size);
        EXPECT_EQ(copy.fields[i].required, original.fields[i].required);
    }
    EXPECT_EQ(copy.primaryKey, original.primaryKey);
    // Both indexes are copied; the second must keep its fields and be case-insensitive.
    ASSERT_EQ(copy.indexes.size(), 2u);
    EXPECT_EQ(copy.indexes[1].fields, original.indexes[1].fields);
    EXPECT_TRUE(copy.indexes[1].caseInsensitive);
    EXPECT_EQ(column(folder, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'gla' ORDER BY name",
                     "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = 'gla' "
                     "AND indexname <> 'gla_pkey' ORDER BY indexname COLLATE \"C\""),
              (std::vector<std::string>{"gla__bydescription", "gla__byjournal", "gla__pk"}));
    Table rows(*db, "gla");
    rows.insert(line("1000"));
    // The copied primary key is enforced: a second identical line is a KeyViolation.
    expectError(ErrorCode::KeyViolation, [&] { rows.insert(line("1000")); });
}

TEST_F(EngineTest, PrivateWorkTablesBelongToOneOwner)
{
    db->catalogue().create(ledgerDef("glasort"));
    // The last argument makes the copy private to this owner.
    db->catalogue().createFrom("glasort12", *&db->catalogue(), "glasort", true);
    EXPECT_TRUE(db->catalogue().info("glasort12")->isPrivate());
    Table(*db, "glasort12").insert(line("1000")); // a work table needs no record lock

    Owner other;
    Database theirs(other, folder);
    theirs.open();
    EXPECT_FALSE(theirs.catalogue().exists("glasort12"));
    // Another owner may make its own glasort12, and it starts empty.
    theirs.catalogue().createFrom("glasort12", theirs.catalogue(), "glasort", true);
    EXPECT_FALSE(Table(theirs, "glasort12").readByKey({"1000", 1, 1}));

    // Writing a work table inside a transaction leaves the shared file free for other writers.
    db->startTransaction(TransactionWrites::PrivateTables);
    Table(*db, "glasort12").insert(line("2000"));
    // The other owner writes the shared glasort while this owner's transaction is still open.
    Table(theirs, "glasort").insert(line("3000"));
    db->commit();
    // Private tables appear neither in the file's shared schema nor in the server's current
    // schema.
    EXPECT_TRUE(column(folder, "SELECT name FROM sqlite_master WHERE name LIKE 'glasort1%'",
                       "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND tablename LIKE 'glasort1%'")
                    .empty());
}

namespace {

// Whether the connection holds a private catalogue, asked of the storage on the engine's own
// connection (no other connection sees its TEMP tables).
bool hasPrivateCatalogueTable(Database& db)
{
    // On the server, to_regclass gives NULL when no such relation exists. On SQLite,
    // temp.sqlite_master lists the connection's TEMP objects.
    auto stmt = db.connection().prepare(db.connection().onServer()
                                            ? "SELECT 1 WHERE to_regclass('"
                                                  + db.connection().qualified("temp", "__catalogue") + "') IS NOT NULL"
                                            : "SELECT 1 FROM temp.sqlite_master WHERE name = '__catalogue'");
    // True when the query yields a row, i.e. the private catalogue table exists.
    return stmt.step();
}

} // namespace

TEST_F(EngineTest, ThePrivateCatalogueComesWithTheFirstPrivateTableAndGoesWithItsLevel)
{
    db->catalogue().create(ledgerDef("gla"));
    Table(*db, "gla").insert(line("1000"));
    auto work = ledgerDef("work");
    work.isPrivate = true;

    // A connection that made no private table has no private catalogue and finds the shared ones.
    Dataset query(*db);
    query.setSql("SELECT Account FROM gla");
    query.open(); // its result table is a TEMP table, not a private table of the catalogue
    query.close();
    EXPECT_FALSE(hasPrivateCatalogueTable(*db));
    // The shared table lives in the main schema.
    EXPECT_EQ(db->catalogue().info("GLA.db")->schema, "main");
    EXPECT_EQ(db->catalogue().tableNames(), (std::vector<std::string>{"gla"}));
    EXPECT_FALSE(db->catalogue().exists("work"));
    expectError(ErrorCode::TableNotFound, [&] { db->catalogue().drop("work"); });

    // Each case on a connection of its own, which has no private catalogue yet.
    struct Case {
        const char* what;
        std::function<void(Database&)> make;
        bool kept;
    };
    // Only a table made outside any transaction, or at levels that are all committed, is kept. A
    // committed level inside one rolled back goes with the outer level.
    const std::vector<Case> cases = {
        {"outside any transaction", [&](Database& d) { d.catalogue().create(work); }, true},
        {"in a transaction rolled back", [&](Database& d) {
             Transaction t(d, TransactionWrites::PrivateTables);
             d.catalogue().create(work);
         }, false},
        {"in a level committed inside one rolled back", [&](Database& d) {
             Transaction outer(d, TransactionWrites::PrivateTables);
             Transaction inner(d, TransactionWrites::PrivateTables);
             d.catalogue().create(work);
             inner.commit();
         }, false},
        {"in a level rolled back inside one committed", [&](Database& d) {
             Transaction outer(d, TransactionWrites::PrivateTables);
             {
                 Transaction inner(d, TransactionWrites::PrivateTables);
                 d.catalogue().create(work);
             }
             outer.commit();
         }, false},
        {"in a level committed inside one committed", [&](Database& d) {
             Transaction outer(d, TransactionWrites::SharedFile);
             Transaction inner(d, TransactionWrites::SharedFile);
             d.catalogue().create(work);
             inner.commit();
             outer.commit();
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh owner and connection for each case, so none starts with a private catalogue.
        Owner fresh;
        Database mine(fresh, folder);
        mine.open();
        auto& catalogue = mine.catalogue();
        c.make(mine);
        EXPECT_EQ(hasPrivateCatalogueTable(mine), c.kept);
        EXPECT_EQ(catalogue.exists("work"), c.kept);
        EXPECT_EQ(catalogue.info("gla")->schema, "main");
        if (!c.kept)
            catalogue.create(work); // made again where the private catalogue went away
        EXPECT_TRUE(hasPrivateCatalogueTable(mine));
        EXPECT_TRUE(catalogue.info("Work.db")->isPrivate());
        // tableNames lists the private table before the shared one.
        EXPECT_EQ(catalogue.tableNames(), (std::vector<std::string>{"work", "gla"}));
        // Making the private table twice is refused.
        expectError(ErrorCode::InvalidRequest, [&] { catalogue.create(work); });
        Table(mine, "work").insert(line("2000"));
        EXPECT_TRUE(Table(mine, "work").readByKey({"2000", 1, 1}));
        EXPECT_FALSE(db->catalogue().exists("work")); // another owner's
        catalogue.drop("work");
        EXPECT_FALSE(catalogue.exists("work"));
        EXPECT_EQ(catalogue.tableNames(), (std::vector<std::string>{"gla"}));

        // A private table shadows the shared one of its name, for its owner alone.
        auto shadow = ledgerDef("gla");
        shadow.isPrivate = true;
        catalogue.create(shadow);
        EXPECT_TRUE(catalogue.info("gla")->isPrivate());
        // The private gla starts empty, so its owner no longer finds the shared row, which other
        // owners still see.
        EXPECT_FALSE(Table(mine, "gla").readByKey({"1000", 1, 1}));
        EXPECT_TRUE(Table(*db, "gla").readByKey({"1000", 1, 1}));
        catalogue.drop("gla");
        // Once the private table is dropped, the shared gla is visible to its owner again.
        EXPECT_TRUE(Table(mine, "gla").readByKey({"1000", 1, 1}));
    }
}

TEST_F(EngineTest, AnUpdateOfEveryRowWritesOnlyItsFields)
{
    db->catalogue().create(ledgerDef());
    Table rows(*db, "gla");
    rows.insert({"1000", 1, 7, Value(), "R1", Money::fromText("5.00"), 1});
    rows.insert({"2000", 1, 7, Value(), "R2", Value(), 2});
    // updateAll needs the table's write lock.
    db->lockTableWrite("gla");
    // Only Amount is set, to a zero Money. Each row's Reference stays, and the second row's blank
    // amount becomes zero too.
    rows.updateAll({{rows.fieldIndex("Amount"), Money()}});
    db->unlockTableWrite("gla");
    Dataset read(*db);
    read.setTableName("gla");
    read.open();
    std::vector<std::string> stored;
    for (read.first(); !read.eof(); read.next())
        stored.push_back(read.field("Amount").asMoney().toString() + " " + read.field("Reference").asText());
    // Money prints with four decimals.
    EXPECT_EQ(stored, (std::vector<std::string>{"0.0000 R1", "0.0000 R2"}));
}

TEST_F(EngineTest, ReplaceEmptyAndDrop)
{
    auto& catalogue = db->catalogue();
    catalogue.create(ledgerDef());
    Table(*db, "gla").insert(line("1000"));

    // Emptying a table without its write lock is refused.
    expectError(ErrorCode::LockNotHeld, [&] { catalogue.empty("gla"); });
    db->lockTableWrite("gla");
    catalogue.empty("gla");
    db->unlockTableWrite("gla");
    EXPECT_FALSE(Table(*db, "gla").readByKey({"1000", 1, 1}));

    auto narrower = ledgerDef();
    narrower.fields.resize(3);
    narrower.indexes.clear();
    narrower.primaryKey = {"Account", "Period"};
    catalogue.replace(narrower);
    EXPECT_EQ(Table(*db, "gla").definition().fields.size(), 3u);

    // The table may be dropped by a name with ".db"; dropping it a second time reports
    // TableNotFound.
    catalogue.drop("GLA.DB");
    EXPECT_FALSE(catalogue.exists("gla"));
    expectError(ErrorCode::TableNotFound, [&] { catalogue.drop("gla"); });
}

TEST_F(EngineTest, WorkTablesLastAsLongAsTheirModuleInstance)
{
    db->catalogue().create(ledgerDef("gla"));
    db->catalogue().createFrom("glasort3", db->catalogue(), "gla", true);
    Table(*db, "glasort3").insert(line("1000"));
    // The same Database object is closed, pointed elsewhere and back, then opened. Its work table
    // and row are still there.
    db->close();
    db->setPath(dir / "elsewhere");
    db->setPath(folder);
    db->open();
    EXPECT_TRUE(Table(*db, "glasort3").readByKey({"1000", 1, 1}).has_value());
}
