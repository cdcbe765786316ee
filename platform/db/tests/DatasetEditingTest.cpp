// Editing through datasets: events, record locks, fields and their classes, master-detail links,
// queries and data-source notifications.
#include "DatasetFixture.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/SqliteConnection.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

// The currency field's assignment rule: an amount is rounded to cents, halves to even.
class CurrencyField : public Field {
public:
    using Field::Field;
    // Every assignment, whether it comes as text, Float or Money, is turned into Money and rounded
    // before the base Field stores it. A null is passed through, so a cleared amount stays null
    // instead of becoming zero.
    void setValue(const Value& v) override
    {
        Field::setValue(v.isNull() ? v : Value(v.toMoney().roundedToCents(Rounding::HalfEven)));
    }
};

class Recorder {
public:
    void attach(Dataset& ds)
    {
        // Each handler captures the recorder and the event's name and appends the name as the
        // event fires. The recorder must therefore stay alive while the dataset can fire these
        // events.
        auto note = [this](const char* name) { return [this, name](Dataset&) { events.push_back(name); }; };
        ds.beforeEdit = note("BeforeEdit");
        ds.beforeInsert = note("BeforeInsert");
        ds.beforePost = note("BeforePost");
        ds.beforeDelete = note("BeforeDelete");
        ds.beforeCancel = note("BeforeCancel");
        ds.afterPost = note("AfterPost");
        ds.afterDelete = note("AfterDelete");
        ds.afterCancel = note("AfterCancel");
        ds.afterScroll = note("AfterScroll");
        ds.onNewRecord = note("OnNewRecord");
    }
    std::vector<std::string> events;
};

Money money(const char* text)
{
    return Money::fromText(text);
}

} // namespace

TEST_F(DatasetTest, EditPostAndCancelFireTheirEventsInOrder)
{
    auto ds = openDataset();
    Recorder recorder;
    recorder.attach(*ds);
    using Events = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void()> action;
        Events expected;
    } cases[] = {
        {"edit and post", [&] { ds->edit(), ds->field("Reference").setValue("X"), ds->post(); },
         {"BeforeEdit", "BeforePost", "AfterPost"}},
        {"edit and cancel", [&] { ds->edit(), ds->field("Reference").setValue("Y"), ds->cancel(); },
         {"BeforeEdit", "BeforeCancel", "AfterCancel"}},
        {"insert and post",
         [&] { ds->insert(), ds->field("Account").setValue("0999"), ds->field("Seq").setValue(1), ds->post(); },
         {"BeforeInsert", "OnNewRecord", "BeforePost", "AfterPost"}},
        {"navigating posts first", [&] { ds->edit(), ds->field("Reference").setValue("Z"), ds->next(); },
         {"BeforeEdit", "BeforePost", "AfterPost", "AfterScroll"}},
        {"delete", [&] { ds->remove(); }, {"BeforeDelete", "AfterDelete", "AfterScroll"}},
    };
    // The cases run one after another on the same dataset and each must leave it in Browse: the
    // insert's row and the row the delete removes both depend on the earlier cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.events.clear();
        c.action();
        EXPECT_EQ(recorder.events, c.expected);
        EXPECT_EQ(ds->state(), DatasetState::Browse);
    }
    // The middle key value is null because the insert never set it.
    EXPECT_TRUE(Table(*db, "gla").readByKey({"0999", Value(), 1}).has_value());
    // After the delete, the record that is now current carries no lock left over from the edits.
    EXPECT_FALSE(db->holdsRecordLock("gla", ds->bookmark()));
}

TEST_F(DatasetTest, PostWritesTheChangedFieldsOfTheLockedRecord)
{
    auto ds = openDataset();
    const auto id = ds->bookmark();
    ds->edit();
    EXPECT_TRUE(db->holdsRecordLock("gla", id));
    ds->field("Amount").setValue(money("99.95"));
    ds->field("Description").setValue("Ajusté");
    // The row read straight from the table still holds its stored amount: field changes stay in
    // the dataset's buffer until post.
    EXPECT_EQ(Table(*db, "gla").readById(id)->values[5], Value(money("0"))); // nothing written before Post
    ds->post();
    EXPECT_FALSE(db->holdsRecordLock("gla", id));
    const auto row = Table(*db, "gla").readById(id);
    EXPECT_EQ(row->values[5], Value(money("99.95")));
    EXPECT_EQ(row->values[7], Value("Ajusté"));
    // A field the edit did not touch keeps its stored value.
    EXPECT_EQ(row->values[4], Value("R0"));
    EXPECT_EQ(ds->bookmark(), id);
}

