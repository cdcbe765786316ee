// The catalogue's JSON text of a table definition: read back as written, blanks, escapes and keys
// it does not know as JSON allows them, and a damaged text refused.
#include "core/Error.h"
#include "db/CatalogueJson.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace tamdesk::db;

namespace {

// std::tie makes a tuple of references, so the listed members are compared in one EXPECT_EQ; a
// member left out of the tuple is not checked.
auto asTuple(const FieldDef& f)
{
    return std::tie(f.name, f.type, f.size, f.required);
}

auto asTuple(const IndexDef& i)
{
    return std::tie(i.name, i.fields, i.caseInsensitive, i.descending, i.unique);
}

// The sizes are asserted before the loops index both vectors, so a count mismatch stops the check
// before an out-of-range read.
void expectSame(const TableDef& read, const TableDef& expected)
{
    EXPECT_EQ(read.name, expected.name);
    ASSERT_EQ(read.fields.size(), expected.fields.size());
    for (size_t i = 0; i < read.fields.size(); ++i)
        EXPECT_EQ(asTuple(read.fields[i]), asTuple(expected.fields[i])) << expected.fields[i].name;
    EXPECT_EQ(read.primaryKey, expected.primaryKey);
    ASSERT_EQ(read.indexes.size(), expected.indexes.size());
    for (size_t i = 0; i < read.indexes.size(); ++i)
        EXPECT_EQ(asTuple(read.indexes[i]), asTuple(expected.indexes[i])) << expected.indexes[i].name;
    EXPECT_EQ(read.isPrivate, expected.isPrivate);
}

} // namespace

TEST(CatalogueJson, ADefinitionIsReadBackAsWritten)
{
    // Quotes and accented letters in the table and key names make toJson escape them and write
    // them as UTF-8.
    TableDef def{"Écritures \"2026\"", {}, {"Numéro", "Ligne"}, {}, true};
    // One name per FieldType up to AutoInc, so the array needs int(AutoInc) + 1 entries. The names
    // cover quotes, a backslash, a slash, a tab, a control byte and a four-byte UTF-8 sequence.
    const char* const names[] = {"Numéro", "Say \"hi\" \\ / now", "Tab\there", "Ctl\x01", "Smile \xF0\x9F\x98\x80",
                                 "Ligne", "Montant", "Date", "Heure", "Payé", "Note", "Données"};
    for (int type = 0; type <= int(FieldType::AutoInc); ++type)
        def.fields.push_back({names[type], FieldType(type), type * 40, type % 2 == 0});
    def.indexes.push_back({"ByName", {"Say \"hi\" \\ / now", "Numéro"}, true, false, true});
    def.indexes.push_back({"ByDate", {"Date"}, false, true, false});
    const TableDef empty{"empty", {}, {}, {}, false};
    // The empty definition checks that no fields, keys or indexes appear from nowhere.
    for (const TableDef& written : {def, empty}) {
        SCOPED_TRACE(written.name);
        expectSame(tableDefFromJson(toJson(written)), written);
    }
}

TEST(CatalogueJson, BlanksEscapesAndUnknownKeysAreReadAsJsonHasThem)
{
    const TableDef expected{"caf\u00e9 \U0001F600/\n",
                            {{"A", FieldType::Money, 0, true}, {"B", FieldType::String, 12, false}},
                            {"A"},
                            {},
                            false};
    // The unknown "later" key, with nested values and a "}" inside a string, must be skipped
    // whole. The size 12.0 is read as 12, and the surrogate pair joins into one character. A's
    // missing size reads as 0 and the missing private flag reads as false.
    const std::string text = " {\n \"later\" : {\"x\": [1, -2.5e3, true, null, \"}\"]},\n"
                             " \"name\" : \"caf\\u00e9 \\ud83d\\ude00\\/\\n\" ,\n"
                             " \"fields\" : [ {\"type\":\"Money\", \"required\" : true, \"name\":\"A\"} ,"
                             " {\"name\":\"B\",\"type\":\"String\",\"size\":12.0,\"required\":false} ],\n"
                             " \"primaryKey\": [\"A\"], \"indexes\": [ ] } ";
    expectSame(tableDefFromJson(text), expected);
}

TEST(CatalogueJson, ADamagedDefinitionIsRefused)
{
    const char* const damaged[] = {
        "",
        "{",
        "[]",
        "{\"name\":}",
        "{\"name\":\"a\"} x",
        "{\"name\":\"a\",}",
        "{\"name\":\"a\\q\"}",
        "{\"name\":\"\\ud800\"}",
        "{\"name\":\"a\"",
        "{\"name\":\"new\nline\"}",
        "{\"fields\":[{\"name\":\"A\",\"type\":\"Decimal\"}]}",
        "{\"fields\":[{\"name\":\"A\",\"type\":\"String\",\"size\":1.5}]}",
        "{\"private\":tru}",
    };
    for (const char* text : damaged) {
        try {
            tableDefFromJson(text);
            // Reaching here means the text was accepted. An exception of another type is not
            // caught and fails the test.
            ADD_FAILURE() << "read: " << text;
        } catch (const EDBEngineError& e) {
            // Malformed catalogue text is reported as StorageFailure, not as ValueOutOfRange.
            EXPECT_TRUE(e.is(ErrorCode::StorageFailure)) << text;
        }
    }
}
