#include "db/Field.h"

#include "db/Dataset.h"
#include "core/Error.h"

namespace tamdesk::db {

namespace {
Field::Formatter& installedFormatter()
{
    static Field::Formatter formatter;
    return formatter;
}
} // namespace

Field::Field(Dataset& dataset, FieldSpec spec, int index) : dataset_(dataset), spec_(std::move(spec)), index_(index) {}

Value Field::value() const
{
    return dataset_.fieldValue(index_);
}

Value Field::converted(const Value& v) const
{
    return dataset_.convertedFieldValue(index_, v);
}

void Field::setValue(const Value& v)
{
    Value stored = converted(v);
    if (onValidate)
        onValidate(*this, stored);
    store(std::move(stored));
}

void Field::store(Value converted)
{
    dataset_.storeFieldValue(*this, std::move(converted));
    if (onChange)
        onChange(*this);
}

void Field::setAsText(const std::string& text)
{
    setValue(text.empty() ? Value() : Value(text));
}

void Field::setFormatter(Formatter formatter)
{
    installedFormatter() = std::move(formatter);
}

std::string Field::displayText() const
{
    const auto& formatter = installedFormatter();
    return formatter && !isNull() ? formatter(*this, displayFormat) : asText();
}

std::string Field::editText() const
{
    const auto& formatter = installedFormatter();
    return formatter && !isNull() ? formatter(*this, editFormat.empty() ? displayFormat : editFormat) : asText();
}

} // namespace tamdesk::db
