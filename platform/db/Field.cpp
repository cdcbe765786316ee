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
    return stored();
}

const Value& Field::stored() const
{
    return dataset_.fieldValue(index_);
}

Value Field::converted(const Value& v) const
{
    Value made;
    const Value& stored = dataset_.convertedFieldValue(index_, v, made);
    return &stored == &made ? std::move(made) : v;
}

// The value is converted and checked here, once: the record holds it in the form its field stores,
// and the table writes it so without checking it again. A value already in that form is copied
// once, into the record.
void Field::setValue(const Value& v)
{
    Value made;
    const Value& stored = dataset_.convertedFieldValue(index_, v, made);
    if (onValidate)
        onValidate(*this, stored);
    if (&stored == &made)
        dataset_.storeFieldValue(*this, std::move(made));
    else
        dataset_.storeFieldValue(*this, stored);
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
