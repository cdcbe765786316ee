#pragma once
// What a text typed for a data field means: the value the field can hold, or why it cannot hold
// it, said in the user's language. Numbers take the decimal separator in force or a point; a
// money amount may end in "-"; whole numbers must fit their field's type; a floating-point number
// may not have more digits than a double holds exactly; a number of a field given a range must lie
// within it; dates follow the field's display format. An empty or blank text (a date:
// one of nothing but separators, as a blank mask shows) is an empty value.
// No widgets here: edits and forms ask this before anything goes into a record.
#include "db/Field.h"
#include "db/TableDef.h"
#include "db/Value.h"

#include <QString>

namespace tamdesk::kitcore {

struct FieldInput {
    db::Value value;  // what the field takes, when accepted
    QString refusal;  // empty when accepted
    bool accepted() const { return refusal.isEmpty(); }
};

// `format` is the field's display format: a date field's (the short date format in force when
// empty), a logical field's two texts, "yes;no" (without them the text goes to the field as typed),
// or a floating-point number's or an amount's mask, whose decimals a typed number may not pass.
// `range` bounds a number of a numeric field.
FieldInput ParseFieldText(db::FieldType type, const QString& typed, const QString& format = {},
                          const std::optional<db::NumberRange>& range = std::nullopt);

} // namespace tamdesk::kitcore