// A new record the storage refuses stays in insert with everything typed into it; put right, it
// is written whole and stays current.
TEST_F(DatasetTest, AnInsertRefusedByTheStorageKeepsTheTypedRecord)
{
    auto ds = openDataset();
    ds->append();
    const std::vector<Value> typed = {"1000", 1, 3, Date(2026, 5, 4), "Retyped", money("12.34"), 0, "Décrit"};
    for (size_t i = 0; i < typed.size(); ++i)
        ds->fields()[i]->setValue(typed[i]);
    // Every typed value is kept through the refused post.
    expectError(ErrorCode::KeyViolation, [&] { ds->post(); }); // line 0 has the same key
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(ds->fields()[i]->value(), typed[i]) << i;
    }

    // Changing only Seq to an unused number makes the key unique, and nothing else has to be typed
    // again.
    ds->field("Seq").setValue(1000);
    ds->post();
    auto expected = typed;
    expected[6] = 1000;
    EXPECT_EQ(Table(*db, "gla").readById(ds->bookmark())->values, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ds->fields()[i]->value(), expected[i]) << i;
    }
}

// A new record is converted and checked field by field as it is set, and written as it then
// stands: each value as its field stores it, whatever kind it was set as, and the master's key cut
// to the detail's field. A value its field cannot hold is refused when set.
TEST_F(DatasetTest, ANewRecordIsWrittenAsItsFieldsConvertedIt)
{
    // acct's Account field holds 20 characters and gla's is shorter, so the linked value is cut on
    // append: "1040123456789" becomes "1040123456".
    TableDef accounts{"acct", {{"Account", FieldType::String, 20, true}}, {"Account"}, {}, false};
    db->catalogue().create(accounts);
    Table(*db, "acct").insert({"1040123456789"});
    auto master = openDataset({}, "acct");
    DataSource link(master.get());
    Dataset ds(*db);
    ds.setTableName("gla");
    ds.setMasterSource(&link, "Account");
    ds.open();
    ds.append();
    EXPECT_EQ(ds.field("Account").value(), Value("1040123456"));
    const std::string decomposed = "Re\xcc\x81" "f. de\xcc\x81" "compose\xcc\x81" "e"; // "Réf. décomposée", accents apart
    const struct {
        const char* field;
        Value set;
        Value stored;
    } cases[] = {{"Period", "2", 2},
                 {"Journal", 3.0, 3},
                 {"Date", "2026-02-03", Date(2026, 2, 3)},
                 {"Reference", decomposed, "Réf. décompo"},
                 {"Amount", "12.34", money("12.34")},
                 {"Seq", std::int64_t(7), 7},
                 {"Description", std::string(45, 'x'), std::string(40, 'x')}};
    for (const auto& c : cases) {
        ds.field(c.field).setValue(c.set);
        EXPECT_EQ(ds.field(c.field).value(), c.stored) << c.field;
    }
    // A value the field cannot hold is refused at the moment it is set, and the field keeps 2.
    expectError(ErrorCode::ValueOutOfRange, [&] { ds.field("Period").setValue(40000); });
    EXPECT_EQ(ds.field("Period").value(), Value(2));
    ds.post();
    // The cases are listed in field order after Account, so the expected row is the linked Account
    // followed by each stored value.
    std::vector<Value> expected{"1040123456"};
    for (const auto& c : cases)
        expected.push_back(c.stored);
    EXPECT_EQ(Table(*db, "gla").readById(ds.bookmark())->values, expected);
}

// A new record whose number is left empty shows the number the engine gave it once posted; one
// typed keeps it.
TEST_F(DatasetTest, ANewRecordShowsTheNumberItsAutoIncFieldGot)
{
    db->catalogue().create({"cnt", {{"No", FieldType::AutoInc}, {"Name", FieldType::String, 8}}, {"No"}, {}, false});
    auto ds = openDataset({}, "cnt");
    const struct {
        Value typed;
        Value shown;
    } cases[] = {{Value(), 1}, {Value(), 2}, {10, 10}, {Value(), 11}};
    for (const auto& c : cases) {
        ds->append();
        ds->field("No").setValue(c.typed);
        // Naming each row after its expected number makes every row distinct and easy to check.
        ds->field("Name").setValue("n" + c.shown.toText());
        ds->post();
        EXPECT_EQ(ds->field("No").value(), c.shown);
        EXPECT_EQ(ds->field("Name").value(), Value("n" + c.shown.toText()));
        EXPECT_EQ(Table(*db, "cnt").readById(ds->bookmark())->values, (std::vector<Value>{c.shown, ds->field("Name").value()}));
    }
}

TEST_F(DatasetTest, EditOfARecordLockedByAnotherModuleInstanceRaises)
{
    auto ds = openDataset();
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    auto theirLock = theirs.lockRecord("gla", ds->bookmark());
    // A lock held by another Owner blocks the edit, and the dataset stays in Browse.
    expectError(ErrorCode::RecordLocked, [&] { ds->edit(); });
    EXPECT_EQ(ds->state(), DatasetState::Browse);

    // A second dataset of the same module instance edits the same record freely.
    auto again = openDataset();
    theirLock.release();
    // Locks belong to the owner, not to the dataset, so two datasets of one Database both edit the
    // same record once the other owner's lock is gone.
    ds->edit();
    again->edit();
    again->cancel();
    ds->cancel();
}

