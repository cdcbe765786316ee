// Conversions between value kinds, and the values fields store.
#include "core/Error.h"
#include "db/Table.h"
#include "db/Value.h"

#include <gtest/gtest.h>

using namespace tamdesk::db;

// Each expectation converts one value kind to another and compares it with a result built
// directly, so any rounding or drift fails the test.
TEST(Value, ConvertsBetweenKindsExactly)
{
    EXPECT_EQ(Value(1.115).toMoney(), Money::fromText("1.115")); // the double's shortest decimal form
    // Twelve point three four five six is held as the raw integer 123456, so money keeps four
    // fraction digits as a scaled integer.
    EXPECT_EQ(Value("12.3456").toMoney().raw(), 123456);
    EXPECT_EQ(Value(std::int64_t(7)).toMoney(), Money::fromText("7"));
    // Money written as text drops trailing fraction zeros: 12.50 becomes "12.5".
    EXPECT_EQ(Value(Money::fromText("12.50")).toText(), "12.5");
    EXPECT_EQ(Value(Money::fromText("-3")).toInt(), -3);
    EXPECT_EQ(Value(Date(2026, 2, 28)).toText(), "2026-02-28");
    EXPECT_EQ(Value("2026-02-28").toDate(), Date(2026, 2, 28));
    // Text without seconds reads as a time with zero seconds and zero milliseconds.
    EXPECT_EQ(Value("08:05").toTime().toIsoText(), "08:05:00.000");
    EXPECT_EQ(Value("True").toBool(), true);
    // A blank value converts to empty text and to zero money, but a blank to date is refused in
    // the next test.
    EXPECT_EQ(Value().toText(), "");
    EXPECT_EQ(Value().toMoney(), Money());
}

TEST(Value, RefusesWhatDoesNotConvert)
{
    // Each case pairs a label with an action that must throw EDBEngineError carrying
    // ValueOutOfRange; "1.23456" has one fraction digit more than money holds and is refused
    // rather than rounded.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"fraction to integer", [] { Value(Money::fromText("1.5")).toInt(); }},
        {"text to integer", [] { Value("12a").toInt(); }},
        {"text to money", [] { Value("1.23456").toMoney(); }},
        {"blank to date", [] { Value().toDate(); }},
        {"bad date", [] { Value("2026-13-01").toDate(); }},
        {"bad logical", [] { Value("maybe").toBool(); }},
    };
    for (const auto& [what, action] : cases) {
        try {
            action();
            // Reached only when the action returned without throwing; an exception of another type
            // escapes the catch and fails the whole test.
            ADD_FAILURE() << what;
        } catch (const EDBEngineError& e) {
            EXPECT_TRUE(e.is(ErrorCode::ValueOutOfRange)) << what << ": " << e.what();
        }
    }
}

// storedValue turns a typed value into its field's kind: text is cut to the string length (3
// here), the double 0.1 becomes the money 0.1 exactly, and 1 becomes true.
TEST(Value, FieldsStoreTheirOwnKind)
{
    const struct {
        FieldDef field;
        Value typed;
        Value stored;
    } cases[] = {
        {{"S", FieldType::String, 3}, "abcdef", "abc"},
        {{"I", FieldType::Integer}, "42", 42},
        {{"M", FieldType::Money}, 0.1, Money::fromText("0.1")},
        {{"D", FieldType::Date}, "2026-03-31", Date(2026, 3, 31)},
        {{"L", FieldType::Logical}, 1, true},
        {{"F", FieldType::Float}, "2.5", 2.5},
        {{"B", FieldType::Bytes, 2}, "ab", Bytes{'a', 'b'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedValue(c.field, c.typed), c.stored) << c.field.name;
    // Unlike a string, a bytes value longer than its field size is refused instead of cut.
    EXPECT_THROW(storedValue({"B", FieldType::Bytes, 2}, "abc"), EDBEngineError);
    // An integer that does not fit a Smallint field is refused rather than wrapped.
    EXPECT_THROW(storedValue({"I", FieldType::Smallint}, 32768), EDBEngineError);
}

// A value already in its field's stored form is stored as it is, without a copy; any other is
// converted exactly as storedValue(def, value) converts it.
TEST(Value, AValueAlreadyStoredSoIsNotConvertedAgain)
{
    // kept says whether storedValue handed back the very object it was given; stored is the value
    // expected either way.
    const struct {
        FieldDef field;
        Value typed;
        bool kept;
        Value stored;
    } cases[] = {
        {{"S", FieldType::String, 3}, "abc", true, "abc"},
        {{"S", FieldType::String, 3}, "abcd", false, "abc"},
        {{"S", FieldType::String, 3}, "e\u0301t\u00e9", false, "\u00e9t\u00e9"},
        {{"S", FieldType::String, 3}, 42, false, "42"},
        {{"M", FieldType::Memo}, "e\u0301", false, "\u00e9"},
        {{"M", FieldType::Memo}, std::string(300, 'a'), true, std::string(300, 'a')},
        {{"I", FieldType::Integer}, 7, true, 7},
        {{"I", FieldType::Integer}, "7", false, 7},
        {{"I", FieldType::Integer}, true, false, 1},
        {{"A", FieldType::Money}, Money::fromText("1.5"), true, Money::fromText("1.5")},
        {{"A", FieldType::Money}, 2, false, Money::fromText("2")},
        {{"D", FieldType::Date}, Date(2026, 3, 31), true, Date(2026, 3, 31)},
        {{"D", FieldType::Date}, "2026-03-31", false, Date(2026, 3, 31)},
        {{"L", FieldType::Logical}, false, true, false},
        {{"N", FieldType::Integer}, Value(), true, Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.name + " " + c.typed.toText());
        // The three-argument form writes any conversion into this scratch value and returns a
        // reference to it, so converted must outlive stored.
        Value converted;
        const Value& stored = storedValue(c.field, c.typed, converted);
        // Compares addresses: equal only when the input was returned unconverted.
        EXPECT_EQ(&stored == &c.typed, c.kept);
        EXPECT_EQ(stored, c.stored);
        // The two-argument form must give the same stored value.
        EXPECT_EQ(storedValue(c.field, c.typed), c.stored);
    }
    Value converted;
    EXPECT_THROW(storedValue({"I", FieldType::Smallint}, Value(40000), converted), EDBEngineError);
}

// A row read into again: whatever the value held, it holds the text alone afterwards.
TEST(Value, AssignedTextReplacesWhatTheValueHeld)
{
    // held covers every kind, including a text longer than the one assigned, so assignText must
    // replace the old content and not just overwrite part of it.
    const std::vector<Value> held = {Value(), Value(7), Value(1.5), Value("a longer text than the one assigned"),
                                     Value(Money::fromText("2.50")), Value(Date(2026, 2, 28)), Value(true),
                                     Value(Bytes{1, 2})};
    for (const std::string_view text : {"81", ""})
        for (size_t at = 0; at < held.size(); ++at) {
            Value value = held[at];
            value.assignText(text);
            // The result must equal a freshly built text value, with nothing left of the kind held
            // before.
            EXPECT_EQ(value, Value(std::string(text))) << "value " << at << ", text \"" << text << "\"";
        }
}
