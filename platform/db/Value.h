#pragma once
// Value: one typed field value as the engine reads and writes it (null, integer, float, text, Money,
// Date, Time, logical, bytes). Conversions between kinds are explicit and exact where they can be;
// a conversion that cannot be made raises EDBEngineError ValueOutOfRange.
#include "core/Money.h"
#include "core/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamdesk::db {

using Bytes = std::vector<std::uint8_t>;

class Value {
public:
    enum class Kind { Null, Integer, Float, Text, Money, Date, Time, Logical, Bytes };

    Value() = default;
    Value(std::int64_t v) : data_(v) {}
    Value(int v) : data_(std::int64_t(v)) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(tamdesk::db::Money v) : data_(v) {}
    Value(tamdesk::db::Date v) : data_(v) {}
    Value(tamdesk::db::Time v) : data_(v) {}
    Value(bool v) : data_(v) {}
    Value(tamdesk::db::Bytes v) : data_(std::move(v)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Typed access. Null reads as 0, 0.0, "", Money 0, false or no bytes; a Date or Time read from
    // null is refused (ValueOutOfRange). Text converts from numbers, Money, Date and Time (ISO forms).
    std::int64_t toInt() const;
    double toDouble() const;
    std::string toText() const;
    tamdesk::db::Money toMoney() const; // from a double through its shortest decimal form
    tamdesk::db::Date toDate() const;   // from ISO text
    tamdesk::db::Time toTime() const;   // from ISO text
    bool toBool() const;
    tamdesk::db::Bytes toBytes() const;
    // The text itself when the value holds text (no copy), otherwise null.
    const std::string* text() const { return std::get_if<std::string>(&data_); }
    // The integer itself when the value holds an integer, otherwise null.
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&data_); }
    // The value of its own kind, without a conversion: a statement binds it as it is held. Only for
    // the kind() the value has.
    template <typename T>
    const T& held() const
    {
        return *std::get_if<T>(&data_);
    }
    // Makes the value this text, written into the text it holds already where it holds one: a row
    // read into again takes no allocation for a text that fits where the last one was. `text` lies
    // outside the value (a storage's own text, as a statement's column gives it).
    void assignText(std::string_view text)
    {
        if (std::string* held = std::get_if<std::string>(&data_)) {
            // Appended to the emptied one, which it never overlaps: no look for an overlap, as
            // assign() makes.
            held->clear();
            held->append(text);
        } else
            data_.emplace<std::string>(text);
    }
    // Makes the value `v` of its own kind (an integer, a real number, Money, a date, a time or a
    // logical), written over the one it holds when that is of the same kind: a row read into again
    // changes its values in place.
    template <typename T>
    void assign(T v)
    {
        if (T* held = std::get_if<T>(&data_))
            *held = v;
        else
            data_.emplace<T>(v);
    }
    // Makes the value null.
    void clear()
    {
        if (!isNull())
            data_.emplace<std::monostate>();
    }

    // Same kind and same value (Money compares exactly; no cross-kind equality).
    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, tamdesk::db::Money,
                 tamdesk::db::Date, tamdesk::db::Time, bool, tamdesk::db::Bytes>
        data_;
};

} // namespace tamdesk::db