TEST_F(DatasetTest, EditOfARowDeletedMeanwhileRaisesRecordChanged)
{
    auto ds = openDataset();
    const auto id = ds->bookmark();
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    {
        // The other instance takes the lock, deletes the row, and releases the lock at the end of
        // the block.
        const auto theirLock = theirs.lockRecord("gla", id);
        Table(theirs, "gla").remove(id);
    }
    // edit takes the lock and then reads the row again. Finding the row gone gives RecordChanged,
    // and the lock it just took is released.
    expectError(ErrorCode::RecordChanged, [&] { ds->edit(); });
    EXPECT_FALSE(db->holdsRecordLock("gla", id));
}

TEST_F(DatasetTest, DeleteMovesToTheNextRowOrTheLast)
{
    auto ds = openDataset("byJournal");
    auto order = expectedOrder("byJournal");
    // From the first row, moveBy(15) lands on index 15. Deleting that row makes the following one,
    // order[16], current.
    ds->moveBy(15); // the last row of the first window
    ds->remove();
    EXPECT_EQ(ds->bookmark(), order[16]);
    ds->last();
    // With no row after it, deleting the last row moves back to the new last row, order[size - 2],
    // with eof set.
    ds->remove();
    EXPECT_EQ(ds->bookmark(), order[order.size() - 2]);
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recordCount(), RowCount - 2);
}

TEST_F(DatasetTest, FieldsValidateConvertAndCalculate)
{
    auto ds = std::make_unique<Dataset>(*db);
    ds->setTableName("gla.db");
    // The class is registered under "amount" and applies to the field "Amount". The table, given
    // as "gla.db", opens as gla.
    ds->setFieldClass("amount", [](Dataset& d, const FieldSpec& spec, int index) {
        return std::make_unique<CurrencyField>(d, spec, index);
    });
    ds->addCalculatedField({"Doubled", FieldType::Money});
    // The calculated field is worked out again from Amount each time the record changes, as the
    // values after post show.
    ds->onCalcFields = [](Dataset& d) { d["Doubled"].setValue(d["Amount"].asMoney().times(std::int64_t(2))); };
    ds->open();
    ds->field("Reference").onValidate = [](Field&, const Value& v) {
        if (v.toText().find('!') != std::string::npos)
            throw EDBEngineError(ErrorCode::ValueOutOfRange, "No exclamation marks in a reference.");
    };
    // The three key values find one row whose amount is 3.75, which doubles to 7.50.
    ASSERT_TRUE(ds->findKey({"1030", 1, 3}));
    EXPECT_EQ(ds->field("Doubled").asMoney(), money("7.50"));
    // A calculated field cannot be set, and neither can a field while the dataset is in Browse.
    expectError(ErrorCode::InvalidRequest, [&] { ds->field("Doubled").setValue(1); });
    expectError(ErrorCode::InvalidRequest, [&] { ds->field("Reference").setValue("browse"); });

    ds->edit();
    // A throwing onValidate rejects the value, and the field keeps R3.
    expectError(ErrorCode::ValueOutOfRange, [&] { ds->field("Reference").setValue("Hey!"); });
    EXPECT_EQ(ds->field("Reference").asText(), "R3");
    const struct {
        const char* typed;
        const char* stored;
    } amounts[] = {{"0.125", "0.12"}, {"0.135", "0.14"}, {"12.345", "12.34"}, {"-2.675", "-2.68"}};
    for (const auto& a : amounts) {
        ds->field("Amount").setValue(money(a.typed));
        EXPECT_EQ(ds->field("Amount").asMoney(), money(a.stored)) << a.typed;
    }
    ds->field("Reference").setAsText("Réf. très longue, coupée");
    // The cut counts characters, not bytes: "Réf. très lo" is 12 characters, each accented letter
    // counted once.
    EXPECT_EQ(ds->field("Reference").asText(), "Réf. très lo");
    ds->post();
    EXPECT_EQ(Table(*db, "gla").readById(ds->bookmark())->values[5], Value(money("-2.68")));
    EXPECT_EQ(ds->field("Doubled").asMoney(), money("-5.36"));

    // The default is given as text and is converted to Journal's integer when insert fills it in.
    ds->field("Journal").defaultValue = "9";
    ds->insert();
    EXPECT_EQ(ds->field("Journal").value(), Value(9));
    // On a new record the calculated field reads as Money zero.
    EXPECT_TRUE(ds->field("Doubled").asMoney() == Money());
    ds->cancel();
}

