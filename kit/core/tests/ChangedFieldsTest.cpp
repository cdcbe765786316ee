// The changed-fields writer without a screen: only what the user changed is written onto the
// freshly locked and re-read rows, a field another workstation changed meanwhile is a conflict that
// writes nothing, a table without its row gets one, and a row held elsewhere is waited for.
#include "kit/core/ChangedFields.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "ui/SilentAbort.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

class ChangedFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Database::create(folder);
        db.open();
        theirs.open();
        db::TableDef def;
        def.name = "ctrl";
        def.fields = {{"Name", db::FieldType::String, 20, false},
                      {"Rate", db::FieldType::Float, 0, false},
                      {"Invoice", db::FieldType::Integer, 0, false}};
        db.catalogue().create(def);
        def.name = "empty";
        db.catalogue().create(def);
        row = db::Table(db, "ctrl").insert({"Acme", 5.0, 100});
        control = {&db, "ctrl", row, {{"Name", db::Value("Acme")}, {"Rate", db::Value(5.0)}, {"Invoice", db::Value(100)}}, {}};
    }
    std::vector<db::Value> stored(const char* table, std::int64_t id)
    {
        return db::Table(db, table).readById(id)->values;
    }
    // Another workstation writes one field of the row, as a form of its own would.
    void theyWrite(int field, db::Value value)
    {
        const db::RecordLock lock = theirs.lockRecord("ctrl", row);
        db::Table(theirs, "ctrl").update(row, {{field, std::move(value)}});
    }

    test::TempDir dir;
    std::filesystem::path folder = dir.path() / "co";
    db::Owner owner, other;
    db::Database db{owner, folder};
    db::Database theirs{other, folder};
    std::int64_t row = 0;
    RecordEdit control;
};

TEST_F(ChangedFieldsTest, OnlyChangedFieldsAreWrittenAndOtherWritesStay)
{
    theyWrite(2, db::Value(101)); // another workstation's next invoice
    control.changes["Rate"] = db::Value(7.5);
    ScriptedLockWait wait;
    EXPECT_TRUE(writeChanges({&control}, wait).empty());
    EXPECT_EQ(stored("ctrl", row), (std::vector<db::Value>{db::Value("Acme"), db::Value(7.5), db::Value(101)}));
    EXPECT_TRUE(control.changes.empty());
    EXPECT_EQ(control.read["Invoice"], db::Value(101)) << "what was written is what the form now holds";
}

TEST_F(ChangedFieldsTest, AFieldChangedOnBothSidesIsAConflictAndNothingIsWritten)
{
    theyWrite(0, db::Value("Acme Ltd"));
    control.changes["Name"] = db::Value("Acme Inc");
    control.changes["Rate"] = db::Value(7.5);
    ScriptedLockWait wait;
    const auto conflicts = writeChanges({&control}, wait);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].field, "Name");
    EXPECT_EQ(conflicts[0].current, db::Value("Acme Ltd"));
    EXPECT_EQ(stored("ctrl", row), (std::vector<db::Value>{db::Value("Acme Ltd"), db::Value(5.0), db::Value(100)}));
}

TEST_F(ChangedFieldsTest, ATableWithoutItsRowGetsOneWithZeroNumbers)
{
    RecordEdit missing{&db, "empty", std::nullopt, {}, {{"Name", db::Value("New")}}};
    ScriptedLockWait wait;
    EXPECT_TRUE(writeChanges({&missing}, wait).empty());
    ASSERT_TRUE(missing.id);
    const auto values = stored("empty", *missing.id);
    EXPECT_EQ(values[0], db::Value("New"));
    EXPECT_EQ(values[1].toDouble(), 0.0);
    EXPECT_EQ(values[2].toInt(), 0);
}

TEST_F(ChangedFieldsTest, ARowHeldElsewhereIsWaitedForAndAbandoningWritesNothing)
{
    const db::RecordLock held = theirs.lockRecord("ctrl", row);
    control.changes["Rate"] = db::Value(7.5);
    ScriptedLockWait wait({false}); // the user abandons at the first question
    EXPECT_THROW(writeChanges({&control}, wait), ui::SilentAbort);
    EXPECT_EQ(wait.questionsAsked(), 1);
    EXPECT_FALSE(wait.pauses().empty());
    EXPECT_EQ(stored("ctrl", row)[1], db::Value(5.0));
    EXPECT_EQ(control.changes.size(), 1u) << "what the user typed is kept";
}

} // namespace
} // namespace tamdesk::kitcore
