// A row read whole from a statement, as a dataset's window reads it, into the values of the row
// before.
#include "EngineFixture.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace tamdesk::db::test {

namespace {

TableDef everyTypeDef()
{
    TableDef def;
    def.name = "every";
    def.fields = {{"Name", FieldType::String, 40},    {"Count", FieldType::Integer},   {"Small", FieldType::Smallint},
                  {"Rate", FieldType::Float},         {"Amount", FieldType::Money},    {"Day", FieldType::Date},
                  {"At", FieldType::Time},            {"Done", FieldType::Logical},    {"Note", FieldType::Memo},
                  {"Rich", FieldType::FormattedMemo}, {"Data", FieldType::Bytes, 16}, {"Number", FieldType::AutoInc}};
    def.primaryKey = {"Number"};
    return def;
}

} // namespace

// Whatever kind and length of value the row before left in each place (a text longer or shorter, a
// number where this row is blank, a blank where it holds a number), each row reads back as stored,
// and as its columns read one by one.
TEST_F(EngineTest, ARowReadIntoTheRowBeforeHoldsItsOwnValuesOnly)
{
    const TableDef def = everyTypeDef();
    db->catalogue().create(def);
    const std::vector<std::vector<Value>> rows = {
        {"a name longer than any short text", 123456, 12, 2.5, Money::fromText("-12.34"), Date(2026, 2, 28),
         Time::fromIsoText("23:59:59.999"), true, std::string(300, 'm'), "<b>rich</b>", Bytes{1, 2, 3}, 1},
        {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), 2},
        {"b", -7, -3, -0.125, Money::fromText("0.01"), Date(1, 1, 1), Time(), false, "n", "r", Bytes{0}, 3},
        {"a name longer than any short text", 123456, 12, 2.5, Money::fromText("-12.34"), Date(2026, 2, 28),
         Time::fromIsoText("23:59:59.999"), true, std::string(300, 'm'), "<b>rich</b>", Bytes{1, 2, 3}, 4},
    };
    Table table(*db, "every");
    for (const auto& row : rows)
        table.insert(row);

    std::string columns = "__id";
    for (const auto& field : def.fields)
        columns += ", " + field.name;
    auto stmt = db->connection().prepare("SELECT " + columns + " FROM every ORDER BY __id");
    std::vector<Value> reused;
    size_t at = 0;
    for (; stmt.step(); ++at) {
        ASSERT_LT(at, rows.size());
        stmt.readRow(def.fields, 1, reused);
        std::vector<Value> oneByOne(def.fields.size());
        for (size_t i = 0; i < def.fields.size(); ++i)
            stmt.read(int(i) + 1, def.fields[i].type, oneByOne[i]);
        EXPECT_EQ(reused, rows[at]) << "row " << at;
        EXPECT_EQ(oneByOne, rows[at]) << "row " << at;
    }
    EXPECT_EQ(at, rows.size());
}

} // namespace tamdesk::db::test