TEST_F(DatasetTest, MasterDetailFollowsTheMasterAlsoFromAWorkTable)
{
    TableDef accounts{"glm", {{"Account", FieldType::String, 10, true}, {"Name", FieldType::String, 20}}, {"Account"}, {}, false};
    db->catalogue().create(accounts);
    db->catalogue().createFrom("glmwork7", db->catalogue(), "glm", true);
    for (const char* table : {"glm", "glmwork7"}) {
        Table rows(*db, table);
        for (const char* account : {"1000", "1010", "1020", "1030", "1040"})
            rows.insert({account, std::string("Compte ") + account});
    }
    for (const char* masterTable : {"glm", "glmwork7"}) {
        SCOPED_TRACE(masterTable);
        auto master = openDataset("", masterTable);
        DataSource link(master.get());
        Dataset detail(*db);
        detail.setTableName("gla");
        detail.setMasterSource(&link, "Account");
        detail.open();
        // For each master row, the detail shows only the lines of that account, in the fixture's
        // order.
        for (master->first(); !master->eof(); master->next()) {
            const auto account = master->field("Account").value();
            const auto expected = expectedOrder("", [&](const auto& l) { return l[0] == account; });
            EXPECT_EQ(scanForward(detail), expected) << account.toText();
            EXPECT_EQ(detail.recordCount(), std::int64_t(expected.size()));
        }
        // The loop ends with the master on its last row, 1040, because eof keeps the last record
        // current.
        EXPECT_TRUE(detail.isEmpty()); // account 1040 has no lines
        detail.insert();
        // An insert in the detail takes its link field's value from the current master row.
        EXPECT_EQ(detail.field("Account").asText(), "1040");
        detail.field("Seq").setValue(1);
        detail.post();
        EXPECT_EQ(detail.recordCount(), 1);
        detail.remove();
    }
}

TEST_F(DatasetTest, LookupFieldsReadAnotherDataset)
{
    TableDef accounts{"glm", {{"Account", FieldType::String, 10, true}, {"Name", FieldType::String, 20}}, {"Account"}, {}, false};
    db->catalogue().create(accounts);
    Table(*db, "glm").insert({"1010", "Banque"});
    auto names = openDataset("", "glm");
    Dataset lines(*db);
    lines.setTableName("gla");
    // The lookup gives the names dataset, the key fields in lines, the matching key fields in
    // names, and the field whose value is shown.
    lines.addLookupField({"AccountName", FieldType::String, 20}, {names.get(), {"Account"}, {"Account"}, "Name"});
    lines.open();
    ASSERT_TRUE(lines.findKey({"1010"}));
    EXPECT_EQ(lines.field("AccountName").asText(), "Banque");
    lines.findKey({"1020"});
    // A key with no match in the lookup dataset shows null, not an empty string.
    EXPECT_TRUE(lines.field("AccountName").isNull());
}

