/*
 * Checks parseTables, which turns "table NAME ... end" blocks into table definitions. Field lines
 * give a name, type, optional size and flags, and "primary" and "index" lines give keys. "like"
 * copies another table's fields, and "private" marks the table. Each mistake raises a SchemaError
 * whose message starts with the file name and line, and the tests match those messages.
 */
#include "companydb/SchemaParser.h"

#include <gtest/gtest.h>

namespace tamdesk::companydb {
namespace {

using db::FieldType;

// "#" starts a comment at the start of a line or after a blank, but a "#" inside a name stays part
// of it. The index on car names its fields in another case to test respelling.
constexpr const char* fixture = R"(# a comment line
table car                       # a comment after the header
  Car_client   String 10   required
  Car_note     String
  Car_count    Smallint
  Car_rate     Float
  Car_amount   Money
  Car_date     Date
  Car_time     Time
  Car_paid     Logical
  Car_memo     Memo 200
  Car_rich     FormattedMemo 240
  Car_blob     Bytes 16
  Car_seq      AutoInc
  Emp_#_children Integer        # a "#" inside a name is part of it
  primary Car_client Car_seq
  index ByMemo  car_NOTE Car_date  ci desc unique
end

table car_temp0 like car private
  Car_Payment  Money
  index Invoice Car_client
end
)";

TEST(SchemaParser, ReadsFieldsInOrderWithTypesSizesKeysAndFlags)
{
    // The second argument is the file name that error messages cite.
    const auto tables = parseTables(fixture, "fixture.tables");
    ASSERT_EQ(tables.size(), 2u);
    const db::TableDef& car = tables[0];
    EXPECT_EQ(car.name, "car");
    EXPECT_FALSE(car.isPrivate);

    struct Expected {
        const char* name;
        FieldType type;
        int size;
        bool required;
    };
    // A String without a size gets 20, and types that take no size read as 0. Only Car_client is
    // required.
    const Expected expected[] = {
        {"Car_client", FieldType::String, 10, true},  {"Car_note", FieldType::String, 20, false},
        {"Car_count", FieldType::Smallint, 0, false}, {"Car_rate", FieldType::Float, 0, false},
        {"Car_amount", FieldType::Money, 0, false},   {"Car_date", FieldType::Date, 0, false},
        {"Car_time", FieldType::Time, 0, false},      {"Car_paid", FieldType::Logical, 0, false},
        {"Car_memo", FieldType::Memo, 200, false},    {"Car_rich", FieldType::FormattedMemo, 240, false},
        {"Car_blob", FieldType::Bytes, 16, false},    {"Car_seq", FieldType::AutoInc, 0, false},
        {"Emp_#_children", FieldType::Integer, 0, false},
    };
    ASSERT_EQ(car.fields.size(), std::size(expected));
    for (std::size_t i = 0; i < car.fields.size(); ++i) {
        EXPECT_EQ(car.fields[i].name, expected[i].name);
        EXPECT_EQ(car.fields[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(car.fields[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(car.fields[i].required, expected[i].required) << expected[i].name;
    }
    EXPECT_EQ(car.primaryKey, (std::vector<std::string>{"Car_client", "Car_seq"}));
    ASSERT_EQ(car.indexes.size(), 1u);
    // Index fields are spelled as the table spells them, whatever the case written in the index.
    EXPECT_EQ(car.indexes[0].fields, (std::vector<std::string>{"Car_note", "Car_date"}));
    EXPECT_TRUE(car.indexes[0].caseInsensitive);
    EXPECT_TRUE(car.indexes[0].descending);
    EXPECT_TRUE(car.indexes[0].unique);
}

TEST(SchemaParser, LikeCopiesTheFieldsButNotTheKeys)
{
    const auto tables = parseTables(fixture, "fixture.tables");
    const db::TableDef& temp = tables[1];
    EXPECT_TRUE(temp.isPrivate);
    // like copies every field of car, in order, and appends the new one. The primary key and car's
    // index are not copied, so only the table's own index remains.
    ASSERT_EQ(temp.fields.size(), tables[0].fields.size() + 1);
    EXPECT_EQ(temp.fields.front().name, "Car_client");
    EXPECT_EQ(temp.fields.back().name, "Car_Payment");
    EXPECT_TRUE(temp.primaryKey.empty());
    ASSERT_EQ(temp.indexes.size(), 1u);
    EXPECT_EQ(temp.indexes[0].name, "Invoice");
}

TEST(SchemaParser, LikeFindsTablesOfEarlierFiles)
{
    const auto earlier = parseTables(fixture, "first.tables");
    // The third argument resolves like names that this text does not define. It receives the name
    // as written ("CAR.db"), and returning nullptr means no such table.
    const auto later = parseTables("table testcar like CAR.db\nend\n", "second.tables",
                                   [&](std::string_view name) -> const db::TableDef* {
                                       return name == "CAR.db" ? &earlier[0] : nullptr;
                                   });
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].fields.size(), earlier[0].fields.size());
}

TEST(SchemaParser, ReportsEachMistakeWithItsFileAndLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             // A missing "end" is reported at the table's header line, and every other mistake at
             // its own line. Field names compare without case ("A" and "a"), and table names
             // without case or a ".db" ending ("t" and "T.db"). Names starting with "__" are
             // refused.
             Case{"tabel glm\nend\n", "x.tables:1: expected \"table NAME\""},
             Case{"table glm\n  A Integer\n", "x.tables:1: table glm has no \"end\""},
             Case{"table glm\n  A Number\nend\n", "x.tables:2: unknown type \"Number\""},
             Case{"table glm\n  A String 0\nend\n", "x.tables:2: size of A must be 1 to 255"},
             Case{"table glm\n  A String 256\nend\n", "x.tables:2: size of A must be 1 to 255"},
             Case{"table glm\n  A Memo\nend\n", "x.tables:2: field A of type Memo needs a size"},
             Case{"table glm\n  A Integer 4\nend\n", "x.tables:2: unexpected \"4\""},
             Case{"table glm\n  A Integer\n  a Money\nend\n", "x.tables:3: field a is defined twice"},
             Case{"table glm\n  A Integer\n  primary B\nend\n", "x.tables:3: index field B is not a field"},
             Case{"table glm\n  A Integer\n  index I A A\nend\n", "x.tables:3: index field A is named twice"},
             Case{"table glm\n  A Integer\n  index I\nend\n", "x.tables:3: expected \"index NAME FIELD...\""},
             Case{"table glm\n  A Integer\n  index I ci\nend\n", "x.tables:3: an index needs at least one field"},
             Case{"table glm\n  A Integer\n  primary A\n  primary A\nend\n", "x.tables:4: table glm has two primary keys"},
             Case{"table t like nothing\nend\n", "x.tables:1: table nothing is not defined"},
             Case{"table t shared\nend\n", "x.tables:1: unknown word \"shared\""},
             Case{"table t\nend\ntable T.db\nend\n", "x.tables:3: table T.db is defined twice"},
             Case{"table t\n  __id Integer\nend\n", "x.tables:2: a field name may not begin with \"__\""},
         }) {
        // Each text must throw a SchemaError. Messages are matched as substrings, so they may
        // carry more text around the expected part.
        try {
            parseTables(c.text, "x.tables");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SchemaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.message;
        }
    }
}

} // namespace
} // namespace tamdesk::companydb
