#pragma once
// Field: one column of a dataset's current record: a data field of the table, a calculated field
// (set in OnCalcFields) or a lookup field (read from another dataset by key). Typed access converts
// through Value. Every assignment goes through setValue(), which a field class may override to
// apply its own assignment rule (the currency field rounds to cents); OnValidate may refuse a
// value by throwing, and OnChange follows a stored change.
#include "db/TableDef.h"
#include "db/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// The lowest and the highest number a field takes from the user (a percentage from 0 to 100).
struct NumberRange {
    double low = 0;
    double high = 0;
};

// What a field class is made from; the opening code chooses the class per field.
struct FieldSpec {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
    FieldKind kind = FieldKind::Data;
};

class Field {
public:
    Field(Dataset& dataset, FieldSpec spec, int index);
    virtual ~Field() = default;
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& name() const { return spec_.name; }
    FieldType type() const { return spec_.type; }
    int size() const { return spec_.size; }
    bool isRequired() const { return spec_.required; }
    FieldKind kind() const { return spec_.kind; }
    Dataset& dataset() const { return dataset_; }

    Value value() const;
    bool isNull() const { return stored().isNull(); }
    // The assignment rule: validates (OnValidate), converts to the field's type, stores, then
    // OnChange. Only in the edit or insert state for data fields; calculated fields any time in
    // OnCalcFields.
    virtual void setValue(const Value& v);
    void clear() { setValue(Value()); }

    std::string asText() const { return stored().toText(); }
    std::int64_t asInteger() const { return stored().toInt(); }
    double asFloat() const { return stored().toDouble(); }
    tamdesk::db::Money asMoney() const { return stored().toMoney(); }
    tamdesk::db::Date asDate() const { return stored().toDate(); }
    bool asBoolean() const { return stored().toBool(); }
    tamdesk::db::Bytes asBytes() const { return stored().toBytes(); }
    virtual void setAsText(const std::string& text);
    void setAsInteger(std::int64_t v) { setValue(Value(v)); }
    virtual void setAsFloat(double v) { setValue(Value(v)); }
    void setAsMoney(tamdesk::db::Money v) { setValue(Value(v)); }
    void setAsDate(tamdesk::db::Date v) { setValue(Value(v)); }
    void setAsBoolean(bool v) { setValue(Value(v)); }
    void setAsBytes(tamdesk::db::Bytes v) { setValue(Value(std::move(v))); }

    // Display and edit formats. The text shown is the installed formatter's (the kit installs one
    // that knows the user's formats) or, without one, asText().
    std::string displayFormat;
    std::string editFormat;
    std::string displayText() const;
    std::string editText() const;
    using Formatter = std::function<std::string(const Field&, const std::string& format)>;
    static void setFormatter(Formatter formatter);

    // The numbers a user may give a numeric field, narrower than its type holds (none: what the type
    // holds); what is typed outside them is refused as it is typed, not at the save.
    std::optional<NumberRange> range;

    // Default value given to a new record before OnNewRecord.
    Value defaultValue;

    // OnValidate gets the value about to be stored and refuses it by throwing; OnChange follows.
    std::function<void(Field&, const Value&)> onValidate;
    std::function<void(Field&)> onChange;

    // Lookup fields: this dataset's key fields, the lookup dataset, its key fields and its result.
    struct Lookup {
        Dataset* dataset = nullptr;
        std::vector<std::string> keyFields;
        std::vector<std::string> lookupKeyFields;
        std::string resultField;
    };
    Lookup lookup;

protected:
    // The value as this field stores it (converted and checked), for field classes' own setValue.
    Value converted(const Value& v) const;

private:
    const Value& stored() const; // the record's own, read without a copy
    Dataset& dataset_;
    FieldSpec spec_;
    int index_;
    friend class Dataset;
};

// Makes the field object for a field; the default makes a plain Field.
using FieldFactory = std::function<std::unique_ptr<Field>(Dataset&, const FieldSpec&, int index)>;

} // namespace tamdesk::db