TEST_F(DatasetTest, QueryWithAParameterAndAFilter)
{
    Dataset query(*db);
    query.setSql("SELECT Account, Amount, Seq, Amount * 2 AS Raw FROM gla WHERE Journal = :journal ORDER BY Seq DESC");
    query.setParam("journal", 2);
    query.onFilterRecord = [](Dataset& d) { return d["Account"].asText() != "1000"; };
    query.setFiltered(true);
    query.open();
    std::vector<std::int64_t> seqs;
    for (query.first(); !query.eof(); query.next())
        seqs.push_back(query.field("Seq").asInteger());
    std::vector<std::int64_t> expected;
    // This follows the fixture's rows as the test reads them: Seq i is in journal 2 when i % 3 ==
    // 1, and on account 1000 when i % 4 == 0. So Seq 7 is kept and Seq 4 is filtered out, in
    // descending order.
    for (int i = RowCount - 1; i >= 0; --i)
        if (i % 3 == 1 && i % 4 != 0)
            expected.push_back(i);
    EXPECT_EQ(seqs, expected);
    EXPECT_EQ(query.recordCount(), std::int64_t(expected.size()));
    query.first();
    EXPECT_EQ(query.field("Amount").value().kind(), Value::Kind::Money);
    // The Amount column keeps the Money kind of its table column; its raw value is seq * 12'500.
    EXPECT_EQ(query.field("Amount").asMoney(), Money::fromRaw(expected[0] * 12'500));
    EXPECT_TRUE(query.locate("Seq", {expected[2]}));
    // A query's rows cannot be edited.
    expectError(ErrorCode::InvalidRequest, [&] { query.edit(); });

    Dataset unknown(*db);
    unknown.setSql("SELECT Seq FROM gla WHERE Journal = :journal");
    // Binding a name the SQL does not contain makes open refuse the query.
    unknown.setParam("period", 1);
    expectError(ErrorCode::InvalidRequest, [&] { unknown.open(); });

    // Every name bound at each of its places, among hundreds of parameters (a posting's look-up of
    // a run's lines names one per reference).
    std::string list;
    // Builds ":s0, :s1, …, :s299", 300 parameters.
    for (int seq = 0; seq < 300; ++seq)
        list += (list.empty() ? ":s" : ", :s") + std::to_string(seq);
    Dataset many(*db);
    // :journal appears twice, and each place where it appears must be bound.
    many.setSql("SELECT Seq FROM gla WHERE Journal = :journal AND Seq IN (" + list
                + ") AND Journal < :journal + 1 ORDER BY Seq");
    many.setParam("journal", 2);
    for (int seq = 0; seq < 300; ++seq)
        many.setParam("s" + std::to_string(seq), seq * 2);
    many.open();
    std::vector<std::int64_t> found;
    for (many.first(); !many.eof(); many.next())
        found.push_back(many.field("Seq").asInteger());
    std::vector<std::int64_t> even;
    // The s parameters are the even numbers from 0 to 598, so only even Seq below 600 that fall in
    // journal 2 are found. min keeps the loop within the fixture's rows.
    for (int i = 0; i < std::min(RowCount, 600); ++i)
        if (i % 3 == 1 && i % 2 == 0)
            even.push_back(i);
    EXPECT_EQ(found, even);
}

// A query read forward only gives the rows, fields and types a scrollable one gives, from one
// snapshot; it refuses every move but First (before it moved) and Next; a write on its connection
// ends it, and the write goes through; a write transaction reads it only before it writes.
TEST_F(DatasetTest, QueryReadForwardOnly)
{
    const std::string sql = "SELECT Account, Amount, Seq, Amount * 2 AS Raw, Description FROM gla WHERE Journal = "
                            ":journal ORDER BY Seq DESC";
    const auto read = [&](bool forwardOnly) {
        Dataset query(*db);
        query.setSql(sql);
        query.setParam("journal", 2);
        query.setForwardOnly(forwardOnly);
        // The last row in order (Seq 1) is refused: at the end the record stays the last accepted.
        query.onFilterRecord = [](Dataset& d) { return d["Account"].asText() != "1000" && d["Seq"].asInteger() > 1; };
        query.setFiltered(true);
        query.open();
        const auto record = [&] {
            std::string row;
            for (const auto& f : query.fields())
                row += std::to_string(int(f->type())) + ":" + f->asText() + "|";
            return row;
        };
        std::vector<std::string> rows;
        for (query.first(); !query.eof(); query.next())
            rows.push_back(record());
        // After eof, the record still shows the last accepted row.
        rows.push_back("at the end " + record());
        return rows;
    };
    const auto scrolled = read(false);
    ASSERT_FALSE(scrolled.empty());
    // The forward-only read must give exactly the scrollable rows, including the record left at
    // the end.
    EXPECT_EQ(read(true), scrolled);

    Dataset query(*db);
    query.setSql("SELECT Seq FROM gla ORDER BY Seq");
    query.setForwardOnly(true);
    query.open();
    query.first(); // still on the first row: allowed
    EXPECT_EQ(query["Seq"].asInteger(), 0);
    query.next();
    EXPECT_EQ(query["Seq"].asInteger(), 1);
    // Every move other than First before the first move and Next is refused, and so are counting,
    // bookmarks and refresh.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"first", [&] { query.first(); }},
        {"prior", [&] { query.prior(); }},
        {"moveBy back", [&] { query.moveBy(-1); }},
        {"last", [&] { query.last(); }},
        {"locate", [&] { query.locate("Seq", {Value(5)}); }},
        {"recordCount", [&] { query.recordCount(); }},
        {"gotoBookmark", [&] { query.gotoBookmark(1); }},
        {"bookmarkValid", [&] { query.bookmarkValid(1); }},
        {"moveToPosition", [&] { query.moveToPosition(0); }},
        {"refresh", [&] { query.refresh(); }},
        {"readRowsAfter", [&] { query.readRowsAfter(1, 5, [](Bookmark) {}); }},
    };
    for (const auto& [name, move] : refused) {
        SCOPED_TRACE(name);
        expectError(ErrorCode::InvalidRequest, move);
    }
    EXPECT_EQ(query["Seq"].asInteger(), 1); // where it was

    // One snapshot: a row another module instance adds meanwhile is not read.
    {
        Owner other;
        Database theirs(other, folder);
        theirs.open();
        Table(theirs, "gla").insert(line("9000", 1000));
    }
    // Rows 0 and 1 are already read. A total of RowCount shows that the row inserted after the
    // open is not seen.
    std::int64_t seen = 2;
    for (query.next(); !query.eof(); query.next())
        ++seen;
    EXPECT_EQ(seen, RowCount);

    // A write on the connection before the last row ends the read; the write is kept. (On a data
    // server the rows were all read at the open.)
    if (onTestServer())
        return;
    Dataset cut(*db);
    cut.setSql("SELECT Seq FROM gla ORDER BY Seq");
    cut.setForwardOnly(true);
    cut.open();
    {
        Transaction transaction(*db);
        Table(*db, "gla").insert(line("9001", 1001));
        transaction.commit();
    }
    // A commit on the same connection ends the open read, and the next step is refused.
    expectError(ErrorCode::InvalidRequest, [&] { cut.next(); });
    cut.close();
    cut.open();
    std::int64_t all = 0;
    for (cut.first(); !cut.eof(); cut.next())
        ++all;
    // RowCount + 2 counts the row the other instance inserted and the one just committed.
    EXPECT_EQ(all, RowCount + 2);
    // It ends just the same a read whose rows were read ahead at the open (all of them here) to type
    // a computed column.
    Dataset ahead(*db);
    ahead.setSql("SELECT Seq * 2 AS Twice FROM gla ORDER BY Seq");
    ahead.setForwardOnly(true);
    ahead.open();
    {
        Transaction transaction(*db);
        Table(*db, "gla").insert(line("9004", 1004));
        transaction.commit();
    }
    expectError(ErrorCode::InvalidRequest, [&] { ahead.next(); });

    // Read to its end, it holds nothing: a transaction begins and commits.
    Transaction after(*db);
    Table(*db, "gla").insert(line("9002", 1002));
    after.commit();
    // Inside a write transaction it is read until the transaction writes (its first write ends the
    // read), and refused after.
    Transaction inside(*db);
    Dataset within(*db);
    within.setSql("SELECT Seq FROM gla ORDER BY Seq");
    within.setForwardOnly(true);
    within.open();
    EXPECT_EQ(within["Seq"].asInteger(), 0);
    // The first write in the transaction ends the forward read.
    Table(*db, "gla").insert(line("9003", 1003));
    expectError(ErrorCode::InvalidRequest, [&] { within.next(); });
    within.close();
    // Opening again is refused while the transaction that wrote is still open; the rollback then
    // discards row 9003.
    expectError(ErrorCode::InvalidRequest, [&] { within.open(); });
    inside.rollback();
}

// A column the query computes takes its type from its values in every row, read forward only or
// not: a blank first row or an integer before a real changes nothing, and no value is cut. Read
// forward only, the query runs once, unless its result is longer than the rows read ahead at the
// open and no text among them settles its computed column.
TEST_F(DatasetTest, AComputedColumnIsTypedByAllItsRowsReadForwardOnlyOrNot)
{
    const std::string longResult = " FROM gla a, gla b ORDER BY a.Seq, b.Seq"; // 3600 rows
    const struct {
        const char* what;
        std::string sql;
        FieldType type;
        std::vector<Value> first; // the first rows' values
        int forwardRuns;          // the statements that read the query forward only (on a SQLite file)
        bool sqliteOnly = false;  // a server refuses to mix numbers and text in one column
    } cases[] = {
        {"blank in the first row, then numbers",
         "SELECT Seq, CASE WHEN Seq > 0 THEN Seq * 10 END AS Computed FROM gla ORDER BY Seq", FieldType::Integer,
         {Value(), Value(10), Value(20)}, 1},
        {"an integer, then reals",
         "SELECT Seq, CASE WHEN Seq = 0 THEN Seq ELSE Seq + 0.5 END AS Computed FROM gla ORDER BY Seq",
         FieldType::Float, {Value(0.0), Value(1.5), Value(2.5)}, 1},
        {"a running sum of money",
         "SELECT Seq, (SELECT SUM(s.Amount) FROM gla s WHERE s.Seq <= gla.Seq) AS Computed FROM gla ORDER BY Seq",
         FieldType::Integer, {Value(0), Value(12'500), Value(37'500)}, 1},
        {"text", "SELECT Seq, 'n' || Seq AS Computed FROM gla ORDER BY Seq", FieldType::String,
         {Value("n0"), Value("n1"), Value("n2")}, 1},
        {"a real, then text: the real as SQLite's own text",
         "SELECT Seq, CASE WHEN Seq = 0 THEN 0.1 + 0.2 ELSE 'n' || Seq END AS Computed FROM gla ORDER BY Seq",
         FieldType::String, {Value("0.3"), Value("n1"), Value("n2")}, 1, true},
        {"a count, one row", "SELECT count(*) AS Computed FROM gla WHERE Journal = 2", FieldType::Integer,
         {Value(20)}, 1},
        {"a sum of money, one row", "SELECT SUM(Amount) AS Computed FROM gla", FieldType::Integer,
         {Value(22'125'000)}, 1},
        {"a long result, text in its first row", "SELECT 'n' || a.Seq AS Computed" + longResult, FieldType::String,
         {Value("n0"), Value("n0")}, 1},
        {"a long result, a real in its last row",
         "SELECT CASE WHEN a.Seq = 59 AND b.Seq = 59 THEN 0.5 ELSE a.Seq END AS Computed" + longResult,
         FieldType::Float, {Value(0.0), Value(0.0)}, 2},
    };
    int runs = 0;
    // With SQLITE_TRACE_STMT, the fourth argument is the statement's text. Only statements naming
    // "Computed" are counted, which gives the number of times the query ran.
    const auto countRuns = [](unsigned, void* count, void*, void* text) {
        if (std::strstr(static_cast<const char*>(text), "Computed"))
            ++*static_cast<int*>(count);
        return 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sqliteOnly && onTestServer())
            continue;
        std::vector<Value> scrolled;
        for (const bool forwardOnly : {false, true}) {
            SCOPED_TRACE(forwardOnly ? "forward only" : "scrollable");
            const bool counted = forwardOnly && !onTestServer();
            if (counted)
                sqlite3_trace_v2(static_cast<SqliteConnection&>(db->connection()).handle(), SQLITE_TRACE_STMT,
                                 countRuns, &(runs = 0));
            Dataset query(*db);
            // A closing semicolon and a comment after the query change nothing.
            query.setSql(c.sql + "; -- after the query");
            query.setForwardOnly(forwardOnly);
            query.open();
            const Field& computed = query.field("Computed");
            EXPECT_EQ(computed.type(), c.type);
            std::vector<Value> values;
            for (query.first(); !query.eof(); query.next())
                values.push_back(computed.value());
            if (counted) {
                // The trace is removed before the next case, so the callback never outlives the
                // counter.
                sqlite3_trace_v2(static_cast<SqliteConnection&>(db->connection()).handle(), 0, nullptr, nullptr);
                EXPECT_EQ(runs, c.forwardRuns);
            }
            ASSERT_GE(values.size(), c.first.size());
            // Only the first rows are compared with the case's listed values.
            EXPECT_EQ(std::vector(values.begin(), values.begin() + std::ptrdiff_t(c.first.size())), c.first);
            if (forwardOnly) {
                // false runs before true in the loop, so `scrolled` already holds the scrollable
                // values when the forward-only read is compared with them.
                EXPECT_EQ(values, scrolled);
            }
            scrolled = std::move(values);
        }
    }
}

