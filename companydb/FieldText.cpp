/*
 * Turns a field's text from a data file into its typed value. An empty text gives the default
 * (null) value, and each type is read by its own rule. Every refusal goes through refuse, which
 * throws DataFileError quoting the text and naming the field. Errors that the Money, Date and Time
 * readers raise as db::EDBEngineError become the same DataFileError.
 */
#include "companydb/FieldText.h"

#include "companydb/DataFile.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Money.h"
#include "core/Text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tamdesk::companydb {

namespace {

using db::FieldType;

[[noreturn]] void refuse(const db::FieldDef& field, std::string_view text, const char* what)
{
    throw DataFileError("\"" + std::string(text) + "\" is not " + what + " for field " + field.name);
}

// The whole text must be read, so "12a" or " 12" is refused. A value outside low..high is refused
// too: "40000" fails for a Smallint, whose high is 32767.
std::int64_t integerIn(const db::FieldDef& field, std::string_view text, std::int64_t low, std::int64_t high)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        refuse(field, text, "a whole number in range");
    return value;
}

} // namespace

db::Value valueFromText(const db::FieldDef& field, std::string_view text)
{
    if (text.empty())
        return {};
    try {
        switch (field.type) {
        case FieldType::String:
            // Cutting to the field's size in characters must leave the normalized text whole. With
            // a size of 3, "abcd" is cut to "abc" and refused.
            if (db::cutToCharacters(text, std::size_t(field.size)) != db::normalizedNfc(text))
                refuse(field, text, "short enough");
            return db::Value(std::string(text));
        case FieldType::Memo:
        case FieldType::FormattedMemo:
            return db::Value(std::string(text));
        case FieldType::Integer:
        case FieldType::AutoInc:
            return db::Value(integerIn(field, text, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()));
        case FieldType::Smallint:
            return db::Value(integerIn(field, text, std::numeric_limits<std::int16_t>::min(),
                                       std::numeric_limits<std::int16_t>::max()));
        case FieldType::Float: {
            double value = 0;
            // from_chars also reads "inf" and "nan", so isfinite keeps those out. A partial read
            // such as "1.5x" is caught by the end check.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
                refuse(field, text, "a number");
            return db::Value(value);
        }
        case FieldType::Money:
            return db::Value(db::Money::fromText(text));
        case FieldType::Date:
            return db::Value(db::Date::fromIsoText(text));
        case FieldType::Time:
            return db::Value(db::Time::fromIsoText(text));
        case FieldType::Logical:
            // Only these exact lower-case words are accepted, so "True" or "1" is refused.
            if (text == "true")
                return db::Value(true);
            if (text == "false")
                return db::Value(false);
            refuse(field, text, "true or false");
        case FieldType::Bytes:
            // A Bytes field is refused for any non-empty text.
            refuse(field, text, "a value a data file can give");
        }
    } catch (const db::EDBEngineError&) {
        refuse(field, text, "a valid value");
    }
    // Reached only for a field type that none of the cases handle.
    refuse(field, text, "a value of a known type");
}

} // namespace tamdesk::companydb
