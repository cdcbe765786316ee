/*
 * Converts the value a Value holds into each kind a caller asks for. Each toX switches on kind()
 * and reads the variant alternative directly; kinds it has no rule for fall back to toInt or
 * toText. A conversion that cannot be made goes through refuse and raises ValueOutOfRange, so no
 * method returns a quiet default, except that null reads as zero, empty text, Money zero or false.
 * Text is parsed with from_chars and must be used up to its last character, and a Float is written
 * in its shortest round-trip form from to_chars.
 */
#include "db/Value.h"

#include "core/Error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tamdesk::db {

namespace {

// Marked noreturn so that a switch can end in it without a return value; every conversion that
// cannot be made throws from here.
[[noreturn]] void refuse(const std::string& what)
{
    throw EDBEngineError(ErrorCode::ValueOutOfRange, what);
}

std::int64_t parseInteger(const std::string& text)
{
    std::int64_t value = 0;
    // from_chars takes no leading blanks or '+', and flags overflow as an error; "" fails as
    // invalid_argument.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring `end` to reach the text's end refuses trailing characters: "12" reads as 12, while
    // "12x" and "12 " are refused.
    if (error != std::errc() || end != text.data() + text.size())
        refuse("\"" + text + "\" is not a whole number.");
    return value;
}

std::string shortestText(double value)
{
    // Room for any double's shortest form, which takes at most 24 characters.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Money's canonical text without trailing zero decimals: "12.5", "3".
std::string moneyText(Money money)
{
    std::string text = money.toString();
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        // Only a text with a dot is trimmed, so "100" keeps its zeros. "12.50" cuts after the '5'
        // to "12.5"; "3.00" becomes "3." and then loses the dot.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

} // namespace

std::int64_t Value::toInt() const
{
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return std::get<std::int64_t>(data_);
    case Kind::Float: {
        const double v = std::get<double>(data_);
        // 9.2e18 lies just under the int64 limit (about 9.223e18), so llround cannot overflow. NaN
        // and infinities are refused too. Halves round away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
            refuse("The number " + shortestText(v) + " does not fit a whole number.");
        return std::llround(v);
    }
    case Kind::Text:
        return parseInteger(std::get<std::string>(data_));
    case Kind::Money: {
        const auto raw = std::get<Money>(data_).raw();
        // Any remainder means a fractional amount, so the division below is always exact.
        if (raw % Money::scale != 0)
            refuse("The amount " + moneyText(std::get<Money>(data_)) + " is not a whole number.");
        return raw / Money::scale;
    }
    case Kind::Logical:
        return std::get<bool>(data_) ? 1 : 0;
    case Kind::Date:
    case Kind::Time:
    case Kind::Bytes:
        break;
    }
    refuse("This value is not a number.");
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Float:
        return std::get<double>(data_);
    case Kind::Money:
        return std::get<Money>(data_).toDouble();
    case Kind::Text: {
        const auto& text = std::get<std::string>(data_);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            refuse("\"" + text + "\" is not a number.");
        return value;
    }
    // Null (0.0), Integer and Logical go through toInt; Date, Time and Bytes are refused there.
    default:
        return double(toInt());
    }
}

std::string Value::toText() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return std::to_string(std::get<std::int64_t>(data_));
    case Kind::Float:
        return shortestText(std::get<double>(data_));
    case Kind::Text:
        return std::get<std::string>(data_);
    case Kind::Money:
        return moneyText(std::get<Money>(data_));
    case Kind::Date:
        return std::get<Date>(data_).toIsoText();
    case Kind::Time:
        return std::get<Time>(data_).toIsoText();
    case Kind::Logical:
        return std::get<bool>(data_) ? "True" : "False";
    case Kind::Bytes: {
        const auto& bytes = std::get<Bytes>(data_);
        return std::string(bytes.begin(), bytes.end());
    }
    }
    return {};
}

Money Value::toMoney() const
{
    switch (kind()) {
    case Kind::Null:
        return Money();
    case Kind::Money:
        return std::get<Money>(data_);
    case Kind::Float:
        return Money::fromDouble(std::get<double>(data_));
    case Kind::Text:
        return Money::fromText(std::get<std::string>(data_));
    default:
        // Integer and Logical scale one whole unit by the integer; Date, Time and Bytes are
        // refused inside toInt before any Money is made.
        return Money::fromRaw(Money::scale).times(toInt()); // overflow-checked
    }
}

Date Value::toDate() const
{
    if (kind() == Kind::Date)
        return std::get<Date>(data_);
    if (kind() == Kind::Text)
        return Date::fromIsoText(std::get<std::string>(data_));
    // Unlike most conversions, null is refused here rather than given a default.
    refuse("This value is not a date.");
}

Time Value::toTime() const
{
    if (kind() == Kind::Time)
        return std::get<Time>(data_);
    if (kind() == Kind::Text)
        return Time::fromIsoText(std::get<std::string>(data_));
    refuse("This value is not a time.");
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Null:
        return false;
    case Kind::Logical:
        return std::get<bool>(data_);
    case Kind::Text: {
        const auto& text = std::get<std::string>(data_);
        // Only these exact spellings are accepted: "TRUE" or "yes" reach refuse.
        if (text == "True" || text == "true" || text == "1")
            return true;
        if (text == "False" || text == "false" || text == "0" || text.empty())
            return false;
        refuse("\"" + text + "\" is not a logical value.");
    }
    default:
        // Float 0.4 rounds to 0 and gives false; Money 0.5 is refused as not whole; Date, Time and
        // Bytes are refused.
        return toInt() != 0;
    }
}

Bytes Value::toBytes() const
{
    if (kind() == Kind::Bytes)
        return std::get<Bytes>(data_);
    // Other kinds become the bytes of their text: Integer 42 gives '4','2', and null gives no
    // bytes.
    const std::string text = toText();
    return Bytes(text.begin(), text.end());
}

} // namespace tamdesk::db