TEST_F(DatasetTest, QueryTextIsOneStatement)
{
    const struct {
        const char* sql;
        bool accepted;
    } cases[] = {
        {"SELECT Seq FROM gla", true},
        {"SELECT Seq FROM gla;", true},
        {"  SELECT Seq FROM gla ; -- the journal lines\n  ", true},
        {"SELECT Seq FROM gla; DELETE FROM gla", false},
        {"SELECT Seq FROM gla; SELECT Account FROM gla", false},
        {"SELECT Seq FROM gla;; SELECT 1", false},
        {"SELECT Seq FROM gla; not sql at all", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Dataset query(*db);
        query.setSql(c.sql);
        if (c.accepted) {
            query.open();
            EXPECT_EQ(query.recordCount(), RowCount);
        } else {
            expectError(ErrorCode::InvalidRequest, [&] { query.open(); });
        }
    }
    auto ds = openDataset();
    // The dataset still counts every row, so the DELETE after the first statement never ran.
    EXPECT_EQ(ds->recordCount(), RowCount); // nothing after the first statement ran
}

TEST_F(DatasetTest, DataSourceRelaysChanges)
{
    auto ds = openDataset();
    DataSource source(ds.get());
    int data = 0, states = 0;
    std::vector<std::string> fields;
    QObject::connect(&source, &DataSource::dataChanged, [&] { ++data; });
    QObject::connect(&source, &DataSource::stateChanged, [&] { ++states; });
    QObject::connect(&source, &DataSource::fieldChanged, [&](Field* f) { fields.push_back(f->name()); });
    ds->next();
    // One move sends one dataChanged.
    EXPECT_EQ(data, 1);
    ds->edit();
    ds->field("Reference").setValue("N");
    ds->post();
    // Edit and post each change the state once, which gives two.
    EXPECT_EQ(states, 2);
    EXPECT_EQ(fields, std::vector<std::string>{"Reference"});
    ds.reset();
    // Destroying the dataset leaves the source pointing at no dataset.
    EXPECT_EQ(source.dataset(), nullptr);
}

// A post first lets its data sources store pending input: beforePost sees it, and a source that
// refuses the input stops the post with the record still in edit and nothing written.
TEST_F(DatasetTest, PostAsksItsSourcesToStoreTheirInputBeforeBeforePost)
{
    auto ds = openDataset();
    const auto id = ds->bookmark();
    DataSource source(ds.get());
    std::vector<std::string> events;
    bool refuse = true;
    // updateRecord is emitted at the start of post. A handler that throws stops the post there,
    // before beforePost.
    QObject::connect(&source, &DataSource::updateRecord, [&] {
        events.push_back("updateRecord");
        if (refuse)
            throw EDBEngineError(ErrorCode::ValueOutOfRange, "refused");
        ds->field("Reference").setValue("Typed");
    });
    ds->beforePost = [&](Dataset& posting) { events.push_back("BeforePost " + posting.field("Reference").asText()); };
    ds->edit();
    // The refused post leaves the record in Edit and fires no BeforePost.
    EXPECT_THROW(ds->post(), EDBEngineError);
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_EQ(events, std::vector<std::string>{"updateRecord"});

    refuse = false;
    events.clear();
    ds->post();
    // beforePost sees the value the source stored on this second post.
    EXPECT_EQ(events, (std::vector<std::string>{"updateRecord", "BeforePost Typed"}));
    EXPECT_EQ(Table(*db, "gla").readById(id)->values[4], Value("Typed"));
}

TEST_F(DatasetTest, EditInsideATransactionKeepsTheLockUntilItEnds)
{
    auto ds = openDataset();
    const auto id = ds->bookmark();
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    {
        Transaction t(*db);
        ds->edit();
        ds->field("Reference").setValue("T");
        ds->post();
        // After post inside the transaction, the record's lock is still held.
        expectError(ErrorCode::RecordLocked, [&] { (void)theirs.lockRecord("gla", id); });
    }
    (void)theirs.lockRecord("gla", id);
    EXPECT_EQ(Table(*db, "gla").readById(id)->values[4], Value("R0")); // rolled back
}

TEST_F(DatasetTest, ExclusiveOpenKeepsOtherModuleInstancesOut)
{
    Dataset mine(*db);
    mine.setTableName("gla");
    mine.setExclusive(true);
    mine.open();
    // Exclusive use shuts out only other owners; the same module instance opens the table again.
    auto again = openDataset(); // the same module instance opens it again
    EXPECT_TRUE(again->isOpen());

    Owner other;
    Database theirs(other, folder);
    theirs.open();
    Dataset blocked(theirs);
    blocked.setTableName("gla");
    expectError(ErrorCode::TableInExclusiveUse, [&] { blocked.open(); });
    EXPECT_FALSE(blocked.isOpen());
    // Both of this instance's datasets must close before the other instance can open the table.
    mine.close();
    again->close();
    blocked.open();
    EXPECT_EQ(blocked.recordCount(), RowCount);
}

namespace {

// The resident memory of this process, in bytes.
std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    // The second field of /proc/self/statm is the number of resident pages, so it is multiplied by
    // the page size to give bytes.
    return resident * ::sysconf(_SC_PAGESIZE);
}

} // namespace

TEST_F(DatasetTest, AFailedReReadAtEditKeepsNoLock)
{
    auto ds = openDataset();
    const auto id = ds->bookmark();
    // The table goes behind the engine's back, so the re-read after the lock fails.
    if (onTestServer()) {
        serverColumn(folder, "DROP TABLE gla");
        EXPECT_THROW(ds->edit(), EDBEngineError);
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        EXPECT_FALSE(db->holdsRecordLock("gla", id));
        return;
    }
    sqlite3* raw = nullptr;
    // Opens the shared file directly, outside the engine. The busy timeout waits out the engine's
    // own locks instead of failing at once.
    ASSERT_EQ(sqlite3_open((folder / Database::FileName).c_str(), &raw), SQLITE_OK);
    sqlite3_busy_timeout(raw, 5000);
    // Registers tamdesk_nocase on this handle so that the table's schema, which names it, can be
    // used. It compares bytes and then lengths.
    sqlite3_create_collation(raw, "tamdesk_nocase", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        return std::memcmp(x, y, size_t(std::min(a, b))) ?: a - b;
    });
    ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE gla", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    // edit takes the lock, the re-read fails, and the lock is released before the error leaves.
    EXPECT_THROW(ds->edit(), EDBEngineError);
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_FALSE(db->holdsRecordLock("gla", id));
}

TEST_F(DatasetTest, ClosingTheDatabaseUnderARecordInEditKeepsNoLock)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    auto ds = openDataset();
    const auto id = ds->bookmark();
    ds->edit();
    // The database closes while the record is in edit, and the dataset is destroyed after that.
    db->close();
    ds.reset();
    // Neither the record's lock nor the table's use lock outlives the close.
    EXPECT_NO_THROW((void)theirs.lockRecord("gla", id));
    Dataset exclusive(theirs);
    exclusive.setTableName("gla");
    exclusive.setExclusive(true);
    EXPECT_NO_THROW(exclusive.open()) << "the table's use lock stayed";
}

TEST_F(DatasetTest, OpeningAQueryAgainAndAgainAddsNeitherTablesNorMemory)
{
    Dataset query(*db);
    query.setSql("SELECT Account, Amount FROM gla WHERE Journal = :journal");
    auto openAndClose = [&](int times) {
        for (int i = 0; i < times; ++i) {
            // Journals 1 to 3 take turns, so each open binds a different value.
            query.setParam("journal", Value(i % 3 + 1));
            query.open();
            query.last();
            query.close();
        }
    };
    openAndClose(1000);
    // Measured only after the first 1,000 opens have settled caches and allocations. The next
    // 9,000 may then add less than 10%.
    const auto afterFirstThousand = residentBytes();
    openAndClose(9000);
    const auto afterTenThousand = residentBytes();
    RecordProperty("residentAfter1000", std::to_string(afterFirstThousand));
    RecordProperty("residentAfter10000", std::to_string(afterTenThousand));
    EXPECT_LT(afterTenThousand, afterFirstThousand * 11 / 10)
        << afterFirstThousand << " bytes after 1,000 opens, " << afterTenThousand << " after 10,000";

    // Counts this connection's temporary tables on either back end.
    auto tempTables = [&] {
        auto stmt = db->connection().prepare(
            onTestServer() ? "SELECT count(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema() AND relkind = 'r'"
                           : "SELECT count(*) FROM sqlite_temp_master WHERE type = 'table'");
        stmt.step();
        return stmt.columnInt(0);
    };
    const auto before = tempTables();
    for (int i = 0; i < 300; ++i) { // a dataset each time: the statements of the older ones go
        Dataset another(*db);
        another.setSql("SELECT Account FROM gla");
        another.open();
        another.last();
    }
    EXPECT_EQ(tempTables(), before);
    // The connection's statement cache stays within its fixed size however many queries have been
    // opened.
    EXPECT_LE(db->connection().cachedStatements(), StatementCache::Size);
}
